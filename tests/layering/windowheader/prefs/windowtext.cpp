// Stands for a data-side file that reaches into a window-side header and a higher layer.
#include "prefs/preffiles.h"
#include "ui/platform/qtext1252.h"
#include "userdb/userfiles.h"
