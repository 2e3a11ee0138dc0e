// The environment of a document as picturex hands it out: the application's environment
// name and the document's root container.
#pragma once

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"

namespace picturex {

class ElementEnvironment final : public com::SimpleObject<IVexEnvironment> {
 public:
  // One reference for the caller; the document is held.
  explicit ElementEnvironment(IVexPersistManager* document)
      : SimpleObject(IID_IVexEnvironment), document_(document) {}

  HRESULT GetEnvironmentName(BSTR* name) override;
  HRESULT GetContainer(REFIID iid, void** out) override;

 private:
  com::Ref<IVexPersistManager> document_;
};

}  // namespace picturex
