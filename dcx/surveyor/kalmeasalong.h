// Measure distance along: lengths along one element (a line, ellipse or circle, arc,
// B-spline curve, line string or complex string). The pick point, moved onto the element, is
// the first point; every further click on the element adds the length along it from the
// previous point. While the pointer moves, the part of the element between the last point and
// the pointer is drawn; on a sensed point the live length, delta X and delta Y show. On a
// closed element the default way round is the one against its sense; Ctrl measures the other
// way. The element stays in the select set, highlighted, while it is measured. Nothing is
// written to the document.
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "com/ref.h"
#include "kalmeasrows.h"
#include "kalmeasure.h"
#include "planar/records.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"

class KALMeasAlongCmd : public KalMeasure {
  DECLARE_KAL_FAMILY_COMMAND(KALMeasAlongCmd, "dcx\\surveyor\\kalmeasalong")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;

  // The locator's filter: elements with 2D geometry, one already selected only with Ctrl.
  friend int AcceptAlongElement(void* command, IUnknown* element);

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

  DECLARE_MESSAGE_MAP()

 private:
  // Element kind codes of the geometry read.
  enum ElementKind : int {
    kLine = 103, kPolyline = 104, kEllipse = 115, kCircularArc = 116, kEllipticalArc = 117, kCircle = 118,
    kComposite = 112, kBspline = 127,
  };
  // Where the via point of a part lies.
  struct Via {
    tagGPosition2d point{};
    double param = 0.0;
  };

  void UpdatePrompt();
  void ResetMeasurement();
  HRESULT ReadElementGeometry(IUnknown* element);
  void FreeElementGeometry();
  G2dCurveRef CurveRef();
  HRESULT ProjectPointOnElement(IUnknown* element, tagGPosition2d* point);
  bool IsPointNearElement(IUnknown* element, const tagGPosition2d& point);
  int FindViaPoint(G2dCurveRef* curve, const tagGPosition2d& anchor, const tagGPosition2d& current, Via* via);
  HRESULT MeasureAlong(double* length);
  HRESULT ShowPartialCurve();
  HRESULT DrawPart(const G2dCurveRef& part);
  HRESULT UpdatePartialCurve();
  HRESULT UpdateAlongDynamics(BOOL show);
  HRESULT MeasureToCursor();
  HRESULT EvaluateOnElement(POINT device, tagGPosition2d* point);
  // The element measured: the first member of the select set (no reference).
  IUnknown* MeasuredElement();
  void ClearAlongPick();
  double ModelLength(double zones);
  bool SensedOnClick() const;
  void PickElement(POINT device);
  void AddPoint(POINT device);

  GUserText m_prompts[5];
  KalMeasureRows m_rows{*this, true};
  com::Ref<IUnknown> m_picked;
  bool m_bClosed = false;
  bool m_bMoved = true;
  int m_kind = 0;
  tagGCurve2d m_record{};             // line, ellipse or arc
  G2dBspline* m_pBspline = nullptr;   // planar memory, owned
  G2dPolyline* m_pPolyline = nullptr; // planar memory, owned
  G2dCurveList m_composite{};         // planar memory, owned
  tagGPosition2d m_pick{}, m_second{};
  POINT m_lastDevice{KalLastPointer::kUnknown, KalLastPointer::kUnknown};
  POINT m_processedDevice{KalLastPointer::kUnknown, KalLastPointer::kUnknown};
  KalConstraintHelper m_relation;
  VexHoverLocate2d m_locator;
  VexHiliteElement m_highlight;
  // Held down while this command runs (key down of Ctrl sets it, key up clears it).
  static bool s_bCtrl;
};
