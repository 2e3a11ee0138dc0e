// The ellipse command ("Ellipse_Command"). The argument text chooses the construction:
// "CENTER" takes the centre, a point that gives the major axis (its length and direction)
// and a point that gives the minor axis; "AXIS" takes the two ends of the major axis and a
// point that gives the minor axis. A temporary ellipse follows the pointer under
// relationship sensing while the value ribbon shows its live semi-axes and angle; a typed
// value locks it as a temporary relationship for the solver (and, after placement, as a
// driving dimension when the preference says so). Each placed ellipse is one undo step.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalEllipseCmd : public KalPlaceCommand<KalEllipseCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalEllipseCmd)
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT DoFeedBack() override;

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  enum Mode { kAxisMode = 0, kCentreMode = 1, kStrokeMode = 2 };
  static constexpr char kSource[] = "dcx\\shapepen\\KALELPCMD";
  static constexpr UINT kUndoText = IDS_UNDO_ELLIPSE;
  static constexpr unsigned kAnswers = kMovingPoint | kRightRestart;
  void ResetAfterRightClick();
  LONG MovingKeyIndex() const { return m_keyPoint; }
  tagGPosition2d& MovingPoint() { return Current(); }
  HRESULT FollowMovingPoint();
  static constexpr double kRatioLimit = 100.0;

  bool CentreMode() const { return m_inputMode == kCentreMode; }
  bool AtMinorPoint() const { return m_step == Step::MinorPoint; }
  tagGPosition2d& Current() { return m_point[m_current]; }
  bool AnyLocked() const { return m_major.locked || m_minor.locked || m_angle.locked; }
  bool MajorAndAngleLocked() const { return m_major.locked && m_angle.locked; }
  HRESULT BuildFromCentre();
  HRESULT BuildFromAxis();
  tagGPosition2d AxisCentre() const;
  tagGPosition2d InputCentre() const;
  HRESULT MakeEllipse(const tagGPosition2d& centre);
  HRESULT RebuildFromPoints();
  HRESULT ClampThirdPoint(tagGPosition2d* point);
  double MinorFromThirdPoint(tagGPosition2d point);
  tagGPosition2d MajorDirection() const;
  void UpdateAxisRatio();
  void AddInputRelationships(IUnknown* element);
  void FixPlacedPoints();
  HRESULT ShowDynamics(bool erase);
  HRESULT ShowLiveValues();
  HRESULT Commit();
  HRESULT CommitRelationships();
  HRESULT PlaceDrivingDimensions();
  void DropElementForNew();
  void ForgetRelationshipIds();
  void DeleteTempRelationships();
  HRESULT TypedAngle(double value);
  HRESULT TypedAxis(UINT fieldId, double value);
  HRESULT LockValue(solvekit::TempConstraintType type, double value, bool locked, ULONG* id);
  void UnlockAngle();
  void UnlockMajor();
  void UnlockMinor();
  void ClearLock(KalLockedValue& lock, UINT fieldId);

  KalLastPointer m_lastPointer;
  // The input expected, computed by SetState: the first point of the major axis (the centre,
  // or the axis start), the point that ends it, then the point the minor axis passes
  // through; m_current is that point's index in m_point (0..2 from the centre, 3..5 along
  // the axis).
  enum class Step { AxisFirst, AxisSecond, MinorPoint };
  Step m_step = Step::AxisFirst;
  int m_current = 0;
  bool m_placed[6] = {false, false, false, false, false, false};
  bool m_tracked[6] = {false, false, false, false, false, false};
  tagGPosition2d m_point[6] = {};
  GUserText m_prompts[7];
  int m_mode = kCentreMode;       // kStrokeMode while a recognised stroke is handed to the base
  int m_inputMode = kCentreMode;  // the construction Init chose
  tagGCurve2d m_ellipse{};
  KalLockedValue m_major;
  KalLockedValue m_minor;
  KalLockedValue m_angle;
  ULONG m_centreId = 0;
  ULONG m_axisStartId = 0;
  ULONG m_firstAxisId = 0;
  ULONG m_axisEndId = 0;
  com::Ref<IVexEllipseGeometry> m_pEllipseGeometry;
  VexDisplayGType2d m_dynamics;
  KalConstraintHelper m_holder[6];
  int m_keyPoint = 0;
  G2dLine m_strip[2] = {};
  bool m_stripBuilt = false;
  bool m_rebuildAllowed = false;
  bool m_clamped = false;
  double m_ratio = kRatioLimit;
};
