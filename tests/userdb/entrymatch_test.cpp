#include "userdb/entrymatch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "userdb/userfiles.h"

namespace dw {
namespace {

using Rule = EntryRule;

// The lines as a file holds them, with an empty line between every two.
std::string fileOf(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n\r\n";
    return content;
}

// The rules as the rest of the program applies them, one line against one name at a time.
bool plainHasPasswordLine(std::string_view name, const std::vector<std::string>& passwordLines) {
    for (const std::string& line : passwordLines) {
        if (passwordLineBelongsTo(line, name)) return true;
    }
    return false;
}

bool plainNamesUser(Rule rule, std::string_view line, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (rule == Rule::WholeLine ? lineMatchesName(line, name)
                                    : passwordLineBelongsTo(line, name)) {
            return true;
        }
    }
    return false;
}

// Whether each non-empty line of `content` names a user, by the match.
std::vector<bool> namedLines(EntryMatch& match, Rule rule, const std::string& content) {
    std::vector<EntryMatch::Stranger> strangers;
    std::vector<bool> named(match.match(rule, content, strangers), true);
    for (const EntryMatch::Stranger& stranger : strangers) named.at(stranger.index) = false;
    return named;
}

// Names and lines that meet at the edges of the rules: case in and beyond ASCII, letters without
// a capital, separators inside names, names on both sides of the 24-byte word boundary.
TEST(EntryMatchTest, AgreesWithTheRulesLineByLine) {
    const std::vector<std::string> names = {"Bob",
                                            "bob",  // the same name twice, in two cases
                                            "Bo",
                                            "\xE9mile",
                                            "a\xB5"
                                            "b",
                                            "\xDF",
                                            "\x9A"
                                            "arka",
                                            "\xFF"
                                            "ves",
                                            "abcdefghijklmnopqrstuvw",    // 23 bytes
                                            "abcdefghijklmnopqrstuvwx",   // 24
                                            "abcdefghijklmnopqrstuvwxy",  // 25
                                            "A long name of thirty bytes!!"};
    const std::vector<std::string> passwordLines = {
        "BOB\xB5"
        "1",
        "\xC9MILE\xB5"
        "2",
        "A\xB5"
        "B\xB5"
        "3",
        "\xDF\xB5"
        "4",
        "\x8A"
        "ARKA\xB5"
        "5",
        "ABCDEFGHIJKLMNOPQRSTUVWX\xB5"
        "6",
        "A LONG NAME OF THIRTY BYTES!!\xB5"
        "7",
        "NOBODY\xB5"
        "8",
        "BO",
        "\x9F"
        "VES"};
    const std::vector<std::string> flags = {"BOB",
                                            "bo ",
                                            "\xC9MILE",
                                            "A\xB5"
                                            "B",
                                            "SS",
                                            "\x8A"
                                            "ARKA",
                                            "\x9F"
                                            "VES",
                                            "ABCDEFGHIJKLMNOPQRSTUVWXY",
                                            "a long name of thirty bytes!!",
                                            "Ghost",
                                            "abcdefghijklmnopqrstuvwxyz"};
    const std::string nameFile = fileOf(names);
    EntryMatch match(nameFile);
    ASSERT_EQ(match.userCount(), names.size());
    const std::vector<bool> flagNamed = namedLines(match, Rule::WholeLine, fileOf(flags));
    const std::vector<bool> passwordNamed =
        namedLines(match, Rule::Password, fileOf(passwordLines));
    ASSERT_EQ(flagNamed.size(), flags.size());
    ASSERT_EQ(passwordNamed.size(), passwordLines.size());

    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(match.hasPasswordLine(i), plainHasPasswordLine(names[i], passwordLines))
            << names[i];
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
        EXPECT_EQ(flagNamed[i], plainNamesUser(Rule::WholeLine, flags[i], names)) << flags[i];
    }
    for (std::size_t i = 0; i < passwordLines.size(); ++i) {
        EXPECT_EQ(passwordNamed[i], plainNamesUser(Rule::Password, passwordLines[i], names))
            << passwordLines[i];
    }
    // A few answers spelled out, so that rules and match cannot both be wrong alike.
    EXPECT_TRUE(match.hasPasswordLine(0));   // Bob
    EXPECT_TRUE(match.hasPasswordLine(1));   // bob shares it
    EXPECT_FALSE(match.hasPasswordLine(2));  // Bo does not take BOB's line
    EXPECT_FALSE(passwordNamed[7]);          // NOBODY
    EXPECT_EQ(match.name(3), "\xE9mile");
}

// Thousands of users, with random names from a small alphabet so that names collide in case and
// prefixes, and lines that are users' in another case, prefixes of users', and strangers.
TEST(EntryMatchTest, AgreesWithTheRulesAtScale) {
    std::mt19937 random(20261213);
    const std::string alphabet = "aAbB\xE9\xC9\xB5zZ";
    const auto randomText = [&](std::size_t maxLength) {
        std::string text(1 + random() % maxLength, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        return text;
    };
    const auto otherCase = [](std::string text) {
        for (char& c : text) {
            if (c == 'a' || c == 'b' || c == 'z')
                c = static_cast<char>(c - 0x20);
            else if (c == '\xE9')
                c = '\xC9';
        }
        return text;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 9000; ++i) names.push_back(randomText(i % 50 == 0 ? 30 : 9));
    std::vector<std::string> passwordLines;
    std::vector<std::string> flags;
    for (int i = 0; i < 3000; ++i) {
        const std::string& user = names[random() % names.size()];
        passwordLines.push_back(otherCase(user) + "\xB5" + std::to_string(i));
        passwordLines.push_back(randomText(12) + "\xB5" + std::to_string(i));
        flags.push_back(i % 2 == 0 ? otherCase(user) : randomText(9));
    }
    const std::string nameFile = fileOf(names);
    EntryMatch match(nameFile);
    // The password lines in two parts, as a file read in blocks comes.
    const auto half = static_cast<std::ptrdiff_t>(passwordLines.size() / 2);
    std::vector<bool> passwordNamed = namedLines(
        match, Rule::Password, fileOf({passwordLines.begin(), passwordLines.begin() + half}));
    const std::vector<bool> secondHalf = namedLines(
        match, Rule::Password, fileOf({passwordLines.begin() + half, passwordLines.end()}));
    passwordNamed.insert(passwordNamed.end(), secondHalf.begin(), secondHalf.end());
    const std::vector<bool> flagNamed = namedLines(match, Rule::WholeLine, fileOf(flags));

    std::size_t withPassword = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool expected = plainHasPasswordLine(names[i], passwordLines);
        withPassword += expected ? 1 : 0;
        ASSERT_EQ(match.hasPasswordLine(i), expected) << names[i];
    }
    std::size_t owned = 0;
    for (std::size_t i = 0; i < passwordLines.size(); ++i) {
        const bool expected = plainNamesUser(Rule::Password, passwordLines[i], names);
        owned += expected ? 1 : 0;
        ASSERT_EQ(passwordNamed[i], expected) << passwordLines[i];
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
        ASSERT_EQ(flagNamed[i], plainNamesUser(Rule::WholeLine, flags[i], names)) << flags[i];
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(withPassword, 1000u);
    EXPECT_LT(withPassword, names.size());
    EXPECT_GT(owned, 3000u);
    EXPECT_LT(owned, passwordLines.size());
}

}  // namespace
}  // namespace dw
