/*
 * Reads the moment from Windows' local time into the platform's date and time fields.
 */
#include <windows.h>

#include "platform/clock.h"

namespace dw {

LocalDateTime SystemClock::now() const {
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    return LocalDateTime{local.wYear, local.wMonth,  local.wDay,
                         local.wHour, local.wMinute, local.wSecond};
}

}  // namespace dw
