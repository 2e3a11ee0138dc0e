/*
 * Sets up a point-chain measurement for the derived commands: Init loads the prompts and the rows
 * and then resets, and the sleep and right-click handlers take the rows off before the base
 * handler runs.
 */
#include "kalmeaschain.h"

#include "cmdframe/cmdreport.h"
#include "surveyorids.h"

IMPLEMENT_DYNAMIC(KalMeasChain, KalMeasure)

KalMeasChain::KalMeasChain(bool deltaRows) : m_rows(*this, deltaRows) {}

HRESULT KalMeasChain::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMeasure::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  const UINT prompts[3] = {IDS_MEASURE_FIRST, IDS_MEASURE_NEXT, IDS_MEASURE_MORE};
  if (FAILED(hr = LoadPrompts(3, prompts, m_prompts))) return REPORT(hr);
  if (FAILED(hr = m_rows.Load())) return hr;
  ResetMeasurement();
  return S_OK;
}

HRESULT KalMeasChain::WakeUpWithColours(LONG flags, bool dynamicsValues) {
  HRESULT hr = KalMeasure::WakeUp(flags);
  if (FAILED(hr)) return hr;
  m_rows.TakeColours(dynamicsValues);
  return S_OK;
}

HRESULT KalMeasChain::Sleep(LONG flags) {
  m_rows.HideValueRows();
  return KalMeasure::Sleep(flags);
}

// The state's numeric value indexes the prompts, so the list in Init must follow the enumerator
// order.
void KalMeasChain::UpdatePrompt() { SetPrompt(m_prompts[static_cast<int>(State())]); }

void KalMeasChain::ResetMeasurement() {
  // The state is reset first because UpdatePrompt reads it.
  InitMeasureState();
  m_rows.Reset();
  UpdatePrompt();
}

void KalMeasChain::OnRButtonUp(UINT flags, CPoint point) {
  if (State() != MeasureState::kNoPoint) m_rows.HideValueRows();
  KalMeasure::OnRButtonUp(flags, point);
}
