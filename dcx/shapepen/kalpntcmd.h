// The point command ("Point_Command"): a click places a point element where the pointer
// is, after relationship sensing and snapping. The value ribbon shows the coordinates and
// typing one locks it: with one coordinate locked the point slides along a guide line
// (vertical for x, horizontal for y) drawn across the view; with both locked the point is
// placed at once. Each placed point is one undo step and keeps what was sensed at it.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "shapeids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalPntCmd : public KalPlaceCommand<KalPntCmd> {
  DECLARE_KAL_PLACE_COMMAND(KalPntCmd)
  virtual HRESULT UpdatePrompt();

  DECLARE_KAL_PLACE_MESSAGES()

 private:
  static constexpr char kSource[] = "dcx\\shapepen\\KALPNTCMD";
  static constexpr UINT kUndoText = IDS_UNDO_POINT;
  static constexpr unsigned kAnswers = 0;

  bool HasInput() const;
  void TakePointer(const tagGPosition2d& model);
  HRESULT EvaluateOnGuide();
  void KeepOnlyWhatHoldsOnGuide(const tagGPosition2d& unsnapped);
  HRESULT TakeTypedPoint();
  HRESULT MakeGuideLine();
  HRESULT ShowDynamics(bool erase);
  HRESULT ViewGuide(tagGCurve2d* guide);
  HRESULT Commit();
  HRESULT CommitRelationships();

  com::Ref<IVexPointGeometry> m_pPointGeometry;
  com::Ref<IVexLine2d> m_pGuideLine;  // a free line, made on first use
  // The typed coordinates (no relationship holds them).
  KalLockedValue m_x;
  KalLockedValue m_y;
  bool m_clicked = false;
  tagGPosition2d m_point{};
  tagGPosition2d m_record{};  // what the temporary element is made from
  GUserText m_prompt;
  KalConstraintHelper m_holder;
  VexDisplayGType2d m_dynamics;
};
