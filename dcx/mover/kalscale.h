// The scale command: scales the select set about an origin by a typed factor, or by the
// pointer's distance from the origin over a reference length (typed, taken from the view's
// size, or picked as a point's distance from the origin), rounded to a step when one is set;
// with the copy box (or Ctrl) it places a scaled copy at each click.
#pragma once

#include "basekit/usertext.h"
#include "maniptrg.h"

class KalScaleCmd : public ManipulateTarget {
  DECLARE_MANIPULATE_COMMAND(KalScaleCmd)
  int HasFeedback() override;
  HRESULT DrawFeedback() override;

 protected:
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);

 private:
  static constexpr char kSource[] = "dcx/mover/kalscale";
  // The input steps: gathering, the origin, the point the factor is measured to, the
  // reference distance.
  enum class Step { kGather, kOrigin, kPoint, kReference };
  Step CurrentStep() const { return StepAs<Step>(); }
  void GoTo(Step step) { SetStep(step); }

  void ResetInput() override;
  // A sixth of the view's smaller side, rounded to a quarter of a display unit.
  void DefaultReferenceLength();
  static HRESULT PlainNumberDecimals(IUnknown* document, LONG* decimals);
  void SetScalarDecimals(UINT field, int decimals);
  void FactorFromPointer();
  void ReferenceFromPointer();
  void ShowValue(UINT field, double value);

  GUserText m_prompts[4];
  tagGPosition2d m_origin{0.0, 0.0};
  tagGPosition2d m_point{0.0, 0.0};
  bool m_bFactorLocked = false;
  bool m_bStepActive = false;
  bool m_bOriginDefined = false;
  bool m_bPointDefined = false;
  double m_dFactor = 1.0;
  double m_dStep = 0.0;
  double m_dReference = 0.0;
  bool m_bInCommit = false;
};
