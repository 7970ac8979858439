#pragma once
// Entry points for fuzzing the readers and writers of the data side. Each takes arbitrary bytes,
// runs them through the program's own code and checks what must hold whatever the bytes are; it
// returns the first broken rule, or "" when all hold. The libFuzzer drivers abort on a broken
// rule; the test suite replays a small corpus through every target on each run.

#include <string>
#include <string_view>

namespace dw::fuzz {

// Whole-line reader: no line holds a line end, and lines written back with CR LF read the same.
std::string lineReader(std::string_view bytes);
// Field reader: ends, and no field holds a line end.
std::string fieldReader(std::string_view bytes);
// The user files: the first line of the input is a name, the rest the content of usernams.ini,
// pfile.ini and aprefs.ini. Rewrites keep every other line unchanged and in order, X.old holds
// the bytes from before, appends add exactly one line, and a deleted user is gone everywhere.
std::string userFiles(std::string_view bytes);
// A user change under a failing file operation: the first byte picks the change (add last or
// first, delete, rename, rights), the second the file operation that fails (0: none), the next
// line is a name and the rest the content of all seven per-user files. A change that fails
// leaves all seven files and the log as they were, and no temporary file behind.
std::string userChange(std::string_view bytes);
// Log lines: the first six bytes give the date and time, the rest (up to a line end) the
// message; the log grows by exactly the one formatted line.
std::string logLine(std::string_view bytes);
// The import file's CSV reader: the first byte picks the encoding (bit 0) and the separator
// (the rest), the others are the file. Each line is a user or a problem at most once, in
// order; no field holds a line end; and a user written back as a quoted line reads the same.
std::string csvImport(std::string_view bytes);
// The change journal, which anyone who may write the data directory may have written: what
// decodes names only files a change writes, every name its undo touches lies in data or logs,
// and it encodes back to the same bytes (a done line cut short aside). Recovery with the bytes
// as the journal changes nothing outside the installation's data and logs, and leaves no
// journal it could deal with.
std::string changeJournal(std::string_view bytes);

}  // namespace dw::fuzz
