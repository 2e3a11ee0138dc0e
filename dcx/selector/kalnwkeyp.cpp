// The select tool's sensing of key points: while hovering it senses the key point under the
// pointer, which becomes the grabbed point of a drag; while dragging the grabbed point senses
// relationships to the rest of the drawing, and at the drop those the solved result honours
// are made. The tool stands in for the grabbed point as an extra key point of the dragged
// element (its own key-point interface); a press on an element without key points drags a
// temporary point, deleted when the press ends.
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "kalnwcmd.h"
#include "picturex/picturex.h"
#include "verbframe/vexbranchlocate2d.h"
#include "win/api.h"

#include <vector>

#define VEX_SOURCE_PATH "dcx\\selector\\kalnwkeyp"

namespace {

// The key-point type the grabbed temporary point answers with.
constexpr LONG kNWTemporaryPointType = 17;

// The object's identity, for comparison only: not held, an element outlives the question.
IUnknown* NWKeyPointIdentity(IUnknown* object) { return com::IdentityOf(object).get(); }

}  // namespace

BEGIN_INTERFACE_MAP(KalNWArrowCmd2d, VexMsgTarget)
  INTERFACE_PART(KalNWArrowCmd2d, IID_IVexKeypointEdit, KeyPoints)
END_INTERFACE_MAP()

IMPLEMENT_KEYPOINT_PART(KalNWArrowCmd2d)

// ---- The grabbed point as a key point -----------------------------------------------------------

HRESULT KalNWArrowCmd2d::GetKeyPoint(LONG index, tagGPosition* position, LONG* type) {
  if (!position) return E_POINTER;
  if (m_pDragPointElement && m_sensedKeyPoint != 0) {
    auto point = m_pDragPointElement.As<IVexKeypoints>(IID_IVexKeypoints);
    if (!point) return E_FAIL;
    tagGPosition at{};
    HRESULT hr = point->GetKeyPoint(0, &at.x, &at.y, &at.z, nullptr, nullptr);
    if (FAILED(hr)) return hr;
    *position = NumPositionTransform4(at, m_dragTransform);
    if (type) *type = kNWTemporaryPointType;
    return S_OK;
  }
  if (index != m_grabbedKeyPoint || !m_pGrabbedKeyPoints) return E_FAIL;
  tagGPosition at{};
  LONG own = 0;
  HRESULT hr = m_pGrabbedKeyPoints->GetKeyPoint(m_sensedKeyPoint, &at.x, &at.y, &at.z, &own, nullptr);
  if (FAILED(hr)) return hr;
  *position = NumPositionTransform4(at, m_dragTransform);
  if (type) *type = own;
  return S_OK;
}

HRESULT KalNWArrowCmd2d::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (!position) return E_POINTER;
  if (index != m_grabbedKeyPoint || !m_pGrabbedKeyPoints) return E_FAIL;
  return m_pGrabbedKeyPoints->SetKeyPoint(m_sensedKeyPoint, position->x, position->y, position->z);
}

// ---- Points made for sensing --------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::ConstraintCleanup() {
  m_senseHelper.Clear();
  m_evalRelationships.Release();
  if (m_pEvalPointElement) EngDeleteObject(m_pEvalPointElement.get());
  m_pEvalPointElement.reset();
  m_senseHelper.DecrementHideKeyspotCount();
  return S_OK;
}

HRESULT KalNWArrowCmd2d::EvaluatePoint(POINT* point, IUnknown* target) {
  if (!point) return S_OK;
  tagGPosition2d model{};
  DCToModel(*point, &model);
  ConstraintCleanup();
  if (target) {
    m_senseHelper.SetTarget(target);
  } else {
    m_senseHelper.ClearConstraintClasses();
    m_senseHelper.DefaultConstraintClasses();
    m_senseHelper.AddKeyspot(model);
    m_pointGeometry = model;
    HRESULT hr = PixCreatePoint(nullptr, &m_pointGeometry, 0, m_pEvalPointElement.put(), 1);
    if (FAILED(hr)) return REPORT(hr);
    m_senseHelper.SetTarget(m_pEvalPointElement.get());
  }
  HRESULT hr = m_senseHelper.Evaluate(m_pView, m_pDocument, &model, &m_evalRelationships, 0);
  m_senseHelper.SetTarget(nullptr);
  ConstraintCleanup();
  if (FAILED(hr)) return REPORT(hr);
  return ModelToDC(model, point);
}

HRESULT KalNWArrowCmd2d::CreatePointObject(tagGPosition2d position) {
  if (m_pDragPointElement) EngDeleteObject(m_pDragPointElement.get());
  m_pDragPointElement.reset();
  m_pointGeometry = position;
  HRESULT hr = PixCreatePoint(nullptr, &m_pointGeometry, 0, m_pDragPointElement.put(), 1);
  if (FAILED(hr)) return REPORT(hr);
  return m_pDragPointElement ? S_OK : REPORT(E_POINTER);
}

void KalNWArrowCmd2d::DeleteTemporaryPoints() {
  for (com::Ref<IUnknown>* point : {&m_pDragPointElement, &m_pEvalPointElement}) {
    if (*point) EngDeleteObject(point->get());
    point->reset();
  }
  m_tempPointUsed = false;
}

// ---- Hovering -----------------------------------------------------------------------------------

// The key point under a resting pointer: the anchor of a drag that starts from it.
void KalNWArrowCmd2d::SenseKeyPointAt(POINT point) {
  m_senseHelper.NWLocate(m_pView, point, nullptr);
  tagGPosition2d model{};
  DCToModel(point, &model);
  m_senseHelper.Evaluate(m_pView, m_pDocument, &model, &m_dragRelationships, 0);
  IUnknown* elements[2] = {nullptr, nullptr};
  LONG keyPoints[2] = {-1, -1};
  LONG type = kVexSensedNothing, second = kVexSensedNothing;
  m_dragRelationships.GetGeoms(0, 2, elements, keyPoints);
  m_dragRelationships.GetConstraintsType(&type, &second);
  if (type == kVexSensedKeyPoint && elements[0] && keyPoints[0] >= 0) {
    m_sensedKeyPoint = keyPoints[0];
    m_pSensedElement = com::Ref<IUnknown>(elements[0]);
    m_sensedPosition = tagGPosition{model.x, model.y, 0.0};
    ModelToDC(model, &m_sensedPoint);
  } else if (!(m_state & kStateOnElement)) {
    ForgetSensedKeyPoint();
  }
  const RECT everywhere{};
  m_senseHelper.SetupFeedBack(m_pView);
  m_senseHelper.ShowConstraintBitmaps(m_pView, &everywhere);
}

void KalNWArrowCmd2d::ForgetSensedKeyPoint() {
  m_sensedKeyPoint = -1;
  m_pSensedElement.reset();
  m_pGrabbedKeyPoints.reset();
}

// ---- Dragging -----------------------------------------------------------------------------------

// The point the drag carries: the sensed key point of its element, or a temporary point
// where the pointer is when the pressed element has no key points.
HRESULT KalNWArrowCmd2d::GrabPoint(POINT point) {
  m_pGrabbedKeyPoints.reset();
  IUnknown* owner = (m_pSensedElement ? m_pSensedElement : m_pPressedElement).get();
  if (m_pPressedElement && (m_pGrabbedKeyPoints = m_pPressedElement.As<IVexKeypoints>(IID_IVexKeypoints)) &&
      owner != m_pPressedElement.get()) {
    m_pGrabbedKeyPoints = COM_QUERY_AS(IVexKeypoints, owner);
  }
  m_tempPointUsed = false;
  if (!m_pGrabbedKeyPoints) {
    tagGPosition2d model{};
    DCToModel(point, &model);
    m_senseHelper.EvaluatePointOnGrid(&model, 0, m_pView);
    HRESULT hr = CreatePointObject(model);
    if (FAILED(hr)) return hr;
    POINT device{};
    ModelToDC(model, &device);
    ClientToScreen(ViewWindow(), &device);
    SetCursorPos(device.x, device.y);
    m_tempPointUsed = true;
    m_pGrabbedKeyPoints = m_pDragPointElement.As<IVexKeypoints>(IID_IVexKeypoints);
  }
  if (!m_pGrabbedKeyPoints) {
    m_sensingWhileDragging = false;
    m_senseHelper.SetLocateUnknowns(nullptr);
    m_senseHelper.SetInvalidLocateElements(nullptr);
    return S_OK;
  }
  m_sensingWhileDragging = true;
  SetupSenseMouse(0);
  m_senseHelper.SetLocateUnknowns(m_pSensedElement.get());
  LONG count = 0;
  m_pGrabbedKeyPoints->GetKeyPointCount(&count);
  HRESULT told = m_pGrabbedKeyPoints->SetKeyPointCallback(&m_xKeyPoints);
  m_grabbedKeyPoint = told == E_UNEXPECTED ? m_sensedKeyPoint : count + 1;
  com::Ref<IEnumUnknown> selection;
  if (GetSelectSetCount() > 0 && SUCCEEDED(m_pSelectSet->Enumerate(selection.put())) && selection)
    m_senseHelper.SetInvalidLocateElements(selection.get());
  return S_OK;
}

// Whether the grabbed point lies elsewhere than the point it sensed.
bool KalNWArrowCmd2d::GrabbedPointAway(const tagGPosition2d& from) {
  tagGPosition at{};
  if (FAILED(GetKeyPoint(m_grabbedKeyPoint, &at, nullptr))) return true;
  return NumDistance2d(tagGPosition2d{at.x, at.y}, from) > NumZeroTolerance();
}

// A move of the drag with sensing: the grabbed point snaps to what it senses under the
// pointer, and the selection follows the snapped point.
void KalNWArrowCmd2d::SenseWhileDragging(POINT point) {
  m_dragRelationships.Release();
  m_senseHelper.NWLocate(m_pView, point, nullptr);
  tagGPosition2d model{};
  DCToModel(point, &model);
  m_senseHelper.Evaluate(m_pView, m_pDocument, &model, &m_dragRelationships, m_grabbedKeyPoint);
  POINT snapped{};
  ModelToDC(model, &snapped);
  IUnknown* elements[2] = {nullptr, nullptr};
  LONG keyPoints[2] = {-1, -1};
  m_dragRelationships.GetGeoms(0, 2, elements, keyPoints);
  IUnknown* sensed = NWKeyPointIdentity(m_pSensedElement.get());
  const bool onItself =
      sensed && (NWKeyPointIdentity(elements[0]) == sensed || NWKeyPointIdentity(elements[1]) == sensed);
  com::Ref<IUnknown> relationships[2];
  m_dragRelationships.GetConstraints(relationships[0].put(), relationships[1].put());
  SetDragRecord(point, 1, relationships[0] || relationships[1] ? 1 : 0);
  m_senseHelper.RestoreBitmap();
  tagGPosition position{model.x, model.y, 0.0};
  BroadcastTransformation(kTransformMove, snapped, &position);
  if (!onItself) m_dragRelationships.ReplaceTargetClean(m_pSensedElement.get(), m_grabbedKeyPoint);
  LONG type = kVexSensedNothing, second = kVexSensedNothing;
  m_dragRelationships.GetConstraintsType(&type, &second);
  if (type != kVexSensedNothing && m_pGrabbedKeyPoints && m_sensedKeyPoint >= 0 && GrabbedPointAway(model))
    m_dragRelationships.Release();
  m_senseHelper.SetupFeedBack(m_pView);
  m_senseHelper.ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
  m_anchorPoint = snapped;
}

// Where the drop puts the grabbed point: the pointer snapped by what it senses there.
POINT KalNWArrowCmd2d::SenseDrop(POINT point, tagGPosition2d* model) {
  m_senseHelper.NWLocate(m_pView, point, nullptr);
  DCToModel(point, model);
  m_senseHelper.Evaluate(m_pView, m_pDocument, model, &m_dragRelationships, m_sensedKeyPoint);
  POINT snapped{};
  ModelToDC(*model, &snapped);
  return snapped;
}

// The relationships the grabbed point sensed at the drop are made when the solved result
// keeps the point where it sensed them and the drawing can be solved with them.
HRESULT KalNWArrowCmd2d::RelateAtDrop(const tagGPosition2d& drop) {
  KalConstraintHelper fresh;
  if (m_pGrabbedKeyPoints) m_pGrabbedKeyPoints->SetKeyPointCallback(nullptr);
  m_dragRelationships.ReplaceTargetClean(m_pSensedElement.get(), m_sensedKeyPoint);
  LONG type = kVexSensedNothing, second = kVexSensedNothing;
  m_dragRelationships.GetConstraintsType(&type, &second);
  HRESULT hr = S_OK;
  if (type != kVexSensedNothing && m_pSensedElement) {
    bool away = false;
    if (m_pGrabbedKeyPoints && m_sensedKeyPoint >= 0) {
      m_dragTransform = NumMatrix4Scaling(1.0);
      away = GrabbedPointAway(drop);
    }
    if (away) {
      m_dragRelationships.Release();
    } else {
      ULONG id = 0;
      LONG solvable = 0;
      m_senseHelper.AddTempConstraint(solvekit::kTempHolder, &m_dragRelationships, &id);
      m_senseHelper.SetTarget(m_pSensedElement.get());
      hr = m_senseHelper.EvaluateSystem(m_pDocument, &fresh, &solvable);
      m_senseHelper.SetTarget(nullptr);
      fresh.Release();
      m_senseHelper.DeleteTempConstraint(&id);
      if (SUCCEEDED(hr) && solvable)
        hr = m_dragRelationships.CommitToKeyPoint(m_pView, m_pSensedElement.get(), m_sensedKeyPoint, 0);
      m_dragRelationships.Release();
    }
  }
  m_pSensedElement.reset();
  m_pGrabbedKeyPoints.reset();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- After a copy -------------------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::GetCorrectOKObject() {
  VexBranchLocate2d locate;
  HRESULT hr = locate.LocateElements(m_pView, 2, m_sensedPoint, 5);
  if (FAILED(hr)) return hr;
  com::Ref<IVexLocateInfoArray> info;
  if (FAILED(hr = locate.GetLocateInfo(info.put())) || !info) return FAILED(hr) ? hr : E_POINTER;
  LONG count = 0;
  info->GetCount(&count);
  IUnknown* pressed = NWKeyPointIdentity(m_pPressedElement.get());
  for (LONG i = count - 1; i >= 0; --i) {
    tagVexLOCATERESULT result{};
    if (info->GetResult(i, &result) != S_OK) continue;
    if (NWKeyPointIdentity(result.element) == pressed) hr = SenseOnCopyPart(locate, result);
    VexFreeLocateResult(&result);
  }
  info.reset();
  return m_pSensedElement ? hr : S_FALSE;
}

// The member of the copy whose key point lies where the original's was sensed.
HRESULT KalNWArrowCmd2d::SenseOnCopyPart(const VexBranchLocate2d& locate, const tagVexLOCATERESULT& copy) {
  LONG count = 0;
  HRESULT hr = locate.GetChildCount(copy, &count);
  if (FAILED(hr) || count <= 0) return hr;
  std::vector<tagVexLOCATERESULT> children(static_cast<size_t>(count));
  if (FAILED(hr = locate.GetChildren(copy, children.data()))) return hr;
  for (tagVexLOCATERESULT& child : children) {
    if (auto keyPoints = COM_QUERY_AS(IVexKeypointEdit, child.element)) {
      LONG points = 0;
      tagGPosition at{};
      LONG type = 0;
      keyPoints->GetKeyPointCount(&points);
      if (m_sensedKeyPoint <= points && SUCCEEDED(hr = keyPoints->GetKeyPoint(m_sensedKeyPoint, &at, &type, 0)) &&
          NumDistance2d({at.x, at.y}, {m_sensedPosition.x, m_sensedPosition.y}) < NumZeroTolerance() &&
          (type == 1 || type == 2 || type == 32)) {
        m_sensedPosition = at;
        m_pSensedElement = com::Ref<IUnknown>(child.element);
      }
    }
    VexFreeLocateResult(&child);
  }
  return hr;
}
