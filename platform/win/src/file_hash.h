// A 64-bit hash of a file's bytes: what tells one content from another where a file's size and
// modification time may stay when its bytes change (a copy that keeps the time, a rewrite
// within one tick of the file system's clock). Not a cryptographic hash: it guards against
// accidents, not against an adversary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace win::detail {

std::uint64_t HashBytes(std::string_view bytes);
// None when the file cannot be read.
std::optional<std::uint64_t> HashFileBytes(const std::filesystem::path& file);

}  // namespace win::detail
