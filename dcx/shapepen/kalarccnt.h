// The centre arc command ("Arc_Command" under its own class id): the first click places
// the centre, the second the start (its distance from the centre is the radius), the third
// a point on the ray from the centre where the arc ends. The arc sweeps toward the side of
// the start ray the pointer lies on. The value ribbon shows the live radius and sweep; a
// typed value locks it as a temporary relationship of the arc being placed (and becomes a
// driving dimension when placed, if the preference says so). A locked sweep shows the arc
// as soon as the start is being placed; a locked radius keeps the start at that distance.
// Each placed arc is one undo step; the input then restarts for the next arc.
#pragma once

#include <array>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalArcCenterCmd : public KalPlaceCommand<KalArcCenterCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalArcCenterCmd)
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT DoFeedBack() override;
  HRESULT SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count, const LONG* kinds,
                             const UINT* ids) override;
  // Shows the prompt of the current input state.
  virtual HRESULT UpdatePrompt();

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  // Input steps, computed by SetState: what the next click places. The step is also the
  // index of the command's moving key point for the solver.
  enum class Step { Centre = 0, Start = 1, End = 2, EndWithSweep = 10 };
  static constexpr char kSource[] = "dcx\\shapepen\\KALARCCNT";
  static constexpr UINT kUndoText = IDS_UNDO_ARC;
  // A client's point restarts the input there: it becomes the centre.
  static constexpr unsigned kAnswers = kClientPrompts | kClientPoint | kClientRestart | kClientReset;
  static constexpr LONG kClientPromptCount = 5;
  LONG InputIndex() const { return m_current; }
  std::array<ValueField, 2> ValueFields();

  void ShowLiveValues();
  HRESULT DrawFeedBack();
  HRESULT ShowDynamics(bool erase);
  HRESULT SetInputPoint(const tagGPosition2d& point);
  HRESULT BuildArcFromCentreAndSweep(double sweep);
  HRESULT DeleteFixedPointRelationships();
  HRESULT AddTempRelationships();
  HRESULT FollowLock(solvekit::TempConstraintType type, double value, bool locked, ULONG* id);
  HRESULT Solve();
  HRESULT SenseStartOnGuide();
  HRESULT AlignStartWithCentre();
  static bool Sensed(const KalConstraintHelper& holder);
  void KeepPointerDirection(const tagGPosition2d& pointer);
  void DropElementForNew();
  void ForgetRelationshipIds();
  HRESULT Adopt();
  HRESULT Commit();
  HRESULT CommitRelationships();
  HRESULT PlaceDrivingDimensions();
  bool AnnouncesPlacement() const { return StandardRibbon() != nullptr; }
  int SenseFromPointer(LONG* beyond) const;
  HRESULT FollowPointerSide();
  void RefuseCoincidentInput();
  template <class Cmd>
  friend LRESULT EnterArcValue(Cmd& cmd, WPARAM fieldId);
  HRESULT TypedValue(bool radius, double value);
  tagGPosition2d& Current() { return m_point[m_current]; }

  KalLastPointer m_lastPointer;
  int m_current = 0;
  int m_sense = 0;
  bool m_senseFollowsPointer = false;  // the arc follows the pointer: its moves choose the sense
  bool m_placed[3] = {false, false, false};
  bool m_tracked[3] = {false, false, false};
  tagGPosition2d m_point[3] = {};  // centre, start, end direction
  GUserText m_prompts[5];
  int m_mode = 2;
  tagGCurve2d m_arc{};
  KalLockedValue m_radius;
  ULONG m_fixedCentreId = 0;
  ULONG m_fixedStartId = 0;
  KalLockedValue m_sweep;
  Step m_step = Step::Centre;
  KalConstraintHelper m_holder[3];
  com::Ref<IVexArcGeometry> m_pArcGeometry;
  com::Ref<IVexArcGeometry> m_pGuideArc;  // the only reference to its element
  bool m_dynamicsShown = false;
  VexDisplayGType2d m_dynamics;
  KalRibbonField m_sweepField;
  KalRibbonField m_radiusField;
};
