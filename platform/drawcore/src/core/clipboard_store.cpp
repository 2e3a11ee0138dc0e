#include "clipboard_store.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "win/windows.h"

namespace drawcore {

namespace {

// The serial number written at the start of the clipboard block; 0 when none.
unsigned long BlockSerial() {
  HANDLE block = GetClipboardData(ClipboardStore::Format());
  if (!block || GlobalSize(block) < sizeof(unsigned long)) return 0;
  unsigned long serial = 0;
  std::memcpy(&serial, GlobalLock(block), sizeof serial);
  GlobalUnlock(block);
  return serial;
}

}  // namespace

ClipboardStore& ClipboardStore::Get() {
  static ClipboardStore store;
  return store;
}

UINT ClipboardStore::Format() { return RegisterClipboardFormat(L"Marlo2D"); }

bool ClipboardStore::Put(const std::vector<Element*>& elements) {
  nlohmann::json dump = nlohmann::json::array();
  std::vector<com::Ref<Element>> copies;
  for (Element* element : elements) {
    copies.push_back(com::Ref<Element>::Adopt(element->Clone()));
    nlohmann::json entry;
    element->WriteDump(entry);
    dump.push_back(entry);
  }
  std::string text = dump.dump();
  unsigned long serial = serial_ + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof serial + text.size() + 1);
  if (!block) return false;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, &serial, sizeof serial);
  std::memcpy(bytes + sizeof serial, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  bool placed = SetClipboardData(Format(), block) != nullptr;
  CloseClipboard();
  if (!placed) {
    GlobalFree(block);
    return false;
  }
  serial_ = serial;
  copies_ = std::move(copies);
  return true;
}

bool ClipboardStore::Available() {
  if (copies_.empty() || !IsClipboardFormatAvailable(Format()) || !OpenClipboard(nullptr)) return false;
  bool ours = BlockSerial() == serial_;
  CloseClipboard();
  return ours;
}

std::vector<Element*> ClipboardStore::Take() {
  std::vector<Element*> result;
  if (!Available()) return result;
  for (const auto& copy : copies_) result.push_back(copy->Clone());
  return result;
}

}  // namespace drawcore
