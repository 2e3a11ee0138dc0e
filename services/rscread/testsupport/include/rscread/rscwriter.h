// A writer of style resource files for tests and benchmarks: sound files with the types and
// resources given, and damaged ones whose counts, offsets or sizes point past the file's end
// or would make a reader reserve more than the file could hold. Never part of a module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rscwriter {

struct Resource {
  std::uint32_t id = 1;
  std::vector<std::uint8_t> data;
};

struct Type {
  std::uint32_t code = 0x6C734E4D;  // style resources
  std::vector<Resource> resources;
};

// What to spoil in the file written (0: nothing).
struct Damage {
  std::uint32_t directoryOffset = 0;  // written instead of the true one
  std::uint32_t typeCount = 0;        // written instead of the true one
  std::uint32_t idCount = 0;          // written for the first type instead of the true one
  std::uint32_t idTableOffset = 0;    // written for the first type instead of the true one
  std::uint32_t dataSize = 0;         // written for the first resource instead of the true one
  std::uint32_t dataOffset = 0;       // written for the first resource instead of the true one
};

struct File {
  std::int8_t version = 5;
  std::vector<Type> types;
  Damage damage;
};

inline void PutWord(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Header (96 bytes), then each type's resource data, its id table, and last the directory.
inline std::vector<std::uint8_t> Bytes(const File& file) {
  std::vector<std::uint8_t> bytes(96, 0);
  bytes[65] = static_cast<std::uint8_t>(file.version);
  std::vector<std::uint32_t> tableOffsets;
  for (size_t t = 0; t < file.types.size(); ++t) {
    std::vector<std::uint32_t> dataOffsets;
    for (const Resource& resource : file.types[t].resources) {
      dataOffsets.push_back(static_cast<std::uint32_t>(bytes.size()));
      bytes.insert(bytes.end(), resource.data.begin(), resource.data.end());
    }
    tableOffsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    for (size_t r = 0; r < file.types[t].resources.size(); ++r) {
      const Resource& resource = file.types[t].resources[r];
      const size_t at = bytes.size();
      bytes.resize(at + 32, 0);
      const bool first = t == 0 && r == 0;
      PutWord(bytes, at + 4, resource.id);
      PutWord(bytes, at + 8, first && file.damage.dataOffset ? file.damage.dataOffset : dataOffsets[r]);
      PutWord(bytes, at + 12,
              first && file.damage.dataSize ? file.damage.dataSize : static_cast<std::uint32_t>(resource.data.size()));
    }
  }
  const auto directory = static_cast<std::uint32_t>(bytes.size());
  for (size_t t = 0; t < file.types.size(); ++t) {
    const size_t at = bytes.size();
    bytes.resize(at + 24, 0);
    const auto count = static_cast<std::uint32_t>(file.types[t].resources.size());
    PutWord(bytes, at + 4, file.types[t].code);
    PutWord(bytes, at + 8, t == 0 && file.damage.idCount ? file.damage.idCount : count);
    PutWord(bytes, at + 12, t == 0 && file.damage.idTableOffset ? file.damage.idTableOffset : tableOffsets[t]);
  }
  PutWord(bytes, 76, file.damage.directoryOffset ? file.damage.directoryOffset : directory);
  PutWord(bytes, 80, file.damage.typeCount ? file.damage.typeCount : static_cast<std::uint32_t>(file.types.size()));
  return bytes;
}

inline void Write(const std::filesystem::path& path, const File& file) {
  const std::vector<std::uint8_t> bytes = Bytes(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A sound file of about `size` bytes: one style resource type whose resources share the size.
inline File OfSize(size_t size, size_t resources = 16) {
  File file;
  Type styles;
  const size_t each = size > 96 + resources * 56 ? (size - 96 - resources * 32 - 24) / resources : 1;
  for (size_t i = 0; i < resources; ++i)
    styles.resources.push_back({static_cast<std::uint32_t>(i + 1), std::vector<std::uint8_t>(each, 0x5A)});
  file.types.push_back(std::move(styles));
  return file;
}

}  // namespace rscwriter
