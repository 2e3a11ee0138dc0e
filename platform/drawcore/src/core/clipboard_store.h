// The graphics on the clipboard. The clipboard block of the native format "Marlo2D"
// carries a serial number and the dump of the copied graphics; the engine keeps free
// copies of them under that serial, so a paste in this process makes exact copies.
#pragma once

#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"

namespace drawcore {

class ClipboardStore {
 public:
  static ClipboardStore& Get();
  static UINT Format();  // the registered native format

  // Puts free copies of elements on the clipboard; false when the clipboard refused.
  bool Put(const std::vector<Element*>& elements);
  // Free copies of what the clipboard holds (each with a reference for the caller); empty
  // when the clipboard holds no graphics of this process.
  std::vector<Element*> Take();
  bool Available();
  void Clear() { copies_.clear(); }

 private:
  unsigned long serial_ = 0;
  std::vector<com::Ref<Element>> copies_;
};

}  // namespace drawcore
