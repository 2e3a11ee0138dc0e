// The graphics on the clipboard. The native format "Marlo2D" travels as a storage whose
// stream "Contents" holds a serial number and the dump of the copied graphics; the engine
// keeps free copies of them under that serial, so a paste in this process makes exact
// copies. The storage goes on the clipboard through a data source, so every data object
// over the clipboard gives it (TYMED_ISTORAGE, or its compound file bytes as TYMED_HGLOBAL).
#pragma once

#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"
#include "storage/data_transfer.h"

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
  // The same from a data object: empty unless it gives this process's graphics.
  std::vector<Element*> TakeFrom(IDataObject* data);
  bool Available();
  // Forgets the copies and lets the data source go (its data stays on the clipboard).
  void Clear();

 private:
  // True when the data object gives the native storage of the graphics kept now.
  bool Holds(IDataObject* data);

  unsigned long serial_ = 0;
  std::vector<com::Ref<Element>> copies_;
};

}  // namespace drawcore
