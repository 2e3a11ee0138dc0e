// The associative offset command ("Associative_Offset_Command"): places an offset copy of
// one curve element and ties it to its source with an offset relationship, so that the copy
// follows the source and its distance can be edited later (ModifyAssociativeOffset_Command).
// Lines, circles, ellipses and arcs are taken when selected before the command starts;
// B-splines, line strings and complex strings can also be picked inside it. The distance
// follows the pointer exactly (no steps, no grid) or is typed; each placement is one undo
// step holding the copy and its relationships.
#pragma once

#include "cmdframe/kalcommand.h"
#include "contourerids.h"
#include "offsetinteract.h"
#include "verbframe/kalmsgtarget.h"

class PlaceAssociativeOffset : public KalCommand<PlaceAssociativeOffset, KalMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(PlaceAssociativeOffset, KalMsgTarget, "dcx\\contourer\\aoffset")
  PlaceAssociativeOffset();
  ~PlaceAssociativeOffset() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  virtual HRESULT InitCommandFields();
  virtual HRESULT RestartCommand();

  // Refuses elements that cannot be offset associatively and those already selected.
  static int OffsetLocateFilter(void* command, IUnknown* element);

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_AOFFSET;
  HRESULT UpdateOffsetPrompt();
  void UpdateOffsetState();
  void MovePlacing(CPoint point);
  HRESULT GatherSelectionCurves(int* refused);
  HRESULT DistanceFromPointer(POINT device);
  HRESULT BuildOffsetCurves();
  HRESULT RecomputeOffset();
  HRESULT ShowOffsetDynamics();
  HRESULT CommitAssociativeOffset();
  // Ties the new element to its source; a complex string's members also get their point-on
  // relationships. A refused tie answers kOffsetTieRefused.
  HRESULT TieToSource(IUnknown* source, IUnknown* copy, IUnknown* container);

  OffsetInteraction m_ui;
  bool m_bAssociative = false;
  CPoint m_currentPointer{-500, -500};
  double m_dDistance = 0.001;
  double m_dPreviousDistance = 0.0;
  bool m_bDistanceLocked = false;
  short m_nSourceKind = 0;
};
