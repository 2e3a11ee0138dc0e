// The free-hand stroke recogniser of the placement commands. A stroke runs from a button
// press (OnStart) through pointer moves (OnPoint) to the button-up (OnEnd). This engine
// recognises no shapes of its own: a stroke is recognised only when the session has
// scripted what the next stroke is (ScriptStroke), and only as a kind the command asks
// for. An unrecognised stroke simply ends at its button-up, which the command then takes
// as an ordinary click.
//
//   KalFFHelper::ScriptStroke(kVexStrokeLine, lineRecord);   // the session's script
//   ff.OnStart(flags, device, view, document);
//   ff.OnPoint(flags, device);
//   if (ff.OnEnd(flags, device, kVexStrokeLine, &record, &kind) == S_OK) ...
#pragma once

#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "planar/records.h"

class VexSMHelper2d;

class KalFFHelper {
 public:
  KalFFHelper() = default;
  ~KalFFHelper();
  KalFFHelper(const KalFFHelper&) = delete;
  KalFFHelper& operator=(const KalFFHelper&) = delete;

  // ---- The session's side -------------------------------------------------------------------
  // The next stroke that ends is recognised as a curve of that kind (kVexStroke*: 1 line,
  // 2 arc, 4 rectangle, 8 circle, 16 ellipse; record in model units). Results queue up, one
  // per stroke. E_INVALIDARG for another kind (B-splines are not scripted).
  static HRESULT ScriptStroke(LONG kind, const tagGCurve2d& record);
  // The next stroke that ends is recognised as this B-spline curve (kVexStrokeBspline). Its
  // arrays stay the caller's and must outlive the stroke: the command that receives the
  // record copies them. E_INVALIDARG for a curve without poles.
  static HRESULT ScriptBsplineStroke(const G2dBspline& curve);
  static void ClearScriptedStrokes();
  static size_t ScriptedStrokes();

  // ---- The command's side -------------------------------------------------------------------
  // A stroke starts at device point (the button press) in view of document.
  HRESULT OnStart(UINT flags, POINT device, IUnknown* view, IUnknown* document);
  // The stroke goes on through device point; S_FALSE when no stroke runs.
  HRESULT OnPoint(UINT flags, POINT device);
  // The stroke ends: S_OK with the recognised record and kind when the scripted result is
  // one of kinds (a mask of kVexStroke*), S_FALSE when nothing was recognised. The scripted
  // result is used up either way; the stroke is over.
  HRESULT OnEnd(UINT flags, POINT device, LONG kinds, tagGCurve2d* record, LONG* kind);
  // The relationships a recognised stroke implies for the element placed from it: each
  // end of element that lies within the locate tolerance of a key point of the drawing is
  // connected to it (temporary relationships of sensing, solved at once).
  HRESULT CreateFFConstr(IUnknown* element, const tagGCurve2d* recognised, LONG kind, IUnknown* document,
                         IUnknown* view, VexSMHelper2d* sensing);
  HRESULT CreateFFConstr(IUnknown* element, const tagGCurve2d* recognised, IUnknown* document, IUnknown* view,
                         VexSMHelper2d* sensing);

  BOOL IsActive() const { return m_bActive; }
  // The device points of the stroke running or last ended.
  const std::vector<POINT>& Stroke() const { return m_stroke; }

 private:
  void Forget();

  bool m_bActive = false;
  std::vector<POINT> m_stroke;
  com::Ref<IUnknown> m_pView;      // while a stroke runs
  com::Ref<IUnknown> m_pDocument;  // while a stroke runs
};
