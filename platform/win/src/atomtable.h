// Names registered for numbers of their own (window messages, clipboard formats).
#pragma once

#include <map>
#include <string>

#include "win/types.h"

namespace win::detail {

class AtomTable {
 public:
  // Same name (case-insensitive) -> same number, from 0xC000 on; 0 for an empty name or a
  // full table.
  UINT Register(std::wstring_view name);
  // The name registered for a number, as folded for comparison; empty when none.
  std::wstring Name(UINT number) const;

 private:
  // Registered names keep their numbers for the life of the process, across sessions, as
  // callers may keep a number registered once at start-up.
  static inline std::map<std::wstring, UINT> numbers_;
  static inline UINT next_ = 0xC000;
};

}  // namespace win::detail
