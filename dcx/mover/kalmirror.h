// The mirror command: reflects the select set about a line element clicked in the drawing,
// about the vertical or horizontal line through the centre of the select set's range (picked
// up when the pointer comes near it), or about a line through two clicked points or through
// the first at a typed angle; with the copy box (or Ctrl) it places a mirrored copy at each
// click.
#pragma once

#include "com/ref.h"

#include "basekit/usertext.h"
#include "maniptrg.h"
#include "verbframe/vexlocate2d.h"

class KalMirrorCmd : public ManipulateTarget {
  DECLARE_MANIPULATE_COMMAND(KalMirrorCmd)
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  IUnknown* MirrorAxisElement() override;
  int HasFeedback() override;
  HRESULT DrawFeedback() override;

 private:
  static constexpr char kSource[] = "dcx/mover/kalmirror";
  // The input steps: gathering, the mirror line (or its first point), its second point.
  enum class Step { kGather, kLine, kSecondPoint };
  Step CurrentStep() const { return StepAs<Step>(); }
  void GoTo(Step step) { SetStep(step); }
  // The axis the pointer snapped to.
  enum AxisSnap : int { kNoSnap = 0, kVerticalAxis = 1, kHorizontalAxis = 2 };

  void ResetInput() override;
  // The centre of the select set's range and the tolerance zone's model length.
  void MeasureSelection();
  // A sixth of the view's model width and height; the length of a located line as drawn.
  double MeasureView();
  // A line element under the device point becomes the mirror line (its end points).
  HRESULT LocateLine(POINT point);
  void ReleaseAxisElement();
  // The axis snap for the pointer at A; the changed flag says whether it differs.
  void SnapToAxis();
  HRESULT DrawCandidates(double length);

  bool m_bLineLocated = false;
  bool m_bChanged = false;
  bool m_bCandidatesDrawn = false;
  bool m_bAngleTyped = false;
  GUserText m_prompts[3];
  tagGPosition2d m_first{0.0, 0.0};
  tagGPosition2d m_second{0.0, 0.0};
  tagGPosition2d m_rangeCentre{0.0, 0.0};
  double m_dHalfWidth = 0.0;
  double m_dHalfHeight = 0.0;
  int m_nZone = 0;
  double m_dZoneLength = 0.0;
  double m_dAngle = 0.0;
  int m_nAxisSnap = kNoSnap;
  // The line element located as the mirror line, or null.
  com::Ref<IUnknown> m_pAxisElement;
  VexLocate2d m_lineLocator;
};
