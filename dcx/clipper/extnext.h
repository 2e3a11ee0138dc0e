// The extend to next command ("Extend_to_Next_Command"): the end of a line or arc nearer the
// pointer is shown continued to the next element in its way, within the visible part of the
// view; a click makes the extension; a stroke extends every element it crosses, each at the
// end nearer the stroke. Each click or stroke is one undo step.
#pragma once

#include "basekit/vexarray.h"
#include "clipperids.h"
#include "kalclipcmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "strokespt.h"
#include "verbframe/vexsegmentedhighlight.h"

class KalExtendToNextCmd : public KalClipCommand<KalExtendToNextCmd> {
  DECLARE_KAL_CLIP_COMMAND(KalExtendToNextCmd, "dcx\\clipper\\extnext")
  HRESULT Sleep(LONG flags) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT CommitToDataBase() override;

  // A crossed element of a stroke, picked where the stroke first crossed it.
  struct StrokeHit {
    com::Ref<IVexExtendable> element;
    StrokeCrossing crossing;
  };

 private:
  static constexpr UINT kUndoText = IDS_UNDO_EXTEND;
  static constexpr UINT kPromptIds[3] = {IDS_EXTEND_PICK, IDS_EXTEND_SHOWN, IDS_EXTEND_STROKE};
  static constexpr LONG kHighlightMode = 1;

  void ForgetShownChange();
  HRESULT GetViewBox(tagGBox* box);
  // The strip along the visible continuation of line, both ways, never thinner than the
  // length tolerance; S_FALSE (polygon unwritten) when the line does not cross the view's
  // border exactly twice.
  HRESULT BuildLineStrip(const G2dLine* line, const tagGBox* view, int points, tagGPosition* polygon);
  // The search region of element: the strip for a line, else the continued curve's range
  // inside the view. S_FALSE when the region is empty (nothing to search).
  HRESULT BuildSearchPolygon(IUnknown* element, int points, tagGPosition* polygon);
  HRESULT LocateBoundaries(IUnknown* element);
  void ReleaseBoundaries();
  HRESULT CollectStrokeHit(IUnknown* candidate, VexArray<StrokeHit>& hits);
  // Extends element to the boundaries located and settles its relationships (trimrels.h).
  HRESULT ExtendWithRelations(IVexExtendable* element, void* change);
  HRESULT ExtendAtHit(IVexExtendable* element, const tagGPosition2d& point, int* refused);

  LocatedArray<IVexGraphic> m_boundaries;
  com::Ref<IVexExtendable> m_pPicked;
  void* m_pChange = nullptr;               // the picked element's, freed through FreeChange
};
