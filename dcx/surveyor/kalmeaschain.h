// The base of the measurements of a chain of clicked points (distance, fence): the prompt of
// each measuring state and the value rows beside the pointer, loaded at Init, hidden while
// the command sleeps and as a right click ends or restarts the measurement.
#pragma once

#include "basekit/usertext.h"
#include "kalmeasrows.h"
#include "kalmeasure.h"

class KalMeasChain : public KalMeasure {
  DECLARE_DYNAMIC(KalMeasChain)
  static constexpr char kSource[] = "dcx\\surveyor\\kalmeaschain";

 public:
  // deltaRows: the rows show live differences.
  explicit KalMeasChain(bool deltaRows);

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  // The base's WakeUp, then the rows' colours (values in the dynamics colour with
  // dynamicsValues).
  HRESULT WakeUpWithColours(LONG flags, bool dynamicsValues);
  void UpdatePrompt();
  // A fresh measurement: no point placed, the rows empty, the first prompt.
  void ResetMeasurement();

  void OnRButtonUp(UINT flags, CPoint point);

  GUserText m_prompts[3];
  KalMeasureRows m_rows;
};
