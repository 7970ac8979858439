#include "userdb/password.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(EncodePasswordTest, TwentyTimesTheByteSumAfterTheSeparator) {
    struct Case {
        std::string password;
        std::string field;
    };
    const std::vector<Case> cases = {
        {"",
         "\xB5"
         "0"},
        {"abc",
         "\xB5"
         "5880"},
        {"cba",
         "\xB5"
         "5880"},  // order does not count
        {"aac",
         "\xB5"
         "5860"},  // 97+97+99 = 293
        {"ABC",
         "\xB5"
         "3960"},  // 65+66+67 = 198
        {" ",
         "\xB5"
         "640"},  // a blank is 32
        {" abc",
         "\xB5"
         "6520"},  // and counts when leading
        {"\xB5",
         "\xB5"
         "3620"},  // the separator itself: 181
        {"\xFF",
         "\xB5"
         "5100"},  // bytes above 127 count unsigned
        {std::string(1, '\0'),
         "\xB5"
         "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodePassword(c.password), c.field) << c.password;
}

TEST(EncodePasswordTest, SameSumSameFieldDifferentCaseDifferentField) {
    EXPECT_EQ(EncodePassword("ad"), EncodePassword("bc"));
    EXPECT_NE(EncodePassword("abc"), EncodePassword("abC"));
}

TEST(EncodePasswordTest, LongPasswordsDoNotOverflow) {
    // 421,075 bytes of 255 is the most a signed 32-bit code can hold; one more byte exceeds it.
    EXPECT_EQ(EncodePassword(std::string(421075, '\xFF')),
              "\xB5"
              "2147482500");
    EXPECT_EQ(EncodePassword(std::string(421076, '\xFF')),
              "\xB5"
              "2147487600");
    EXPECT_EQ(EncodePassword(std::string(1000000, '\xFF')),
              "\xB5"
              "5100000000");
}

}  // namespace
}  // namespace dw
