// The document's OLE side (IVexOleDocument, drawcore/embedding.h): a small object made for
// each query that keeps its document alive.
#pragma once

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/embedding.h"

namespace drawcore {

class OleDocumentFace final : public IVexOleDocument {
 public:
  explicit OleDocumentFace(Document* document) : document_(document) {}  // one reference for the caller

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  HRESULT GetDocumentObject(REFIID iid, void** out) override;
  HRESULT GetLinkItem(DWORD link, REFIID iid, void** out) override;

 private:
  com::Ref<Document> document_;
  ULONG refs_ = 1;
};

}  // namespace drawcore
