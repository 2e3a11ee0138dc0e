// The associative offset command ("Associative_Offset_Command"): places an offset copy of
// one curve element and ties it to its source with an offset relationship, so that the copy
// follows the source and its distance can be edited later (ModifyAssociativeOffset_Command).
// Lines, circles, ellipses and arcs are taken when selected before the command starts;
// B-splines, line strings and complex strings can also be picked inside it. The distance
// follows the pointer exactly (no steps, no grid) or is typed; each placement is one undo
// step holding the copy and its relationships.
#pragma once

#include "cmdframe/cmdframe.h"
#include "offsetcurves.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"

class PlaceAssociativeOffset : public KalMsgTarget {
  DECLARE_VEX_COMMAND(PlaceAssociativeOffset)

 public:
  PlaceAssociativeOffset();
  ~PlaceAssociativeOffset() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;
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
  HRESULT UpdateOffsetPrompt();
  void UpdateOffsetState();
  void FilterSelection();
  void ToggleSelected(IUnknown* element);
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
  void ClearOffsetDisplay();
  void RefuseSelection();
  void ShowNormalCursor();
  HWND ViewWindow() const;
  void KillPauseTimer();
  void StartPauseTimer();
  std::vector<IUnknown*> SelectedElements() const;

  int m_nState = 0;
  int m_bPickCursorShown = 0;
  int m_bOffsetImpossible = 0;
  int m_bPickListOpen = 0;
  int m_bSelectionRefused = 0;
  int m_bSelectSetEmptyAtStart = 0;
  int m_bErrorCursorShown = 0;
  int m_bAssociative = 0;
  CPoint m_lastPointer{-500, -500};
  CPoint m_currentPointer{-500, -500};
  int m_nToleranceZone = 3;
  UINT m_nNormalCursor = 131;
  GUserText m_prompts[3];
  double m_dDistance = 0.001;
  double m_dPreviousDistance = 0.0;
  int m_bDistanceLocked = 0;
  COLORREF m_highlightColour = 0;
  short m_nSourceKind = 0;
  LONG m_sourceStyle = 0;
  OffsetGeometry m_geometry;
  VexSelectedElement m_selectedDisplay;
  VexHoverLocate2d m_locator;
  KalPrefsTessel m_tessel;
  VexDisplayGType2d m_dynamics;
  VexHiliteElement m_chainHighlight;
};
