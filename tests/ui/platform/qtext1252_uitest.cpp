// Text between the windows and the Windows-1252 files.

#include "ui/platform/qtext1252.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

struct CodeCase {
    const char16_t* text;
    std::string_view bytes;
};

TEST(Cp1252, EveryCharacterOfTheCodePageGoesBothWays) {
    const CodeCase cases[] = {
        {u"", ""},
        {u"Bob Smith, \"Jr.\"", "Bob Smith, \"Jr.\""},
        {u"BOB\u00B55880",
         "BOB\xB5"
         "5880"},             // the separator of a password line
        {u"\u20AC", "\x80"},  // euro sign
        {u"\u201Equote\u201C", "\x84quote\x93"},
        {u"\u0160\u0161\u017D\u017E\u0178", "\x8A\x9A\x8E\x9E\x9F"},
        {u"\u2122\u2026\u2014", "\x99\x85\x97"},
        {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},  // the five undefined bytes
        {u"\u00A0\u00E9\u00FF", "\xA0\xE9\xFF"},
        {u"\u007F", "\x7F"},
    };
    for (const CodeCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(toCp1252(text), std::string(c.bytes)) << text.toStdString();
        EXPECT_EQ(toCp1252Lossy(text), std::string(c.bytes)) << text.toStdString();
        EXPECT_EQ(fromCp1252(c.bytes), text) << text.toStdString();
    }
}

TEST(Cp1252, AllTwoHundredFiftySixBytesSurviveTheRoundTrip) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
    const QString text = fromCp1252(every);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), every);
}

TEST(Cp1252, TextOutsideTheCodePageIsRefusedOrShownAsQuestionMarks) {
    struct Refused {
        const char16_t* text;
        std::string_view lossy;
    };
    const Refused cases[] = {
        {u"\u0100", "?"},          // Latin A with macron
        {u"A\U0001F600B", "A?B"},  // an emoji is one character, one "?"
        {u"\u0080", "?"},          // the control U+0080 is not the euro's byte
        {u"\u4E2D\u6587", "??"},  {u"caf\u00E9 \u2603", "caf\xE9 ?"},
    };
    for (const Refused& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(toCp1252(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(toCp1252Lossy(text), std::string(c.lossy)) << text.toStdString();
    }
}

}  // namespace
}  // namespace dw
