// The bytes of a packed object descriptor, as a test puts them on the clipboard among other
// blocks (ClipboardWith, transfer_helpers.h).
#pragma once

#include <string>

#include "storage/object_descriptor.h"
#include "storage/testing/transfer_helpers.h"
#include "win/api.h"

namespace storage::testing {

// The descriptor as the clipboard carries it.
inline std::string DescriptorBytes(const ObjectDescriptor& descriptor) {
  HGLOBAL block = PackObjectDescriptor(descriptor);
  std::string bytes = BytesOf(block);
  GlobalFree(block);
  return bytes;
}

}  // namespace storage::testing
