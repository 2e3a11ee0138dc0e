// A data object wrapper: attached to the clipboard it holds the object model's data object
// over the clipboard store (OleGetClipboard), which tells at each call what the clipboard
// holds now; attached to a data object it holds that one.
#pragma once

#include "com/ref.h"
#include "storage/data_transfer.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // FALSE when the clipboard's data object cannot be had.
  BOOL AttachClipboard();
  void Attach(IDataObject* data, BOOL autoRelease = TRUE);
  void Release() { data_.reset(); }
  // The held data object, with a reference only when asked (null when none is attached).
  IDataObject* GetIDataObject(BOOL addRef);
  // Whether the held data object gives the format in one of the media (any when -1).
  BOOL IsDataAvailable(CLIPFORMAT format, DWORD tymed = static_cast<DWORD>(-1));
  BOOL IsDataAvailable(const FORMATETC& format);

 private:
  com::Ref<IDataObject> data_;
};
