// The corner trim command ("Corner_Trim_Command"): the first element follows the pointer
// until a click fixes it; hovering a second element then shows the corner both would make,
// and a click makes it. A stroke across exactly two elements makes their corner at once.
// Each corner is one undo step.
#pragma once

#include "clipperids.h"
#include "kalclipcmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexsegmentedhighlight.h"

class KalCornerTrimCmd : public KalClipCommand<KalCornerTrimCmd> {
  DECLARE_KAL_CLIP_COMMAND(KalCornerTrimCmd, "dcx\\clipper\\corner")
  HRESULT OnIdle(LONG count) override;
  int StrokeAllowed() override;
  HRESULT ElementCleanup() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);

 private:
  static constexpr UINT kUndoText = IDS_UNDO_CORNER;
  static constexpr UINT kPromptIds[3] = {IDS_CORNER_FIRST, IDS_CORNER_SECOND, IDS_CORNER_STROKE};
  static constexpr LONG kHighlightMode = 1;

  // The second prompt once a click fixed the first element.
  bool ShowsChangePrompt() const { return m_bFirstFixed; }

  HRESULT MakeShownCorner();
  // Makes the corner of first and second and settles their relationships (trimrels.h).
  HRESULT CornerWithRelations(IVexExtendable* first, IVexExtendable* second, void* change);
  HRESULT FollowWithFirst(POINT point);
  void ReleasePicks();
  void ForgetShownChange() { ReleasePicks(); }
  void DropSecond();

  VexHiliteElement m_firstHighlight;
  com::Ref<IVexExtendable> m_pFirst;
  tagGPosition2d m_firstPick{};
  // Whether a click fixed the first element (it no longer follows the pointer).
  bool m_bFirstFixed = false;
  com::Ref<IVexExtendable> m_pSecond;
  void* m_pChange = nullptr;            // the second element's, freed through FreeChange
};
