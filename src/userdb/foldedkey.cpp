/*
 * Builds once, on first use, upper1252() of each of the 256 byte values, and returns that one
 * table thereafter.
 */
#include "userdb/foldedkey.h"

#include "platform/text1252.h"

namespace dw {
const UpperTable& upperTable() {
    static const UpperTable table = [] {
        UpperTable upper{};
        for (unsigned b = 0; b < upper.size(); ++b) {
            upper[b] = static_cast<unsigned char>(upper1252(static_cast<char>(b)));
        }
        return upper;
    }();
    return table;
}

}  // namespace dw
