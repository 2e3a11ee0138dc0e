#include "blnprpcmd.h"

#include "annprrun.h"
#include "blnpg.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "txtldrpg.h"

namespace {

// Set while a balloon property sheet is shown.
unsigned char g_balloonPropBusy = 0;

}  // namespace

IMPLEMENT_KAL_COMMAND(BalloonPropCmd, KalMsgTarget, CLSID_BalloonPropCmd, kBalloonPropProgId)

BalloonPropCmd::~BalloonPropCmd() {
  m_balloon.reset();
  m_leader.reset();
  m_format.reset();
}

HRESULT BalloonPropCmd::GetProperties(LONG* first, LONG* second) {
  if (!first || !second) return REPORT(E_INVALIDARG);
  *first = 1;
  *second = 0;
  return S_OK;
}

HRESULT BalloonPropCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  GetResourceHandle(&m_resources);
  return hr;
}

HRESULT BalloonPropCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  return AnnotateShowOnce(g_balloonPropBusy, m_resources, [this] { return ShowSheet(); });
}

HRESULT BalloonPropCmd::Sleep(LONG flags) {
  m_leader.reset();
  m_format.reset();
  return KalMsgTarget::Sleep(flags);
}

HRESULT BalloonPropCmd::ShowSheet() {
  com::Ref<IUnknown> first;
  HRESULT hr = AnnotateFirstSelected(m_pSelectSet, first.put());
  if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
  m_balloon.reset();
  m_leader.reset();
  m_format.reset();
  if (FAILED(hr = first->QueryInterface(IID_IVexBalloon, m_balloon.put_void())) ||
      FAILED(hr = first->QueryInterface(IID_IVexLeader, m_leader.put_void())) ||
      FAILED(hr = first->QueryInterface(IID_IVexDimensionFormat, m_format.put_void())))
    return REPORT(hr);
  BalloonPg balloonPage(m_pSelectSet);
  TxtLdrPg textPage(m_pSelectSet, TxtLdrPg::Of::kBalloon);
  return AnnotateRunPropertySheet(*this, m_pSelectSet, PersistManager(), IDS_BALLOON_PROPERTIES,
                                  {&balloonPage, &textPage}, [&] {
                                    HRESULT written = balloonPage.Apply();
                                    return FAILED(written) ? written : textPage.Apply();
                                  });
}
