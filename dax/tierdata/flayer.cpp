/*
 * Puts a face of its own in front of the engine's layer face. Identity and lifetime belong to the
 * outer object: the inner Face passes QueryInterface, AddRef and Release to it, while FLayer's own
 * QueryInterface answers for the aggregated part. Data slots fetch the engine's face anew on every
 * call and keep no pointer to it; the parent is answered from the outer object instead.
 */
#include "flayer.h"

#include "basekit/errors.h"
#include "com/ref.h"
#include "daxutil/getfns.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\flayer.cpp"

namespace {
}  // namespace

HRESULT FLayer::QueryInterface(REFIID iid, void** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = nullptr;
  if (iid == IID_IUnknown) {
    *out = static_cast<FaceBase*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == IID_IVexLayerFace) {
    // Only in front of an engine face of the layer.
    com::Ref<IUnknown> base;
    // The fetched face is just a probe and is released on return; without one, Forward would have
    // nothing to call.
    if (GetBaseFace(&IID_IVexLayerFace, base.put_void()) != S_OK) return E_NOINTERFACE;
    *out = static_cast<IVexLayerFace*>(&m_face);
    // This counts on the outer object, which is also where the client's later Release through the
    // face goes.
    m_face.AddRef();
    return S_OK;
  }
  // The face has no dispatch of its own, so the request is turned into one for the outer object's
  // IDispatch.
  if (iid == DIID_Layer) return m_pOuter->QueryInterface(IID_IDispatch, out);
  return E_NOINTERFACE;
}

HRESULT FLayer::Face::QueryInterface(REFIID iid, void** out) { return m_pOwner->m_pOuter->QueryInterface(iid, out); }

ULONG FLayer::Face::AddRef() { return m_pOwner->m_pOuter->AddRef(); }

ULONG FLayer::Face::Release() { return m_pOwner->m_pOuter->Release(); }

// Takes a pointer to an IVexLayerFace member and calls it on the engine's face, so success codes
// other than S_OK reach the caller unchanged.
template <class Slot, class Argument>
HRESULT FLayer::Face::Forward(Slot slot, Argument argument) {
  com::Ref<IVexLayerFace> base;
  HRESULT hr = m_pOwner->GetBaseFace(&IID_IVexLayerFace, base.put_void());
  if (SUCCEEDED(hr)) hr = (base.get()->*slot)(argument);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT FLayer::Face::GetName(BSTR* name) { return Forward(&IVexLayerFace::GetName, name); }
HRESULT FLayer::Face::GetText(BSTR* text) { return Forward(&IVexLayerFace::GetText, text); }
HRESULT FLayer::Face::GetId(LONG* id) { return Forward(&IVexLayerFace::GetId, id); }
HRESULT FLayer::Face::GetProtection(LONG* flag) { return Forward(&IVexLayerFace::GetProtection, flag); }
HRESULT FLayer::Face::GetValue(LONG* value) { return Forward(&IVexLayerFace::GetValue, value); }
HRESULT FLayer::Face::GetElementCount(LONG* count) { return Forward(&IVexLayerFace::GetElementCount, count); }
HRESULT FLayer::Face::GetActive(LONG* active) { return Forward(&IVexLayerFace::GetActive, active); }
HRESULT FLayer::Face::GetPosition(LONG* position) { return Forward(&IVexLayerFace::GetPosition, position); }
HRESULT FLayer::Face::GetGroupCount(LONG* count) { return Forward(&IVexLayerFace::GetGroupCount, count); }
HRESULT FLayer::Face::GetManager(IUnknown** manager) { return Forward(&IVexLayerFace::GetManager, manager); }
HRESULT FLayer::Face::GetDisplayName(BSTR* text) { return Forward(&IVexLayerFace::GetDisplayName, text); }

HRESULT FLayer::Face::GetParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  HRESULT hr = GetAutomationParent(m_pOwner->m_pOuter, parent);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}
