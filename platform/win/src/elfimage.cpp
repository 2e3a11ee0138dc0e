#include "elfimage.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace win::detail {

namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
#error "the machine's ELF code is not known"
#endif

bool Refuse(std::string* reason, const std::string& why) {
  *reason = why;
  return false;
}

// Whether [offset, offset + length) lies inside a file of size bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

bool HeaderFits(const Elf64_Ehdr& header, std::string* reason) {
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return Refuse(reason, "not an ELF file");
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_machine != kMachine)
    return Refuse(reason, "built for another machine");
  if (header.e_type != ET_DYN) return Refuse(reason, "not a shared object");
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return Refuse(reason, "no usable program headers");
  return true;
}

}  // namespace

bool IsCompleteSharedObject(const std::filesystem::path& file, std::string* reason) {
  const std::string name = file.filename().string();
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return Refuse(reason, name + ": cannot be read");
  std::ifstream in(file, std::ios::binary);
  Elf64_Ehdr header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return Refuse(reason, name + ": truncated (no ELF header)");
  std::string why;
  if (!HeaderFits(header, &why)) return Refuse(reason, name + ": " + why);
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!Inside(header.e_phoff, tableSize, size)) return Refuse(reason, name + ": truncated (program headers past the end)");
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  in.seekg(static_cast<std::streamoff>(header.e_phoff));
  if (!in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(tableSize)))
    return Refuse(reason, name + ": cannot be read");
  for (const Elf64_Phdr& segment : segments)
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size))
      return Refuse(reason, name + ": truncated (a loadable segment ends past the end of the file)");
  return true;
}

}  // namespace win::detail
