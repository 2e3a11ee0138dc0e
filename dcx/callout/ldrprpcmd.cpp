#include "ldrprpcmd.h"

#include "annprrun.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "txtldrpg.h"

namespace {

// Set while a leader property sheet is shown.
int g_leaderPropBusy = 0;

}  // namespace

IMPLEMENT_KAL_COMMAND(LeaderPropCmd, KalMsgTarget, CLSID_LeaderPropCmd, kLeaderPropProgId)

LeaderPropCmd::~LeaderPropCmd() {
  m_leader.reset();
  m_format.reset();
}

HRESULT LeaderPropCmd::GetProperties(LONG* first, LONG* second) {
  if (!first || !second) return REPORT(E_INVALIDARG);
  *first = 1;
  *second = 0;
  return S_OK;
}

HRESULT LeaderPropCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  GetResourceHandle(&m_resources);
  return hr;
}

HRESULT LeaderPropCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  return AnnotateShowOnce(g_leaderPropBusy, m_resources, [this] { return ShowSheet(); });
}

HRESULT LeaderPropCmd::Sleep(LONG flags) {
  m_leader.reset();
  m_format.reset();
  return KalMsgTarget::Sleep(flags);
}

HRESULT LeaderPropCmd::ShowSheet() {
  com::Ref<IUnknown> first;
  HRESULT hr = AnnotateFirstSelected(m_pSelectSet, first.put());
  if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
  m_leader.reset();
  m_format.reset();
  if (FAILED(hr = first->QueryInterface(IID_IVexLeader, m_leader.put_void())) ||
      FAILED(hr = first->QueryInterface(IID_IVexDimensionFormat, m_format.put_void())))
    return REPORT(hr);
  TxtLdrPg textPage(m_pSelectSet, TxtLdrPg::Of::kLeader);
  return AnnotateRunPropertySheet(*this, m_pSelectSet, PersistManager(), IDS_LEADER_PROPERTIES, {&textPage},
                                  [&] { return textPage.Apply(); });
}
