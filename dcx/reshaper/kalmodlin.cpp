/*
 * Modifies selected lines and chamfers, either through values typed in a ribbon or by dragging on
 * the drawing. SetupModify classifies the selection, shows the matching ribbon and reads the
 * values into members that the typed-value and idle code share. A typed value on plain lines
 * becomes temporary solver relationships, while a chamfer is set through its own interface and put
 * back if it no longer fits. Dragging runs from StartDrag through moves to EndDrag: a line end
 * goes through the sensing object, a chamfer slides parallel to itself in the state that
 * BeginChamferDrag prepares.
 */
#include "kalmodlin.h"

#include <cmath>

#include "afx/resource_search.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "control/kalmessagebox.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "geomspt/kalcrnsweep.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "prefkeeper/prefscolor.h"
#include "reshapeids.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

constexpr int kHighlightColourIndex = 1;
// Radius of the angle arc in device pixels. InitState turns it into model units, and
// DrawChamferAngle leaves the arc out when either line is shorter than that.
constexpr double kFeedbackPixels = 14.0;

com::Ref<IVexLineGeometry> LineOf(IUnknown* element) { return COM_QUERY_AS(IVexLineGeometry, element); }

com::Ref<IVexChamfer> ChamferOf(IUnknown* element) { return COM_QUERY_AS(IVexChamfer, element); }

// Fails with E_NOINTERFACE for an element that offers no line geometry, so callers can chain it
// without querying the interface first.
HRESULT ReadLineRecord(IUnknown* element, G2dLine* record) {
  com::Ref<IVexLineGeometry> line = LineOf(element);
  return line ? line->GetLine(record) : E_NOINTERFACE;
}

// A chamfer and its two neighbours as they were, to be put back when the chamfer no longer
// fits: a chamfer value moves the neighbours' ends with the chamfer's.
class ChamferSnapshot {
 public:
  // The chamfer goes in first and then its neighbours; a neighbour that is absent is skipped. An
  // entry is added before its record is read, so after a failure the list may hold an unread
  // record, and PutBack should follow only a successful Take.
  HRESULT Take(IUnknown* chamfer) {
    LONG isChamfer = 0;
    com::Ref<IUnknown> neighbours[2];
    HRESULT hr = RelGetChamferInfo(chamfer, &isChamfer, nullptr, neighbours[0].put(), neighbours[1].put());
    for (com::Ref<IUnknown> element : {com::Ref<IUnknown>(chamfer), neighbours[0], neighbours[1]}) {
      if (!element) continue;
      parts_.push_back({element, {}});
      if (SUCCEEDED(hr)) hr = ReadLineRecord(element.get(), &parts_.back().record);
    }
    return hr;
  }
  void PutBack() {
    for (Part& part : parts_) {
      com::Ref<IVexLineGeometry> line = LineOf(part.element.get());
      if (!line) continue;
      // The engine is notified before the geometry changes, while the element still has the values
      // about to be replaced.
      EngNotifyModify(part.element.get(), IID_IVexLineGeometry);
      line->SetLine(&part.record);
    }
  }

 private:
  struct Part {
    com::Ref<IUnknown> element;
    G2dLine record;
  };
  std::vector<Part> parts_;
};

// The neighbour line as it reaches the corner: a chamfer value trims the neighbour to the
// chamfer's end, so the cut is judged against the neighbour from its far end to the corner.
void ReachToCorner(G2dCurveRef* neighbour, const tagGPosition2d& corner) {
  if (neighbour->kind != G2D_KIND_LINE) return;
  G2dLine& line = neighbour->curve->line;
  double t = 0.0;
  int status = 0;
  // The corner is expressed as a parameter on the neighbour, and whichever end is nearer moves
  // there. With t0 = 2, t1 = 10 and the corner at 0, the distances are 2 and 10, so t0 becomes 0;
  // with the corner at 13, t1 becomes 13. The min and max keep t0 from passing t1.
  G2dLineParamOfPoint(&line, &corner, &t, &status);
  if (status != G2D_OK) return;
  if (std::abs(t - line.t0) < std::abs(t - line.t1)) line.t0 = std::min(t, line.t1);
  else line.t1 = std::max(t, line.t0);
}

// Skips a reference whose curve is null, so a pair initialised to null can be passed here even
// when GetChamferNeighbours failed before filling it.
void FreeCurveObjects(G2dCurveRef* a, G2dCurveRef* b) {
  int status = 0;
  for (G2dCurveRef* object : {a, b})
    if (object->curve) G2dCurveObjectFree(object, &status);
}

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModLineCmd, CLSID_KalModLineCmd, kModifyLineProgId)

KalModLineCmd::~KalModLineCmd() {
  DeleteChamferBitmaps();
  ReleaseNeighbourCopies();
}

// Only a selection of plain lines gets the line text; every other selection kind gets the chamfer
// text.
UINT KalModLineCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, m_nSelectionKind == kPlainLines ? IDS_UNDO_MODIFY_LINE : IDS_UNDO_MODIFY_CHAMFER);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModLineCmd::BuildRibbons() {
  m_dragKind = DragKind::Line;
  return S_OK;
}

HRESULT KalModLineCmd::Wake(LONG flags) {
  if ((flags & kVexFirstWake) && !m_pGraphicView) return REPORT(E_POINTER);
  // The bitmaps are loaded only when both handles are null. DeleteChamferBitmaps nulls them at
  // each Sleep, so a later Wake loads them again and a repeated Wake does not load over live
  // handles.
  if (!m_chamferBitmaps[0].bitmap && !m_chamferBitmaps[1].bitmap) LoadChamferBitmaps();
  if (FAILED(KalPrefsColor().GetColor(kHighlightColourIndex, &m_highlightColour))) m_highlightColour = 0;
  return S_OK;
}

HRESULT KalModLineCmd::Sleep(LONG flags) {
  HRESULT hr = KalModifyCommand::Sleep(flags);
  DeleteChamferBitmaps();
  return hr;
}

HRESULT KalModLineCmd::InitState() {
  Initialize();
  m_bSetback2Locked = false;
  m_bAngleFlag = false;
  m_bLengthLocked = false;
  m_bSetback1Locked = false;
  // A point outside the usual device range, so the first real mouse position differs from it and
  // marks the values dirty in OnMouseMove.
  m_ownLastDragPoint = POINT{-1, -1};
  // The conversion is done here and not at each drawing, so the arc radius stays the model
  // distance computed by this call.
  DCToModel(kFeedbackPixels, &m_dFeedbackDistance);
  // The locks were cleared above, so the open ribbon is given the cleared flags along with the
  // current values; otherwise its fields could still show a lock the command no longer holds.
  if (!m_pValueRibbon) return S_OK;
  if (m_nRibbonMode == 1) {
    m_pValueRibbon->SetDoubleLockValue(IDC_LINE_ANGLE, m_dAngle, m_bAngleFlag, 0);
    m_pValueRibbon->SetDoubleLockValue(IDC_LINE_LENGTH, m_dLength, m_bLengthLocked, 1);
  } else if (m_nRibbonMode == 2) {
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_ANGLE, m_dAngle, m_bAngleFlag, 1);
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_SETBACK_A, m_dSetback1, m_bSetback1Locked, 0);
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_SETBACK_B, m_dSetback2, m_bSetback2Locked, 0);
  }
  WakeNewValueRibbon();
  return S_OK;
}

// ---- The selection -----------------------------------------------------------------------------

BOOL KalModLineCmd::IsChamfer(IUnknown* element) const {
  LONG chamfer = 0;
  return element && SUCCEEDED(RelGetChamferInfo(element, &chamfer, nullptr, nullptr, nullptr)) && chamfer;
}

int KalModLineCmd::ClassifySelection() {
  return ClassifySelectionBy(IID_IVexLineGeometry, [](IUnknown*, IUnknown* line, LONG* isChamfer) {
    return RelGetChamferInfo(line, isChamfer, nullptr, nullptr, nullptr);
  });
}

// Ribbon mode 1 is the line ribbon, 2 the chamfer ribbon.
HRESULT KalModLineCmd::ShowValueRibbon(int mode) {
  // Any mode other than 1 leads to the chamfer ribbon. The mode passed on is the one InitState
  // compares with m_nRibbonMode when it refreshes the fields.
  if (mode == 1)
    return SwitchValueRibbon(1, IDD_LINE_RIBBON, {{IDC_LINE_ANGLE, UOM_TYPE_ANGLE}, {IDC_LINE_LENGTH, UOM_TYPE_LENGTH}});
  return SwitchValueRibbon(2, IDD_CHAMFER_RIBBON, {{IDC_CHAMFER_ANGLE, UOM_TYPE_ANGLE},
                                                   {IDC_CHAMFER_SETBACK_A, UOM_TYPE_LENGTH},
                                                   {IDC_CHAMFER_SETBACK_B, UOM_TYPE_LENGTH}});
}

void KalModLineCmd::ClearValues() { m_dLength = m_dAngle = 0.0; }

HRESULT KalModLineCmd::SetupModify() {
  if (!m_pDocument || !m_pSelectSet) return REPORT(E_POINTER);
  m_dragKind = DragKind::Line;
  LONG count = 0;
  m_pSelectSet->GetCount(&count);
  ShowSelectSetInStyleRibbon();
  if (count == 0) return ForgetSelection();
  m_nSelectionKind = ClassifySelection();
  // A mixed selection has no common set of fields, so it is treated like one without lines: the
  // value ribbon goes and the call still succeeds.
  if (m_nSelectionKind == kNoLine || m_nSelectionKind == kMixed) {
    DropValueRibbon();
    return S_OK;
  }
  // The ribbon is switched before the values are read. If either step fails the selection is
  // forgotten, so no half-read values stay behind with a visible ribbon.
  HRESULT hr = ShowValueRibbon(m_nSelectionKind == kPlainLines ? 1 : 2);
  if (SUCCEEDED(hr)) hr = ReadSelection();
  if (FAILED(hr)) return ForgetSelection(hr);
  return S_OK;
}

// Reads the values the ribbon shows: the first line's, each kept while every later line
// shares it. The handles go to a single selected line.
HRESULT KalModLineCmd::ReadSelection() {
  LONG count = 0;
  m_pSelectSet->GetCount(&count);
  com::Ref<IEnumUnknown> elements;
  HRESULT hr = m_pSelectSet->Enumerate(elements.put());
  if (FAILED(hr)) return hr;
  bool first = true, angleDiffers = false, lengthDiffers = false;
  m_bChamferAngleDiffers = m_bSetback1Differs = m_bSetback2Differs = false;
  com::Ref<IUnknown> held;
  // For plain lines the loop stops as soon as both angle and length are known to differ, since
  // further lines cannot change that. With lines of 30 degrees and length 5, then 45 and 7, it
  // ends after the second. Chamfers have no such early end.
  while ((m_nSelectionKind == kChamfers || !(angleDiffers && lengthDiffers)) &&
         elements->Next(1, held.put(), nullptr) == S_OK) {
    IUnknown* element = held.get();
    com::Ref<IVexLineGeometry> line = LineOf(element);
    if (!line) {
      if (count == 1) CleanAndHideHandles();
    } else if (m_nSelectionKind == kChamfers && !IsChamfer(element)) {
      hr = E_NOINTERFACE;
    } else if (m_nSelectionKind == kChamfers) {
      hr = ReadChamferSelection(element, count, &first);
    } else {
      double angle = 0.0, length = 0.0;
      line->GetAngle(&angle);
      line->GetLength(&length);
      if (first) {
        // Only the first readable line is located and sets the starting values; the later ones are
        // merely compared with it.
        LocateFirstSelected(element, count);
        m_dAngle = angle;
        m_dLength = length;
        first = false;
      } else {
        KeepIfEqual(angle, &m_dAngle, &angleDiffers);
        KeepIfEqual(length, &m_dLength, &lengthDiffers);
      }
    }
    if (FAILED(hr)) break;
  }
  return hr;
}

// ---- Typed values -----------------------------------------------------------------------------

HRESULT KalModLineCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  if (m_nSelectionKind == kChamfers && m_pValueRibbon) return SetChamferLock(fieldId);
  if (m_nSelectionKind != kPlainLines || !m_pValueRibbon) return S_FALSE;
  double typed = 0.0;
  if (fieldId == IDC_LINE_ANGLE) {
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    m_dAngle = typed;
    m_bAngleFlag = true;
  } else if (fieldId == IDC_LINE_LENGTH) {
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    // A length within the zero tolerance is refused because such a line has no direction. An angle
    // has no such test, as 0 is a valid angle.
    const bool refused = std::abs(typed) < NumZeroTolerance();
    if (!TakeTypedValue(fieldId, typed, refused, m_dLength, m_bLengthLocked)) return S_FALSE;
  } else {
    return S_FALSE;
  }
  return ApplyTyped(fieldId);
}

// Every selected line gets a temporary relationship of the typed value; the solver then
// moves the lines and what is related to them together.
// Chamfers take the value each through its chamfer interface, checked against its neighbours.
HRESULT KalModLineCmd::ApplyTypedValue(UINT fieldId) {
  // The kind is read once and captured by value, so each element of the batch is handled the same
  // way. ApplyChamferValue shows its own message for a misfit, so chamfers pass 0 where lines pass
  // the id of the relationships message.
  const bool chamfers = m_nSelectionKind == kChamfers;
  return ApplyTypedValueToSelection(
      {.geometry = &IID_IVexLineGeometry,
       .modified = &IID_IVexTransformable,
       .relate = [this, fieldId, chamfers](IUnknown* element) {
         return chamfers ? ApplyChamferValue(fieldId, element) : AddTypedValueRelationships(fieldId, element);
       },
       .failedMessage = chamfers ? 0u : static_cast<UINT>(IDS_RELATIONSHIPS_REMOVED),
       .source = kSource});
}

// ---- Chamfer values ---------------------------------------------------------------------------

// A typed angle or setback; of three locked values the one typed keeps its lock and one of
// the others lets go (the ribbon is not told).
HRESULT KalModLineCmd::SetChamferLock(UINT fieldId) {
  double typed = 0.0;
  if (fieldId == IDC_CHAMFER_ANGLE) {
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    m_dAngle = typed;
    m_bAngleFlag = true;
    if (m_bSetback1Locked && m_bSetback2Locked) m_bSetback2Locked = false;
  } else if (fieldId == IDC_CHAMFER_SETBACK_A || fieldId == IDC_CHAMFER_SETBACK_B) {
    const bool first = fieldId == IDC_CHAMFER_SETBACK_A;
    double& setback = first ? m_dSetback1 : m_dSetback2;
    bool& locked = first ? m_bSetback1Locked : m_bSetback2Locked;
    bool& otherLocked = first ? m_bSetback2Locked : m_bSetback1Locked;
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    // A setback near zero would shrink the chamfer to a point, so the field is refused with the
    // old value and lock, and neither member has changed yet.
    if (std::abs(typed) < NumZeroTolerance()) {
      RefuseTypedValue(fieldId, setback, locked);
      return S_FALSE;
    }
    // The sign of a setback carries no meaning here: -5 is stored as 5, and the field is rewritten
    // so that it shows what is applied.
    if (typed < 0.0) {
      typed = -typed;
      m_pValueRibbon->SetDoubleValue(fieldId, typed, 0);
    }
    setback = typed;
    locked = true;
    if (m_bAngleFlag && otherLocked) otherLocked = false;
  } else {
    return S_FALSE;
  }
  return ApplyTyped(fieldId);
}

// Sets the value on one chamfer; a chamfer that no longer fits between its neighbours (or
// that the value allows no longer) is put back with its neighbours, and the user is told.
HRESULT KalModLineCmd::ApplyChamferValue(UINT fieldId, IUnknown* element) {
  com::Ref<IVexChamfer> chamfer = ChamferOf(element);
  if (!chamfer) return S_OK;
  ChamferSnapshot saved;
  // Nothing is changed unless the snapshot succeeded, because without it a misfit could not be
  // undone.
  HRESULT hr = saved.Take(element);
  if (SUCCEEDED(hr)) {
    if (fieldId == IDC_CHAMFER_ANGLE) hr = chamfer->SetAngle(m_dAngle);
    else if (fieldId == IDC_CHAMFER_SETBACK_A) hr = chamfer->SetSetback1(m_dSetback1);
    else hr = chamfer->SetSetback2(m_dSetback2);
    G2dLine now{};
    G2dCurveRef a{nullptr, 0}, b{nullptr, 0};
    tagGPosition2d corner{};
    // The steps depend on their order: the chamfer is read after the new value is set, and both
    // neighbours are stretched to the corner before the validity test. Short-circuiting keeps the
    // stretch from running on neighbours that were not obtained.
    const bool fits = SUCCEEDED(hr) && SUCCEEDED(ReadLineRecord(element, &now)) &&
                      SUCCEEDED(GetChamferNeighbours(element, &a, &b, &corner)) &&
                      (ReachToCorner(&a, corner), ReachToCorner(&b, corner), IsChamferValid(now, a, b));
    FreeCurveObjects(&a, &b);
    // A misfit is handled by putting the geometry back and telling the user, so it is not returned
    // as an error to the batch.
    hr = S_OK;
    if (!fits) {
      saved.PutBack();
      HINSTANCE resources = nullptr;
      GetResourceHandle(&resources);
      KalMessageBox::DisplayMessage(resources, IDS_CHAMFER_DOES_NOT_FIT, IDS_CHAMFER_CAPTION, 0);
    }
    // Setting one value can change the others, and a put-back undoes the typed one, so a single
    // chamfer's fields are read again from the element. With several selected there is no one
    // chamfer to show.
    LONG count = 0;
    m_pSelectSet->GetCount(&count);
    if (count == 1) ShowChamferValues(chamfer.get());
  }
  return hr;
}

// The first chamfer's values, each kept while every later chamfer shares it; a single
// chamfer is held with its neighbours.
HRESULT KalModLineCmd::ReadChamferSelection(IUnknown* element, LONG count, bool* first) {
  com::Ref<IVexChamfer> chamfer = ChamferOf(element);
  if (!chamfer) return E_NOINTERFACE;
  double angle = 0.0, setback1 = 0.0, setback2 = 0.0;
  HRESULT hr = chamfer->GetAngle(&angle);
  if (SUCCEEDED(hr)) hr = chamfer->GetSetback1(&setback1);
  if (SUCCEEDED(hr)) hr = chamfer->GetSetback2(&setback2);
  if (SUCCEEDED(hr) && *first) {
    LocateFirstSelected(element, count);
    // A chamfer held from an earlier selection is dropped first. Only a single selected chamfer is
    // kept, which is what lets OnIdle follow its live values.
    m_pChamfer.reset();
    if (count == 1) {
      m_pChamfer = chamfer;
      hr = HoldChamferNeighbours(element);
    }
    m_dAngle = angle, m_dSetback1 = setback1, m_dSetback2 = setback2;
    *first = false;
  } else if (SUCCEEDED(hr)) {
    KeepIfEqual(angle, &m_dAngle, &m_bChamferAngleDiffers);
    KeepIfEqual(setback1, &m_dSetback1, &m_bSetback1Differs);
    KeepIfEqual(setback2, &m_dSetback2, &m_bSetback2Differs);
  }
  return hr;
}

void KalModLineCmd::ShowChamferValues(IVexChamfer* chamfer) {
  if (!m_pValueRibbon) return;
  chamfer->GetAngle(&m_dAngle);
  chamfer->GetSetback1(&m_dSetback1);
  chamfer->GetSetback2(&m_dSetback2);
  m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_ANGLE, m_dAngle, 0);
  m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_SETBACK_A, m_dSetback1, 0);
  m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_SETBACK_B, m_dSetback2, 0);
}

// Neighbours that are not both lines are accepted without a test. Otherwise the chamfer and both
// neighbours must each have a length above the zero tolerance before the corner itself is judged,
// so a chamfer that uses up a whole neighbour is rejected.
BOOL KalModLineCmd::IsChamferValid(const G2dLine& chamfer, const G2dCurveRef& a, const G2dCurveRef& b) {
  if (a.kind != G2D_KIND_LINE || b.kind != G2D_KIND_LINE) return TRUE;
  for (const G2dLine* line : {&chamfer, static_cast<const G2dLine*>(&a.curve->line), static_cast<const G2dLine*>(&b.curve->line)}) {
    double length = 0.0;
    int status = 0;
    G2dLineLength(line, &length, &status);
    if (status != G2D_OK || length < NumZeroTolerance()) return FALSE;
  }
  int status = 0;
  return IsValidCorner(&chamfer, &a.curve->line, &b.curve->line, &status) ? TRUE : FALSE;
}

// On success the caller owns the curve objects in a and b and must release them with
// FreeCurveObjects. The corner may be null, in which case no intersection is computed.
HRESULT KalModLineCmd::GetChamferNeighbours(IUnknown* chamfer, G2dCurveRef* a, G2dCurveRef* b, tagGPosition2d* corner) {
  LONG isChamfer = 0;
  com::Ref<IUnknown> elementA, elementB;
  HRESULT hr = RelGetChamferInfo(chamfer, &isChamfer, nullptr, elementA.put(), elementB.put());
  if (SUCCEEDED(hr) && !isChamfer) hr = E_FAIL;
  tagGCurve2d bufferA{}, bufferB{};
  if (SUCCEEDED(hr)) hr = ReadLineRecord(elementA.get(), &bufferA.line);
  if (SUCCEEDED(hr)) hr = ReadLineRecord(elementB.get(), &bufferB.line);
  if (FAILED(hr)) return hr;
  int status = 0;
  const G2dCurveRef refA{&bufferA, G2D_KIND_LINE}, refB{&bufferB, G2D_KIND_LINE};
  G2dCurveObjectsFromPair(&refA, &refB, a, b, &status);
  if (status != G2D_OK) return E_FAIL;
  if (!corner) return S_OK;
  int count = 0, coincident = 0;
  double ta = 0.0, tb = 0.0;
  G2dLineLineIntersect(&bufferA.line, &bufferB.line, 1, &count, corner, &ta, &tb, &coincident, &status);
  // The neighbours must meet in exactly one point. Parallel neighbours give no such point and
  // coincident ones give no single one, so both cases release the new objects and fail.
  if (status == G2D_OK && count == 1 && !coincident) return S_OK;
  FreeCurveObjects(a, b);
  return E_FAIL;
}

// The neighbours' copies stay where the neighbours are, and the neighbours on their carriers.
HRESULT KalModLineCmd::HoldChamferNeighbours(IUnknown* chamfer) {
  m_sensing.Clear();
  ReleaseNeighbourCopies();
  LONG isChamfer = 0;
  com::Ref<IUnknown> neighbours[2];
  HRESULT hr = RelGetChamferInfo(chamfer, &isChamfer, nullptr, neighbours[0].put(), neighbours[1].put());
  com::Ref<IUnknown>* copies[2] = {&m_pNeighbourCopyA, &m_pNeighbourCopyB};
  for (int i = 0; i < 2 && SUCCEEDED(hr) && isChamfer; ++i) {
    G2dLine record{};
    IUnknown* neighbour = neighbours[i].get();
    if (i == 1) m_sensing.Clear();
    if (SUCCEEDED(hr = ReadLineRecord(neighbour, &record))) hr = PixCreateLine(nullptr, &record, 0, copies[i]->put(), 1);
    IUnknown* copy = copies[i]->get();
    if (SUCCEEDED(hr)) hr = m_sensing.SetTarget(copy);
    if (SUCCEEDED(hr)) hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, copy, -1);
    if (SUCCEEDED(hr)) hr = m_sensing.AddTempConstraint(solvekit::kTempSameCarrier, copy, -1, neighbour, -1, nullptr);
  }
  m_sensing.Clear();
  return hr;
}

// ---- Chamfer drag -------------------------------------------------------------------------------

// The neighbours' intervals reach to the corner and stop just short of either end; the
// anchor runs on the line from the corner to the chamfer's middle.
HRESULT KalModLineCmd::BeginChamferDrag(IUnknown* chamfer) {
  LONG isChamfer = 0;
  com::Ref<IUnknown> a, b;
  HRESULT hr = RelGetChamferInfo(chamfer, &isChamfer, nullptr, a.put(), b.put());
  ChamferDrag& drag = m_chamferDrag;
  G2dLine line{};
  if (SUCCEEDED(hr) && isChamfer) {
    if (SUCCEEDED(hr = ReadLineRecord(a.get(), &drag.a)) && SUCCEEDED(hr = ReadLineRecord(b.get(), &drag.b)))
      hr = ReadLineRecord(chamfer, &line);
  }
  if (FAILED(hr) || !isChamfer) return hr;
  int status = 0, count = 0, coincident = 0;
  double ta = 0.0, tb = 0.0;
  tagGPosition2d corner{}, middle{};
  G2dLineParamRange(&drag.a, &drag.a0, &drag.a1, &status);
  if (status == G2D_OK) G2dLineParamRange(&drag.b, &drag.b0, &drag.b1, &status);
  if (status == G2D_OK) G2dLineLineIntersect(&drag.a, &drag.b, 1, &count, &corner, &ta, &tb, &coincident, &status);
  if (status != G2D_OK || count != 1 || coincident) return E_FAIL;
  // The margin keeps the chamfer from shrinking to a point at the corner and from using up a
  // neighbour at its far end. For a neighbour from 2 to 10 with the corner at 0, the interval runs
  // from just above 0 to just below 10.
  const double shrink = 5 * NumZeroTolerance();
  drag.a0 = std::min(drag.a0, ta) + shrink, drag.a1 = std::max(drag.a1, ta) - shrink;
  drag.b0 = std::min(drag.b0, tb) + shrink, drag.b1 = std::max(drag.b1, tb) - shrink;
  G2dLineDirection(&line, &drag.direction, &status);
  if (status == G2D_OK) G2dLinePointAtParam(&line, 0.5 * (line.t0 + line.t1), &middle, &status);
  // Chamfers parallel to each other across the same corner have their middles on one line through
  // that corner, so this line gives the anchor for every position of the drag.
  if (status == G2D_OK) G2dLineFromPoints(&drag.cornerToMiddle, &corner, &middle, &status);
  return status == G2D_OK ? S_OK : E_FAIL;
}

namespace {

// Where the probe cuts the line, when it cuts it once within [t0, t1].
bool CutWithin(const G2dLine& probe, const G2dLine& line, double t0, double t1, tagGPosition2d* cut) {
  int status = 0, count = 0, coincident = 0;
  double tp = 0.0, t = 0.0;
  G2dLineLineIntersect(&probe, &line, 1, &count, cut, &tp, &t, &coincident, &status);
  return status == G2D_OK && count == 1 && !coincident && t >= t0 && t <= t1;
}

}  // namespace

// Lays a line parallel to the chamfer through the point and intersects it with both neighbours.
// With the corner at (0,0), neighbours along the axes and a chamfer from (4,0) to (0,4), the point
// (5,1) gives cuts at (6,0) and (0,6) and the new anchor (3,3), where the old middle was (2,2).
BOOL KalModLineCmd::EvaluateChamferPosition(const tagGPosition2d& point) {
  ChamferDrag& drag = m_chamferDrag;
  G2dLine probe{};
  int status = 0;
  G2dLineFromPointDirection(&probe, &point, &drag.direction, 0.0, 1.0, &status);
  tagGPosition2d onA{}, onB{};
  if (status != G2D_OK || !CutWithin(probe, drag.a, drag.a0, drag.a1, &onA) ||
      !CutWithin(probe, drag.b, drag.b0, drag.b1, &onB))
    return FALSE;
  // The point is already on the probe, so the two distances add up to the distance between the
  // cuts only when it lies between them. With cuts 10 apart, a point 4 from one gives 4 + 6 = 10
  // and passes; one 2 beyond the far cut gives 12 + 2 = 14 and is refused.
  if (NumDistance2d(point, onA) + NumDistance2d(point, onB) > NumDistance2d(onA, onB) + NumZeroTolerance()) return FALSE;
  int count = 0, coincident = 0;
  double tp = 0.0, tm = 0.0;
  G2dLineLineIntersect(&probe, &drag.cornerToMiddle, 1, &count, &drag.newAnchor, &tp, &tm, &coincident, &status);
  return status == G2D_OK && count == 1 && !coincident;
}

// A move follows the pointer while the chamfer can be placed there; the last step puts it at
// the last place it could take.
void KalModLineCmd::ChamferDragStep(const tagGPosition2d& position, BOOL last) {
  ChamferDrag& drag = m_chamferDrag;
  if (EvaluateChamferPosition(position)) {
    // StartDrag left the handle at -1; setting it here makes Drag restore the bitmap only once the
    // chamfer has actually been placed.
    if (!last) m_nDragHandle = 3;
    MoveChamfer(drag.previousAnchor, drag.newAnchor);
    // The anchor advances only after a position was accepted, so a refused move leaves the next
    // one measured from the last good place.
    drag.previousAnchor = drag.newAnchor;
  } else if (last) {
    // Equal points give a final move without displacement, so the chamfer stays at the last
    // accepted place.
    MoveChamfer(drag.previousAnchor, drag.previousAnchor);
  }
}

// Elements with their own update interface move by the two points; others are marked modified and
// then shifted by the same displacement. An element with neither interface is left alone and the
// call succeeds.
HRESULT KalModLineCmd::MoveChamfer(const tagGPosition2d& from, const tagGPosition2d& to) {
  if (!m_pLocated) return S_OK;
  if (auto update = COM_QUERY_AS(IVexElementUpdate, m_pLocated)) return update->MoveByPoints(&from, &to);
  auto transformable = COM_QUERY_AS(IVexTransformable, m_pLocated);
  if (!transformable) return S_OK;
  MarkGraphicModified(m_pLocated, IID_IVexTransformable);
  tagGTransform3d shift = NumMatrix3dTranslation(NumPositionFrom2d(from), NumPositionFrom2d(to));
  return transformable->Transform(&shift, 0);
}

// ---- Chamfer feedback ----------------------------------------------------------------------------

HRESULT KalModLineCmd::ShowChamferFeedback(BOOL show) {
  if (!show) {
    m_bitmapFeedback.ClearElements(m_pView, 1);
    return m_angleFeedback.ClearElements(m_pView, 1);
  }
  // StartDrag clears this flag, so during a drag neither the angle nor the bitmaps are drawn. An
  // element lacking the chamfer or the line interface draws nothing and is not an error.
  if (!m_bHandlesActive) return S_OK;
  com::Ref<IVexChamfer> chamfer = ChamferOf(m_pLocated);
  com::Ref<IVexLineGeometry> line = LineOf(m_pLocated);
  HRESULT hr = chamfer && line ? chamfer->GetAngle(&m_dAngle) : S_OK;
  if (SUCCEEDED(hr) && chamfer && line) hr = DrawChamferAngle(line.get());
  if (SUCCEEDED(hr) && chamfer && line) hr = PlaceChamferBitmaps(line.get());
  if (SUCCEEDED(hr) && chamfer && line) {
    const HBITMAP bitmaps[2]{m_chamferBitmaps[0].bitmap, m_chamferBitmaps[1].bitmap};
    const POINT points[2]{m_chamferBitmaps[0].at, m_chamferBitmaps[1].at};
    const int justifications[2]{5, 5};
    const COLORREF colours[4]{2, m_highlightColour, 2, m_highlightColour};
    hr = m_bitmapFeedback.DisplayBitmaps(m_pView, 1, bitmaps, points, 2, nullptr, nullptr, nullptr, justifications,
                                         nullptr, colours, nullptr);
  }
  return hr;
}

// The line from the chamfer's start to the corner and, when the feedback distance fits on
// both, the arc about the start between the two.
HRESULT KalModLineCmd::DrawChamferAngle(IVexLineGeometry* line) {
  tagGCurve2d curves[2]{};
  unsigned char kinds[2]{G2D_KIND_LINE, G2D_KIND_ARC};
  const int styles[2]{1, 1}, weights[2]{0, 0};
  const COLORREF colours[2]{m_highlightColour, m_highlightColour};
  G2dLine chamfer{};
  tagGPosition2d start{}, corner{};
  G2dCurveRef a{nullptr, 0}, b{nullptr, 0};
  HRESULT hr = line->GetLine(&chamfer);
  if (SUCCEEDED(hr)) hr = GetChamferNeighbours(m_pLocated, &a, &b, &corner);
  // Only the corner is needed from the neighbours, so their curve objects are released at once,
  // before the result is tested.
  FreeCurveObjects(&a, &b);
  if (FAILED(hr)) return hr;
  int status = 0;
  double toCorner = 0.0, length = 0.0;
  G2dLinePointAtParam(&chamfer, chamfer.t0, &start, &status);
  if (status == G2D_OK) G2dLineFromPoints(&curves[0].line, &start, &corner, &status);
  if (status == G2D_OK) G2dLineLength(&curves[0].line, &toCorner, &status);
  if (status == G2D_OK) G2dLineLength(&chamfer, &length, &status);
  if (status != G2D_OK) return S_OK;
  const double d = m_dFeedbackDistance;
  int count = 1;
  // The arc's ends lie the distance d from the start on both lines, so both must be at least that
  // long. Otherwise only the line to the corner is drawn.
  if (d <= toCorner && d <= length) {
    tagGPosition2d onChamfer{}, onCornerLine{};
    double sweep = 0.0;
    // Adding d to t0 relies on the line parameter running in model length.
    G2dLinePointAtParam(&chamfer, chamfer.t0 + d, &onChamfer, &status);
    if (status == G2D_OK) G2dLinePointAtParam(&curves[0].line, curves[0].line.t0 + d, &onCornerLine, &status);
    if (status == G2D_OK) G2dArcFromCenterStartEnd(&start, &onChamfer, &onCornerLine, &curves[1].arc, &status);
    if (status == G2D_OK) G2dArcSweepAngle(&curves[1].arc, &sweep, &status);
    // The arc must lie inside the angle, so when the first construction goes the long way round
    // its ends are swapped. A sweep of 300 degrees, about 5.24, exceeds pi and becomes 60 degrees
    // after the swap.
    if (status == G2D_OK && sweep > 3.141592653589793)
      G2dArcFromCenterStartEnd(&start, &onCornerLine, &onChamfer, &curves[1].arc, &status);
    // Any failure while building the arc leaves the count at 1, so the line to the corner is still
    // shown.
    if (status == G2D_OK) count = 2;
  }
  return m_angleFeedback.DisplayElements(m_pView, 1, curves, kinds, count, styles, weights, colours);
}

HRESULT KalModLineCmd::LoadChamferBitmaps() {
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return S_FALSE;
  const char* names[2]{"IDB_CHAMFA", "IDB_CHAMFB"};
  const wchar_t* wideNames[2]{L"IDB_CHAMFA", L"IDB_CHAMFB"};
  for (int i = 0; i < 2; ++i) {
    ChamferBitmap& mark = m_chamferBitmaps[i];
    mark.bitmap = LoadBitmapA(AfxFindResourceHandle(wideNames[i], RT_BITMAP), names[i]);
    // The bitmap is loaded a second time just to read its size, and this copy is deleted again at
    // once. If the size cannot be read, the mark keeps its earlier radius.
    HBITMAP measured = EngLoadBitmap(resources, wideNames[i]);
    BITMAP size{};
    const bool known = measured && GetObjectA(measured, sizeof size, &size) > 0;
    if (measured) DeleteObject(measured);
    if (!known) continue;
    double h = 0.0, w = 0.0;
    DCToModel(static_cast<double>(size.bmHeight / 2), &h);
    DCToModel(static_cast<double>(size.bmWidth / 2), &w);
    // One and a half times the half diagonal. A bitmap of 16 by 12 pixels at one model unit per
    // pixel has halves 8 and 6, a half diagonal of 10 and so a radius of 15.
    mark.radius = 1.5 * std::sqrt(w * w + h * h);
  }
  return S_OK;
}

void KalModLineCmd::DeleteChamferBitmaps() {
  // The feedback is cleared before the handles are deleted, so the display is not left using
  // bitmaps that are gone. Nulling the handles makes a second call harmless, which matters since
  // both Sleep and the destructor come here.
  m_bitmapFeedback.ClearElements(m_pView, 1);
  for (ChamferBitmap& mark : m_chamferBitmaps) {
    if (mark.bitmap) DeleteObject(mark.bitmap);
    mark.bitmap = nullptr;
  }
}

// Each mark lies on the chamfer's carrier, its radius beyond the end of its side.
HRESULT KalModLineCmd::PlaceChamferBitmaps(IVexLineGeometry* line) {
  tagGPosition2d ends[2]{};
  line->GetStartPoint(&ends[0].x, &ends[0].y);
  line->GetEndPoint(&ends[1].x, &ends[1].y);
  const tagGPosition2d middle{(ends[0].x + ends[1].x) / 2, (ends[0].y + ends[1].y) / 2};
  for (int i = 0; i < 2; ++i) {
    const double half = NumDistance2d(middle, ends[i]);
    // A chamfer without length has no direction to place the marks along, and the next line would
    // divide by zero.
    if (half < NumZeroTolerance()) return E_FAIL;
    // Scales the distance from the middle so that it grows by the radius. For ends at x = 0 and x
    // = 10 and a radius of 3, half is 5 and reach is 1.6, which puts the marks at x = -3 and x =
    // 13.
    const double reach = (half + m_chamferBitmaps[i].radius) / half;
    const tagGPosition2d at{middle.x + (ends[i].x - middle.x) * reach, middle.y + (ends[i].y - middle.y) * reach};
    HRESULT hr = ModelToDC(at, &m_chamferBitmaps[i].at);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

void KalModLineCmd::ReleaseNeighbourCopies() {
  for (com::Ref<IUnknown>* copy : {&m_pNeighbourCopyA, &m_pNeighbourCopyB}) DeleteAndClear(*copy);
}

// A typed length or angle holds each line; a typed angle also holds the line's length as it
// is, which the angle alone would leave to the solver.
HRESULT KalModLineCmd::AddTypedValueRelationships(UINT fieldId, IUnknown* element) {
  if (fieldId == IDC_LINE_LENGTH)
    return m_sensing.AddTempConstraint(solvekit::kTempLength, element, -1, m_dLength, nullptr);
  HRESULT hr = m_sensing.AddTempConstraint(solvekit::kTempAngle, element, -1, m_dAngle, nullptr);
  com::Ref<IVexLineGeometry> line = LineOf(element);
  double length = 0.0;
  if (SUCCEEDED(hr) && line && SUCCEEDED(line->GetLength(&length)))
    hr = m_sensing.AddTempConstraint(solvekit::kTempLength, element, -1, length, nullptr);
  return hr;
}

// Live values of a single selected line go back into the fields that changed.
HRESULT KalModLineCmd::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> element;
  // The dirty flag, set by OnMouseMove, keeps the fields from being read again on idle turns
  // during which the mouse has not moved.
  if (m_bDirty && m_pValueRibbon && m_nSelectionKind == kPlainLines && SingleSelectedElement(element.put()) == S_OK) {
    if (com::Ref<IVexLineGeometry> line = LineOf(element.get())) {
      line->GetAngle(&m_dAngle);
      line->GetLength(&m_dLength);
      ShowLiveValue(IDC_LINE_ANGLE, m_dAngle);
      ShowLiveValue(IDC_LINE_LENGTH, m_dLength);
      m_pValueRibbon->SetCurrentFocus();
    }
  } else if (m_bDirty && m_pValueRibbon && m_nSelectionKind == kChamfers && m_pChamfer) {
    double angle = 0.0, setback1 = 0.0, setback2 = 0.0;
    m_pChamfer->GetAngle(&angle);
    m_pChamfer->GetSetback1(&setback1);
    m_pChamfer->GetSetback2(&setback2);
    ShowLiveValue(IDC_CHAMFER_ANGLE, angle, &m_dAngle);
    ShowLiveValue(IDC_CHAMFER_SETBACK_A, setback1, &m_dSetback1);
    ShowLiveValue(IDC_CHAMFER_SETBACK_B, setback2, &m_dSetback2);
    m_pValueRibbon->SetCurrentFocus();
  }
  m_bDirty = FALSE;
  return S_FALSE;
}

// A field counts only if it belongs to the current selection kind. Its value goes to 0 and its
// lock is dropped in the members first, then the ribbon field is made to match.
LRESULT KalModLineCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  const UINT id = static_cast<UINT>(fieldId);
  if (m_nSelectionKind == kPlainLines && id == IDC_LINE_ANGLE) {
    m_dAngle = 0.0, m_bAngleFlag = false;
  } else if (m_nSelectionKind == kPlainLines && id == IDC_LINE_LENGTH) {
    m_dLength = 0.0, m_bLengthLocked = false;
  } else if (m_nSelectionKind == kChamfers && id == IDC_CHAMFER_ANGLE) {
    m_dAngle = 0.0, m_bAngleFlag = false;
  } else if (m_nSelectionKind == kChamfers && id == IDC_CHAMFER_SETBACK_A) {
    m_dSetback1 = 0.0, m_bSetback1Locked = false;
  } else if (m_nSelectionKind == kChamfers && id == IDC_CHAMFER_SETBACK_B) {
    m_dSetback2 = 0.0, m_bSetback2Locked = false;
  } else {
    return 0;
  }
  m_pValueRibbon->SetDoubleLockValue(id, 0.0, FALSE, TRUE);
  return 0;
}

// The position where the last drag began does not count as a move, so a click without movement
// leaves the values unread.
void KalModLineCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (point.x != m_ownLastDragPoint.x || point.y != m_ownLastDragPoint.y) m_bDirty = TRUE;
}

// ---- Handles and dragging -------------------------------------------------------------------------

HRESULT KalModLineCmd::Locate(POINT device, tagElementHandle* hit) {
  HRESULT hr = KalModify::Locate(device, hit);
  // StartDrag begins a chamfer drag only for handle 3, so this override is what lets a hit
  // anywhere on a chamfer start one.
  if (hr == S_OK && hit->element && IsChamfer(hit->element)) hit->handle = 3;  // a chamfer moves as a whole
  return hr;
}

// The handles, and a chamfer's feedback beside them.
HRESULT KalModLineCmd::Display() {
  HRESULT hr = KalModify::Display();
  if (FAILED(hr)) return REPORT(hr);
  return ShowChamferFeedback(m_pLocated && (m_dragKind == DragKind::Chamfer || IsChamfer(m_pLocated)));
}

HRESULT KalModLineCmd::Erase() {
  HRESULT hr = KalModify::Erase();
  if (FAILED(hr)) return REPORT(hr);
  return ShowChamferFeedback(FALSE);
}

// A chamfer keeps its relationships; other lines are freed as by every modify command.
HRESULT KalModLineCmd::RemoveConstraints() {
  // The test is on the located element, so for a chamfer the call only recalculates, also when
  // StartDrag makes it because Alt is held.
  if (m_pLocated && IsChamfer(m_pLocated)) return Calculate();
  return KalModify::RemoveConstraints();
}

// The temporary constraints go before the copies and the held line they may refer to.
HRESULT KalModLineCmd::ReleaseDragObjects() {
  m_sensing.Clear();
  ReleaseNeighbourCopies();
  m_pHeld.reset();
  m_pChamfer.reset();
  return 0;
}

HRESULT KalModLineCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                            const tagGPosition2d& position) {
  switch (phase) {
    case kVexHandleDragStart:
      return StartDrag(handle, keys, device, position);
    case kVexHandleDragMove:
      // A move event still at the pressed position is ignored, so pressing the button without
      // moving does not alter the geometry.
      if (device.x == m_ownLastDragPoint.x && device.y == m_ownLastDragPoint.y) return S_OK;
      if (DragsLineEnd()) SenseKeyPoint(device, position, m_nDragHandle, 1, kSource);
      if (m_dragKind == DragKind::Chamfer) ChamferDragStep(position, FALSE);
      if (m_nDragHandle != -1) m_sensing.RestoreBitmap();
      return S_OK;
    case kVexHandleDragEnd:
      return EndDrag(device, position);
    default:
      return KalModify::Drag(phase, handle, keys, reserved, device, position);
  }
}

// Holds the line with its other end fixed; Shift keeps its angle, Alt (without Shift)
// drops its relationships first.
HRESULT KalModLineCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device,
                                 const tagGPosition2d& position) {
  m_ownLastDragPoint = device;
  m_bHandlesActive = FALSE;
  m_sensing.DecrementHideKeyspotCount();
  const bool keepAngle = (keys & kVexDragShift) != 0;
  // Shift takes precedence: with both keys down the relationships stay and the angle is kept.
  if (!keepAngle && (keys & kVexDragAlt)) RemoveConstraints();
  m_nDragHandle = handle.handle;
  // A handle of -1 means no handle was hit, and the drag kind then stays as it was.
  if (handle.handle != -1) m_dragKind = IsChamfer(handle.element) ? DragKind::Chamfer : DragKind::Line;
  if (m_dragKind == DragKind::Chamfer && handle.handle == 3) {
    HRESULT hr = BeginChamferDrag(handle.element);
    m_nDragHandle = -1;
    // The first step is measured from the point where the pointer went down; later steps use the
    // anchor of the step before.
    m_chamferDrag.previousAnchor = position;
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  if (!DragsLineEnd()) return S_OK;
  m_pHeld = com::Ref<IUnknown>(handle.element);
  m_sensing.SetTarget(m_pHeld.get());
  HRESULT hr = S_OK;
  if (keepAngle) {
    if (com::Ref<IVexLineGeometry> line = LineOf(m_pHeld.get())) {
      double angle = 0.0;
      line->GetAngle(&angle);
      hr = m_sensing.AddTempConstraint(solvekit::kTempAngle, m_pHeld.get(), -1, angle, &m_nAngleId);
      if (FAILED(hr)) return REPORT(hr);
      // Tells EndDrag that the constraint in m_nAngleId has to be deleted.
      m_bAngleFlag = true;
    }
  }
  ULONG fixed = 0;
  // Dragging end 0 fixes end 1, and dragging any other end fixes end 0, so the line turns or
  // stretches about the end not being dragged.
  if (FAILED(hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, m_pHeld.get(), handle.handle == 0 ? 1 : 0, &fixed)))
    return REPORT(hr);
  LONG flags = 0;
  // Clears the lowest flag bit and keeps the others. A failure here is ignored and the drag goes
  // on with the flags unchanged.
  if (SUCCEEDED(m_sensing.GetTempConstraintFlags(fixed, &flags))) m_sensing.SetTempConstraintFlags(fixed, flags & ~1L);
  return S_OK;
}

// The end goes to its last position, what was sensed there becomes permanent, and the
// angle kept by Shift is let go.
HRESULT KalModLineCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  if (m_dragKind == DragKind::Chamfer) ChamferDragStep(position, TRUE);
  if (DragsLineEnd() && m_pHeld) {
    SenseKeyPoint(device, position, m_nDragHandle, 0, kSource);
    // The target is set before the commit so that what was sensed is made permanent on the dragged
    // end of this line. The angle constraint is removed only after that, so it still holds while
    // the end takes its last position.
    m_holder.ReplaceTarget(m_pHeld.get(), m_nDragHandle);
    m_holder.Commit(m_pView, 0);
    if (m_bAngleFlag) {
      m_sensing.DeleteTempConstraint(&m_nAngleId);
      m_bAngleFlag = false;
    }
  }
  // Balances the decrement made in StartDrag, and runs for every drag kind because StartDrag
  // decrements before it branches.
  m_sensing.IncrementHideKeyspotCount();
  ConstraintCleanup();
  // Comes last because the steps above still use the held line and the sensing object.
  ReleaseDragObjects();
  return S_OK;
}
