// The modify line command: reshapes the selected lines. With plain lines selected its
// ribbon shows their common length and angle; a typed value is applied to every selected
// line through temporary relationships and the solver, one undo step each. The end handles
// of a single selected line are dragged while the other end stays fixed (Shift keeps the
// line's angle, Alt drops the line's relationships first). A selection of chamfer lines
// gets the chamfer ribbon; a selection mixing both gets no value ribbon.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "reshapeids.h"
#include "verbframe/vexdisplaybitmap.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalModLineCmd : public KalModifyCommand<KalModLineCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModLineCmd, "dcx\\reshaper\\KALMODLIN", CLSID_Line2d, IDD_STANDARD_OPEN)

  // What the selection holds: 0 no line, 1 plain lines only, 2 chamfers only, 3 both.
  enum SelectionKind { kNoLine = 0, kPlainLines = 1, kChamfers = 2, kMixed = 3 };

  HRESULT Sleep(LONG flags) override;
  HRESULT Display() override;
  HRESULT Erase() override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;
  HRESULT RemoveConstraints() override;

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  HRESULT BuildRibbons();
  HRESULT Wake(LONG flags);

  int ClassifySelection();
  HRESULT ShowValueRibbon(int mode);
  HRESULT ReadSelection();
  HRESULT ApplyTypedValue(UINT fieldId);
  HRESULT AddTypedValueRelationships(UINT fieldId, IUnknown* element);
  HRESULT StartDrag(const tagElementHandle& handle, LONG keys, POINT device, const tagGPosition2d& position);
  HRESULT EndDrag(POINT device, const tagGPosition2d& position);
  BOOL IsChamfer(IUnknown* element) const;

  // ---- Chamfers --------------------------------------------------------------------------
  HRESULT SetChamferLock(UINT fieldId);
  HRESULT ApplyChamferValue(UINT fieldId, IUnknown* element);
  void ShowChamferValues(IVexChamfer* chamfer);
  HRESULT ReadChamferSelection(IUnknown* element, LONG count, bool* first);
  // Copies of the single selected chamfer's neighbour lines, held on their carriers.
  HRESULT HoldChamferNeighbours(IUnknown* chamfer);
  void ReleaseNeighbourCopies();
  // Whether the chamfer line still fits between its neighbours (curve objects).
  static BOOL IsChamferValid(const G2dLine& chamfer, const G2dCurveRef& a, const G2dCurveRef& b);
  // The chamfer's neighbours as curve objects (the caller frees them) and, when asked, the
  // corner where their carriers cross.
  static HRESULT GetChamferNeighbours(IUnknown* chamfer, G2dCurveRef* a, G2dCurveRef* b, tagGPosition2d* corner);
  // A chamfer drag: the chamfer moves parallel to itself, its anchor on the line from the
  // corner to its middle, while it cuts both neighbours inside their allowed intervals.
  HRESULT BeginChamferDrag(IUnknown* chamfer);
  BOOL EvaluateChamferPosition(const tagGPosition2d& point);
  HRESULT MoveChamfer(const tagGPosition2d& from, const tagGPosition2d& to);
  void ChamferDragStep(const tagGPosition2d& position, BOOL last);
  // The feedback of a single chamfer while its handles are shown: the line from its start
  // to the corner and the arc of its angle there.
  HRESULT ShowChamferFeedback(BOOL show);
  HRESULT DrawChamferAngle(IVexLineGeometry* line);
  // The two marks beyond the chamfer's ends: loaded at a wake-up that finds none, deleted at
  // every sleep.
  HRESULT LoadChamferBitmaps();
  void DeleteChamferBitmaps();
  HRESULT PlaceChamferBitmaps(IVexLineGeometry* line);
  BOOL DragsLineEnd() const { return m_dragKind == DragKind::Line && (m_nDragHandle == 0 || m_nDragHandle == 1); }
  void ClearValues();

  int m_nSelectionKind = kNoLine;
  // What a drag reshapes: a line or a chamfer.
  enum class DragKind { Line, Chamfer };
  DragKind m_dragKind = DragKind::Line;
  double m_dAngle = 0.0;
  bool m_bAngleFlag = false;  // a typed angle's lock or a Shift drag's angle relationship
  ULONG m_nAngleId = 0;
  double m_dLength = 0.0;
  bool m_bLengthLocked = false;
  double m_dSetback1 = 0.0;
  bool m_bSetback1Locked = false;
  double m_dSetback2 = 0.0;
  bool m_bSetback2Locked = false;
  POINT m_ownLastDragPoint{-500, -500};
  double m_dFeedbackDistance = 0.0;
  COLORREF m_highlightColour = 0;
  bool m_bChamferAngleDiffers = false, m_bSetback1Differs = false, m_bSetback2Differs = false;
  com::Ref<IVexChamfer> m_pChamfer;  // the single selected chamfer
  struct ChamferDrag {
    G2dLine a{}, b{};  // the neighbours
    double a0 = 0.0, a1 = 0.0, b0 = 0.0, b1 = 0.0;  // where the chamfer may cut them
    tagGPosition2d direction{};
    G2dLine cornerToMiddle{};
    tagGPosition2d previousAnchor{}, newAnchor{};
  } m_chamferDrag;
  VexDisplayGType2d m_angleFeedback;
  struct ChamferBitmap {
    HBITMAP bitmap = nullptr;
    double radius = 0.0;  // model distance from the chamfer's end to the mark's centre
    POINT at{};
  } m_chamferBitmaps[2];
  VexDisplayBitmap m_bitmapFeedback;
  com::Ref<IUnknown> m_pNeighbourCopyA;  // free temporary elements
  com::Ref<IUnknown> m_pNeighbourCopyB;
};
