/*
 * Keeps a command's standard and value ribbons in step with the base message target: they wake
 * after it, sleep before it, and are let go on the final sleep or on destruction. It also deals
 * with numbers typed into the value ribbon, folding negative ones to positive and putting back the
 * former value when an entry is refused.
 */
#include "verbframe/kalmsgtarget.h"

#include <utility>

#include "basekit/units.h"

#include "verbframe/kalribbon.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(KalMsgTarget, VexMsgTarget)

KalMsgTarget::KalMsgTarget() = default;

KalMsgTarget::KalMsgTarget(IUnknown* outer) : VexMsgTarget(outer) {}

KalMsgTarget::~KalMsgTarget() { ReleaseRibbons(); }

HRESULT KalMsgTarget::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (m_pStdRibbon) m_pStdRibbon->WakeUp(kVexWakeAgain);
  if (m_pValueRibbon) m_pValueRibbon->WakeUp(kVexWakeAgain);
  return hr;
}

HRESULT KalMsgTarget::Sleep(LONG flags) {
  if (m_pValueRibbon) m_pValueRibbon->Sleep(kVexSleepForNow);
  if (m_pStdRibbon) m_pStdRibbon->Sleep(kVexSleepForNow);
  if (flags & kVexFinalSleep) ReleaseRibbons();
  return VexMsgTarget::Sleep(flags);
}

// The member holds the ribbon and the returned pointer is borrowed, so callers should not count on
// it after the next set or ReleaseRibbons.
VexRibbon* KalMsgTarget::SetValueRibbon(afx::TargetRef<VexRibbon> ribbon) {
  m_pValueRibbon = std::move(ribbon);
  return m_pValueRibbon.get();
}

KalRibbon* KalMsgTarget::SetStandardRibbon(afx::TargetRef<KalRibbon> ribbon) {
  m_pStdRibbon = std::move(ribbon);
  return m_pStdRibbon.get();
}

KalRibbon* KalMsgTarget::MakeStandardRibbon(UINT dialogId) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  return SetStandardRibbon(afx::TargetRef<KalRibbon>::Adopt(new KalRibbon(m_pDocument, this, dialogId, resources)));
}

VexRibbon* KalMsgTarget::MakeValueRibbon(UINT dialogId) {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  return SetValueRibbon(
      afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, dialogId, resources, nullptr)));
}

void KalMsgTarget::ReleaseRibbons() {
  SetValueRibbon(nullptr);
  SetStandardRibbon(nullptr);
}

void KalMsgTarget::Beep() { MessageBeep(static_cast<UINT>(-1)); }

// A length that UomLengthInRange turns down gives 0.0 and leaves the field as typed; 0.0 itself
// skips that test. The test sees the sign as typed: -0.25, if accepted, is written back to the
// field as 0.25 and returned as 0.25. With no value ribbon only the sign is folded.
double KalMsgTarget::TakeTypedSize(UINT fieldId, double value) {
  const bool length = m_pValueRibbon && m_pValueRibbon->FieldUnitType(fieldId) == UOM_TYPE_LENGTH;
  if (length && value != 0.0 && !UomLengthInRange(value)) return 0.0;
  if (!(value < 0.0)) return value;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleValue(fieldId, -value, 0);
  return -value;
}

void KalMsgTarget::RefuseTypedValue(UINT fieldId, double previous, int previousLocked) {
  Beep();
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(fieldId, previous, previousLocked, 1);
}
