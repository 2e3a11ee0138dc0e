/*
 * Wraps a data object, taken from the clipboard or handed in by a caller, in one counted reference
 * and asks it which formats it can deliver.
 */
#include "afx/oledataobject.h"

BOOL COleDataObject::AttachClipboard() {
  data_.reset();
  return SUCCEEDED(OleGetClipboard(data_.put())) && data_;
}

void COleDataObject::Attach(IDataObject* data, BOOL autoRelease) {
  data_.reset();
  if (!data) return;
  data_ = com::Ref<IDataObject>(data);  // adds its own reference
  if (autoRelease) data->Release();     // the caller's reference passes to the wrapper
}

IDataObject* COleDataObject::GetIDataObject(BOOL addRef) {
  // With addRef the caller must release the result; without it the pointer is borrowed from the
  // wrapper.
  if (addRef && data_) data_->AddRef();
  return data_.get();
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, DWORD tymed) {
  return IsDataAvailable(ContentFormat(format, tymed));
}

BOOL COleDataObject::IsDataAvailable(const FORMATETC& format) {
  if (!data_) return FALSE;
  FORMATETC asked = format;
  // Compared with S_OK because S_FALSE is also a success code and would pass a SUCCEEDED test.
  return data_->QueryGetData(&asked) == S_OK;
}
