#include "locator.h"

#include <algorithm>
#include <string>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "verbframe/vexfencelocate2d.h"
#include "win/host.h"

namespace {

constexpr char kSource[] = "dcx\\selector\\LOCATOR";

IUnknown* IdentityOf(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return nullptr;
  return identity;
}

void ReleaseAll(std::vector<IUnknown*>& objects) {
  for (IUnknown* object : objects) object->Release();
  objects.clear();
}

HRESULT AsGraphic(IUnknown* element, IVexGraphic** graphic) {
  return element->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic));
}

// The pick list is shown to the user; headless, it is recorded in the session's events.
void RecordPickListShown(size_t entries) {
  win::Event event;
  event.type = "pickList";
  event.text = std::to_wstring(entries);
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

VexNWLocator2d::~VexNWLocator2d() {
  CloseSelectionControl();
  ForgetLocateInfo();
}

HRESULT VexNWLocator2d::InitializeLocator(IUnknown* view, int method, int fenceType, int pixelTolerance,
                                          void* context, LocateCallback filter, LocateCallback preTopDown) {
  const bool withFilter = context && filter;
  m_pView = view;
  m_context = context;
  m_filter = withFilter ? filter : nullptr;
  m_preTopDown = context && preTopDown ? preTopDown : nullptr;
  m_method = method;
  m_fenceType = fenceType;
  m_pixelTolerance = pixelTolerance;
  return S_OK;
}

HRESULT VexNWLocator2d::ElementsAt(IUnknown* view, POINT point, std::vector<IUnknown*>* elements) {
  VexLocate2d locate;
  HRESULT hr = locate.LocateElements(view, 2, point, m_pixelTolerance);
  if (FAILED(hr)) return REPORT(hr);
  for (const tagVexLOCATERESULT& result : locate.Results()) {
    if (m_filter && !m_filter(m_context, result.element)) continue;
    if (IUnknown* identity = IdentityOf(result.element)) elements->push_back(identity);
  }
  if (!TopDown()) std::reverse(elements->begin(), elements->end());
  return S_OK;
}

HRESULT VexNWLocator2d::BorelineLocate(IUnknown* view, POINT point, int* pickListOpen, IVexGraphic** graphic) {
  if (!pickListOpen || !graphic) return REPORT(E_POINTER);
  *pickListOpen = 0;
  *graphic = nullptr;
  CloseSelectionControl();
  std::vector<IUnknown*> found;
  HRESULT hr = ElementsAt(view, point, &found);
  if (FAILED(hr)) return hr;
  IUnknown* chosen = found.size() == 1 ? found.front() : nullptr;
  if (TopDown() && m_preTopDown && found.size() > 1) {
    auto preferred = std::find_if(found.begin(), found.end(),
                                  [this](IUnknown* element) { return m_preTopDown(m_context, element) != 0; });
    if (preferred != found.end()) chosen = *preferred;
  }
  if (chosen) {
    hr = AsGraphic(chosen, graphic);
  } else if (found.size() > 1) {
    m_pickList = found;
    found.clear();
    *pickListOpen = 1;
    RecordPickListShown(m_pickList.size());
  }
  ReleaseAll(found);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// An overlap fence takes what lies inside it as well as what crosses it.
bool VexNWLocator2d::PassesFence(const tagVexLOCATERESULT& result) const {
  const LONG taken = m_fenceType == kVexLocateOverlap ? (kVexLocateInside | kVexLocateOverlap) : m_fenceType;
  if (result.relation & taken) return true;
  return m_fenceType == 4 && (result.word & 1);
}

HRESULT VexNWLocator2d::FilterOut(IUnknown* application, IUnknown* element, bool* excluded) const {
  *excluded = false;
  if (!application) return S_OK;
  LONG word = 0;
  HRESULT hr = static_cast<IVexAuxiliaryService*>(application)->FilterLocate(3, element, &word);
  if (FAILED(hr)) return REPORT(hr);
  *excluded = word != 0;
  return S_OK;
}

// Members of composite elements count through their composite, which a fence takes once
// however many of its members it holds; the top-down walk takes only top-level results.
HRESULT VexNWLocator2d::FenceLocate(IUnknown* view, POINT corner1, POINT corner2,
                                    VexArray<IUnknown*, IUnknown*>& elements) {
  com::Ref<IVexAuxiliaryService> application;
  EngGetApplication(IID_IVexAuxiliaryService, reinterpret_cast<void**>(application.put()));  // none: no filter
  VexFenceLocate2d fence([this](const tagVexLOCATERESULT& result) { return PassesFence(result); },
                         [this, &application](IUnknown* element, bool* excluded) {
                           return FilterOut(application.get(), element, excluded);
                         });
  HRESULT hr = fence.Locate(view, corner1, corner2, !TopDown(), elements);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT VexNWLocator2d::MoveLocate(IUnknown* view, POINT point) {
  if ((m_method & 3) == 0) return REPORT(E_INVALIDARG);
  std::vector<IUnknown*> found;
  HRESULT hr = S_OK;
  if (m_pLocateInfo) {
    LONG count = 0;
    m_pLocateInfo->GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
      tagVexLOCATERESULT result;
      if (FAILED(m_pLocateInfo->GetResult(i, &result))) continue;
      if (!m_filter || m_filter(m_context, result.element)) found.push_back(result.element);
      else result.element->Release();
    }
    if (!TopDown()) std::reverse(found.begin(), found.end());
    ForgetLocateInfo();
  } else {
    hr = ElementsAt(view, point, &found);
  }
  Highlight(found.empty() ? nullptr : found.front());
  ReleaseAll(found);
  return hr;
}

HRESULT VexNWLocator2d::PauseLocate(IUnknown* view, POINT point, LONG* count) {
  if (!count) return REPORT(E_POINTER);
  *count = 0;
  if ((m_method & 3) == 0) return REPORT(E_INVALIDARG);
  std::vector<IUnknown*> found;
  HRESULT hr = ElementsAt(view, point, &found);
  *count = static_cast<LONG>(found.size());
  ReleaseAll(found);
  return hr;
}

HRESULT VexNWLocator2d::MoveOverSelectionControl(int entry) {
  if (entry < 0 || entry >= static_cast<int>(m_pickList.size())) return REPORT(E_INVALIDARG);
  Highlight(m_pickList[entry]);
  return S_OK;
}

HRESULT VexNWLocator2d::ClickOverSelectionControl(int entry, IVexGraphic** graphic) {
  if (!graphic) return REPORT(E_POINTER);
  *graphic = nullptr;
  if (entry < 0 || entry >= static_cast<int>(m_pickList.size())) return REPORT(E_INVALIDARG);
  HRESULT hr = AsGraphic(m_pickList[entry], graphic);
  CloseSelectionControl();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void VexNWLocator2d::CloseSelectionControl() {
  ReleaseAll(m_pickList);
  Highlight(nullptr);
}

HRESULT VexNWLocator2d::SetView(IUnknown* view) {
  m_pView = view;
  return S_OK;
}

HRESULT VexNWLocator2d::SetLocateMethod(int method) {
  m_method = method;
  return S_OK;
}

HRESULT VexNWLocator2d::SetFenceType(int fenceType) {
  m_fenceType = fenceType;
  return S_OK;
}

HRESULT VexNWLocator2d::SetPixelTolerance(int pixels) {
  m_pixelTolerance = pixels;
  return S_OK;
}

HRESULT VexNWLocator2d::ClearHighlightedElements() {
  Highlight(nullptr);
  return S_OK;
}

HRESULT VexNWLocator2d::SetLocateInfo(IVexLocateInfoArray* info) {
  if (!info) return S_OK;
  info->AddRef();
  ForgetLocateInfo();
  m_pLocateInfo = info;
  return S_OK;
}

void VexNWLocator2d::ForgetLocateInfo() {
  if (m_pLocateInfo) m_pLocateInfo->Release();
  m_pLocateInfo = nullptr;
}

void VexNWLocator2d::Highlight(IUnknown* element) {
  if (element) element->AddRef();
  if (m_pHighlighted) m_pHighlighted->Release();
  m_pHighlighted = element;
}
