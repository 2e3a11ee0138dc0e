// The byte layout of the "Object Descriptor" and "Link Source Descriptor" formats, which
// tell a paste what object a data object carries: packed little-endian as the formats
// define it, whatever the machine.
//
//   offset  size  field
//        0     4  cbSize: the whole block's size
//        4    16  clsid: Data1 (4), Data2 (2), Data3 (2), Data4 (8 bytes as they stand)
//       20     4  dwDrawAspect (DVASPECT_)
//       24     8  sizel: cx, cy (signed, in 0.01 mm; 0 when not known)
//       32     8  pointl: x, y (signed, in 0.01 mm: where the pointer held the object)
//       40     4  dwStatus (OLEMISC_ bits)
//       44     4  dwFullUserTypeName: offset of the type name from the block's start, 0: none
//       48     4  dwSrcOfCopy: offset of the source's name, 0: none
//       52        the names, each UTF-16 with a terminating zero unit
//
// Unpacking refuses (DV_E_FORMATETC, nothing read) a block shorter than its header, a cbSize
// larger than the block, and a name offset inside the header or a name without its zero
// inside cbSize.
#pragma once

#include <string>

#include "storage/data_transfer.h"

namespace storage {

inline constexpr size_t kObjectDescriptorHeaderSize = 52;

struct ObjectDescriptor {
  CLSID clsid{};
  DWORD drawAspect = DVASPECT_CONTENT;
  LONG width = 0;   // sizel
  LONG height = 0;
  LONG pointX = 0;  // pointl
  LONG pointY = 0;
  DWORD status = 0;
  std::wstring fullUserTypeName;  // empty: none
  std::wstring sourceOfCopy;      // empty: none
};

// A new global memory block holding the descriptor; null when there is no memory.
HGLOBAL PackObjectDescriptor(const ObjectDescriptor& descriptor);
// The descriptor a block holds.
HRESULT UnpackObjectDescriptor(HGLOBAL block, ObjectDescriptor* descriptor);

}  // namespace storage
