// The offset command ("Offset_Command"): places copies of curve elements at a constant
// distance. The user selects one element, a connected chain (walked from the clicked element
// while the chain setting is on) or several elements that join end to end; the distance then
// follows the pointer in whole steps on the pointer's side (or is typed), and a click makes
// the copy as new elements, one undo step per placement. The selection stays selected, so
// the next click offsets it again; a right click starts over.
//
// States: 0 selecting (clicks toggle elements or chains in the select set, Shift or Ctrl keeps
// the command selecting while held), 1 placing (dynamics of the offset and its side arrow).
#pragma once

#include "com/ref.h"

#include <unordered_set>
#include <vector>

#include "contourerids.h"
#include "offsetplacecmd.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"

class PlaceOffset : public OffsetPlaceCommand<PlaceOffset> {
  // RestartCommand drops what cannot be offset from the select set and places at once when
  // anything remains. The locate filter offers selected elements only while Shift or Ctrl is
  // held.
  DECLARE_OFFSET_PLACE_COMMAND(PlaceOffset, "dcx\\contourer\\offset")
  // The select set's change announcements also tell the kept source that the selection must
  // be read again; they go on to the permanent commands as before.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChainButton();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_OFFSET;
  // ---- Interaction --------------------------------------------------------------------------
  HRESULT CreateRibbon(IUnknown* document);
  void ReadOffsetPreferences();
  void WriteOffsetPreferences();
  double StartDistance() const { return m_dStep; }
  HRESULT FirstWake();
  // Shift or Ctrl held keeps the command selecting.
  bool ModifierHeld() const;
  void TakePicked(IUnknown* element);
  void ForgetSensing() { m_sensing.Clear(); }
  void UnlockField(UINT fieldId);
  void HoverSelecting(CPoint point);
  void ClickSelecting(CPoint point);
  void MovePlacing(CPoint point);
  void ClickPlacing();
  static bool TakesField(UINT fieldId) { return fieldId == IDC_OFFSET_DISTANCE || fieldId == IDC_OFFSET_STEP; }
  void TypedValue(UINT fieldId, double value);
  void TypedDistance(double value);
  void TypedStep(double value);
  // Adds element to the select set and the selection display, or removes it from both.
  void ToggleSelected(IUnknown* element);
  void ReleaseChain();

  // ---- Chain walk ---------------------------------------------------------------------------
  // Walks the picked element's chain into the chain array, highlighting each element added
  // when highlight is set (the preview on hover).
  HRESULT PreviewChain(LONG highlight);
  // Walks from the ends of element (1 start, 2 end, 3 both), one end after the other.
  HRESULT WalkChain(IUnknown* element, LONG highlight, int whichEnds);
  // One step from an end: the element that continues the chain there (counted) and the end
  // it continues from; null when none does.
  HRESULT WalkChainEnd(IUnknown* element, int end, IUnknown** next, int* nextEnd);
  HRESULT ChooseNextChainElement(const tagGPosition2d& end, IUnknown* element, const VexLocate2d& located,
                                 IUnknown** candidate, int* nextEnd);
  // 0 the ends coincide, 1 they lie within a pixel and the zero tolerance, 2 apart.
  int ClassifyJoin(const tagGPosition2d& a, const tagGPosition2d& b) const;
  int IsNewChainElement(IUnknown* candidate) const;

  // ---- Geometry (the offset of the selection) -----------------------------------------------
  HRESULT GatherSelectionCurves(int* refused);
  HRESULT DistanceFromPointer(POINT device);
  HRESULT DistanceFromSnappedPoint(const tagGPosition2d& model);
  HRESULT BuildOffsetCurves();
  HRESULT CommitOffset();
  HRESULT ConnectPieces(IUnknown* container, const std::vector<com::Ref<IUnknown>>& pieces);

  double m_dStep = 0.001;
  bool m_bRemember = true;
  bool m_bChainSetting = true;
  std::vector<IUnknown*> m_chain;   // counted
  std::unordered_set<IUnknown*> m_chainIds;  // the chain's identities, for the walk's membership test
  com::Ref<IUnknown> m_pPicked;
  KalSMHelper m_sensing;
  KalConstraintHelper m_holder;
};
