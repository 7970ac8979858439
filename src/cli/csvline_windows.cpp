#include "cli/csvline.h"

namespace dw::cli {

// Debian builds libcsv for Linux only, so the Windows build splits lines itself (see
// csvline_own.cpp); the tests hold both to the same answers.
std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator) {
    return splitCsvLineOwn(line, separator);
}

}  // namespace dw::cli
