/*
 * Decides from a file's headers whether the dynamic loader could map it, reading the file but not
 * loading it. IsCompleteSharedObject checks the ELF header, the program headers and the loadable
 * segments in turn, then hands the segments on to have the dynamic section read and its tables
 * located. Each range is checked before anything is read through it, so the order of the steps
 * matters. The first failed check ends the work, and its reason travels back through the string
 * pointer, which must not be null.
 */
#include "elfimage.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace win::detail {

namespace {

#if defined(__x86_64__)
// Compared with the file's e_machine; a build for a machine without an entry here stops at the
// error below.
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
#error "the machine's ELF code is not known"
#endif

// Returns false so that a check can store its reason and fail in one statement.
bool Refuse(std::string* reason, const std::string& why) {
  *reason = why;
  return false;
}

// Whether [offset, offset + length) lies inside a file of size bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // The first test keeps the subtraction from wrapping. In a file of 100 bytes, offset 90 with
  // length 20 fails as 20 > 10; adding offset and length instead could wrap round for huge values
  // and pass.
  return offset <= size && length <= size - offset;
}

bool HeaderFits(const Elf64_Ehdr& header, std::string* reason) {
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return Refuse(reason, "not an ELF file");
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_machine != kMachine)
    return Refuse(reason, "built for another machine");
  if (header.e_type != ET_DYN) return Refuse(reason, "not a shared object");
  // The table is read straight into Elf64_Phdr records, so the entry size must match. PN_XNUM
  // means the real count is stored elsewhere, and such files are refused.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return Refuse(reason, "no usable program headers");
  return true;
}

// The loadable segments of a file, to tell where an address the dynamic section names lies.
class LoadedImage {
 public:
  explicit LoadedImage(const std::vector<Elf64_Phdr>& segments) {
    for (const Elf64_Phdr& segment : segments)
      if (segment.p_type == PT_LOAD) loads_.push_back(segment);
  }
  // Whether [address, address + length) is read from the file by one loadable segment.
  bool FromFile(std::uint64_t address, std::uint64_t length) const {
    // Measures against p_filesz, not the size in memory, so the zero-filled tail of a segment does
    // not count. For a segment at 0x1000 with 0x200 bytes in the file, 0x20 bytes at 0x11F0 would
    // end at 0x1210 and fail. The range must fit one segment; two neighbours are not joined.
    for (const Elf64_Phdr& load : loads_)
      if (address >= load.p_vaddr && Inside(address - load.p_vaddr, length, load.p_filesz)) return true;
    return false;
  }
  // Whether the file range [offset, offset + length) is mapped by one loadable segment.
  bool Maps(std::uint64_t offset, std::uint64_t length) const {
    // The same test as FromFile, but by file offset in place of address.
    for (const Elf64_Phdr& load : loads_)
      if (offset >= load.p_offset && Inside(offset - load.p_offset, length, load.p_filesz)) return true;
    return false;
  }

 private:
  std::vector<Elf64_Phdr> loads_;
};

// The entries of the dynamic section the loader reads, by tag (the last of each kind).
struct DynamicEntries {
  std::map<Elf64_Sxword, std::uint64_t> value;
  // Kept as a list because DT_NEEDED may occur many times, and checked after the whole section is
  // read because DT_STRSZ may come later than the names.
  std::vector<std::uint64_t> names;  // string table offsets of DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH
  bool Has(Elf64_Sxword tag) const { return value.count(tag) > 0; }
  // An absent tag reads as 0; Has tells it from a stored 0.
  std::uint64_t At(Elf64_Sxword tag) const { return Has(tag) ? value.at(tag) : 0; }
};

bool ReadDynamic(std::ifstream& in, const Elf64_Phdr& dynamic, DynamicEntries& entries, std::string* reason) {
  // A partial entry at the end is dropped: 40 bytes give two entries of 16. The caller has already
  // checked p_filesz against the file, which bounds this allocation.
  std::vector<Elf64_Dyn> table(dynamic.p_filesz / sizeof(Elf64_Dyn));
  in.seekg(static_cast<std::streamoff>(dynamic.p_offset));
  if (!in.read(reinterpret_cast<char*>(table.data()), static_cast<std::streamsize>(table.size() * sizeof(Elf64_Dyn))))
    return Refuse(reason, "the dynamic section cannot be read");
  for (const Elf64_Dyn& entry : table) {
    // DT_NULL ends the section; entries after it are ignored. Leaving the loop without meeting it
    // is a refusal.
    if (entry.d_tag == DT_NULL) return true;
    if (entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RPATH || entry.d_tag == DT_RUNPATH)
      entries.names.push_back(entry.d_un.d_val);
    else
      entries.value[entry.d_tag] = entry.d_un.d_val;
  }
  return Refuse(reason, "the dynamic section has no end");
}

// The tables the loader reads through the dynamic section lie in the file's loaded segments.
bool DynamicTablesFit(const DynamicEntries& d, const LoadedImage& image, std::string* reason) {
  // One of the two hash table kinds is enough; the other three tags are required.
  if (!d.Has(DT_STRTAB) || !d.Has(DT_STRSZ) || !d.Has(DT_SYMTAB) || (!d.Has(DT_HASH) && !d.Has(DT_GNU_HASH)))
    return Refuse(reason, "the dynamic section lacks its string, symbol or hash table");
  if (d.Has(DT_SYMENT) && d.At(DT_SYMENT) != sizeof(Elf64_Sym)) return Refuse(reason, "symbols of a foreign size");
  if (d.Has(DT_RELAENT) && d.At(DT_RELAENT) != sizeof(Elf64_Rela)) return Refuse(reason, "relocations of a foreign size");
  // Pairs an address tag with the tag of its size. DT_NULL in size means that no tag gives the
  // length, and fixedSize is used instead; ReadDynamic does not store DT_NULL, so it cannot be
  // mistaken for a real entry.
  struct Table {
    Elf64_Sxword address, size;
    std::uint64_t fixedSize;
    const char* what;
  };
  // Where the length is not given, just the start is checked: one symbol, one version, or the
  // first words of a hash table.
  const Table tables[] = {{DT_STRTAB, DT_STRSZ, 0, "string table"},
                          {DT_SYMTAB, DT_NULL, sizeof(Elf64_Sym), "symbol table"},
                          {DT_HASH, DT_NULL, 2 * sizeof(Elf64_Word), "hash table"},
                          {DT_GNU_HASH, DT_NULL, 4 * sizeof(Elf64_Word), "hash table"},
                          {DT_RELA, DT_RELASZ, 0, "relocations"},
                          {DT_JMPREL, DT_PLTRELSZ, 0, "procedure linkage relocations"},
                          {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, 0, "initialisers"},
                          {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, 0, "finalisers"},
                          {DT_VERSYM, DT_NULL, sizeof(Elf64_Half), "symbol versions"}};
  for (const Table& table : tables) {
    if (!d.Has(table.address)) continue;
    const std::uint64_t length = table.size == DT_NULL ? table.fixedSize : d.At(table.size);
    if (!image.FromFile(d.At(table.address), length))
      return Refuse(reason, std::string("the ") + table.what + " lies outside the loaded segments");
  }
  // Offsets count from the start of the string table: with a size of 100, 99 passes and 100 is
  // refused.
  for (std::uint64_t name : d.names)
    if (name >= d.At(DT_STRSZ)) return Refuse(reason, "a library name lies outside the string table");
  return true;
}

// The dynamic section lies inside the file and in a loaded segment, and what it points to fits.
bool DynamicSectionFits(std::ifstream& in, const std::vector<Elf64_Phdr>& segments, std::uint64_t size,
                        std::string* reason) {
  auto dynamic = std::find_if(segments.begin(), segments.end(), [](const Elf64_Phdr& s) { return s.p_type == PT_DYNAMIC; });
  if (dynamic == segments.end()) return Refuse(reason, "no dynamic section");
  const LoadedImage image(segments);
  // Must come before ReadDynamic, which sizes its buffer from p_filesz; at least one entry has to
  // fit.
  if (!Inside(dynamic->p_offset, dynamic->p_filesz, size) || dynamic->p_filesz < sizeof(Elf64_Dyn) ||
      !image.Maps(dynamic->p_offset, dynamic->p_filesz))
    return Refuse(reason, "the dynamic section lies outside the file's loaded segments");
  DynamicEntries entries;
  // The tables are judged after the section was read up to its end marker.
  return ReadDynamic(in, *dynamic, entries, reason) && DynamicTablesFit(entries, image, reason);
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
  // Cannot overflow: the count has 16 bits, and 10 headers of 56 bytes make 560.
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  // Tested before the vector is filled, so a cut file is named as truncated instead of failing in
  // the read.
  if (!Inside(header.e_phoff, tableSize, size)) return Refuse(reason, name + ": truncated (program headers past the end)");
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  in.seekg(static_cast<std::streamoff>(header.e_phoff));
  if (!in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(tableSize)))
    return Refuse(reason, name + ": cannot be read");
  // Catches a file cut short after its headers, whose missing pages would fault once mapped. A
  // segment with no bytes in the file passes if its offset is not past the end.
  for (const Elf64_Phdr& segment : segments)
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size))
      return Refuse(reason, name + ": truncated (a loadable segment ends past the end of the file)");
  if (!DynamicSectionFits(in, segments, size, &why)) return Refuse(reason, name + ": damaged (" + why + ")");
  return true;
}

}  // namespace win::detail
