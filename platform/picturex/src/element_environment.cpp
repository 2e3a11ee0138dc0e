/*
 * Answers environment queries for the document a graphic belongs to. The exported function finds
 * that document, wraps it in an environment object and returns the interface asked for; the object
 * then takes the name from the application and the root container from the document it holds.
 */
#include "element_environment.h"

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/member_list.h"
#include "picturex/picturex.h"

namespace picturex {

HRESULT ElementEnvironment::GetEnvironmentName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  IVexApplicationService* application = nullptr;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&application));
  if (FAILED(hr)) return hr;
  OLECHAR text[260] = {};
  // Passed by address, starting as the capacity of text in characters; the two must change
  // together.
  LONG length = 260;
  hr = application->GetEnvironmentName(text, &length);
  application->Release();
  if (FAILED(hr)) return hr;
  *name = SysAllocString(text);
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT ElementEnvironment::GetContainer(REFIID iid, void** out) { return EngGetDocumentRoot(document_.get(), iid, out); }

}  // namespace picturex

namespace {

// The persistence manager of graphic's document, or of the document a free graphic was
// made for.
IVexPersistManager* DocumentOf(IUnknown* graphic) {
  IVexPersistManager* manager = nullptr;
  if (EngGetObjectDocument(graphic, &manager) == S_OK && manager) return manager;
  // Also reached when the engine reports success without a document: the graphic's home list then
  // leads to its owner document, and a missing link in that chain gives null.
  drawcore::Element* element = drawcore::Element::From(graphic);
  drawcore::MemberList* home = element ? element->Home() : nullptr;
  IUnknown* document = home && home->OwnerDocument() ? home->OwnerDocument()->Identity() : nullptr;
  if (document && SUCCEEDED(document->QueryInterface(IID_IVexPersistManager, reinterpret_cast<void**>(&manager))))
    return manager;
  return nullptr;
}

}  // namespace

HRESULT PixGetElementEnvironment(IUnknown* graphic, IUnknown* context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!graphic) return E_POINTER;
  // DocumentOf hands over a reference, which Adopt takes without adding another.
  auto document = com::Ref<IVexPersistManager>::Adopt(DocumentOf(graphic));
  if (!document) return E_FAIL;
  auto environment = com::Ref<IVexEnvironment>::Adopt(new picturex::ElementEnvironment(document.get()));
  // The creation reference goes when environment leaves scope, so a refused iid leaves no object
  // behind.
  return environment->QueryInterface(iid, out);
}
