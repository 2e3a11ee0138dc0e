// The document's OLE side (IVexOleDocument, drawcore/embedding.h): a small object made for
// each query that keeps its document alive.
#pragma once

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/document.h"
#include "drawcore/embedding.h"

namespace drawcore {

class OleDocumentFace final : public com::SimpleObject<IVexOleDocument> {
 public:
  explicit OleDocumentFace(Document* document) : SimpleObject(IID_IVexOleDocument), document_(document) {}  // one reference for the caller


  HRESULT GetDocumentObject(REFIID iid, void** out) override;
  HRESULT GetLinkItem(DWORD link, REFIID iid, void** out) override;

 private:
  com::Ref<Document> document_;
};

}  // namespace drawcore
