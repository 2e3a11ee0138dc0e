// The rectangle command ("Rectangle_Command"): three points place a rectangle - the first
// corner, the end of the first side (its width and angle) and a point on the opposite
// side (its height and the side it lies on). A width, height or angle typed into the value
// ribbon locks that value and the points still to come are projected to keep it; Shift
// held while the first side is drawn makes a square. Relationships sensed at the points
// only snap the input; the rectangle gets none of them. Locked values become driving
// dimensions on its sides when the preference says so. Each rectangle is one undo step.
#pragma once

#include <array>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalRectCmd : public KalPlaceCommand<KalRectCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalRectCmd)
  HRESULT DoFeedBack() override;
  virtual HRESULT UpdatePrompt();

  DECLARE_KAL_PLACE_MESSAGES()
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

 private:
  // The three values a typed entry can lock.
  enum class Value { Width, Height, Angle };
  std::array<ValueField, 3> ValueFields();
  void SetInputPoint(const tagGPosition2d& point);
  bool FirstSideDegenerate() const;
  HRESULT SenseAt(LONG index);
  void SnapFirstSideToAxis();
  HRESULT BuildRecord();
  void LockSquare();
  HRESULT WidthOfFirstSide(double* width);
  double HeightTowardOppositeSide(const tagGPosition2d& side);
  HRESULT WriteRecord();
  HRESULT ShowDynamics(bool erase);
  HRESULT FirstSidePreview(tagGCurve2d* line, bool* shown);
  HRESULT Commit();
  HRESULT PlaceDrivingDimensions();
  HRESULT PlaceSideDimension(IVexNamedMembers* sides, IUnknown* container, const char* side, bool angle, bool otherSide);
  HRESULT TypedValue(Value which, double value);
  bool IsField(Value which, WPARAM fieldId) const;
  KalLockedValue& Stored(Value which);
  UINT FieldId(Value which) const;
  void TakeLastPointer(int index);
  int Index() const { return static_cast<int>(m_step); }
  tagGPosition2d& Current() { return m_point[Index()]; }

  static constexpr char kSource[] = "dcx\\shapepen\\KALRCTCMD";
  static constexpr UINT kUndoText = IDS_UNDO_RECT;
  static constexpr unsigned kAnswers = kClientPrompts | kClientRibbon | kClientPoint | kClientRestart | kClientReset | kMovingPoint | kRightRestart;
  void ResetAfterRightClick();
  static constexpr LONG kClientPromptCount = 4;
  static constexpr LONG kClientFieldCount = 3;
  LONG InputIndex() const { return Index(); }
  LONG MovingKeyIndex() const { return Index(); }
  tagGPosition2d& MovingPoint() { return Current(); }
  HRESULT FollowMovingPoint();

  KalLastPointer m_lastPointer;
  // The corner expected, computed by SetState: the first, the one that ends the width side,
  // then the one that gives the height. The step is also the index of the corner in m_point
  // and of the command's moving key point.
  enum class Step { FirstCorner = 0, WidthCorner = 1, HeightCorner = 2 };
  Step m_step = Step::FirstCorner;
  bool m_committingStroke = false;
  KalLockedValue m_width;
  KalLockedValue m_height;
  KalLockedValue m_angle;
  bool m_placed[3] = {false, false, false};
  bool m_tracked[3] = {false, false, false};
  bool m_held[3] = {false, false, false};
  tagGPosition2d m_point[3] = {};
  GUserText m_prompts[4];
  tagGCurve2d m_rect{};
  bool m_shiftHeld = false;
  KalConstraintHelper m_holder[3];
  com::Ref<IVexRectangleGeometry> m_pRectGeometry;
  VexDisplayGType2d m_dynamics;
  KalRibbonField m_widthField{IDC_RECT_WIDTH};
  KalRibbonField m_heightField{IDC_RECT_HEIGHT};
  KalRibbonField m_angleField{IDC_RECT_ANGLE};
  int m_heightSign = 1;
  com::Ref<IUnknown> m_pGuideLine;
};
