// Bounds that the source parser and the file reader both hold a table to.
#pragma once

#include <array>
#include <string_view>

namespace resfile {

constexpr long long kMaxId = 65535;  // resource and command ids travel in 16 bits
constexpr int kMaxImageSide = 4096;
constexpr int kMaxMenuDepth = 16;

inline bool IsControlKind(std::string_view kind) {
  constexpr std::array<std::string_view, 10> kKinds = {"edit",     "button",  "defbutton", "checkbox", "radio",
                                                       "combobox", "listbox", "static",    "group",    "custom"};
  for (auto known : kKinds)
    if (known == kind) return true;
  return false;
}

}  // namespace resfile
