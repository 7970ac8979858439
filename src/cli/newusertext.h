#pragma once
// Why a new user is refused, in the words of the New User dialog where it has them.

#include <string>
#include <string_view>

#include "userdb/addusers.h"

namespace dw::cli {

inline constexpr std::string_view kNameNotStorable =
    "The name holds characters that Windows-1252 cannot store.";
inline constexpr std::string_view kPasswordNotStorable =
    "The password holds characters that Windows-1252 cannot store.";

std::string refusalText(NewUserRefusal refusal);
// Rights letters that are not among the five; `letters` as given, in UTF-8.
std::string rightsRefusalText(std::string_view letters);

}  // namespace dw::cli
