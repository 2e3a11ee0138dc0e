// The rotate command: rotates the select set about a centre, from the direction of a
// position point to the direction of a rotation point, or by a typed rotation whose sense the
// pointer chooses; angles round to a step when one is set; with the copy box (or Ctrl) it
// places a rotated copy at each click, each starting where the last one ended.
#pragma once

#include <vector>

#include "basekit/usertext.h"
#include "maniptrg.h"

class KalRotateCmd : public ManipulateTarget {
  DECLARE_MANIPULATE_COMMAND(KalRotateCmd)
  int HasFeedback() override;
  HRESULT DrawFeedback() override;

 protected:
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);

 private:
  static constexpr char kSource[] = "dcx/mover/kalrotate";
  // The input steps: gathering, the centre, the position the arm starts from, the point it
  // turns to, the direction of the turn.
  enum class Step { kGather, kCentre, kPosition, kPoint, kDirection };
  Step CurrentStep() const { return StepAs<Step>(); }
  void GoTo(Step step) { SetStep(step); }

  void ResetInput() override;
  void SnapInputPoint(CPoint point, tagGPosition2d* model);
  void FillStepList();
  void EnableAngleFields(bool enable);
  // The three displays of the angles: of the start direction (position point), of the
  // rotation point, of the side chosen for a typed rotation.
  void ShowPosition();
  void ShowRotation();
  void ShowDirection();
  void RoundRotationToStep();
  void TakeTypedStart();
  void ShowAngle(UINT field, double angle);
  // The arm curve last drawn and the point its far end takes, on the free arm element.
  HRESULT UpdateArmElement(const tagGCurve2d& arm, const tagGPosition2d& end);
  double ArmLength() const;

  GUserText m_prompts[5];
  tagGPosition2d m_centre{0.0, 0.0};
  tagGPosition2d m_position{0.0, 0.0};
  tagGPosition2d m_rotationPoint{0.0, 0.0};
  tagGPosition2d m_direction{0.0, 0.0};
  bool m_bRotationLocked = false;
  bool m_bPositionLocked = false;
  bool m_bStepActive = false;
  bool m_bCentreDefined = false;
  double m_dRotation = 0.0;
  double m_dArmAngle = 0.0;
  double m_dStartAngle = 0.0;
  double m_dStep = 0.0;
};
