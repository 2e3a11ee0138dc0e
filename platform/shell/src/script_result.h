// A result code as a script's error messages show it ("0x80004005").
#pragma once

#include <string>

#include "win/types.h"

namespace shell {

std::string ScriptResultHex(HRESULT hr);

}  // namespace shell
