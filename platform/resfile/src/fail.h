// Failure reporting of the resource readers: writes the reason and answers false, so that a
// reader can `return Fail(error, "...")`.
#pragma once

#include <string>
#include <utility>

namespace resfile {

inline bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

}  // namespace resfile
