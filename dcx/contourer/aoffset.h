// The associative offset command ("Associative_Offset_Command"): places an offset copy of
// one curve element and ties it to its source with an offset relationship, so that the copy
// follows the source and its distance can be edited later (ModifyAssociativeOffset_Command).
// Lines, circles, ellipses and arcs are taken when selected before the command starts;
// B-splines, line strings and complex strings can also be picked inside it. The distance
// follows the pointer exactly (no steps, no grid) or is typed; each placement is one undo
// step holding the copy and its relationships.
#pragma once

#include "contourerids.h"
#include "offsetplacecmd.h"
#include "verbframe/kalmsgtarget.h"

class PlaceAssociativeOffset : public OffsetPlaceCommand<PlaceAssociativeOffset> {
  // The locate filter refuses elements that cannot be offset associatively and those already
  // selected.
  DECLARE_OFFSET_PLACE_COMMAND(PlaceAssociativeOffset, "dcx\\contourer\\aoffset")

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_AOFFSET;
  void ReadOffsetPreferences();
  void WriteOffsetPreferences();
  // The ribbon shows the last distance either offset command used; the one in use starts
  // small and follows the pointer from its first move.
  double StartDistance() const { return 0.001; }
  HRESULT FirstWake();
  // No modifier keys in this command.
  bool ModifierHeld() const { return false; }
  void TakePicked(IUnknown* element);
  void HoverSelecting(CPoint point);
  void ClickSelecting(CPoint point);
  void MovePlacing(CPoint point);
  void ClickPlacing();
  static bool TakesField(UINT fieldId) { return fieldId == IDC_OFFSET_DISTANCE; }
  void TypedValue(UINT fieldId, double value);
  HRESULT GatherSelectionCurves(int* refused);
  HRESULT DistanceFromPointer(POINT device);
  HRESULT BuildOffsetCurves();
  HRESULT CommitAssociativeOffset();
  // Ties the new element to its source; a complex string's members also get their point-on
  // relationships. A refused tie answers kOffsetTieRefused.
  HRESULT TieToSource(IUnknown* source, IUnknown* copy, IUnknown* container);

  bool m_bAssociative = false;
  short m_nSourceKind = 0;
};
