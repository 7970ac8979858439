#pragma once
// The order of the user list: alphabetical as the administrator's language has it, case
// ignored, accented letters among their base letters; names that collate equal keep their
// file order. The C locale has no language of its own; it gets the common order every
// language starts from rather than the order of the character codes.

#include <QLocale>
#include <QString>
#include <vector>

namespace dw {

// The positions of `texts` in list order.
std::vector<std::size_t> userListOrder(const std::vector<QString>& texts, const QLocale& locale);

}  // namespace dw
