// The environment of a document as picturex hands it out: the application's environment
// name and the document's root container.
#pragma once

#include <atomic>

#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"

namespace picturex {

class ElementEnvironment : public IVexEnvironment {
 public:
  // One reference for the caller; the document is held.
  explicit ElementEnvironment(IVexPersistManager* document);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetEnvironmentName(BSTR* name) override;
  HRESULT GetContainer(REFIID iid, void** out) override;

 private:
  virtual ~ElementEnvironment();

  std::atomic<ULONG> refs_{1};
  IVexPersistManager* document_;  // counted
};

}  // namespace picturex
