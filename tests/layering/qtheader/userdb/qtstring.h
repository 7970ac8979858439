#pragma once
// Stands for a data-side file that slipped a Qt type in.
#include <string>
#include <QString>
