// The B-spline curve command ("BspCurve_Command"): each left click adds a point, and while
// the pointer moves the curve is rebuilt through all points and the pointer - a straight
// segment for two points, a cubic from three on. A right click places the curve when it
// has at least three points and drops it otherwise. The ribbon chooses an open curve or a
// closed one (the first point repeated at the end); the choice outlives the command for as
// long as the module stays loaded. A first point picked on an element primes the tangent
// zone: the curve then leaves the element along its tangent, or at a right angle to a
// line. Each placed curve is one undo step.
#pragma once

#include <vector>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kaltanprepzone.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalBspCurveCmd : public KalPlaceCommand<KalBspCurveCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalBspCurveCmd)
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT DoFeedBack() override;
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type) override;
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override;
  HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) override;
  // Shows the prompt of the input now expected.
  virtual HRESULT UpdatePrompt();

 protected:
  DECLARE_KAL_PLACE_POINTER_HANDLERS()
  void OnRButtonUp(UINT flags, CPoint point);
  void OnOpenCurve();
  void OnClosedCurve();
  DECLARE_MESSAGE_MAP()

 private:
  // What the last input was; it steers sensing and the clean-up after a curve ends.
  enum class Event { None, Move, Press, Release, RightRelease, FinalCommit };
  // The input expected, computed by SetState: the first point, or the next point of a curve
  // that has its temporary element. The step is also the index of its relationship holder.
  enum class Step { FirstPoint = 0, NextPoint = 2 };
  static constexpr char kSource[] = "dcx\\shapepen\\KALCRVCMD";
  static constexpr UINT kUndoText = IDS_UNDO_CURVE;
  static constexpr unsigned kAnswers = 0;

  void Construct();
  HRESULT BuildRibbons();
  void CheckButtons();
  void ChooseClosed(bool closed);
  HRESULT CommitCurve();
  HRESULT CommitRelationships();
  void DropElementForNew();
  HRESULT FreeCurves();
  void FreePoints();
  bool EnoughPoints() const;

  // ---- The point list ------------------------------------------------------------------------
  void Reserve();
  void SetMovingPoint(const tagGPosition2d& p);
  void AddPoint(tagGPosition2d p);
  int CurvePointCount() const;
  bool ClosingTest() const;
  // Where the moving point is: after the placed points, or behind the start Bezier's
  // inner points while a directed start is drawn.
  int MovingIndex() const;
  tagGPosition2d& Moving() { return m_points[MovingIndex()]; }
  bool HasStartBezier() const { return m_startBezier.bspline.poles != nullptr; }

  // ---- Geometry --------------------------------------------------------------------------------
  // The points the curve runs through now (the first repeated for a closed curve).
  std::vector<tagGPosition2d> CurvePoints(int count) const;
  HRESULT MakeCurve(const std::vector<tagGPosition2d>& points);
  HRESULT RebuildCurve();
  HRESULT TakeRecognisedCurve();
  LONG EndKeyIndex() const;
  bool SuitsZone() const;
  HRESULT TangentStart(bool pointChosen);
  HRESULT StartDirection();
  HRESULT PerpendicularStartDirection();
  HRESULT TangentStartDirection();
  HRESULT FollowStartBezier(bool pointChosen);
  void SenseClosingPoint(tagGPosition2d* point);
  void SetKeyPointCallback(bool install);
  HRESULT ShowDynamics(bool erase);
  HRESULT DrawFreeForm();

  KalLastPointer m_lastPointer;
  POINT m_strokeStart{};
  int m_count = 0;
  int m_capacity = 0;
  std::vector<tagGPosition2d> m_points;  // the placed points, the moving point, a zero entry
  unsigned char m_order = 4;
  tagGCurve2d m_curve{};
  tagGCurve2d m_startBezier{};
  com::Ref<IVexBsplineCurveGeometry> m_pGeometry;
  GUserText m_prompts[2];
  tagGPosition2d m_startDirection{};
  bool m_startDirectionSet = false;
  bool m_onLast = false;
  bool m_buildingRibbon = false;
  bool m_ffCommit = false;
  bool m_endsOpen = false;  // the curve being committed is open and not free-hand
  Step m_step = Step::FirstPoint;
  Event m_lastEvent = Event::None;
  KalTanPrepZone m_zone;
  bool m_skipRebuild = false;
  // What was sensed at the first point (0), at the later placed points (1), at the moving
  // point (2).
  KalConstraintHelper m_holder[3];
  bool m_movingCounts = true;
  bool m_commitRequested = false;
  bool m_keepPoints = false;
  bool m_startSection = false;
  G2dLine m_guide{};  // the start direction through the first point
  VexDisplayGType2d m_dynamics;
  bool m_closed = false;  // the curve closes on its first point
  KalConstraintHelper m_closingHolder;
};
