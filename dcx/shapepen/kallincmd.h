// The line command ("Line_Command"): the first click fixes the start point, the second
// the end point; meanwhile a temporary line follows the pointer under relationship
// sensing and the value ribbon shows its live length and angle. A typed length or angle
// locks that value as a temporary relationship for the solver. Each placed line is made
// permanent with its sensed relationships (and a horizontal or vertical one when it is
// axis-parallel), becomes one undo step, and the next line starts at its end point,
// connected to it, until the chain closes on its own start or a right click ends it.
#pragma once

#include <array>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kaltanprepzone.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalLineCmd : public KalPlaceCommand<KalLineCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalLineCmd)
  HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) override;

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  static constexpr char kSource[] = "dcx\\shapepen\\KALLINCMD";
  static constexpr UINT kUndoText = IDS_UNDO_LINE;
  static constexpr unsigned kAnswers = kClientPrompts | kClientRibbon | kClientPoint | kClientReset | kRightRestart;
  void ResetAfterRightClick();
  static constexpr LONG kClientPromptCount = 3;
  static constexpr LONG kClientFieldCount = 2;
  std::array<ValueField, 2> ValueFields();
  LONG InputIndex() const { return Index(); }
  void ResetInput();
  void ShowLiveValues();

  void Construct();
  HRESULT HandleButtonUp(UINT flags, POINT device);
  HRESULT ShowDynamics(bool erase);
  HRESULT Commit();
  HRESULT CommitRelationships();
  HRESULT AddHorizontalOrVertical();
  HRESULT PlaceDrivingDimensions();
  void ContinueChain();
  HRESULT TypedAngle(double value);
  HRESULT TypedLength(double value);
  HRESULT LockValue(solvekit::TempConstraintType type, double value, ULONG* relationshipId);
  void DeleteTempRelationships();
  int Index() const { return static_cast<int>(m_step); }
  tagGPosition2d& Current() { return m_point[Index()]; }

  KalLastPointer m_lastPointer;
  // Whether a recognised free-hand stroke is being committed.
  bool m_committingStroke = false;
  // The input expected: the start point, then the end point once the start is placed.
  enum class Step { StartPoint = 0, EndPoint = 1 };
  Step m_step = Step::StartPoint;
  KalTanPrepZone m_zone;
  KalLockedValue m_length;
  // The fixed start, or the tangent zone's first relationship; the zone's second.
  ULONG m_startRelationshipId = 0;
  ULONG m_zoneTangentId = 0;
  KalLockedValue m_angle;
  bool m_placed[2] = {false, false};   // clicked (or given) for start and end
  bool m_tracked[2] = {false, false};  // followed by the pointer
  int m_showConnect = 0;
  int m_showHorizontalVertical = 0;
  tagGPosition2d m_point[2] = {};
  KalConstraintHelper m_holder[2];
  GUserText m_prompts[3];
  tagGCurve2d m_line{};
  tagGPosition2d m_chainStart{};
  bool m_firstOfChain = true;
  com::Ref<IVexLineGeometry> m_pLineGeometry;
  VexDisplayGType2d m_dynamics;
  KalRibbonField m_lengthField{IDC_LINE_LENGTH};
  KalRibbonField m_angleField{IDC_LINE_ANGLE};
  bool m_resetting = false;
};
