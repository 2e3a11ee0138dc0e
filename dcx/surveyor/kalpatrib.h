// The pattern ribbons of the fill commands: one for hatched fills crossed by a second set of
// lines (pattern type 2) and one for named patterns (type 3). At most one is awake: the one
// of the pattern type the command follows (another type shows none).
#pragma once

#include "afx/cmdtarget.h"
#include "afx/targetref.h"
#include "drawcore/document_interfaces.h"
#include "win/types.h"

class KalRibbon;

class KalPatternRibbons {
 public:
  KalPatternRibbons() = default;
  KalPatternRibbons(const KalPatternRibbons&) = delete;
  KalPatternRibbons& operator=(const KalPatternRibbons&) = delete;
  ~KalPatternRibbons();

  // Builds both ribbons (asleep); E_FAIL when one can not be made.
  HRESULT Create(IUnknown* document, CCmdTarget* command, HINSTANCE resources);
  LONG Type() const { return m_type; }
  // The ribbon of a pattern type; null for the types without one.
  KalRibbon* RibbonOf(LONG type) const;
  // The ribbon of the type followed now sleeps and the one of type wakes.
  void Follow(LONG type);
  void WakeCurrent();
  void SleepCurrent();
  // Both ribbons go (the command's final sleep).
  void Destroy();

 private:
  afx::TargetRef<KalRibbon> m_hatched;
  afx::TargetRef<KalRibbon> m_named;
  LONG m_type = 0;
};
