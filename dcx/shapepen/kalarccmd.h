// The three-point and tangent arc command ("Arc_Command" with "3PT" or "TANGENT").
//
// Three points: the start, the end, then a point the arc passes through. While the third
// point is being placed the pointer may carry the arc past either end through the small
// zone around it: the pointer then becomes the new start (state 12) or the new end
// (state 13). Tangent: the first point is picked on an element and the tangent zone
// decides, from the way the pointer leaves it, whether the arc leaves the element
// tangentially or normally; the second click ends the arc. Until the zone has decided the
// command works as the three-point arc.
//
// The value ribbon shows the live radius and sweep. A typed value locks it as a temporary
// relationship for the solver and, when the preference says so, becomes a driving
// dimension of the placed arc. Each placed arc is one undo step; the command then starts
// the next arc.
#pragma once

#include <array>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kaltanprepzone.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalDynamicsCurves;

class KalArcCmd : public KalPlaceCommand<KalArcCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalArcCmd)

  // Input steps, computed by SetState: which point is being placed and how the arc is built
  // from the points. The step is also the index of the command's moving key point.
  enum class Step {
    Start = 1,           // the first point
    End = 2,             // the second point
    TangentEnd = 10,     // the second point of an arc leaving an element
    Through = 11,        // the third point, between the first two
    PastStart = 12,      // the third point carried past point 0: it is the new start
    PastEnd = 13,        // the third point carried past point 1: it is the new end
    EndOfRadius = 14,    // the second point with the radius locked
    SideOfRadius = 15,   // the third point with the radius locked: it chooses the side
  };

  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count, const LONG* kinds,
                           const UINT* ids) override;
  HRESULT SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                             const LONG* kinds, const UINT* ids) override;
  HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) override;
  // Shows the prompt of the current state (when prompts are shown).
  virtual HRESULT UpdatePrompt();

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  static constexpr char kSource[] = "dcx\\shapepen\\KALARCCMD";
  static constexpr UINT kUndoText = IDS_UNDO_ARC;
  static constexpr unsigned kAnswers = kClientPrompts | kClientPoint | kClientReset | kMovingPoint;
  static constexpr LONG kClientPromptCount = 5;
  LONG InputIndex() const { return m_current; }
  LONG MovingKeyIndex() const { return static_cast<LONG>(m_step); }
  tagGPosition2d& MovingPoint() { return Current(); }
  HRESULT FollowMovingPoint();
  std::array<ValueField, 2> ValueFields();
  void ShowLiveValues();
  void DropElementForNew();
  void ForgetRelationshipIds();

  enum Mode : int { kFreeForm = 0, kThreePoint = 1, kTangent = 2 };

  void HideSweepField();
  void EnableSweepField(BOOL enable);
  HRESULT HandleButtonUp(UINT flags, POINT device);
  void ChooseStateByThirdPoint(bool* handled);
  bool ThreePointLike() const { return m_mode == kThreePoint || (m_mode == kTangent && !m_zone.IsZoneActive()); }
  bool TangentZoneActive() const { return m_mode == kTangent && m_zone.IsZoneActive(); }

  HRESULT ShowDynamics(bool erase);
  HRESULT AddQuadrantIndicator(KalDynamicsCurves& curves);
  HRESULT AddZoneMarkers(KalDynamicsCurves& curves, bool withTangentLines);
  HRESULT BuildTangentArc();
  HRESULT BuildArcFromRadius(int radiusJustTyped);
  HRESULT BuildArcOfState();
  HRESULT BuildArcOfStateRadius();
  HRESULT RecentreForRadius();
  HRESULT RebuildFromKeyPoint();
  HRESULT DeleteStateRelationships();
  HRESULT ApplyStateRelationships();
  HRESULT EvaluateTangentArc();
  HRESULT AfterEvaluate();
  HRESULT TangentLine(G2dLine* line);
  HRESULT CaptureTangencyPartners();
  HRESULT AddTangencyRelationships();
  HRESULT IsTangentAtJoint(IUnknown* partner, int* tangent);
  HRESULT IsRadiusNormalToLine(const G2dLine& radius, const G2dLine& partner, int* normal);
  HRESULT Commit();
  HRESULT CompleteCommit(IUnknown* element);
  HRESULT CommitRelationships();
  HRESULT PlaceDrivingDimensions();
  template <class Cmd>
  friend LRESULT EnterArcValue(Cmd& cmd, WPARAM fieldId);
  HRESULT TypedValue(bool radius, double value);
  HRESULT TypedRadius(double value);
  HRESULT TypedSweep(double value);
  HRESULT TakeTypedValue(KalLockedValue& lock, UINT fieldId, double value);
  void DropTangentArc();
  void ReleasePartners();
  HRESULT SetArcOfElement();
  tagGPosition2d& Current() { return m_point[m_current]; }

  KalLastPointer m_lastPointer;
  int m_current = 0;
  bool m_placed[3] = {false, false, false};
  bool m_tracked[3] = {false, false, false};
  tagGPosition2d m_point[3] = {};
  GUserText m_prompts[5];
  int m_mode = kThreePoint;
  tagGCurve2d m_arc{};
  bool m_shownValid = false;  // m_shown holds the arc last shown
  tagGCurve2d m_shown{};
  KalLockedValue m_radius;
  ULONG m_fixedId = 0;
  ULONG m_zoneFixedId = 0;
  ULONG m_pointOnId = 0;
  KalLockedValue m_sweep;
  Step m_step = Step::Start;
  KalConstraintHelper m_holder[3];
  com::Ref<IVexArcGeometry> m_pArcGeometry;
  KalTanPrepZone m_zone;
  bool m_stateByZone = false;
  bool m_zoneHold = false;
  VexDisplayGType2d m_dynamics;
  KalRibbonField m_sweepField{IDC_ARC_SWEEP};
  UINT m_sweepCompanionId = IDC_ARC_SWEEP_COMPANION;
  KalRibbonField m_radiusField{IDC_ARC_RADIUS};
  com::Ref<IVexKeypoints> m_pKeyPoints;  // while the key-point callback is installed
  com::Ref<IUnknown> m_partner[2];
  int m_rememberTangency = 0;
  KalPrefsTessel m_prefs;
};
