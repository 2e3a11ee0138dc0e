#include "annpropcmd.h"

#include "annprrun.h"
#include "cmdframe/cmdreport.h"

IMPLEMENT_DYNAMIC(AnnotatePropCmd, KalMsgTarget)

AnnotatePropCmd::~AnnotatePropCmd() {
  m_leader.reset();
  m_format.reset();
}

HRESULT AnnotatePropCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  GetResourceHandle(&m_resources);
  return hr;
}

HRESULT AnnotatePropCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  return AnnotateShowOnce(m_busy, m_resources, [this] { return ShowSheet(); });
}

HRESULT AnnotatePropCmd::Sleep(LONG flags) {
  m_leader.reset();
  m_format.reset();
  return KalMsgTarget::Sleep(flags);
}

HRESULT AnnotatePropCmd::TakeFaces(IUnknown* first) {
  HRESULT hr = first->QueryInterface(IID_IVexLeader, m_leader.put_void());
  if (FAILED(hr)) return hr;
  return first->QueryInterface(IID_IVexDimensionFormat, m_format.put_void());
}

void AnnotatePropCmd::ReleaseFaces() {
  m_leader.reset();
  m_format.reset();
}

HRESULT AnnotatePropCmd::ShowSheet() {
  com::Ref<IUnknown> first;
  HRESULT hr = AnnotateFirstSelected(m_pSelectSet, first.put());
  if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
  ReleaseFaces();
  if (FAILED(hr = TakeFaces(first.get()))) return REPORT(hr);
  return RunSheet();
}
