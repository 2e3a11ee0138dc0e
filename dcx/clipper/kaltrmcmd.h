// The trim command ("Trim_Command"): the piece of an element under the pointer, between its
// crossings with the elements around it, is highlighted and a click removes it; a stroke
// drawn with the button held removes, in order along the stroke, every piece it crosses.
// Each click or stroke is one undo step; a refused trim shows the refusal message once.
#pragma once

#include "basekit/vexarray.h"
#include "kalclipcmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexsegmentedhighlight.h"

// The module's curve-kind filter (garray/garray.h): AcceptCurveKind.
#include "garray/garray.h"
#include "clipperids.h"
#include "strokespt.h"

class KalTrimCmd : public KalClipCommand<KalTrimCmd> {
  DECLARE_KAL_CLIP_COMMAND(KalTrimCmd, "dcx\\clipper\\kaltrmcmd")
  HRESULT CommitToDataBase() override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_TRIM;
  static constexpr UINT kPromptIds[3] = {IDS_TRIM_PICK, IDS_TRIM_PIECE_SHOWN, IDS_TRIM_STROKE};
  static constexpr LONG kHighlightMode = 0;

  void ForgetShownChange();
  HRESULT CollectStrokeHits(IUnknown* candidate, VexArray<StrokeCrossing>& hits);
  // Trims the piece off element and settles its relationships (trimrels.h), the new ends
  // put on the cutters the piece was found between.
  HRESULT TrimPiece(IVexTrimmable* element, void* piece, ULONG count, IVexGraphic** cutters);
  HRESULT TrimAtPoint(const tagGPosition2d& point, int* refused);
  // The cutting elements of element: every geometric element whose range meets its range.
  HRESULT LocateCutters(IUnknown* element, LocatedArray<IVexGraphic>& cutters);

  com::Ref<IVexTrimmable> m_pPicked;
  void* m_pPiece = nullptr;            // the picked element's, freed through FreePiece
};
