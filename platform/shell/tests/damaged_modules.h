// Module folders as a damaged machine leaves them, for the tests of registration and the fuzz
// campaign: copies of a built module cut short or with their dynamic section zeroed, and links
// that loop.
#pragma once

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace shell::testing {

inline std::string ModuleImage(const std::filesystem::path& module) {
  std::ifstream in(module, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The image with its dynamic section's bytes zeroed, its length unchanged: every check of the
// file's extent passes. Empty when the image has no dynamic section.
inline std::string ZeroedDynamicSection(std::string image) {
  Elf64_Ehdr header;
  if (image.size() < sizeof header) return {};
  std::memcpy(&header, image.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    const size_t at = header.e_phoff + static_cast<size_t>(i) * sizeof segment;
    if (at + sizeof segment > image.size()) return {};
    std::memcpy(&segment, image.data() + at, sizeof segment);
    if (segment.p_type != PT_DYNAMIC || segment.p_offset + segment.p_filesz > image.size()) continue;
    std::memset(image.data() + segment.p_offset, 0, segment.p_filesz);
    return image;
  }
  return {};
}

inline void WriteImage(const std::filesystem::path& file, const std::string& image) {
  std::ofstream(file, std::ios::binary) << image;
}

// a.dcx -> b.dcx -> a.dcx in folder.
inline void MakeLinkLoop(const std::filesystem::path& folder, const std::string& a, const std::string& b) {
  std::filesystem::create_symlink(b, folder / a);
  std::filesystem::create_symlink(a, folder / b);
}

}  // namespace shell::testing
