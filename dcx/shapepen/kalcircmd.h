// The circle command ("Circle_Command"): places full circles. The argument of Init
// chooses the construction:
//   "3PT"      the circle through three clicked points;
//   "CENTER"   a centre, then a point on the circle or a typed radius;
//   "TANGENT"  a first point on an element: the circle touches the element there and
//              runs through the second point (three points while the start is not
//              taken as a tangency).
// While the pointer moves, a temporary circle follows it under relationship sensing and
// the value ribbon shows its live radius and diameter. A typed radius or diameter locks
// the size as a temporary relationship for the solver and, once placed, may become a
// driving dimension. Each placed circle is one undo step.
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
#include "verbframe/kaltanprepzone.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalCirCmd : public KalPlaceCommand<KalCirCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalCirCmd)
  HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) override;
  // Shows the prompt of the current step.
  virtual void UpdatePrompt();

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  enum Mode { kFreeForm = 0, kThreePoints = 1, kCentre = 2, kTangent = 3 };
  // Input steps; the step is also the index of the command's moving key point.
  enum class Step {
    Centre = 0,
    RimPoint = 5,
    FirstPoint = 6,
    SecondPoint = 7,
    ThirdPoint = 8,
    TangentEnd = 9,
    ThirdPointLocked = 10,
  };
  static constexpr char kSource[] = "dcx\\shapepen\\KALCIRCMD";
  static constexpr UINT kUndoText = IDS_UNDO_CIRCLE;
  static constexpr unsigned kAnswers = kClientPrompts | kClientRibbon | kClientPoint | kClientRestart | kClientReset | kMovingPoint | kRightRestart;
  void ForgetBeforeRestart();
  static constexpr LONG kClientPromptCount = 6;
  static constexpr LONG kClientFieldCount = 2;
  LONG InputIndex() const { return m_current; }
  LONG MovingKeyIndex() const { return static_cast<LONG>(m_step); }
  tagGPosition2d& MovingPoint() { return Current(); }
  HRESULT FollowMovingPoint();
  void ShowLiveValues();

  std::array<ValueField, 2> ValueFields();
  bool ZoneActive() const { return m_zone.IsZoneActive() != FALSE; }
  // Three-point input: mode 1, or mode 3 while the start is no tangency.
  bool ThreePointInput() const { return m_mode == kThreePoints || (m_mode == kTangent && !ZoneActive()); }
  tagGPosition2d& Current() { return m_point[m_current]; }
  void SetInputPoint(const tagGPosition2d& p);
  bool RefuseCoincidentPoint();
  HRESULT HandleButtonUp(UINT flags, POINT device);

  HRESULT CircleOnCentre(const tagGPosition2d& centre, double diameter);
  HRESULT CircleOnCandidate(const tagGPosition2d& side, bool sideChooses);
  HRESULT CircleThroughPoints();
  HRESULT BuildFromTrackedPoints();
  HRESULT BuildTangentCircle();
  HRESULT RebuildFromKeyPoint();
  HRESULT RecentreForRadius();
  void WriteCircle();
  void PointHoldersAtElement(IUnknown* element);
  void AddTempRelationships(IUnknown* element);

  HRESULT SenseMovingPoint(bool skipSensing);
  HRESULT TangentRules();
  HRESULT FlipAcrossTangent();
  HRESULT KeepThroughSecondPoint();
  void PullSecondPointWithinReach();

  HRESULT ShowDynamics(bool erase);
  HRESULT Commit();
  HRESULT CommitRelationships();
  HRESULT PlaceDrivingDimensions();
  bool AnnouncesPlacement() const { return StandardRibbon() != nullptr; }

  HRESULT TypedSize(UINT fieldId, bool diameter);
  void LockRadius(double radius);
  void ShowSize(UINT fieldId, double value, BOOL locked, BOOL focus);

  KalLastPointer m_lastPointer;
  int m_current = 0;
  bool m_placed[3] = {false, false, false};
  bool m_tracked[3] = {false, false, false};
  tagGPosition2d m_point[3] = {};
  GUserText m_prompts[8];
  int m_mode = kThreePoints;
  tagGCurve2d m_circle{};
  KalLockedValue m_radius;
  ULONG m_secondPointId = 0;
  ULONG m_firstPointId = 0;
  Step m_step = Step::FirstPoint;
  KalConstraintHelper m_holder[3];
  com::Ref<IVexCircleGeometry> m_pCircleGeometry;
  KalTanPrepZone m_zone;
  VexDisplayGType2d m_dynamics;
  bool m_tangentAtFirstPoint = false;
  KalRibbonField m_diameterField{IDC_CIRCLE_DIAMETER};
  KalRibbonField m_radiusField{IDC_CIRCLE_RADIUS};
  com::Ref<IVexKeypoints> m_pKeyPoints;  // while the moving point is hooked on
};
