// The graphics on the clipboard. They travel under two formats, each as a storage whose
// stream "Contents" holds a serial number and the dump of the copied graphics: the engine's
// own service format, the number its data-transfer service reports, and the format named
// "Marlo2D", which other programs register by that name. The engine keeps free copies of
// them under that serial, so a paste in this process makes exact copies. The storages go on
// the clipboard through a data source, so every data object over the clipboard gives them
// (TYMED_ISTORAGE, or their compound file bytes as TYMED_HGLOBAL).
#pragma once

#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"
#include "storage/data_transfer.h"

namespace drawcore {

class ClipboardStore {
 public:
  static ClipboardStore& Get();
  static UINT Format();         // the named format "Marlo2D"
  static UINT ServiceFormat();  // the engine's own format

  // Puts free copies of elements on the clipboard; false when the clipboard refused.
  bool Put(const std::vector<Element*>& elements);
  // Free copies of what the clipboard holds (each with a reference for the caller); empty
  // when the clipboard holds no graphics of this process.
  std::vector<Element*> Take();
  // The same from a data object: empty unless it gives this process's graphics in the
  // format (the named one unless said).
  std::vector<Element*> TakeFrom(IDataObject* data);
  std::vector<Element*> TakeFrom(IDataObject* data, UINT format);
  bool Available();
  // Forgets the copies and lets the data source go (its data stays on the clipboard).
  void Clear();

 private:
  // True when the data object gives the storage of the graphics kept now in the format.
  bool Holds(IDataObject* data, UINT format);

  unsigned long serial_ = 0;
  std::vector<com::Ref<Element>> copies_;
};

}  // namespace drawcore
