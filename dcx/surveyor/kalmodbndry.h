// Modify boundary: the modify command of boundary fills. Its ribbon's update button searches
// the region again around each selected fill's seed point (its key point 0) and makes what it
// finds the fill's boundary, so that fills follow the geometry that bounds them; a fill whose
// region is no longer closed keeps its boundary. The button is disabled while a selected fill
// has no key point. The pattern ribbon of the selected fills' shared pattern type shows. All fills updated by one press are one undo step. Dragging a single fill's
// seed handle searches at every step and shows the region found there; the release makes that
// region the fill's boundary and the release point its seed (an open area there changes
// nothing).
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "kalpatrib.h"
#include "surveyorids.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalModBoundaryCmd : public KalModifyCommand<KalModBoundaryCmd> {
  DECLARE_KAL_MODIFY_COMMAND(KalModBoundaryCmd, "dcx\\surveyor\\kalmodbndry", CLSID_BoundaryFill, IDD_BOUNDARY_RIBBON)

 public:
  HRESULT Sleep(LONG flags) override;
  // Over the seed handle of a single selected fill the move-seed cursor shows.
  int Cursor(const tagElementHandle& handle) override;
  // The pattern ribbons: built with the command, the one of the selection's shared pattern
  // type awake with it.
  HRESULT BuildRibbons();
  HRESULT Wake(LONG flags);

 protected:
  void OnUpdateBoundaries();
  DECLARE_MESSAGE_MAP()

 private:
  // The group "update boundaries" records its replaced regions in.
  static constexpr UINT kUndoText = IDS_UNDO_UPDATE_BOUNDARY;

  // The fill's region searched again around the device point; S_FALSE: none, the fill kept.
  HRESULT ReplaceBoundaryAt(POINT device, IUnknown* fill);
  void EnableUpdateButton(bool enable);
  // The region found around the device point shown in the dynamics (nothing where none lies).
  void ShowRegionAt(POINT device);
  // The held fill's region searched at the device point becomes its boundary.
  HRESULT ReplaceDraggedBoundary(POINT device);

  // The ribbon of the pattern type all selected fills share follows the selection (none when
  // they differ): S_FALSE then.
  HRESULT FollowPatternTypes(const bool (&seen)[4]);

  KalPatternRibbons m_patterns;
  POINT m_dragStart{};
  VexDisplayGType2d m_found;
};
