/*
 * Places a pair of points on an element the user picks, each tied to that element. The user picks
 * the element, fixes the start and fixes the end; m_state holds the step and decides how clicks,
 * moves and prompts are handled. A pointer position is snapped, projected onto the element's curve
 * and snapped again before it is used. The curve is read afresh for each projection and freed
 * afterwards. Both points are made as one undo step, and the command then goes back to picking.
 */
#include "kaldimalg.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "gaugingids.h"
#include "kalgauging.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"
#include "planar/projection.h"
#include "prefkeeper/prefscolor.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "verbframe/vexpausetimer.h"
#include "verbframe/vexrectangleside.h"
#include "verbframe/vexsensingclasses.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND_CMDINIT(KalDimAlongGeometryCmd, KalMsgTarget, CLSID_KalDimAlongGeometryCmd, kDimAlongProgId)

BEGIN_MESSAGE_MAP(KalDimAlongGeometryCmd, KalMsgTarget)
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

namespace {

// Indexed by the numeric value of AlongStep, so the order must follow the steps. kCreated has no
// entry; UpdatePrompt returns before indexing with it.
constexpr UINT kAlongPromptIds[] = {IDS_PROMPT_ALONG_ELEMENT, IDS_PROMPT_ALONG_START, IDS_PROMPT_ALONG_END};
// The hover style whose filter decides clicks and pauses as well as hovering.
constexpr LONG kAlongHoverStyle = 1;
// The curve kinds as the command reads them.
constexpr unsigned short kAlongLine = 103;
constexpr unsigned short kAlongKindH = 104;
constexpr unsigned short kAlongChain = 105;
constexpr unsigned short kAlongEllipse = 115;
constexpr unsigned short kAlongCircularArc = 116;
constexpr unsigned short kAlongEllipticalArc = 117;
constexpr unsigned short kAlongCircle = 118;
constexpr unsigned short kAlongBspline = 127;
// What the command locates: elements with planar curves, and line strings, whose kind-104
// curve has no kernel curve behind IVexGeometry2d.
const IID kAlongCurveInterfaces[] = {IID_IVexGeometry2d, IID_IVexLineString2d};
// Marker colours: KalPrefsColor entries.
constexpr int kAlongCircleColour = 1;
constexpr int kAlongMarkerColour = 4;
// The marker curves: nine for the start, five for the end, a leader.
constexpr int kAlongMostMarkers = 15;


// Slot 7 of a curve interface of element; E_NOINTERFACE when the element does not answer it.
template <class Curve>
HRESULT CopyCurveOut(IUnknown* element, REFIID iid, void* record) {
  Curve* curve = nullptr;
  // A failed query is folded into E_NOINTERFACE, the one result on which ReadElementCurve tries
  // the next interface. Other failures, from GetCurve, pass through and end the search.
  if (FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&curve))) || !curve) return E_NOINTERFACE;
  HRESULT hr = curve->GetCurve(record);
  curve->Release();
  return hr;
}

bool AnswersInterface(IUnknown* element, REFIID iid) {
  IUnknown* asked = nullptr;
  if (FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&asked))) || !asked) return false;
  asked->Release();
  return true;
}

// A kernel failure counts as no circle. The projection is not affected, since HeldCurveRecord
// gives circles and ellipses the same planar kind, and likewise both kinds of arc.
bool IsCircleRecord(const G2dEllipse& ellipse) {
  int circle = 0, status = 0;
  G2dEllipseIsCircle(&ellipse, &circle, &status);
  return status == G2D_OK && circle;
}

// Parallel arrays in the layout DisplayElements takes. The end step fills them completely, 9 + 5 +
// 1 = 15 curves, so one more stroke needs a larger kAlongMostMarkers.
struct AlongMarkers {
  tagGCurve2d curves[kAlongMostMarkers]{};
  unsigned char kinds[kAlongMostMarkers]{};
  int styles[kAlongMostMarkers]{};
  int weights[kAlongMostMarkers]{};
  COLORREF colours[kAlongMostMarkers]{};
  int count = 0;

  // The curve is built in the next free slot, and count moves on only in Finish. A line the kernel
  // rejects therefore leaves no gap; the next curve overwrites it.
  void AddLine(tagGPosition2d a, tagGPosition2d b, int style, int weight, COLORREF colour) {
    int status = 0;
    G2dLineFromPoints(&curves[count].line, &a, &b, &status);
    if (status != G2D_OK) return;
    Finish(G2D_KIND_LINE, style, weight, colour);
  }
  void AddCircle(tagGPosition2d centre, double diameter, COLORREF colour) {
    int status = 0;
    G2dEllipseFromCenterAxes(&centre, diameter, diameter, 0.0, &curves[count].ellipse, &status);
    if (status != G2D_OK) return;
    Finish(G2D_KIND_ELLIPSE, 0, 0, colour);
  }
  void Finish(unsigned char kind, int style, int weight, COLORREF colour) {
    kinds[count] = kind;
    styles[count] = style;
    weights[count] = weight;
    colours[count] = colour;
    ++count;
  }
  // The cross, the four corner ticks and the circle about (x, y); the cross drawn again over
  // the circle for the start marker.
  void AddMarker(tagGPosition2d at, double d, bool start, COLORREF stroke, COLORREF circle) {
    // With d = 0.5 about (0, 0), the cross runs between (-0.5, -0.5) and (0.5, 0.5) and its mirror
    // image, the ticks go on from those corners to 1 in x and y, and the circle gets 2.5 for both
    // axes.
    const double x = at.x, y = at.y;
    if (start) {
      AddLine({x - d, y - d}, {x + d, y + d}, 0, 0, stroke);
      AddLine({x - d, y + d}, {x + d, y - d}, 0, 0, stroke);
    }
    AddLine({x - 2 * d, y - 2 * d}, {x - d, y - d}, 0, 1, stroke);
    AddLine({x - 2 * d, y + 2 * d}, {x - d, y + d}, 0, 1, stroke);
    AddLine({x + 2 * d, y + 2 * d}, {x + d, y + d}, 0, 1, stroke);
    AddLine({x + 2 * d, y - 2 * d}, {x + d, y - d}, 0, 1, stroke);
    AddCircle(at, 5 * d, circle);
    if (start) {
      AddLine({x - d, y - d}, {x + d, y + d}, 0, 0, stroke);
      AddLine({x - d, y + d}, {x + d, y - d}, 0, 0, stroke);
    }
  }
};

}  // namespace

void KalDimAlongGeometryCmd::CmdInit() {
  HRESULT hr = LoadPrompts(static_cast<int>(std::size(kAlongPromptIds)), kAlongPromptIds, m_prompts);
  if (FAILED(hr)) REPORT(hr);
  m_state = AlongStep::kElement;
  m_projectionRefused = false;
  m_pause.SetPickListCursorShown(false);
  m_curveKind = 0;
  // FreeHeldCurve deletes whatever these two pointers hold, so they must be null before its first
  // call.
  m_bspline = nullptr;
  m_kindHCurve = nullptr;
  m_element = nullptr;
  m_pause.SetPointer(VexPauseLocate::kNoPointer);
}

// An open pick list is closed first. The redraw comes last, once markers and highlights have been
// cleared.
KalDimAlongGeometryCmd::~KalDimAlongGeometryCmd() {
  if (m_hoverLocate.IsSelectionControlOpen()) m_hoverLocate.CloseSelectionControl();
  FreeHeldCurve();
  m_element.reset();
  ClearSelection();
  m_dynamics.ClearElements(m_pView, 1);
  m_locateHilite.Clear(1);
  m_hoverLocate.ClearHighlight();
  DrawDynamicLists();
}

HRESULT KalDimAlongGeometryCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // The helper is initialized before its sensing classes are asked for; the extra class is added
  // only if that list exists.
  if (FAILED(hr = m_smHelper.Initialize())) return REPORT(hr);
  // Positions snap to key points and to the middles of lines and arcs.
  if (IVexSensingClasses* classes = m_smHelper.SensingClasses()) classes->AddClass(solvekit::CLSID_SensedRelation21);
  ClearSelection();
  // The marker colours are read once here and kept for the life of the command.
  KalPrefsColor colours;
  colours.GetColor(kAlongCircleColour, &m_circleColor);
  colours.GetColor(kAlongMarkerColour, &m_markerColor);
  ResetCommand();
  return S_OK;
}

// The first wake resets the command and sets up everything that depends on the view. A later wake
// keeps the step, the element and the start point, and only renews the prompt and, while picking,
// the pause timer.
HRESULT KalDimAlongGeometryCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (flags & kVexFirstWake) {
    ResetCommand();
    m_locateHilite.AttachView(m_pView, 1);
    // Read before the cursors and the hover locate are set up, because both are chosen by this
    // zone.
    m_prefsTessel.GetToleranceZone(&m_toleranceZone);
    COLORREF background = 0;
    KalPrefsColor().GetColor(0, &background);
    m_pause.SetCursors(KalGauging::LocateCursor(m_toleranceZone, background),
                       KalGauging::PickListCursor(m_toleranceZone));
    m_pause.ShowNormalCursor();
    m_projectionRefused = false;
    // The filter gets this object back as its command argument, which is how a free function can
    // test the current step and the select set.
    if (FAILED(hr = m_hoverLocate.SetupHoverLocate(kAlongHoverStyle, 0, m_toleranceZone, m_pView, 1, this,
                                                   AlongLocateFilter)))
      return REPORT(hr);
    m_hoverLocate.SetInterfaceArray(static_cast<int>(std::size(kAlongCurveInterfaces)), kAlongCurveInterfaces);
  } else {
    UpdatePrompt();
    if (m_state == AlongStep::kElement) m_pause.Restart();
  }
  // Pairs with CloseUndoGroup in Sleep, so the group is open while the command is awake.
  return OpenUndoGroup();
}

// A passing sleep takes the markers off the view but leaves m_state, the element and the start
// point, so the pair can go on at the next wake. Only the final sleep also drops the highlight and
// the selection.
HRESULT KalDimAlongGeometryCmd::Sleep(LONG flags) {
  if (m_state == AlongStep::kElement) m_pause.Cancel();
  m_smHelper.RestoreBitmap();
  m_dynamics.ClearElements(m_pView, 1);
  if (flags & kVexFinalSleep) m_hoverLocate.ClearHighlight();
  DrawDynamicLists();
  if (flags & kVexFinalSleep) ClearSelection();
  HRESULT hr = KalMsgTarget::Sleep(flags);
  // Reported without returning, so that the undo group is closed even when the base class fails.
  if (FAILED(hr)) REPORT(hr);
  return CloseUndoGroup();
}

// The step is set before UpdatePrompt, which picks the text by it. m_element is left alone;
// FinishPair and OnRButtonUp release it before they call this.
void KalDimAlongGeometryCmd::ResetCommand() {
  m_state = AlongStep::kElement;
  ClearSelection();
  UpdatePrompt();
}

void KalDimAlongGeometryCmd::ClearSelection() {
  if (m_pSelectSet) m_pSelectSet->Clear();
}

void KalDimAlongGeometryCmd::UpdatePrompt() {
  // After a refused projection the prompt on show stays until the flag is cleared.
  if (m_projectionRefused || m_state == AlongStep::kCreated) return;
  SetPrompt(m_prompts[static_cast<int>(m_state)]);
}

// Returns 1 to accept an element and 0 to refuse it. One of the two curve interfaces is enough to
// pass. While an element is being picked, one already in the select set is refused; in later steps
// it is accepted, as the picked element is itself selected.
int AlongLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<KalDimAlongGeometryCmd*>(command);
  if (!self) return 1;
  if (!element || std::none_of(std::begin(kAlongCurveInterfaces), std::end(kAlongCurveInterfaces),
                               [&](const IID& iid) { return AnswersInterface(element, iid); }))
    return 0;
  if (self->m_state != AlongStep::kElement) return 1;
  return self->m_pSelectSet && self->m_pSelectSet->Contains(element) == S_OK ? 0 : 1;
}

// ---- Positions --------------------------------------------------------------------------------

void KalDimAlongGeometryCmd::SnapSensed(tagGPosition2d* position, KalConstraintHelper& holder) {
  // Evaluate works on a copy, so the caller's position moves only when one of the two sensed
  // relations is a key point or a midpoint. Other relations stay in holder without moving the
  // point.
  tagGPosition2d copy = *position;
  m_smHelper.Evaluate(m_pView, m_pDocument, &copy, &holder, 0);
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  holder.GetConstraintsType(&first, &second);
  auto snaps = [](LONG type) { return type == kVexSensedKeyPoint || type == kVexSensedMidpoint; };
  if (snaps(first) || snaps(second)) *position = copy;
}

// The first snap uses m_startSensing for either point; the second, on the projected position, uses
// the holder passed in. The target may already have changed when false comes back, so a caller
// must not advance the step on false.
bool KalDimAlongGeometryCmd::TakePosition(POINT device, tagGPosition2d* target, KalConstraintHelper& second) {
  if (FAILED(DCToModel(device, target))) return false;
  SnapSensed(target, m_startSensing);
  if (FAILED(ProjectOntoElement(m_element.get(), target))) return false;
  SnapSensed(target, second);
  return true;
}

// Moves the position to its projection on the element's curve. On failure the position keeps its
// value, and on each way out after the curve is read the held curve is freed.
HRESULT KalDimAlongGeometryCmd::ProjectOntoElement(IUnknown* element, tagGPosition2d* position) {
  if (!element || !position) return E_FAIL;
  FreeHeldCurve();
  HRESULT hr = ReadElementCurve(element);
  if (SUCCEEDED(hr)) {
    tagGCurve2d record{};
    unsigned char kind = 0;
    if (SUCCEEDED(hr = HeldCurveRecord(&record, &kind))) {
      // The entry points at the local record, which may in turn refer to arrays of the held curve,
      // so FreeHeldCurve must wait until the projection is done.
      G2dCurveRef entry{&record, kind};
      tagGPosition2d projected{};
      double parameter = 0.0;
      int status = 0;
      G2dPointProjectOnCurve(*position, &entry, &projected, &parameter, &status);
      // The one outcome that sets the refused flag, which silences UpdatePrompt. Any other result,
      // even another failure, clears it below.
      if (status == G2D_BEYOND_END) {
        m_projectionRefused = true;
        FreeHeldCurve();
        return E_FAIL;
      }
      if (status == G2D_OK) *position = projected;
      else hr = E_FAIL;
    }
  }
  m_projectionRefused = false;
  FreeHeldCurve();
  return hr;
}

// The held curve copied into a planar record with the kind planar reads it as.
HRESULT KalDimAlongGeometryCmd::HeldCurveRecord(tagGCurve2d* record, unsigned char* kind) {
  int closed = 0, status = 0;
  switch (m_curveKind) {
    case kAlongChain: std::memcpy(record, &m_chainGeometry, sizeof m_chainGeometry); *kind = G2D_KIND_RECT; return S_OK;
    case kAlongLine: std::memcpy(record, &m_lineGeometry, sizeof m_lineGeometry); *kind = G2D_KIND_LINE; return S_OK;
    case kAlongCircularArc:
    case kAlongEllipticalArc: std::memcpy(record, &m_arcGeometry, sizeof m_arcGeometry); *kind = G2D_KIND_ARC; return S_OK;
    case kAlongEllipse:
    case kAlongCircle: std::memcpy(record, &m_ellipseGeometry, sizeof m_ellipseGeometry); *kind = G2D_KIND_ELLIPSE; return S_OK;
    case kAlongBspline:
      // Copies the structure only; whatever arrays it refers to still belong to m_bspline, so the
      // record is good only until FreeHeldCurve.
      std::memcpy(record, m_bspline, sizeof(G2dBspline));
      G2dBsplineIsClosed(m_bspline, &closed, &status);
      *kind = G2D_KIND_BSPLINE;
      // Only the status of the closed test counts here: a curve the kernel cannot test is refused,
      // while open and closed ones both pass.
      return status == G2D_OK ? S_OK : E_FAIL;
    case kAlongKindH:
      // The header that describes the point array (the array stays the held curve's).
      std::memcpy(record, m_kindHCurve, offsetof(G2dPolyline, capacity));
      // The copy above stops just before this field, so it is carried over by name.
      record->polyline.capacity = m_kindHCurve->capacity;
      G2dKindHIsClosed(m_kindHCurve, &closed, &status);
      *kind = G2D_KIND_POLYLINE;
      return status == G2D_OK ? S_OK : E_FAIL;
    // Also reached when no curve is held, as FreeHeldCurve sets the kind to 0.
    default: return E_FAIL;
  }
}

// May be called at any time and repeatedly, since the pointers are nulled after deletion. Lines,
// arcs, ellipses and rectangles are held by value and need no freeing.
void KalDimAlongGeometryCmd::FreeHeldCurve() {
  int status = 0;
  if (m_bspline) G2dBsplineDelete(m_bspline, &status);
  if (m_kindHCurve) G2dKindHFree(m_kindHCurve, &status);
  m_bspline = nullptr;
  m_kindHCurve = nullptr;
  m_curveKind = 0;
}

// The element's curve, by the first curve interface it answers.
HRESULT KalDimAlongGeometryCmd::ReadElementCurve(IUnknown* element) {
  // Each attempt below runs only while hr is still E_NOINTERFACE. For an arc, the rectangle, line
  // and ellipse reads give E_NOINTERFACE, the arc read gives success, and the B-spline and line
  // string reads are skipped.
  FreeHeldCurve();
  HRESULT hr = ReadChain(element);
  if (hr == E_NOINTERFACE) hr = ReadLineOrItsChain(element);
  if (hr == E_NOINTERFACE && SUCCEEDED(hr = CopyCurveOut<IVexEllipse2d>(element, IID_IVexEllipse2d, &m_ellipseGeometry)))
    m_curveKind = IsCircleRecord(m_ellipseGeometry) ? kAlongCircle : kAlongEllipse;
  if (hr == E_NOINTERFACE && SUCCEEDED(hr = CopyCurveOut<IVexArc2d>(element, IID_IVexArc2d, &m_arcGeometry)))
    m_curveKind = IsCircleRecord(m_arcGeometry.ellipse) ? kAlongCircularArc : kAlongEllipticalArc;
  // This read and the next pass the address of a pointer: the curve comes back as an allocation
  // that FreeHeldCurve must delete.
  if (hr == E_NOINTERFACE && SUCCEEDED(hr = CopyCurveOut<IVexBspline2d>(element, IID_IVexBspline2d, &m_bspline)))
    m_curveKind = kAlongBspline;
  if (hr == E_NOINTERFACE &&
      SUCCEEDED(hr = CopyCurveOut<IVexLineString2d>(element, IID_IVexLineString2d, &m_kindHCurve)))
    m_curveKind = kAlongKindH;
  // An element with none of the curves is handed back unreported; a curve that was there but could
  // not be read is reported.
  if (hr == E_NOINTERFACE) return hr;
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalDimAlongGeometryCmd::ReadChain(IUnknown* element) {
  HRESULT hr = CopyCurveOut<IVexRectangle2d>(element, IID_IVexRectangle2d, &m_chainGeometry);
  // The kind changes only on success, so ReadLineOrItsChain can try the owner and still keep its
  // line if the owner is no rectangle.
  if (SUCCEEDED(hr)) m_curveKind = kAlongChain;
  return hr;
}

// A line, or the whole chain that owns it.
HRESULT KalDimAlongGeometryCmd::ReadLineOrItsChain(IUnknown* element) {
  HRESULT hr = CopyCurveOut<IVexLine2d>(element, IID_IVexLine2d, &m_lineGeometry);
  if (FAILED(hr)) return hr;
  // Set first as the fallback; it stands when the line has no owner or the owner answers no
  // rectangle.
  m_curveKind = kAlongLine;
  IUnknown* owner = nullptr;
  if (SUCCEEDED(EngGetObjectOwner(element, 0, IID_IUnknown, reinterpret_cast<void**>(&owner))) && owner) {
    if (SUCCEEDED(ReadChain(owner))) m_curveKind = kAlongChain;
    owner->Release();
  }
  return S_OK;
}

// ---- Dynamics ---------------------------------------------------------------------------------

HRESULT KalDimAlongGeometryCmd::ShowDynamics() {
  if (!m_pView || !m_pDocument) return E_POINTER;
  m_smHelper.RestoreBitmap();
  AlongMarkers markers;
  double d = 0.0;
  // Turns 2 device units into a model length, so the markers keep their size on screen at any
  // zoom.
  DCToModel(2.0, &d);
  if (m_state != AlongStep::kElement) markers.AddMarker(m_startPoint, d, true, m_markerColor, m_circleColor);
  if (m_state == AlongStep::kEnd) {
    markers.AddMarker(m_endPoint, d, false, m_markerColor, m_circleColor);
    tagGPosition2d pointer{};
    HRESULT hr = DCToModel(m_lastMousePoint, &pointer);
    if (FAILED(hr)) return REPORT(hr);
    // The leader runs from the projected end point to the raw pointer, showing which point on the
    // element the pointer stands for.
    markers.AddLine(m_endPoint, pointer, 1, 0, m_markerColor);
  }
  // Nothing is added while an element is being picked, so only the sensing feedback is shown then.
  if (markers.count > 0)
    m_dynamics.DisplayElements(m_pView, 1, markers.curves, markers.kinds, markers.count, markers.styles,
                               markers.weights, markers.colours);
  m_smHelper.SetupFeedBack(m_pView);
  m_smHelper.ShowConstraintBitmaps(m_pView);
  return DrawDynamicLists();
}

// ---- Creation ---------------------------------------------------------------------------------

// What a point at position is tied to: the picked element, or for a rectangle's side the
// side the position lies on (the position runs along the whole rectangle).
HRESULT KalDimAlongGeometryCmd::RelationshipTarget(const tagGPosition2d& position, IUnknown** target) {
  const HRESULT hr = VexRectangleSideAt(m_element.get(), position, target);
  // S_FALSE means that no rectangle side applies. The element is then given out with a reference
  // of its own, because CreatePointOnElement releases the target in either case.
  if (hr != S_FALSE) return hr;
  m_element->AddRef();
  *target = m_element.get();
  return S_OK;
}

HRESULT KalDimAlongGeometryCmd::CreatePointOnElement(const tagGPosition2d& position, IUnknown* container) {
  IUnknown* made = nullptr;
  HRESULT hr = PixCreatePoint(nullptr, &position, 0, &made, 1);
  if (FAILED(hr) || !made) return FAILED(hr) ? hr : E_FAIL;
  IUnknown* point = IdentityOf(made);
  made->Release();
  IVexObjectExtension* extension = nullptr;
  IVexLinearSymbology* symbology = nullptr;
  IVexGraphicContainer* graphics = nullptr;
  IUnknown* target = nullptr;
  // From here each step runs only if the one before succeeded, and all references are released
  // together at the end. The container must be set before registration, and the point registered
  // before it is tied to its target.
  if (SUCCEEDED(hr = point->QueryInterface(IID_IVexObjectExtension, reinterpret_cast<void**>(&extension))))
    hr = extension->SetContainer(container);
  // A free element joins the container it names when it is registered.
  if (SUCCEEDED(hr)) hr = EngRegisterNewObject(point);
  if (SUCCEEDED(hr) && SUCCEEDED(hr = point->QueryInterface(IID_IVexLinearSymbology, reinterpret_cast<void**>(&symbology))))
    hr = symbology->ElementPlaced(0);
  if (SUCCEEDED(hr) && SUCCEEDED(hr = container->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&graphics))))
    hr = RelationshipTarget(position, &target);
  if (SUCCEEDED(hr)) hr = RelAddPointOn(point, 0, target, graphics, nullptr, 0);
  // Only a point that has been tied to its target is handed to the sensing classes.
  if (SUCCEEDED(hr))
    if (IVexSensingClasses* classes = m_smHelper.SensingClasses()) classes->ConsiderElement(point);
  for (IUnknown* held : {static_cast<IUnknown*>(extension), static_cast<IUnknown*>(symbology),
                         static_cast<IUnknown*>(graphics), target, point})
    if (held) held->Release();
  return hr;
}

HRESULT KalDimAlongGeometryCmd::CreatePointsOnElement() {
  // Updates are held until both points and their relationships exist. Both ways out must release
  // and flush them, or the document would stay on hold.
  EngHoldUpdates();
  IUnknown* container = nullptr;
  HRESULT hr = m_pView ? m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container)) : E_POINTER;
  if (SUCCEEDED(hr) && !container) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = CreatePointOnElement(m_startPoint, container);
  if (SUCCEEDED(hr)) hr = CreatePointOnElement(m_endPoint, container);
  if (container) container->Release();
  FreeHeldCurve();
  if (FAILED(hr)) {
    // Nothing of the pair stays: the step's changes go and a fresh step opens.
    RestartUndoGroup();
    EngReleaseUpdates();
    EngFlushUpdates();
    return REPORT(hr);
  }
  EngReleaseUpdates();
  EngFlushUpdates();
  return RecordUndoStep();
}

// Runs after the undo step has been recorded, so it clears only the command's own state. The
// element goes before ResetCommand, which returns to picking.
void KalDimAlongGeometryCmd::FinishPair() {
  ClearSelection();
  m_dynamics.ClearElements(m_pView, 1);
  m_locateHilite.Clear(1);
  FreeHeldCurve();
  m_smHelper.Clear();
  m_startSensing.Release();
  m_endSensing.Release();
  m_element.reset();
  DrawDynamicLists();
  ResetCommand();
}

// ---- Input ------------------------------------------------------------------------------------

void KalDimAlongGeometryCmd::DropElement() {
  // Takes back a pick whose start point could not be found. m_state is still kElement at that
  // moment, so the user can simply click again.
  ClearSelection();
  m_locateHilite.Clear(1);
  m_element.reset();
}

void KalDimAlongGeometryCmd::ClickForElement(POINT point) {
  m_element.reset();
  int pickListOpened = 0;
  IUnknown** found = nullptr;
  LONG count = 0;
  HRESULT hr = m_hoverLocate.ClickLocate(m_pView, point, &pickListOpened, &found, &count);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // Only the first element found is used. Its identity is taken before FreeElements gives up the
  // array.
  if (count > 0 && found[0]) m_element = com::IdentityOf(found[0]);
  VexHoverLocate2d::FreeElements(found, count);
  // With a pick list open the choice is still to come, through OnSelectionControlClick.
  if (pickListOpened || !m_element) return;
  if (m_pSelectSet) m_pSelectSet->Add(m_element.get());
  m_locateHilite.AddElement(m_element.get(), 1);
  // The click that picks the element also gives the start point, so the command goes straight to
  // the end step and skips kStart.
  if (!TakePosition(point, &m_startPoint, m_startSensing)) {
    DropElement();
    return;
  }
  m_state = AlongStep::kEnd;
  UpdatePrompt();
  DrawDynamicLists();
}

void KalDimAlongGeometryCmd::OnLButtonDown(UINT, CPoint point) {
  m_lastMousePoint = point;
  m_smHelper.RestoreBitmap();
  switch (m_state) {
    case AlongStep::kElement: ClickForElement(point); break;
    case AlongStep::kStart:
      if (TakePosition(point, &m_startPoint, m_startSensing)) {
        m_state = AlongStep::kEnd;
        UpdatePrompt();
      }
      break;
    case AlongStep::kEnd:
      // If the position cannot be taken the step stays at kEnd, and the next click tries again.
      if (!TakePosition(point, &m_endPoint, m_endSensing)) break;
      // Set before creation so that no prompt is shown and further clicks are ignored while the
      // points are made.
      m_state = AlongStep::kCreated;
      if (SUCCEEDED(CreatePointsOnElement())) FinishPair();
      break;
    default: break;
  }
}

void KalDimAlongGeometryCmd::OnLButtonUp(UINT, CPoint point) {
  m_lastMousePoint = point;
  m_smHelper.RestoreBitmap();
  // The press has already moved the step on, so the release after a successful pick cancels the
  // pause timer instead of restarting it.
  if (m_state == AlongStep::kElement)
    m_pause.Restart();
  else
    m_pause.Cancel();
  UpdatePrompt();
  m_smHelper.Locate(m_pView, point, 0);
}

void KalDimAlongGeometryCmd::OnMouseMove(UINT, CPoint point) {
  m_smHelper.Locate(m_pView, point, 1);
  UpdatePrompt();
  m_lastMousePoint = point;
  if (m_state == AlongStep::kElement) {
    // Read before Moved is called, since that call may change the cursor state.
    const bool pickListCursorShown = m_pause.PickListCursorShown();
    if (!m_pause.Moved(point)) return;
    // Leaving the pick-list cursor forgets a refused projection too.
    if (pickListCursorShown) m_projectionRefused = false;
    m_locateHilite.Clear(1);
    m_hoverLocate.MoveLocate(m_pView, point);
    tagGPosition2d pointer{};
    // The evaluated position is thrown away; the call is made for the relations it leaves in
    // m_startSensing and the feedback ShowDynamics draws.
    if (SUCCEEDED(DCToModel(point, &pointer))) m_smHelper.Evaluate(m_pView, m_pDocument, &pointer, &m_startSensing, 0);
    m_pause.Restart();
    ShowDynamics();
  } else if (m_state == AlongStep::kStart || m_state == AlongStep::kEnd) {
    m_dynamics.ClearElements(m_pView, 1);
    FreeHeldCurve();
    const bool start = m_state == AlongStep::kStart;
    // The start or end point follows the pointer here, and the click takes it again from its own
    // position. When it cannot be taken, the lists are still redrawn so that the cleared markers
    // leave the view.
    if (TakePosition(point, start ? &m_startPoint : &m_endPoint, start ? m_startSensing : m_endSensing))
      ShowDynamics();
    else
      DrawDynamicLists();
  }
  m_pause.SetPointer(point);
}

void KalDimAlongGeometryCmd::OnTimer(UINT_PTR id) {
  // Other timers only refresh the prompt. A pause also forgets a refused projection, which lets
  // that prompt appear again.
  if (m_pause.IsPause(id)) {
    if (HRESULT hr = KalPauseShowCursor(m_pause, m_hoverLocate); FAILED(hr)) REPORT(hr);
    m_projectionRefused = false;
  }
  UpdatePrompt();
}

LRESULT KalDimAlongGeometryCmd::OnSelectionControlClick(WPARAM entry, LPARAM) {
  // A rectangle's side is a line, no graphic of its own.
  com::Ref<IUnknown> picked;
  HRESULT hr = m_hoverLocate.ClickOverSelectionControl(static_cast<LONG>(entry), picked.put());
  if (FAILED(hr)) REPORT(hr);
  if (picked) {
    m_element = com::IdentityOf(picked.get());
    if (m_pSelectSet) m_pSelectSet->Add(m_element.get());
    m_locateHilite.AddElement(m_element.get(), 1);
    // The click landed on the pick list and not on the geometry, so it gives no start point; the
    // next click must supply it. Without a picked element the step stays as it was.
    m_state = AlongStep::kStart;
    UpdatePrompt();
  }
  DrawDynamicLists();
  m_projectionRefused = false;
  SetCustomCursor(m_pause.NormalCursor());
  return 0;
}

LRESULT KalDimAlongGeometryCmd::OnSelectionControlMove(WPARAM entry, LPARAM) {
  if (HRESULT hr = KalPickListMove(*this, m_hoverLocate, entry); FAILED(hr)) REPORT(hr);
  return 0;
}

// Abandons the pair at any step. No points have to be removed, because they are created only once
// the end position is taken.
void KalDimAlongGeometryCmd::OnRButtonUp(UINT, CPoint) {
  m_smHelper.Clear();
  ClearSelection();
  m_element.reset();
  ResetCommand();
  m_dynamics.ClearElements(m_pView, 1);
  DrawDynamicLists();
  m_locateHilite.Clear(1);
  FreeHeldCurve();
  if (m_projectionRefused) {
    m_projectionRefused = false;
    SetCustomCursor(m_pause.NormalCursor());
  }
}
