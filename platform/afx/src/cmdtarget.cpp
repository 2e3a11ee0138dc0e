/*
 * Routes commands and window messages through static per-class tables, and gives an object its
 * reference count and COM interfaces. Each table links to its base class's, so the message and
 * interface searches start at the object's own class and end at the empty tables here. The
 * Internal functions work on the object itself; the External ones go to the outer unknown when the
 * object is aggregated, and otherwise fall through to the Internal ones. dispatch_ and inner_ are
 * made on first need and owned by the object, whose last release ends in OnFinalRelease.
 */
#include "afx/cmdtarget.h"

#include "afx/dispmap.h"
#include "afx/intfmap.h"
#include "dispatchpart.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// The non-delegating IUnknown of an aggregated object: the outer object holds it and
// reaches the object's own reference count and interfaces through it.
class CCmdTarget::InnerUnknown : public IUnknown {
 public:
  explicit InnerUnknown(CCmdTarget* owner) : owner_(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return owner_->InternalQueryInterface(&iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return owner_->InternalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return owner_->InternalRelease(); }

 private:
  // A plain back pointer: the owner holds this object in inner_, so it counts no reference of its
  // own.
  CCmdTarget* owner_;
};

CCmdTarget::CCmdTarget() = default;

CCmdTarget::CCmdTarget(IUnknown* outer) : m_pOuterUnknown(outer) {}

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The null pfn ends the entry loops, and the null base pointer in the map ends the walk from
  // class to class.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() {
  static const AFX_DISPMAP_ENTRY entries[] = {{nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, false, nullptr, nullptr}};
  static const AFX_DISPMAP map = {nullptr, &entries[0]};
  return &map;
}
const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const { return GetThisDispatchMap(); }

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
  static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, nullptr}};
  static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
  return &map;
}
const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  AFX_MSGCALL call{WM_COMMAND, 0, 0, nID, nCode, pExtra};
  LRESULT ignored = 0;
  // A class's own entries are tried before its base's, and a handler that returns FALSE lets the
  // search go on.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      // The id range is inclusive: an entry from 100 to 110 takes 105 and 110 but not 111, and
      // only with an equal notification code.
      bool matches = e->nMessage == WM_COMMAND && !e->pRegistered && e->nCode == nCode && nID >= e->nID &&
                     nID <= e->nLastID;
      // A non-null pHandlerInfo makes this a query: the first match answers TRUE and its handler
      // is not run.
      if (matches && (pHandlerInfo || e->pfn(this, call, &ignored))) return TRUE;
    }
  }
  return FALSE;
}

BOOL CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  BOOL handled = FALSE;
  if (message == WM_COMMAND) {
    // The low word is the command id and the high word the notification code: 0x00010064 gives id
    // 100, code 1.
    handled = OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
  } else {
    AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr};
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !handled;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
      for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn && !handled; ++e) {
        // A registered message gets its number at run time, so its entry points to the variable
        // holding it, which is read at each comparison.
        bool matches = e->pRegistered ? *e->pRegistered == message : e->nMessage == message;
        if (matches) handled = e->pfn(this, call, &result);
      }
    }
  }
  if (pResult) *pResult = result;
  return handled;
}

void CCmdTarget::EnableAutomation() {
  // A repeated call keeps the existing part, so IDispatch pointers already handed out stay valid.
  if (!dispatch_) dispatch_ = std::make_unique<DispatchPart>(this);
}

IDispatch* CCmdTarget::GetIDispatch(BOOL bAddRef) {
  if (!dispatch_) return nullptr;
  // Without bAddRef the pointer is borrowed, and the caller must not release it.
  if (bAddRef) ExternalAddRef();
  return dispatch_.get();
}

CCmdTarget* CCmdTarget::FromIDispatch(IDispatch* dispatch) {
  // The cast yields null for a null pointer or for an IDispatch implemented by some other class.
  auto* part = dynamic_cast<DispatchPart*>(dispatch);
  return part ? part->Owner() : nullptr;
}

void CCmdTarget::GetNotSupported() {}
void CCmdTarget::SetNotSupported() {}

ULONG CCmdTarget::InternalAddRef() { return ++m_dwRef; }

ULONG CCmdTarget::InternalRelease() {
  if (m_dwRef == 0) return 0;  // an over-release must not delete twice
  // The count is kept in a local because OnFinalRelease may delete the object, after which m_dwRef
  // can no longer be read.
  ULONG count = --m_dwRef;
  if (count == 0) OnFinalRelease();
  return count;
}

ULONG CCmdTarget::ExternalAddRef() { return m_pOuterUnknown ? m_pOuterUnknown->AddRef() : InternalAddRef(); }

ULONG CCmdTarget::ExternalRelease() { return m_pOuterUnknown ? m_pOuterUnknown->Release() : InternalRelease(); }

HRESULT CCmdTarget::InternalQueryInterface(const IID* iid, void** ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = iid ? GetInterface(iid) : nullptr;
  if (!*ppvObj) return E_NOINTERFACE;
  // The non-delegating IUnknown counts on the object itself; every other interface
  // counts through the controlling unknown, as its own AddRef does.
  if (m_pOuterUnknown && *ppvObj == inner_.get())
    InternalAddRef();
  else
    ExternalAddRef();
  return S_OK;
}

HRESULT CCmdTarget::ExternalQueryInterface(const IID* iid, void** ppvObj) {
  if (!m_pOuterUnknown) return InternalQueryInterface(iid, ppvObj);
  if (!ppvObj) return E_POINTER;
  // The outer QueryInterface takes its iid by reference, so a null one has to be answered here.
  if (!iid) {
    *ppvObj = nullptr;
    return E_NOINTERFACE;
  }
  return m_pOuterUnknown->QueryInterface(*iid, ppvObj);
}

void* CCmdTarget::GetInterface(const IID* iid) {
  bool unknown = *iid == IID_IUnknown;
  // An aggregated object answers IUnknown with the non-delegating one; a delegating part would
  // send the outer object's calls straight back to it.
  if (unknown && m_pOuterUnknown) {
    if (!inner_) inner_ = std::make_unique<InnerUnknown>(this);
    return static_cast<IUnknown*>(inner_.get());
  }
  for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // For IUnknown the first entry found serves as the identity, whatever its own iid is.
    for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid; ++e)
      if (unknown || *e->piid == *iid) return e->pfnGetPart(this);
  }
  if (dispatch_ && (unknown || *iid == IID_IDispatch)) return static_cast<IDispatch*>(dispatch_.get());
  if (unknown) {  // no interface of its own: the object's identity is its plain IUnknown
    if (!inner_) inner_ = std::make_unique<InnerUnknown>(this);
    return static_cast<IUnknown*>(inner_.get());
  }
  return nullptr;
}

IUnknown* CCmdTarget::GetControllingUnknown() {
  // No reference is added here, so a caller that keeps the pointer must add one.
  return m_pOuterUnknown ? m_pOuterUnknown : static_cast<IUnknown*>(GetInterface(&IID_IUnknown));
}

// This deletion requires an object made with new.
void CCmdTarget::OnFinalRelease() { delete this; }
