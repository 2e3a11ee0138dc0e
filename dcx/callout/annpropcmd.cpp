/*
 * Runs a property sheet over the selection when the command wakes. WakeUp goes through
 * AnnotateShowOnce, which guards the busy flag and makes the resources fetched in Init current, to
 * ShowSheet; that takes the first element's faces and calls the derived class's RunSheet. Sleep
 * drops the faces again.
 */
#include "annpropcmd.h"

#include "annprrun.h"
#include "cmdframe/cmdreport.h"
#include "verbframe/vexselectsetwalk.h"

IMPLEMENT_DYNAMIC(AnnotatePropCmd, KalMsgTarget)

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
  const com::Ref<IUnknown> first = VexFirstSelected(m_pSelectSet);
  // An empty selection is not a failure: no sheet is shown and the wake-up succeeds.
  if (!first) return S_OK;
  ReleaseFaces();
  HRESULT hr = TakeFaces(first.get());
  if (FAILED(hr)) return REPORT(hr);
  return RunSheet();
}
