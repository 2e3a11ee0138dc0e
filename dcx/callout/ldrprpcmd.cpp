/*
 * Builds a text-and-leader page over the selection and hands it, with the callback that applies
 * it, to the shared sheet runner; all instances give the base class the same busy flag.
 */
#include "ldrprpcmd.h"

#include "annprrun.h"
#include "calloutids.h"
#include "txtldrpg.h"

namespace {

// Set while a leader property sheet is shown.
int g_leaderPropBusy = 0;

}  // namespace

IMPLEMENT_VEX_COMMAND(LeaderPropCmd, AnnotatePropCmd, CLSID_LeaderPropCmd, kLeaderPropProgId)

LeaderPropCmd::LeaderPropCmd() : AnnotatePropCmd(g_leaderPropBusy) {}

HRESULT LeaderPropCmd::RunSheet() {
  TxtLdrPg textPage(m_pSelectSet, TxtLdrPg::Of::kLeader);
  return AnnotateRunPropertySheet(*this, m_pSelectSet, PersistManager(), IDS_LEADER_PROPERTIES, {&textPage},
                                  [&] { return textPage.Apply(); });
}
