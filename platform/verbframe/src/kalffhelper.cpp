/*
 * Tracks a freehand stroke from start to end and answers with a curve taken from a queue of
 * scripted strokes shared by the whole process. The device points are collected, but the answer
 * comes from the queue, first in, first out. CreateFFConstr then senses relationships at the end
 * points of the element made from such a curve.
 */
#include "verbframe/kalffhelper.h"

#include <deque>
#include <utility>

#include "com/ref.h"
#include "drawcore/element.h"
#include "solvekit/relationship_kinds.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/vexsmhelper2d.h"

namespace {

struct ScriptedStroke {
  LONG kind;
  tagGCurve2d record;
};

std::deque<ScriptedStroke>& Scripted() {
  static std::deque<ScriptedStroke> strokes;
  return strokes;
}

// B-splines are left out because they enter through ScriptBsplineStroke, which checks their poles
// first.
bool Scriptable(LONG kind) {
  return kind == kVexStrokeLine || kind == kVexStrokeArc || kind == kVexStrokeRect || kind == kVexStrokeCircle ||
         kind == kVexStrokeEllipse;
}

}  // namespace

HRESULT KalFFHelper::ScriptStroke(LONG kind, const tagGCurve2d& record) {
  if (!Scriptable(kind)) return E_INVALIDARG;
  Scripted().push_back({kind, record});
  return S_OK;
}

HRESULT KalFFHelper::ScriptBsplineStroke(const G2dBspline& curve) {
  // Fewer than two poles do not make a curve, so nothing is queued.
  if (!curve.poles || curve.poleCount < 2) return E_INVALIDARG;
  tagGCurve2d record{};
  record.bspline = curve;
  Scripted().push_back({kVexStrokeBspline, record});
  return S_OK;
}

void KalFFHelper::ClearScriptedStrokes() { Scripted().clear(); }

size_t KalFFHelper::ScriptedStrokes() { return Scripted().size(); }

KalFFHelper::~KalFFHelper() { Forget(); }

void KalFFHelper::Forget() {
  m_pView.reset();
  m_pDocument.reset();
  m_bActive = false;
}

HRESULT KalFFHelper::OnStart(UINT flags, POINT device, IUnknown* view, IUnknown* document) {
  if (!view || !document) return E_POINTER;
  // A start during an unfinished stroke abandons that stroke; assign below then replaces its
  // points with the new first one.
  Forget();
  m_pView = com::Ref<IUnknown>(view);
  m_pDocument = com::Ref<IUnknown>(document);
  m_stroke.assign(1, device);
  m_bActive = true;
  return S_OK;
}

HRESULT KalFFHelper::OnPoint(UINT flags, POINT device) {
  if (!m_bActive) return S_FALSE;
  m_stroke.push_back(device);
  return S_OK;
}

HRESULT KalFFHelper::OnEnd(UINT flags, POINT device, LONG kinds, tagGCurve2d* record, LONG* kind) {
  if (!record || !kind) return E_POINTER;
  if (!m_bActive) return S_FALSE;
  m_stroke.push_back(device);
  // The stroke is over whatever the answer, so the view and document are released before the queue
  // is looked at. A further OnPoint or OnEnd answers S_FALSE until the next OnStart.
  Forget();
  if (Scripted().empty()) return S_FALSE;
  const ScriptedStroke next = Scripted().front();
  // Taken off the queue before its kind is checked: a stroke the caller does not accept is used up
  // and does not come back for the next one.
  Scripted().pop_front();
  // Kinds are bit flags, and kinds holds those the caller accepts.
  if (!(next.kind & kinds)) return S_FALSE;
  *record = next.record;
  *kind = next.kind;
  return S_OK;
}

HRESULT KalFFHelper::CreateFFConstr(IUnknown* element, const tagGCurve2d* recognised, LONG kind, IUnknown* document,
                                    IUnknown* view, VexSMHelper2d* sensing) {
  if (!element || !sensing || !view) return E_POINTER;
  com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, element);
  if (!keyPoints) return S_FALSE;
  // Stays 0 if the count cannot be read, so the loop does not run and the answer is S_FALSE.
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  sensing->SetTarget(element);
  HRESULT result = S_FALSE;
  for (LONG i = 0; i < count; ++i) {
    double x = 0, y = 0, z = 0;
    LONG type = 0;
    // Only end points are sensed; other key points and unreadable ones are passed over.
    if (FAILED(keyPoints->GetKeyPoint(i, &x, &y, &z, &type, nullptr)) || type != drawcore::kKeyPointEnd) continue;
    // A new holder for each end point, so relationships sensed at one end do not mix with those of
    // the other.
    KalConstraintHelper end;
    tagGPosition2d at{x, y};
    int handled = 0;
    HRESULT hr = sensing->EvaluatePointOnKeyPoint(view, document, &at, &end, i, &handled);
    if (FAILED(hr)) {
      // Stops at the first sensing failure; temporary constraints added for earlier end points are
      // not taken back here.
      result = hr;
      break;
    }
    if (handled && SUCCEEDED(sensing->AddTempConstraint(solvekit::kTempHolder, &end))) result = S_OK;
  }
  return result;
}

HRESULT KalFFHelper::CreateFFConstr(IUnknown* element, const tagGCurve2d* recognised, IUnknown* document,
                                    IUnknown* view, VexSMHelper2d* sensing) {
  return CreateFFConstr(element, recognised, 0, document, view, sensing);
}
