/*
 * Maps each InstallFile to its fixed lower-case path, and derives the capitalized spelling that
 * messages use from that path.
 */
#include "platform/installfiles.h"

#include <array>

#include "platform/text1252.h"

namespace dw {
namespace {

// The entries are in the order the enumerators are declared, because openedPath indexes by the
// enumerator's value. A new file needs its entry at the same position and a larger size.
constexpr std::array<std::string_view, 20> kOpenedPaths{
    "\\dir.ini",           "\\data\\usernams.ini", "\\data\\pfile.ini",    "\\data\\aprefs.ini",
    "\\data\\disable.ini", "\\data\\cpass.ini",    "\\data\\mcpass.ini",   "\\data\\repair.ini",
    "\\data\\prog.ini",    "\\data\\boot.ini",     "\\data\\welcome.ini",  "\\data\\delete.ini",
    "\\logs\\admin.txt",   "\\logs\\locker.txt",   "\\logs\\errorlog.txt", "\\readme.txt",
    "\\secure.exe",        "\\data\\change.jnl",   "\\data\\change.lck",   "\\data\\program.lck",
};

}  // namespace

std::string_view openedPath(InstallFile file) {
    // at() throws std::out_of_range for a value beyond the table.
    return kOpenedPaths.at(static_cast<std::size_t>(file));
}

std::string messagePath(InstallFile file) {
    // Messages have always named the files in capitals.
    return upper1252(openedPath(file));
}

}  // namespace dw
