#pragma once
// Stands for a data-side file that includes a whole Qt module.
#include <QtCore/QObject>
