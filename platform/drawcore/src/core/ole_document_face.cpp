/*
 * Gives access to the document's underlying library object and to its linked OLE frames, by the
 * interface the caller asks for.
 */
#include "ole_document_face.h"

#include "drawcore/elements/ole_frame.h"

namespace drawcore {

HRESULT OleDocumentFace::GetDocumentObject(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IUnknown* library = document_->LibraryDocument();
  return library ? library->QueryInterface(iid, out) : E_FAIL;
}

HRESULT OleDocumentFace::GetLinkItem(DWORD link, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The cast gives null both for an unknown id and for an element of another kind.
  auto* frame = dynamic_cast<OleFrame*>(document_->FindElement(static_cast<LONG>(link)));
  if (!frame || !frame->IsLinked()) return E_INVALIDARG;
  return frame->QueryInterface(iid, out);
}

}  // namespace drawcore
