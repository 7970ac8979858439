// The user list's order, made on the data side from ICU keys, must be the order Qt's own
// collator gives, case ignored, in every language, with equal names kept in file order.
#include "userdb/listorder.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <algorithm>
#include <string>

#include "ui/platform/qtext1252.h"

namespace dw::test {
namespace {

// Reference order: indices sorted by Qt's collator with case ignored and numeric mode off, so
// "user10" sorts before "user9".
std::vector<std::size_t> orderByQtCollator(const std::vector<QString>& texts, QLocale locale) {
    // The C locale is replaced by English for the reference collator.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<std::size_t> order(texts.size());
    // Indices start in file order; stable_sort keeps names that compare equal in that order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return collator.compare(texts[a], texts[b]) < 0;
    });
    return order;
}

// The window's names are Windows-1252, and it names its locale to the data side as ICU does.
std::vector<std::size_t> listOrderOf(const std::vector<QString>& texts, const QLocale& locale) {
    std::vector<std::string> names;
    // Every test name is in the code page; a name outside it would make value() throw.
    for (const QString& text : texts) names.push_back(toCp1252(text).value());
    const std::vector<std::string_view> views(names.begin(), names.end());
    // The locale goes to userListOrder as its BCP 47 name with dashes turned into underscores.
    return userListOrder(
        views, locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString());
}

TEST(UserListOrderTest, MatchesQtsCollatorInEveryLanguage) {
    // The names mix accents, case-only ties, Nordic letters, letter pairs, digits, spaces,
    // punctuation, leading and trailing blanks, a shared long prefix, an empty name and symbols,
    // so the order differs between the listed locales.
    const std::vector<QString> names = {
        "zoe",
        QString::fromUtf8("\xc3\x89mile"),
        "Eve",
        "eva",
        "adam",
        "EVE",
        QString::fromUtf8("\xc3\xa9mile"),
        "Aaron",
        "aa",
        QString::fromUtf8("\xc3\xa5sa"),
        QString::fromUtf8("\xc3\x84rger"),
        "Ola",
        QString::fromUtf8("\xc3\x98ystein"),
        "ch",
        "cz",
        "hz",
        "user10",
        "user9",
        "User10",
        "a b",
        "a-b",
        "ab",
        "a.b",
        " lead",
        "trail ",
        "longcommonprefix-b",
        "LONGCOMMONPREFIX-a",
        "longcommonprefix-a",
        "12",
        "1 2",
        "",
        QString::fromUtf8("\xe2\x82\xac uro"),
        "~tilde",
        "_under",
        "wz",
        "vz",
        "yz",
        "iz",
    };
    const QLocale locales[] = {QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Swedish, QLocale::Sweden),
                               QLocale(QLocale::Danish, QLocale::Denmark),
                               QLocale(QLocale::Czech, QLocale::CzechRepublic),
                               QLocale(QLocale::Lithuanian, QLocale::Lithuania)};
    for (const QLocale& locale : locales) {
        // On failure, the locale's name is printed with the two orders.
        EXPECT_EQ(listOrderOf(names, locale), orderByQtCollator(names, locale))
            << locale.name().toStdString();
    }
}

TEST(UserListOrderTest, EqualNamesKeepTheirFileOrder) {
    const std::vector<QString> names = {"BOB", "carl", "bob", "Bob", "al", "bOb"};
    // Worked order: "al" (4) first, then the four bobs in file order (0, 2, 3, 5), and "carl" (1)
    // last.
    EXPECT_EQ(listOrderOf(names, QLocale(QLocale::English)),
              (std::vector<std::size_t>{4, 0, 2, 3, 5, 1}));
}

}  // namespace
}  // namespace dw::test
