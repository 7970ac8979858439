#include "userdb/nametable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

namespace dw {
namespace {

HashedKey hashed(const std::string& text, std::uint32_t id) {
    const FoldedKey key = foldKey(text, id, upperTable());
    return {key, hashOf(key)};
}

// Two names of the same length that a table of 16 slots files under the same home slot and
// the same tag: only their words tell them apart.
std::pair<std::string, std::string> namesTheTagsConfuse() {
    std::unordered_map<std::uint64_t, std::string> seen;
    for (int i = 0; i < 2'000'000; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "n%07d", i);
        const std::uint64_t hash = hashed(text, 0).hash;
        const std::uint64_t homeAndTag = (hash >> 60) << 32 | (hash & 0xFFFF'FFE0u);
        const auto [at, fresh] = seen.emplace(homeAndTag, text);
        if (!fresh) return {at->second, text};
    }
    return {};
}

TEST(NameTableTest, KeysWithTheSameTagAreToldApartByTheirWords) {
    const auto [first, second] = namesTheTagsConfuse();
    ASSERT_FALSE(first.empty()) << "no two names share a slot and a tag";

    NameTable table(first, 1);
    EXPECT_EQ(table.insert(hashed(first, 0)), 0u);
    EXPECT_EQ(table.find(hashed(second, 7)), NameTable::kNobody);
    EXPECT_EQ(table.find(hashed(first, 7)), 0u);
}

// Names are known by where they begin in the bytes the table was given.
TEST(NameTableTest, AnEqualNameIsReportedWithItsFirstBearer) {
    const std::string names = "BobAnnBOB";
    NameTable table(names, 3);
    EXPECT_EQ(table.insert(hashed("Bob", 0)), 0u);
    EXPECT_EQ(table.insert(hashed("Ann", 3)), 3u);
    EXPECT_EQ(table.insert(hashed("BOB", 6)), 0u);
    EXPECT_EQ(table.find(hashed("bOb", 9)), 0u);
    EXPECT_EQ(table.find(hashed("Bo", 9)), NameTable::kNobody);
}

}  // namespace
}  // namespace dw
