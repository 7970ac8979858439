/*
 * Runs both CSV line splitters, splitCsvLine and splitCsvLineOwn, over one table of lines and
 * separators, and expects exactly the same fields or the same refusal from each. A case's expected
 * result is either the list of fields or nullopt when the line must be refused.
 */
#include "cli/csvline.h"

#include <gtest/gtest.h>

namespace dw::cli {
namespace {

using Fields = std::optional<std::vector<std::string>>;

struct CsvCase {
    const char* what;
    std::string line;
    char separator;
    Fields fields;  // nullopt: the line is refused
};

// An empty line yields no field at all, while ",," yields three empty ones. A carriage return
// outside quotes starts a new field, so "ann,pw\rbob" splits into three fields and "ann,\r" into
// two. Inside quotes it stays text.
const CsvCase kCases[] = {
    {"plain fields", "ann,pw,a", ',', {{"ann", "pw", "a"}}},
    {"blanks belong to the field", " ann , pw ", ',', {{" ann ", " pw "}}},
    {"an empty line has no field", "", ',', {{}}},
    {"empty fields", ",,", ',', {{"", "", ""}}},
    {"a separator at the end ends an empty field", "ann,", ',', {{"ann", ""}}},
    {"quotes hold the separator", "\"a,b\",pw", ',', {{"a,b", "pw"}}},
    {"a doubled quote is one quote", "\"say \"\"hi\"\"\",pw", ',', {{"say \"hi\"", "pw"}}},
    {"an empty quoted field", "\"\",pw", ',', {{"", "pw"}}},
    {"a quoted field at the end", "ann,\"p w\"", ',', {{"ann", "p w"}}},
    {"another separator", "ann;pw;a", ';', {{"ann", "pw", "a"}}},
    {"a comma is text with another separator", "a,b;pw", ';', {{"a,b", "pw"}}},
    {"a tab separator", "ann\tpw", '\t', {{"ann", "pw"}}},
    {"Windows-1252 bytes pass through", "J\xF6rg,p\xE4ss", ',', {{"J\xF6rg", "p\xE4ss"}}},
    {"a quote that is never closed", "\"ann,pw", ',', std::nullopt},
    {"text after a closing quote", "\"ann\"x,pw", ',', std::nullopt},
    {"a blank after a closing quote", "\"ann\" ,pw", ',', std::nullopt},
    {"a quote inside an unquoted field", "an\"n,pw", ',', std::nullopt},
    {"a line end inside quotes is text", "\"a\rb\",pw", ',', {{"a\rb", "pw"}}},
    {"a stray line end ends a record", "ann,pw\rbob", ',', {{"ann", "pw", "bob"}}},
    {"a line end after a separator ends an empty field", "ann,\r", ',', {{"ann", ""}}},
};

// The import's splitter (libcsv where the system has it) and the program's own one, which the
// Windows build uses, give the same fields and refuse the same lines.
TEST(CsvLineTest, BothSplittersFollowTheSameStrictRules) {
    // SCOPED_TRACE attaches the case's description to any failure, and each splitter is checked on
    // its own so a mismatch shows which one differs.
    for (const CsvCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splitCsvLine(c.line, c.separator), c.fields);
        EXPECT_EQ(splitCsvLineOwn(c.line, c.separator), c.fields);
    }
}

}  // namespace
}  // namespace dw::cli
