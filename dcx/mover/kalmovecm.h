// The move command: moves the select set by a vector given by two points (from, to) or by
// typed distances along x and y, rounded to a step when one is set; with the copy box (or
// Ctrl) it places a moved copy at each click, each measured from the last.
#pragma once

#include "basekit/usertext.h"
#include "maniptrg.h"

class KalMoveCmd : public ManipulateTarget {
  DECLARE_MANIPULATE_COMMAND(KalMoveCmd)
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);

 private:
  static constexpr char kSource[] = "dcx/mover/kalmovecm";
  // The input steps: gathering, then the point moved from, then the point moved to.
  enum class Step { kGather, kFrom, kTo };
  Step CurrentStep() const { return StepAs<Step>(); }
  void GoTo(Step step) { SetStep(step); }

  void ResetInput() override;
  bool TakeInputPoint(CPoint point);
  // Shows dx and dy; a locked distance holds the to point at it on the pointer's side.
  void ShowMoveDistances();
  void RoundMoveToStep();
  // One axis of the above: from, to and the pointer's coordinate, the distance and its lock.
  static double HoldAxis(double from, double pointer, double distance, bool locked);
  static double RoundAxis(double from, double to, double step);

  GUserText m_prompts[3];
  tagGPosition2d m_from{0.0, 0.0};
  tagGPosition2d m_to{0.0, 0.0};
  double m_dStep = 0.0;
  double m_dX = 0.0;
  double m_dY = 0.0;
  bool m_bStepActive = false;
  bool m_bXLocked = false;
  bool m_bYLocked = false;
};
