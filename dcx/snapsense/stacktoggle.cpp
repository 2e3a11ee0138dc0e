/*
 * Inverts the stored relationship display setting when the command wakes, after the base class has
 * woken; the first step that fails ends the sequence through Report.
 */
#include "cmdframe/kalcommandimpl.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefstessel.h"
#include "snapsenseids.h"
#include "tsltoggle.h"

IMPLEMENT_KAL_COMMAND(StackToggle, KalMsgTarget, CLSID_StackToggle, kStackToggleProgId)

StackToggle::~StackToggle() = default;

// The relationship display flipped, and every view redrawn with or without the symbols.
HRESULT StackToggle::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  KalPrefsTessel prefs;
  int display = 0;
  if (FAILED(hr = prefs.GetConstraintDisplay(&display))) return Report(hr);
  if (FAILED(hr = prefs.SetConstraintDisplay(!display))) return Report(hr);
  // The setting is already stored here, so a failed redraw leaves it flipped.
  if (PersistManager() && FAILED(hr = UpdateAllViewsA(PersistManager(), nullptr, nullptr))) return Report(hr);
  return hr;
}

