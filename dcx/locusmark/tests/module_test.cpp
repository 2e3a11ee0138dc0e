/*
 * Compares the state the command manager reports for the module's four commands in three
 * situations: before the machine is installed, while it is installed, and after the view has been
 * closed.
 */
#include <gtest/gtest.h>

#include "locusmarkfixture.h"
#include "shell/moduletest.h"

namespace locusmark_testing {
namespace {

class locusmark_Availability : public LocusmarkTest {};

TEST_F(locusmark_Availability, EveryCommandNeedsAViewWithAContainerAndIsCheckedWhileTheMachineIsInstalled) {
  const CLSID* commands[] = {&CLSID_VexTargetCmd, &CLSID_KeyspotAcceleratorHandler, &CLSID_VexKeyspotCmd,
                             &CLSID_CreatePermanentKeyspotCmd};
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabled);
  RunCreator();
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabledChecked);
  // Closing comes last because the two earlier states need the view's container.
  session->DocumentView()->Close();  // a view that shows no container any more
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandDisabled) << "no active container";
}

}  // namespace
}  // namespace locusmark_testing
