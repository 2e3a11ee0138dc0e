// Dimension along geometry: the user picks a curve element and a start position on it, then
// an end position; the command makes a point element at each, ties each to the curve by a
// point-on relationship, and records the pair as one undo step. Positions are projected onto
// the curve before they are taken; markers show them, and a leader runs from the end
// position to the pointer while it is sought.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "planar/records.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"

int AlongLocateFilter(void* command, IUnknown* element);

class KalDimAlongGeometryCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(KalDimAlongGeometryCmd)

 public:
  KalDimAlongGeometryCmd();
  ~KalDimAlongGeometryCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;

  virtual void CmdInit();
  virtual void ResetCommand();

  friend int AlongLocateFilter(void* command, IUnknown* element);

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\gauging\\Kaldimalg";

  void UpdatePrompt();
  // Takes the start or end position from a device point: sensed, projected onto the picked
  // element, sensed again. False when the projection refuses it.
  bool TakePosition(POINT device, tagGPosition2d* target, KalConstraintHelper& second);
  void SnapSensed(tagGPosition2d* position, KalConstraintHelper& holder);
  HRESULT ProjectOntoElement(IUnknown* element, tagGPosition2d* position);
  HRESULT ReadElementCurve(IUnknown* element);
  HRESULT ReadLineOrItsChain(IUnknown* element);
  HRESULT ReadChain(IUnknown* element);
  HRESULT HeldCurveRecord(tagGCurve2d* record, unsigned char* kind);
  void FreeHeldCurve();
  HRESULT ShowDynamics();
  HRESULT CreatePointsOnElement();
  HRESULT CreatePointOnElement(const tagGPosition2d& position, IUnknown* container);
  HRESULT RelationshipTarget(const tagGPosition2d& position, IUnknown** target);
  void FinishPair();
  void ClearSelection();
  void ClickInStateZero(POINT point);
  void DropElement();
  HWND ViewWindow() const;
  void StartPauseTimer();
  void KillPauseTimer();

  int m_state = 0;
  KalConstraintHelper m_startSensing;
  KalConstraintHelper m_endSensing;
  KalSMHelper m_smHelper;
  int m_toleranceZone = 3;
  UINT m_cursorId = 0;
  int m_pickCursorShown = 0;
  int m_projectionRefused = 0;
  POINT m_lastMovePoint{-500, -500};
  POINT m_lastMousePoint{-500, -500};
  VexHoverLocate2d m_hoverLocate;
  KalPrefsTessel m_prefsTessel;
  GUserText m_prompts[3];
  unsigned short m_curveKind = 0;
  G2dLine m_lineGeometry{};
  G2dEllipse m_ellipseGeometry{};
  G2dArc m_arcGeometry{};
  G2dBspline* m_bspline = nullptr;
  G2dPolyline* m_kindHCurve = nullptr;
  G2dRect m_chainGeometry{};
  tagGPosition2d m_startPoint{};
  tagGPosition2d m_endPoint{};
  VexDisplayGType2d m_dynamics;
  COLORREF m_circleColor = 0;
  COLORREF m_markerColor = 0;
  VexHiliteElement m_locateHilite;
  IUnknown* m_element = nullptr;
};
