/*
 * Holds the two pattern ribbons and the type being followed, and keeps the awake ribbon in step
 * with that type. Waking and sleeping both look the ribbon up through the stored type, so types
 * without a ribbon pass through without effect.
 */
#include "kalpatrib.h"

#include "surveyorids.h"
#include "verbframe/kalribbon.h"

KalPatternRibbons::~KalPatternRibbons() { Destroy(); }

HRESULT KalPatternRibbons::Create(IUnknown* document, CCmdTarget* command, HINSTANCE resources) {
  Destroy();
  m_hatched = afx::TargetRef<KalRibbon>::Adopt(new KalRibbon(document, command, IDD_HATCH_RIBBON, resources));
  m_named = afx::TargetRef<KalRibbon>::Adopt(new KalRibbon(document, command, IDD_PATTERN_RIBBON, resources));
  return m_hatched->IsBuilt() && m_named->IsBuilt() ? S_OK : E_FAIL;
}

KalRibbon* KalPatternRibbons::RibbonOf(LONG type) const {
  return type == 2 ? m_hatched.get() : type == 3 ? m_named.get() : nullptr;
}

void KalPatternRibbons::Follow(LONG type) {
  if (type == m_type) return;
  // The order matters: going from 2 to 3, the sleep must still find type 2 and the wake must
  // already find type 3.
  SleepCurrent();
  m_type = type;
  WakeCurrent();
}

void KalPatternRibbons::WakeCurrent() {
  if (KalRibbon* ribbon = RibbonOf(m_type)) ribbon->WakeUp(kVexWakeAgain);
}

void KalPatternRibbons::SleepCurrent() {
  if (KalRibbon* ribbon = RibbonOf(m_type)) ribbon->Sleep(kVexSleepForNow);
}

void KalPatternRibbons::Destroy() {
  for (afx::TargetRef<KalRibbon>* ribbon : {&m_hatched, &m_named})
    if (*ribbon) {
      (*ribbon)->Sleep(kVexSleepForNow);
      ribbon->reset();
    }
}
