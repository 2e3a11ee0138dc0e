// The fix command: a click on a sensed key point fixes that key point where it is; a click on
// an element away from its key points fixes the whole element.
#pragma once

#include "cnstrtrg.h"
#include "relaterids.h"

class KalFrzCmd : public ConstraintTarget {
  DECLARE_VEX_COMMAND(KalFrzCmd)

 public:
  KalFrzCmd();
  ~KalFrzCmd() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT ClearPicks() override;
  HRESULT ElementPicked() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\relater\\KALFRZCMD";
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  void ApplyIfReady();
  HRESULT Build(IUnknown* container, IUnknown** relationship);

  IUnknown* m_pElement = nullptr;  // counted
  LONG m_nKeyPoint = -1;
  KalConstraintHelper m_holder;
  int m_bPicked = 0;
  tagGPosition2d m_point{0, 0};
  KalSMHelper m_sensing;
};
