// The run the paste commands answer alike, written once: at wake-up, inside the command's undo
// group (kept whatever came of the paste), the wait cursor shows while the command makes the
// pasted elements (Cmd::MakePasted: S_OK with them, or with none when nothing was pasted; its
// failures reported where they happen); they are registered with the engine, the selection is
// emptied, the document recalculated, and the new graphics of the view's active container
// become the selection.
//
// What differs between the paste commands, as Cmd names it:
//   kSelectSetRequired  without a select set the paste fails, reported (else nothing is
//                       selected)
//   kContainerMarked    the active container is marked modified before the selection changes
//   kViewRedrawn        the view is redrawn once the selection is made
#pragma once

#include <new>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "copyoneshot.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexmsgtarget.h"

template <class Cmd>
class PasteSelectCommand : public CopyOneShotCommand<Cmd> {
 public:
  HRESULT WakeUp(LONG flags) override {
    VexMsgTarget::WakeUp(flags);
    return this->RunInKeptUndoGroup([this] {
      if (!this->m_pView || !this->m_pDocument) return this->Report(E_POINTER);
      return PasteAndSelect();
    });
  }

 private:
  Cmd& Self() { return static_cast<Cmd&>(*this); }

  HRESULT PasteAndSelect() {
    com::Ref<IEnumUnknown> added;
    HRESULT hr = Self().MakePasted(added.put());
    if (FAILED(hr) || !added) return hr;
    LONG count = 0;
    for (com::Ref<IUnknown> element; added->Next(1, element.put(), nullptr) == S_OK; ++count)
      if (FAILED(hr = EngRegisterNewObject(element.get()))) return this->Report(hr);
    if (FAILED(hr = EmptySelection())) return hr;
    if (FAILED(hr = this->Calculate())) return this->Report(hr);
    if (FAILED(hr = SelectInContainer(added.get(), count))) return hr;
    if constexpr (Cmd::kViewRedrawn) return RedrawView();
    return S_OK;
  }

  HRESULT EmptySelection() {
    if (!this->m_pSelectSet) return Cmd::kSelectSetRequired ? this->Report(E_POINTER) : S_OK;
    HRESULT hr = EngNotifyModify(this->m_pSelectSet, IID_IVexSelectSet);
    if (SUCCEEDED(hr)) hr = this->m_pSelectSet->Clear();
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

  // The new elements that are graphics of the view's active container become the selection,
  // as the enumerator gives them.
  HRESULT SelectInContainer(IEnumUnknown* added, LONG count) {
    com::Ref<IVexGraphicContainer> container;
    HRESULT hr = this->m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void());
    if (FAILED(hr)) return this->Report(hr);
    if constexpr (Cmd::kContainerMarked) {
      if (FAILED(hr = EngNotifyModify(container.get(), IID_IVexGraphicContainer))) return this->Report(hr);
    }
    added->Reset();
    if (count == 0 || !this->m_pSelectSet) return S_OK;
    std::vector<com::Ref<IVexGraphic>> kept;
    try {
      kept.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      return this->Report(E_OUTOFMEMORY);
    }
    for (com::Ref<IUnknown> element; added->Next(1, element.put(), nullptr) == S_OK;) {
      hr = container->Contains(element.get());
      if (FAILED(hr)) return this->Report(hr);
      if (hr == S_FALSE) continue;
      com::Ref<IVexGraphic> graphic;
      if (SUCCEEDED(element->QueryInterface(IID_IVexGraphic, graphic.put_void()))) kept.push_back(std::move(graphic));
    }
    if (kept.empty()) return S_OK;
    std::vector<IUnknown*> elements;
    for (const auto& graphic : kept) elements.push_back(graphic.get());
    if (FAILED(hr = this->m_pSelectSet->AddArray(static_cast<LONG>(elements.size()), elements.data())))
      return this->Report(hr);
    return S_OK;
  }

  HRESULT RedrawView() {
    com::Ref<IVexViewDisplay> display;
    if (FAILED(this->m_pView->QueryInterface(IID_IVexViewDisplay, display.put_void()))) return S_OK;
    const HRESULT hr = display->Redraw(nullptr, 0);
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }
};
