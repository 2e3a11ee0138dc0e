/*
 * Runs the property sheet for the selected balloons: two pages are built on the same selection and
 * handed to the shared sheet runner with a callback that writes them. The busy flag is one for all
 * instances of the command.
 */
#include "blnprpcmd.h"

#include "annprrun.h"
#include "blnpg.h"
#include "calloutids.h"
#include "txtldrpg.h"

namespace {

// Set while a balloon property sheet is shown.
int g_balloonPropBusy = 0;

}  // namespace

IMPLEMENT_VEX_COMMAND(BalloonPropCmd, AnnotatePropCmd, CLSID_BalloonPropCmd, kBalloonPropProgId)

BalloonPropCmd::BalloonPropCmd() : AnnotatePropCmd(g_balloonPropBusy) {}

// A first element without IVexBalloon is refused before the base class takes its faces.
HRESULT BalloonPropCmd::TakeFaces(IUnknown* first) {
  HRESULT hr = first->QueryInterface(IID_IVexBalloon, m_balloon.put_void());
  if (FAILED(hr)) return hr;
  return AnnotatePropCmd::TakeFaces(first);
}

void BalloonPropCmd::ReleaseFaces() {
  m_balloon.reset();
  AnnotatePropCmd::ReleaseFaces();
}

HRESULT BalloonPropCmd::RunSheet() {
  BalloonPg balloonPage(m_pSelectSet);
  TxtLdrPg textPage(m_pSelectSet, TxtLdrPg::Of::kBalloon);
  return AnnotateRunPropertySheet(*this, m_pSelectSet, PersistManager(), IDS_BALLOON_PROPERTIES,
                                  {&balloonPage, &textPage}, [&] {
                                    // The text page is written only after the balloon page
                                    // succeeded, and the first failure is the result.
                                    HRESULT written = balloonPage.Apply();
                                    return FAILED(written) ? written : textPage.Apply();
                                  });
}
