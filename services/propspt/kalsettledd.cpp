#include "propspt/kalsettledd.h"

#include "basekit/help.h"
#include "control/ctl.h"

namespace {

// The operating system kind on which the drop-down lists are opened and closed once.
constexpr int kComboWorkaroundSystem = 7;

}  // namespace

void KalSettleDropDowns(std::initializer_list<CComboBox*> combos) {
  if (VexGetOperatingSystemVersionType() != kComboWorkaroundSystem || CtlSkipComboWorkaround()) return;
  for (CComboBox* combo : combos) {
    combo->ShowDropDown(TRUE);
    combo->ShowDropDown(FALSE);
  }
}
