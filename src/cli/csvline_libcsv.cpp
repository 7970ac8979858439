/*
 * Splits one import line with libcsv in strict mode. Each field libcsv completes is appended
 * through onField, and the line counts only when libcsv takes every byte and its strict finish
 * accepts the end.
 */
#include <csv.h>

#include "cli/csvline.h"

namespace dw::cli {
namespace {

struct Fields {
    std::vector<std::string> values;
};

void onField(void* data, std::size_t length, void* fields) {
    static_cast<Fields*>(fields)->values.emplace_back(static_cast<const char*>(data), length);
}
void onRecordEnd(int, void*) {}
// Returning 0 for every byte counts no blank as space, so spaces around a field are kept as data.
int noBlanksAreSpace(unsigned char) {
    return 0;
}

}  // namespace

std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return std::nullopt;
    csv_set_space_func(&parser, noBlanksAreSpace);
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    Fields fields;
    const bool parsed = csv_parse(&parser, line.data(), line.size(), onField, onRecordEnd,
                                  &fields) == line.size() &&
                        csv_fini(&parser, onField, onRecordEnd, &fields) == 0;
    // The parser is freed on both paths before the result is looked at.
    csv_free(&parser);
    if (!parsed) return std::nullopt;
    return std::move(fields.values);
}

}  // namespace dw::cli
