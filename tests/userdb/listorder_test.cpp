// The user list's order for the window and `doorwarden list` alike: the language's alphabet,
// case ignored, equal names in file order.
#include "userdb/listorder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/programenv.h"

namespace dw {
namespace {

std::vector<std::string> ordered(const std::vector<std::string>& names, std::string_view locale) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<std::string> result;
    for (std::size_t index : userListOrder(views, locale)) result.push_back(names[index]);
    return result;
}

TEST(ListOrderTest, FollowsTheAlphabetOfTheLanguage) {
    // Windows-1252: \xC9 is E acute, \xD6 O diaeresis, \xC5 A ring.
    const std::vector<std::string> names = {"zed",  "\xD6sterreich", "\xC9mile", "Oscar",
                                            "emil", "\xC5sa",        "Anna"};
    struct Case {
        std::string locale;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"en_US", {"Anna", "\xC5sa", "emil", "\xC9mile", "Oscar", "\xD6sterreich", "zed"}},
        // The C locale and no locale at all give English, not the order of the codes.
        {"C", {"Anna", "\xC5sa", "emil", "\xC9mile", "Oscar", "\xD6sterreich", "zed"}},
        {"", {"Anna", "\xC5sa", "emil", "\xC9mile", "Oscar", "\xD6sterreich", "zed"}},
        // Swedish puts \xC5 and \xD6 after z.
        {"sv_SE", {"Anna", "emil", "\xC9mile", "Oscar", "zed", "\xC5sa", "\xD6sterreich"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ordered(names, c.locale), c.order) << c.locale;
    }
}

TEST(ListOrderTest, EqualNamesKeepTheirFileOrder) {
    const std::vector<std::string> names = {"BOB", "carl", "bob", "Bob", "al", "bOb"};
    EXPECT_EQ(ordered(names, "en"),
              (std::vector<std::string>{"al", "BOB", "bob", "Bob", "bOb", "carl"}));
}

TEST(ListOrderTest, ThePosixLocaleSettingNamesTheLanguage) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"sv_SE.ISO-8859-1@euro", "sv_SE"},
        {"fr", "fr"},
        {"C.UTF-8", "C"},
        {"POSIX", "POSIX"},
    };
    for (const auto& [setting, locale] : cases) {
        EXPECT_EQ(collationLocaleOf(setting), locale) << setting;
    }
}

}  // namespace
}  // namespace dw
