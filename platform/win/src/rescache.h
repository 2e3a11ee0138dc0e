// Decoded resource libraries, kept for the life of the process. A test process opens hundreds
// of sessions and each loads the same libraries again; checking and decoding a library costs
// more than the rest of its load. A table is kept for the file's canonical path while the file
// keeps its stamp (filestamp.h), so a rebuilt or rewritten library is read again; a file
// written in the last second is not kept. A library that cannot be read is not kept: every
// load refuses it again, with its reason. The tables are shared and never written, so every
// module handle of a library sees the same contents.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace resfile {
struct ResourceTable;
}

namespace win::detail {

class ResourceCache {
 public:
  // The contents of the library at that canonical path; null, with the reason, when the file
  // is missing or damaged.
  static std::shared_ptr<const resfile::ResourceTable> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace win::detail
