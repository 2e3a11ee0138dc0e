// Dimension along geometry: the user picks a curve element and a start position on it, then
// an end position; the command makes a point element at each, ties each to the curve by a
// point-on relationship, and records the pair as one undo step. Positions are projected onto
// the curve before they are taken; markers show them, and a leader runs from the end
// position to the pointer while it is sought.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "gaugingids.h"
#include "planar/records.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

int AlongLocateFilter(void* command, IUnknown* element);

// The step the command is at: the curve element sought, its start position, its end
// position, then the pair created (prompts follow the first three).
enum class AlongStep { kElement, kStart, kEnd, kCreated };

class KalDimAlongGeometryCmd : public KalCommand<KalDimAlongGeometryCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalDimAlongGeometryCmd, KalMsgTarget, "dcx\\gauging\\Kaldimalg")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;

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
  static constexpr UINT kUndoText = IDS_UNDO_POINTS_ON_ELEMENT;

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
  void ClickForElement(POINT point);
  void DropElement();

  AlongStep m_state = AlongStep::kElement;
  KalConstraintHelper m_startSensing;
  KalConstraintHelper m_endSensing;
  KalSMHelper m_smHelper;
  int m_toleranceZone = 3;
  bool m_projectionRefused = false;
  POINT m_lastMousePoint = VexPauseLocate::kNoPointer;
  VexHoverLocate2d m_hoverLocate;
  VexPauseLocate m_pause{*this};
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
  com::Ref<IUnknown> m_element;
};
