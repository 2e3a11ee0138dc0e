/*
 * Holds the control library's shared settings in function-local statics, created on first use and
 * reached through accessors. Bar ids and the button look stay until changed. The combo workaround
 * and the frame look instead belong to one win::Host generation and fall back to FALSE when it
 * changes.
 */
#include "control/ctl.h"

#include <set>

#include "drawcore/eng.h"
#include "win/api.h"
#include "win/host.h"

namespace {

constexpr UINT kFirstBarId = 0xE820;
constexpr UINT kLastBarId = 0xE8FF;

struct ControlSettings {
  std::set<UINT> barIds;
  bool large = false;
  bool color = true;
};

ControlSettings& Settings() {
  static ControlSettings settings;
  return settings;
}

}  // namespace

UINT CtlGetFreeBarId(HWND frame) {
  for (UINT id = kFirstBarId; id <= kLastBarId; ++id) {
    // A reserved id is skipped even while no window uses it; with a null frame only the
    // reservations are checked.
    if (Settings().barIds.count(id) || (frame && GetDlgItem(frame, static_cast<int>(id)))) continue;
    Settings().barIds.insert(id);
    return id;
  }
  // Reached when all 224 ids from 0xE820 to 0xE8FF are taken; 0 means no id.
  return 0;
}

void CtlReleaseBarId(UINT id) { Settings().barIds.erase(id); }

BOOL CtlUseLargeButtons() { return Settings().large ? TRUE : FALSE; }
BOOL CtlUseColorButtons() { return Settings().color ? TRUE : FALSE; }

void CtlSetButtonLook(BOOL large, BOOL color) {
  Settings().large = large != FALSE;
  Settings().color = color != FALSE;
}

HWND CtlGetHostWindow() { return drawcore::HostWindow(); }

namespace {

struct ComboWorkaroundSetting {
  unsigned long long generation = 0;
  BOOL skip = FALSE;
};

ComboWorkaroundSetting& ComboWorkaround() {
  static ComboWorkaroundSetting setting;
  // The reset happens on access, so a value from an older generation is dropped before it can be
  // read.
  if (setting.generation != win::Host::Generation()) setting = {win::Host::Generation(), FALSE};
  return setting;
}

}  // namespace

BOOL CtlSkipComboWorkaround() { return ComboWorkaround().skip; }

void CtlSetSkipComboWorkaround(BOOL skip) { ComboWorkaround().skip = skip; }

namespace {

// The frame's look of bars: grippers on bars, whether the frame's own user interface (its
// application object's view) is ready and whether it waits for a click to show help; all off
// until a session sets them.
struct FrameLook {
  unsigned long long generation = 0;
  BOOL grippers = FALSE;
  BOOL uiReady = FALSE;
  BOOL contextHelp = FALSE;
};

FrameLook& Look() {
  static FrameLook look;
  // All three flags reset together: the first setter called in a new generation leaves the other
  // two FALSE.
  if (look.generation != win::Host::Generation()) look = {win::Host::Generation(), FALSE, FALSE, FALSE};
  return look;
}

}  // namespace

BOOL CtlUseBarGrippers() { return Look().grippers; }
void CtlSetUseBarGrippers(BOOL grippers) { Look().grippers = grippers ? TRUE : FALSE; }
BOOL CtlIsFrameUiReady() { return Look().uiReady; }
void CtlSetFrameUiReady(BOOL ready) { Look().uiReady = ready ? TRUE : FALSE; }
BOOL CtlIsContextHelpMode() { return Look().contextHelp; }
void CtlSetContextHelpMode(BOOL on) { Look().contextHelp = on ? TRUE : FALSE; }
