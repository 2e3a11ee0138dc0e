/*
 * Gives the preview its COM identity, its window's creation and its element list. Two unknowns
 * share the work: m_inner counts references and deletes the object, while the public interfaces
 * delegate to m_pOuter, which is the aggregating object or m_inner itself. Init must follow
 * construction, as it creates the engine view inside the same identity. A query is answered from
 * the preview's own interfaces first and otherwise goes to the engine view. Elements are kept in a
 * vector for order and in a set for lookup, and the two must change together.
 */
#include "prevobj.h"

#include <algorithm>
#include <new>

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "core/ucbenum.h"
#include "core/uclsfact.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "win/api.h"
#include "glancemod.h"

namespace {

// The engine view's interfaces the preview hands out as its own, in the order of its cache.
const IID* const kPreviewPassedThrough[] = {&IID_IVexViewOutput, &IID_IVexSetObserver, &IID_IVexViewDisplayList,
                                            &IID_IVexSymbology, &IID_IVexViewContents};

// The enumerator's step: 0 means one element was passed, 1 means the end. A null out skips an
// element, and one handed out carries a reference for the caller. The cursor indexes the live
// list, so it keeps its place only while the list is unchanged.
int FetchPreviewElement(IUnknown** out, void* elements, ULONG* cursor, IUnknown*) {
  const auto& list = *static_cast<const std::vector<IUnknown*>*>(elements);
  if (*cursor >= list.size()) return 1;
  if (out) {
    *out = list[*cursor];
    (*out)->AddRef();
  }
  ++*cursor;
  return 0;
}

}  // namespace

// The outer object is not referenced, since it owns this one and a reference back would keep both
// alive for good.
PreviewObject::PreviewObject(IUnknown* outer) : m_pOuter(outer ? outer : &m_inner) { IncrementObjectCount(); }

PreviewObject::~PreviewObject() {
  // DestroyWindow calls the window procedure before it returns, so the window goes while the
  // elements, handler and engine view are still held.
  if (ViewExists()) ::DestroyWindow(m_hWnd);
  for (IUnknown* element : m_elements) element->Release();
  if (m_pContainer) m_pContainer->Release();
  if (m_pHandler) m_pHandler->Release();
  // The cached interfaces hold no references of their own, so this is the only release the engine
  // view needs here.
  if (m_pInnerView) m_pInnerView->Release();
  DecrementObjectCount();
}

HRESULT PreviewObject::Init() { return CreateInnerView(); }

HRESULT PreviewObject::CreateInnerView() {
  // Passing m_pOuter aggregates the engine view into this identity. COM then requires the request
  // to be for IUnknown, and the answer is the engine view's own unknown, which controls its
  // lifetime.
  HRESULT hr = VexCoCreateInstance(CLSID_EngineView, m_pOuter, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&m_pInnerView), 1);
  if (FAILED(hr)) {
    RCfatalerr(CLSID_EngineView, 1, hr, kSource, __LINE__);  // headless: no debugger to break into
    return HRerr(hr, nullptr, kSource, __LINE__);
  }
  return S_OK;
}

// ---- IUnknown ---------------------------------------------------------------------------

HRESULT PreviewObject::InnerUnknown::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // Only IUnknown is answered with this inner object and counted here; other interfaces are
  // counted on the controlling unknown.
  if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  return m_pObject->QueryOwn(iid, out);
}

ULONG PreviewObject::InnerUnknown::AddRef() { return ++m_pObject->m_cRef; }

ULONG PreviewObject::InnerUnknown::Release() {
  // The count is copied because this unknown is a member of the object deleted on the next line.
  ULONG left = --m_pObject->m_cRef;
  if (left == 0) delete m_pObject;
  return left;
}

HRESULT PreviewObject::QueryOwn(REFIID iid, void** out) {
  // Refused by name, as the request would otherwise fall through to the engine view.
  if (iid == IID_IVexSelectSetHost) return E_NOINTERFACE;
  if (iid == IID_IVexViewWindow) *out = static_cast<IVexViewWindow*>(this);
  else if (iid == IID_IVexViewElements) *out = static_cast<IVexViewElements*>(this);
  else if (iid == IID_IVexViewDisplay) *out = static_cast<IVexViewDisplay*>(this);
  else if (iid == IID_IVexViewTransform) *out = static_cast<IVexViewTransform*>(this);
  else if (iid == IID_IVexViewPlacement) *out = static_cast<IVexViewPlacement*>(this);
  else if (iid == IID_IVexRelatedObjects) *out = static_cast<IVexRelatedObjects*>(this);
  else if (iid == IID_IVexViewManip) {
    // Changes made through this interface end in Recompute, which needs the engine view's display
    // list.
    if (!m_pInnerView) return E_NOINTERFACE;
    *out = static_cast<IVexViewManip*>(this);
  } else return QueryInner(iid, out);
  // This AddRef delegates to m_pOuter. Answers from QueryInner have already returned with their
  // own reference.
  static_cast<IUnknown*>(*out)->AddRef();
  return S_OK;
}

// The engine view's interfaces: the five the preview hands out often are asked once and
// kept; their reference on the controlling unknown is given back at once, as aggregation
// asks, and each request adds one of its own.
HRESULT PreviewObject::QueryInner(REFIID iid, void** out) {
  if (!m_pInnerView) return E_NOINTERFACE;
  // The table and the cache share their index, so kCachedInnerCount must equal the table's length.
  for (int i = 0; i < kCachedInnerCount; ++i) {
    if (iid != *kPreviewPassedThrough[i]) continue;
    if (!m_pCachedInner[i]) {
      void* answer = nullptr;
      if (HRESULT hr = m_pInnerView->QueryInterface(iid, &answer); FAILED(hr)) return hr;
      m_pCachedInner[i] = static_cast<IUnknown*>(answer);
      // On a first request the query adds one reference, this takes it back and the AddRef below
      // adds the caller's, so the net is one, as on later requests.
      m_pOuter->Release();
    }
    m_pCachedInner[i]->AddRef();
    *out = m_pCachedInner[i];
    return S_OK;
  }
  return m_pInnerView->QueryInterface(iid, out);
}

HRESULT PreviewObject::QueryInterface(REFIID iid, void** out) { return m_pOuter->QueryInterface(iid, out); }
ULONG PreviewObject::AddRef() { return m_pOuter->AddRef(); }
ULONG PreviewObject::Release() { return m_pOuter->Release(); }

// ---- IVexViewWindow ---------------------------------------------------------------------

HRESULT PreviewObject::GetWindow(HWND* window) {
  // Until a window has been created the answer is kNoWindow (-1), not null.
  if (!window) return E_INVALIDARG;
  *window = m_hWnd;
  return S_OK;
}

HRESULT PreviewObject::GetDocument(REFIID, void** out) {
  // Success comes with a null pointer, so callers must test the pointer and not just the result.
  if (out) *out = nullptr;
  return S_OK;
}

HRESULT PreviewObject::GetContainer(IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = m_pContainer;
  if (m_pContainer) m_pContainer->AddRef();
  return S_OK;
}

HRESULT PreviewObject::SetContainer(IUnknown* container) {
  // The new reference is taken before the old one is released, so setting the same container again
  // cannot destroy it in between. SetHandler keeps the same order.
  if (container) container->AddRef();
  if (m_pContainer) m_pContainer->Release();
  m_pContainer = container;
  return S_OK;
}

// The engine view answers no IVexView of its own, so the two slots it would serve have
// nothing to reach.
HRESULT PreviewObject::ReservedView7(LONG, LONG) { return E_NOTIMPL; }
HRESULT PreviewObject::ReservedView8(LONG, LONG) { return E_NOTIMPL; }

HRESULT PreviewObject::GetHostFrame(LONG* kind, IUnknown** frame) {
  if (kind) *kind = 0;
  if (frame) *frame = nullptr;
  return S_OK;
}

HRESULT PreviewObject::SetFlag(LONG flag, LONG) { return flag ? E_FAIL : S_OK; }

HRESULT PreviewObject::Create(HWND* parent, const RECT* rect, IUnknown* handler, LONG flags) {
  if (!parent || !rect) return E_INVALIDARG;
  // A preview gets its window once. The flag is set only after CreateViewWindow succeeds, so a
  // failed call may be repeated.
  if (m_bCreated) return E_FAIL;
  // Stored before CreateViewWindow, which takes no arguments.
  m_rcClient = *rect;
  m_hWndParent = *parent;
  m_nFlags = flags;
  HRESULT hr = CreateViewWindow();
  if (FAILED(hr)) return hr;
  m_bCreated = true;
  return SetHandler(handler);
}

HRESULT PreviewObject::SetHandler(IUnknown* handler) {
  if (handler) handler->AddRef();
  if (m_pHandler) m_pHandler->Release();
  m_pHandler = handler;
  return S_OK;
}

// ---- IVexViewElements -------------------------------------------------------------------

HRESULT PreviewObject::ReservedElements3(LONG value) {
  if (auto list = Controlling<IVexViewDisplayList>(IID_IVexViewDisplayList)) list->SetOption(value);
  return S_OK;
}

HRESULT PreviewObject::GetValue(LONG* value) {
  if (!value) return E_INVALIDARG;
  *value = m_nElementValue;
  return S_OK;
}

HRESULT PreviewObject::SetBackground(COLORREF colour) {
  // Preset so that a missing display list reports this error through the same line as a refused
  // colour.
  HRESULT hr = E_NOINTERFACE;
  auto list = Controlling<IVexViewDisplayList>(IID_IVexViewDisplayList);
  if (!list || FAILED(hr = list->SetBackgroundColor(colour))) return HRerr(hr, nullptr, kSource, __LINE__);
  return S_OK;
}

HRESULT PreviewObject::SetValue(LONG value) {
  m_nElementValue = value;
  return S_OK;
}

HRESULT PreviewObject::AddElement(IUnknown* element) {
  if (!element) return E_INVALIDARG;
  com::Ref<IUnknown> identity;
  // COM gives one IUnknown pointer per object, so an element offered through different interfaces
  // is still recognised as the same.
  if (FAILED(element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())))) return E_INVALIDARG;
  if (!m_shown.insert(identity.get()).second) return S_OK;
  // detach hands the reference to the list; for a duplicate, the return above lets identity
  // release it.
  m_elements.push_back(identity.detach());
  return S_OK;
}

HRESULT PreviewObject::RemoveElement(IUnknown* element) {
  if (!element) return E_INVALIDARG;
  com::Ref<IUnknown> identity;
  if (FAILED(element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())))) return E_INVALIDARG;
  if (!m_shown.erase(identity.get())) return S_OK;
  // The set held this identity, so the vector does too and the search cannot miss.
  auto at = std::find(m_elements.begin(), m_elements.end(), identity.get());
  IUnknown* listed = *at;
  m_elements.erase(at);
  listed->Release();
  return S_OK;
}

HRESULT PreviewObject::EnumElements(IEnumUnknown** out) {
  if (!out) return E_INVALIDARG;
  return CallbackEnumerator<IEnumUnknown, IUnknown*>::Create(IID_IEnumUnknown, m_pOuter, &m_elements,
                                                             FetchPreviewElement, nullptr, nullptr, nullptr, out);
}

HRESULT PreviewObject::EnumElementsAgain(IEnumUnknown** out) { return EnumElements(out); }

// Whatever the option stands for is the engine view's to decide.
HRESULT PreviewObject::ElementsOption(LONG value) {
  // Asked of the engine view's own unknown: the controlling one could answer with this preview,
  // and the call would come back here without end.
  com::Ref<IVexViewElements> inner;
  if (!m_pInnerView ||
      FAILED(m_pInnerView->QueryInterface(IID_IVexViewElements, reinterpret_cast<void**>(inner.put()))))
    return E_NOTIMPL;
  return inner->ElementsOption(value);
}

// ---- IVexRelatedObjects -----------------------------------------------------------------

HRESULT PreviewObject::GetCount(LONG* count) {
  if (count) *count = 0;
  // S_FALSE counts as success for FAILED, so the zero count is what tells a caller that nothing is
  // related.
  return S_FALSE;
}

HRESULT PreviewObject::GetRelated(IUnknown** out, REFIID) {
  if (out) *out = nullptr;
  return S_FALSE;
}
