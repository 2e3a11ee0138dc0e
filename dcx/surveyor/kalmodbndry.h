// Modify boundary: the modify command of boundary fills. Its ribbon's update button searches
// the region again around each selected fill's seed point (its key point 0) and makes what it
// finds the fill's boundary, so that fills follow the geometry that bounds them; a fill whose
// region is no longer closed keeps its boundary. The button is disabled while a selected fill
// has no key point. All fills updated by one press are one undo step.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "surveyorids.h"

class KalModBoundaryCmd : public KalModifyCommand<KalModBoundaryCmd> {
  DECLARE_KAL_MODIFY_COMMAND(KalModBoundaryCmd, "dcx\\surveyor\\kalmodbndry", CLSID_BoundaryFill, IDD_BOUNDARY_RIBBON)

 protected:
  void OnUpdateBoundaries();
  DECLARE_MESSAGE_MAP()

 private:
  // The fill's region searched again around the device point; S_FALSE: none, the fill kept.
  HRESULT ReplaceBoundaryAt(POINT device, IUnknown* fill);
  void EnableUpdateButton(bool enable);
};
