// Clipboard transfer of a document's graphics.
#include "clipboard_store.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "win/dragdrop_answers.h"
#include "win/host.h"

namespace drawcore {

HRESULT Document::CanPaste() { return ClipboardStore::Get().Available() ? S_OK : S_FALSE; }

HRESULT Document::Paste(IUnknown* container, IEnumUnknown** pasted) {
  if (pasted) *pasted = nullptr;
  com::Ref<IUnknown> target(container);
  HRESULT hr = container ? S_OK : GetDefaultContainer(target.put());
  if (FAILED(hr)) return hr;
  std::vector<Element*> copies = ClipboardStore::Get().Take();
  if (copies.empty()) return E_FAIL;
  std::vector<IUnknown*> added;
  for (Element* copy : copies) {
    if (SUCCEEDED(hr)) hr = AddObject(copy->Identity(), 0, target.get(), 0);
    if (SUCCEEDED(hr)) added.push_back(copy->Identity());
  }
  if (SUCCEEDED(hr) && pasted) *pasted = com::UnknownEnum::Create(added);
  for (Element* copy : copies) copy->Release();
  return hr;
}

HRESULT Document::CopyToClipboard(IEnumUnknown* graphics, IUnknown* view) {
  if (!graphics) return E_POINTER;
  graphics->Reset();
  std::vector<IUnknown*> items = com::Drain(graphics);
  std::vector<Element*> elements;
  for (IUnknown* item : items)
    if (Element* element = Element::From(item)) elements.push_back(element);
  HRESULT hr = elements.empty() ? S_FALSE : (ClipboardStore::Get().Put(elements) ? S_OK : E_FAIL);
  com::ReleaseAll(items);
  return hr;
}

// The drag of the select set out of a view: the scripted user decides where it ends (nothing
// dropped unless told). Effect 0 brings the pointer back over the view the drag left.
HRESULT Document::DragDrop(IUnknown* view, LONG* effect, IUnknown** target) {
  if (!effect) return E_POINTER;
  if (target) *target = nullptr;
  win::Host& host = win::Host::Current();
  const std::optional<win::DragDropAnswer> answer = win::TakeDragDropAnswer();
  *effect = answer ? answer->effect : 1;
  if (*effect == 0 && (!view || !target)) *effect = 1;
  if (*effect == 0) {
    host.Input().cursor = answer->at;
    *target = view;
    view->AddRef();
  }
  win::Event event;
  event.type = "dragDrop";
  event.answer = static_cast<int>(*effect);
  host.Events().Append(std::move(event));
  return S_OK;
}

}  // namespace drawcore
