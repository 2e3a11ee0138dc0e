// Whether a file is a shared object the dynamic loader can map on this machine without
// reading past its end: a truncated or foreign file is refused before it is opened, since
// the loader maps it and faults on the missing pages instead of failing.
#pragma once

#include <filesystem>
#include <string>

namespace win::detail {

// False, with the reason, unless the file is an ELF shared object of this machine whose
// program headers lie inside the file, whose loadable segments' file ranges fit its size, and
// whose dynamic section lies in a loaded segment, ends, and names string, symbol, hash,
// relocation and initialiser tables that lie in the loaded segments. The relocations and
// code themselves are not checked: the load probe (loadprobe.h) contains what they do.
bool IsCompleteSharedObject(const std::filesystem::path& file, std::string* reason);

}  // namespace win::detail
