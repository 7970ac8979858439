#pragma once
// Clear All Logs: the administration, login-events and error logs each replaced by the one
// "   - Log cleared" line, stamped alike, as one change (userchange.h): all three are cleared or
// none is, even when the program is killed part-way. The windows' Clear All Logs command and the
// command line's `log clear all` both clear through here.

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw {

// Clears admin.txt, locker.txt and errorlog.txt, in this order, with the same line; a missing
// log is created, and a missing logs directory made again inside an installation. Every log is
// checked before the first is written; a failure puts back every log already cleared and names
// the log that failed.
Status ClearAllLogs(UserDatabase& database, EventLogs& logs);

}  // namespace dw
