#include "userdb/keyset.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dw {
namespace {

// The set answers as a plain set of the same keys, repeated keys and the empty key included,
// over enough keys to fill many slots and make probes collide.
TEST(KeySetTest, AnswersAsASetOfTheSameKeys) {
    std::vector<std::string> storage;
    for (int i = 0; i < 5000; ++i) storage.push_back("K" + std::to_string(i * 7 % 3001));
    storage.push_back("");
    const std::vector<std::string_view> keys(storage.begin(), storage.end());
    const KeySet set(keys);
    const std::set<std::string> expected(storage.begin(), storage.end());
    for (int i = -10; i < 3100; ++i) {
        const std::string key = "K" + std::to_string(i);
        EXPECT_EQ(set.contains(key), expected.count(key) != 0) << key;
    }
    EXPECT_TRUE(set.contains(""));
    EXPECT_FALSE(set.contains("k1"));
    EXPECT_FALSE(KeySet({}).contains(""));
}

}  // namespace
}  // namespace dw
