#pragma once
// Splitting one line of an import file into its fields: CSV with double quotes, strict (a quote
// inside a field that does not start with one, text after a closing quote, and a quote that is
// never closed make the line invalid), nothing around a field trimmed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::cli {

// The fields of one line; nullopt when the line is not valid CSV. The import uses libcsv for
// this where the system has it (Linux), and splitCsvLineOwn where it has not (Windows).
std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator);

// The same rules without libcsv, step for step as libcsv's strict mode takes them.
std::optional<std::vector<std::string>> splitCsvLineOwn(std::string_view line, char separator);

}  // namespace dw::cli
