/*
 * Turns pointer input into placed points and temporary display for the measuring commands. WakeUp
 * arms sensing and reads the preferences; after that a move or left click is snapped by SnapPoint,
 * stored by SetMeasurePoint and drawn. m_state decides whether a click starts the measurement or
 * closes a segment, and both the rubber band and the kept lines run from m_anchor to m_current.
 * SetView decides m_bViewAccepted, and WindowProc drops input while it is false.
 * UpdateDynamics(TRUE) rebuilds the band, labels and bitmaps, while UpdateDynamics(FALSE) also
 * removes the kept curves and resets the counts.
 */
#include "kalmeasure.h"

#include <vector>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "prefkeeper/prefscolor.h"
#include "solvekit/relationship_kinds.h"
#include "surveyorids.h"
#include "win/api.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(KalMeasure, VexMsgTarget)

BEGIN_MESSAGE_MAP(KalMeasure, VexMsgTarget)
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kGreyBackground = RGB(128, 128, 128);
constexpr int kFirstZone = 3;
constexpr int kLastZone = 12;
// Preference colours: background, highlight, dynamics.
constexpr int kBackgroundColour = 0;
constexpr int kHighlightColour = 1;
constexpr int kDynamicsColour = 2;
// Sensing finder mode of the measuring commands.
constexpr LONG kMeasureSensingMode = 1;

// The sensing class that shows a relationship kind of the preferences: key points (1, 2),
// middles (3), where two elements meet (0).
const GUID* SensingClassOfKind(int kind) {
  // ArmSensing dereferences the result unchecked, so a kind added to its loop needs a case here
  // first.
  switch (kind) {
    case 0: return &solvekit::CLSID_SensedRelation0;
    case 1: case 2: return &solvekit::CLSID_ConnectRelation;
    case 3: return &solvekit::CLSID_SensedRelation21;
    default: return nullptr;
  }
}

}  // namespace

KalMeasure::KalMeasure() {
  EnableAutomation();
  m_lastPointer.Forget();
}

KalMeasure::~KalMeasure() = default;

UINT KalMeasure::LocateCursor(int toleranceZone, COLORREF background) {
  // Zones outside 3 to 12 take the nearest end: zone 20 gives base + 12, zone 1 gives base + 3.
  // The mask drops the top byte of the COLORREF, so only red, green and blue are compared; a grey
  // other than 128, 128, 128 gets the ordinary cursors.
  const int zone = std::clamp(toleranceZone, kFirstZone, kLastZone);
  return ((background & 0xFFFFFF) == kGreyBackground ? kLocateCursorGreyBase : kLocateCursorBase) +
         static_cast<UINT>(zone);
}

// ---- Overrides --------------------------------------------------------------------------------

HRESULT KalMeasure::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return Report(E_FAIL);
  m_bLargeButtons = CtlUseLargeButtons();
  GUserText font;
  if (FAILED(hr = font.LoadStringResource(resources, IDS_LABEL_FONT))) return Report(hr);
  // Every slot gets its font and height here, so a command only has to supply text, position and,
  // where they differ, colours.
  for (Label& label : m_labels) {
    label.font = font;
    label.height = kLabelHeight;
    label.codes[0] = 0;
    label.codes[1] = 1;
  }
  InitMeasureState();
  return S_OK;
}

HRESULT KalMeasure::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  // A transparent group joins the caller's: a measurement is never an undo step of its own.
  if (FAILED(hr = OpenJoiningUndoGroup())) return Report(hr);
  HWND window = nullptr;
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window))) {
    m_hViewWindow = window;
    ::SetFocus(window);
  }
  // Colours and zone must be read before the cursor is chosen, because LocateCursor works from
  // m_zone and m_background.
  if (FAILED(hr = ArmSensing())) return Report(hr);
  if (FAILED(hr = ReadColoursAndZone())) return Report(hr);
  return SetCustomCursor(LocateCursor(m_zone, m_background));
}

HRESULT KalMeasure::ArmSensing() {
  if (IVexSensingClasses* classes = m_sensing.SensingClasses()) classes->SetClassMode(kMeasureSensingMode);
  HRESULT hr = m_sensing.Initialize();
  if (FAILED(hr)) return hr;
  // The class list is rebuilt from the preferences at each wake-up, so a changed preference takes
  // effect then.
  m_sensing.ClearConstraintClasses();
  auto shown = [&](int kind) {
    int show = 0;
    return SUCCEEDED(m_tessel.GetShowRelationship(kind, &show)) && show;
  };
  // At most one of the key point kinds, then where two elements meet.
  for (int kind : {1, 3, 2}) {
    if (!shown(kind)) continue;
    m_sensing.AddConstraintClass(*SensingClassOfKind(kind));
    break;
  }
  // Independent of the loop above: this class is added whether or not one of the others was.
  if (shown(0)) m_sensing.AddConstraintClass(*SensingClassOfKind(0));
  return S_OK;
}

HRESULT KalMeasure::ReadColoursAndZone() {
  KalPrefsColor colours;
  colours.GetColor(kBackgroundColour, &m_background);
  colours.GetColor(kDynamicsColour, &m_dynamics);
  colours.GetColor(kHighlightColour, &m_highlight);
  // Overwrites the text and background colours of all 25 slots, so a command that wants others
  // must set them after the base WakeUp.
  for (Label& label : m_labels) {
    label.textColour = m_highlight;
    label.backColour = m_background;
  }
  // The results of the preference calls are not checked; 4 is the zone used if the call leaves the
  // variable untouched.
  int zone = 4;
  m_tessel.GetToleranceZone(&zone);
  m_zone = zone;
  return S_OK;
}

HRESULT KalMeasure::Sleep(LONG flags) {
  // Sensing is cleared first, so that the glyph refresh after it works from the cleared state.
  m_sensing.Clear();
  ShowRelationshipGlyphs();
  UpdateDynamics(FALSE);
  DrawDynamicLists();
  CloseUndoGroup();
  return VexMsgTarget::Sleep(flags);
}

HRESULT KalMeasure::OnIdle(LONG count) {
  // Before the first point there is no anchor to draw a band from. Later the band and labels are
  // redrawn from the stored points, so values changed since the last move appear without new
  // input.
  if (m_state == MeasureState::kNoPoint) return S_FALSE;
  UpdateDynamics(TRUE);
  return DrawDynamicLists();
}

HRESULT KalMeasure::GetProperties(LONG* first, LONG* second) {
  return KalTellProperties(first, second, kVexInteractiveCommand, kVexCommandTransparent);
}

HRESULT KalMeasure::SetView(IUnknown* view) {
  // Three outcomes: the command's own view resumes input; a view of another document leaves
  // m_pView as it is and only clears m_bViewAccepted, still answering S_OK; anything else goes to
  // the base class. The first view is taken without the document test, since m_pView is still
  // null.
  com::Ref<IVexView> shown = view ? COM_QUERY_AS(IVexView, view) : com::Ref<IVexView>();
  if (shown && shown.get() == m_pView) {
    m_bViewAccepted = true;
    return S_OK;
  }
  if (m_pView && view && !IsViewOfActiveDocument(view)) {
    m_bViewAccepted = false;
    return S_OK;
  }
  HRESULT hr = VexMsgTarget::SetView(view);
  if (SUCCEEDED(hr)) m_bViewAccepted = true;
  return hr;
}

HRESULT KalMeasure::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  // The view must be settled before the test below, which reads the flag SetView has just decided.
  if (view && FAILED(SetView(view))) return Report(E_POINTER);
  // Input in a view of another document is not the measurement's: nothing of it is taken.
  if (!m_bViewAccepted) return S_FALSE;
  return VexMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
}

bool KalMeasure::IsViewOfActiveDocument(IUnknown* view) const {
  com::Ref<IVexApplicationService> application;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(application.put())))) return false;
  com::Ref<IUnknown> activeView;
  // Both sides are compared as IUnknown, since COM guarantees one pointer per object only for that
  // interface.
  if (SUCCEEDED(application->GetActiveView(IID_IUnknown, reinterpret_cast<void**>(activeView.put()))) &&
      activeView && activeView.get() == COM_QUERY_AS(IUnknown, view).get())
    return true;
  // Not the active view itself, but a second view of the active document also qualifies. A failed
  // call on the way answers false, which keeps the command out of that view.
  com::Ref<IVexView> asView = COM_QUERY_AS(IVexView, view);
  com::Ref<IUnknown> shownDocument, activeDocument;
  if (!asView || FAILED(asView->GetDocument(IID_IUnknown, reinterpret_cast<void**>(shownDocument.put()))) ||
      FAILED(application->GetActiveDocument(IID_IUnknown, reinterpret_cast<void**>(activeDocument.put()))))
    return false;
  return shownDocument && shownDocument.get() == activeDocument.get();
}

// ---- State and display -------------------------------------------------------------------------

void KalMeasure::InitMeasureState() {
  // Resets the counters and flags, but leaves the points: m_anchor and m_first are set again by
  // SetMeasurePoint while no point is placed.
  m_state = MeasureState::kNoPoint;
  m_nSegments = 0;
  m_bPending = true;
  m_bSensed = false;
  m_labelCount = 0;
  m_bitmapCount = 0;
  m_firstLabel = 0;
  m_text.SetStyleUnits(13);
  m_text.SetGeometryUnits(2);
  m_sensing.Clear();
}

int KalMeasure::GetPointCount() const {
  if (m_state == MeasureState::kNoPoint) return 0;
  // Beyond the first point this counts segments, including the one being drawn: with one segment
  // placed it gives 1 right after the click and 2 once the pointer moves again.
  if (m_nSegments == 0) return 1;
  return m_nSegments + (m_bPending ? 1 : 0);
}

void KalMeasure::SetMeasurePoint(const tagGPosition2d& point) {
  if (!m_bViewAccepted) return;
  // The current point follows every call, but the anchor follows only until the first point is
  // placed. From then on it stays put until a command calls SetAnchorPoint.
  m_current = point;
  if (m_state != MeasureState::kNoPoint) return;
  m_anchor = point;
  m_first = point;
}

HRESULT KalMeasure::ShowRelationshipGlyphs() { return m_sensing.ShowConstraintBitmaps(m_pView); }

void KalMeasure::ClearDisplays() {
  // The kept curves are left out on purpose of the redraw: UpdateDynamics runs this on each move,
  // and the placed lines and circles must survive it.
  m_rubberBand.ClearElements(m_pView, 1);
  m_text.ClearElements(m_pView, 1);
  m_bitmapDisplay.ClearElements(m_pView, 1);
}

HRESULT KalMeasure::UpdateDynamics(BOOL show) {
  if (!m_bViewAccepted) return S_OK;
  ShowRelationshipGlyphs();
  ClearDisplays();
  if (!show) {
    // With the counts at zero, a later UpdateDynamics(TRUE) shows no labels until the command sets
    // the counts again.
    m_labelCount = 0;
    m_bitmapCount = 0;
    m_kept.RemoveAll(m_pView, 1);
    return S_OK;
  }
  tagGCurve2d band{};
  int status = 0;
  G2dLineFromPoints(&band.line, &m_anchor, &m_current, &status);
  // The old band and labels are already erased here, so a failure leaves them off the view until
  // the next successful update.
  if (status != 0) return E_FAIL;
  HRESULT hr = m_rubberBand.DisplayElement(m_pView, 1, band, G2D_KIND_LINE, 1, 0, m_dynamics);
  if (FAILED(hr)) return Report(hr);
  return DrawLabelsAndBitmaps();
}

HRESULT KalMeasure::DrawLabelsAndBitmaps() {
  if (m_labelCount > 0) {
    std::vector<const wchar_t*> texts, fonts;
    std::vector<tagGPosition2d> positions;
    std::vector<double> heights;
    std::vector<int> codes1, codes2;
    std::vector<COLORREF> textColours, backColours;
    // Draws a window of slots starting at m_firstLabel, cut off at the last slot: first 23 with
    // count 5 draws 23 and 24. As the first index is at most 24, a positive count always yields at
    // least one string.
    for (int i = m_firstLabel; i < m_firstLabel + m_labelCount && i < kLabelSlots; ++i) {
      const Label& label = m_labels[static_cast<size_t>(i)];
      texts.push_back(label.text.c_str());
      fonts.push_back(label.font.c_str());
      positions.push_back(label.position);
      heights.push_back(label.height);
      codes1.push_back(label.codes[0]);
      codes2.push_back(label.codes[1]);
      textColours.push_back(label.textColour);
      backColours.push_back(label.backColour);
    }
    HRESULT hr = m_text.DisplayStrings(m_pView, 1, static_cast<int>(texts.size()), texts.data(), fonts.data(),
                                       positions.data(), heights.data(), codes1.data(), codes2.data(),
                                       textColours.data(), backColours.data());
    if (FAILED(hr)) return Report(hr);
  }
  if (m_bitmapCount > 0) {
    std::vector<HBITMAP> bitmaps;
    std::vector<POINT> points;
    std::vector<int> justifications;
    std::vector<COLORREF> colours;
    // Bitmaps always start at slot 0; m_firstLabel shifts only the texts.
    for (int i = 0; i < m_bitmapCount; ++i) {
      const BitmapLabel& bitmap = m_bitmaps[static_cast<size_t>(i)];
      bitmaps.push_back(bitmap.bitmap);
      points.push_back(bitmap.position);
      justifications.push_back(bitmap.justification);
      // The colours form one flat array with two entries per bitmap, so three bitmaps pass six
      // colours.
      colours.insert(colours.end(), std::begin(bitmap.colours), std::end(bitmap.colours));
    }
    HRESULT hr = m_bitmapDisplay.DisplayBitmaps(m_pView, 1, bitmaps.data(), points.data(), m_bitmapCount, nullptr,
                                                nullptr, nullptr, justifications.data(), nullptr, colours.data(),
                                                nullptr);
    if (FAILED(hr)) return Report(hr);
  }
  return S_OK;
}

HRESULT KalMeasure::UpdateLabels(BOOL show) {
  m_text.ClearElements(m_pView, 1);
  if (!show || !m_bViewAccepted) return S_OK;
  // Only the texts were cleared, so the bitmaps are still displayed. Hiding their count for this
  // call keeps them from being displayed a second time; it is put back even when drawing fails.
  const int bitmaps = m_bitmapCount;
  m_bitmapCount = 0;
  HRESULT hr = DrawLabelsAndBitmaps();
  m_bitmapCount = bitmaps;
  return hr;
}

HRESULT KalMeasure::AddKeptCurve(const tagGCurve2d& curve, unsigned char kind, int style, int weight) {
  HRESULT hr = m_kept.AddElement(m_pView, 1, curve, kind, style, weight, m_dynamics);
  return FAILED(hr) ? Report(hr) : hr;
}

HRESULT KalMeasure::AddPointMarker(double zones) {
  if (!m_bViewAccepted) return S_OK;
  double radius = 0.0;
  // The radius is given in view units and converted, so the circle has the same size on screen at
  // any zoom: one zone of 4 gives a radius of 4.
  HRESULT hr = DCToModel(zones * m_zone, &radius);
  if (FAILED(hr)) return Report(hr);
  // A radius this close to zero cannot make a usable circle; the marker is skipped without an
  // error.
  if (radius <= 2.0 * NumZeroTolerance()) return S_OK;
  tagGCurve2d circle{};
  int status = 0;
  G2dEllipseFromCenterAxes(&m_current, radius, radius, 0.0, &circle.ellipse, &status);
  if (status != 0) return E_FAIL;
  return AddKeptCurve(circle, G2D_KIND_ELLIPSE, 0, 1);
}

HRESULT KalMeasure::AddSegmentLine() {
  if (!m_bViewAccepted) return S_OK;
  // Reads both end points from the members, so it must run after SetMeasurePoint and before the
  // command moves the anchor on.
  tagGCurve2d line{};
  int status = 0;
  G2dLineFromPoints(&line.line, &m_anchor, &m_current, &status);
  if (status != 0) return E_FAIL;
  return AddKeptCurve(line, G2D_KIND_LINE, 1, 0);
}

void KalMeasure::SetLabelPosition(int slot, const tagGPosition2d& position) {
  if (m_bViewAccepted) m_labels[static_cast<size_t>(Slot(slot))].position = position;
}

void KalMeasure::SetBitmapPosition(int slot, POINT device) {
  if (m_bViewAccepted) m_bitmaps[static_cast<size_t>(Slot(slot))].position = device;
}

int KalMeasure::SetLabelCount(int count) {
  const int previous = m_labelCount;
  // Clamped to 0 to 25, so 30 becomes 25 and -1 becomes 0. The previous count is returned for a
  // caller that wants to restore it.
  m_labelCount = std::clamp(count, 0, kLabelSlots);
  return previous;
}

int KalMeasure::SetBitmapCount(int count) {
  const int previous = m_bitmapCount;
  m_bitmapCount = std::clamp(count, 0, kLabelSlots);
  return previous;
}

HRESULT KalMeasure::GetLabelSize(int slot, double* height, double* width) const {
  // Measures with the slot's own font, height and codes, so the text must be set first. Height
  // comes before width in the parameters.
  const Label& label = m_labels[static_cast<size_t>(Slot(slot))];
  return m_text.GetTextSize(label.text.c_str(), tagGPosition2d{0.0, 0.0}, label.font.c_str(), label.height, 0.0, 0, 0,
                            0, label.codes[0], label.codes[1], height, width);
}

HRESULT KalMeasure::LoadLabelStrings(int count, const UINT* ids, GUserText* texts) {
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return E_FAIL;
  // Both arrays need count entries. A failure stops the loop, leaving the texts before it loaded
  // and those after it unchanged.
  for (int i = 0; i < count; ++i) {
    HRESULT hr = texts[i].LoadStringResource(resources, ids[i]);
    if (FAILED(hr)) return Report(hr);
  }
  return S_OK;
}

// The clipboard takes the value as basekit formats it now, as ANSI text with its zero.
HRESULT KalMeasure::CopyMeasuredValueToClipboard(double value, int unitType) {
  // Another program may hold the clipboard; then nothing is changed and S_FALSE is answered
  // without a report.
  if (!::OpenClipboard(m_hViewWindow)) return S_FALSE;
  ::EmptyClipboard();
  GUserText text;
  FormatUnit(unitType, value, text);
  // Length -1 makes the count include the closing zero, so seven single-byte characters need 8
  // bytes. Zero means the conversion failed.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  HGLOBAL block = bytes > 0 ? GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(bytes)) : nullptr;
  if (block) {
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, static_cast<LPSTR>(GlobalLock(block)), bytes, nullptr, nullptr);
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only when the
    // call fails.
    if (!::SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  ::CloseClipboard();
  return block ? S_OK : Report(E_OUTOFMEMORY);
}

// ---- Pointer input -------------------------------------------------------------------------------

bool KalMeasure::IsSensedPointType(LONG type) {
  return type == kVexSensedKeyPoint || type == kVexSensedOnTwoElements || type == kVexSensedMidpoint || type == 22;
}

HRESULT KalMeasure::SnapPoint(POINT device, tagGPosition2d* model, VexConstraintHelper2d* holder) {
  // The plain conversion comes first because Evaluate receives this point and adjusts it in place.
  HRESULT hr = DCToModel(device, model);
  if (FAILED(hr)) return Report(hr);
  m_sensing.Locate(m_pView, device, 1);
  hr = m_sensing.Evaluate(m_pView, m_pDocument, model, holder, 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

void KalMeasure::OnMouseMove(UINT flags, CPoint point) {
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  // Cleared before snapping, so a failed snap cannot leave the flag of an earlier position
  // standing.
  m_bSensed = false;
  tagGPosition2d model{};
  if (FAILED(SnapPoint(point, &model, &m_holder))) return;
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  m_holder.GetConstraintsType(&first, &second);
  // Only the first sensed type decides; the second is fetched but not tested.
  m_bSensed = IsSensedPointType(first);
  m_bPending = true;
  SetMeasurePoint(model);
  if (m_state == MeasureState::kNoPoint) {
    ShowRelationshipGlyphs();
  } else if (m_state == MeasureState::kFirstPoint && !m_bSensed) {
    m_sensing.Clear();
    m_labelCount = 0;
    UpdateDynamics(TRUE);
  } else {
    m_sensing.SetupFeedBack(m_pView);
    UpdateDynamics(TRUE);
  }
  DrawDynamicLists();
}

void KalMeasure::OnLButtonUp(UINT flags, CPoint point) {
  m_bSensed = false;
  tagGPosition2d model{};
  if (FAILED(SnapPoint(point, &model, &m_holder))) return;
  m_bPending = false;
  // Must run while the state is still kNoPoint on the first click, so that the click becomes the
  // anchor; the marker then uses the stored point.
  SetMeasurePoint(model);
  AddPointMarker();
  if (m_state == MeasureState::kNoPoint) {
    m_state = MeasureState::kFirstPoint;
    return;
  }
  // The first click returned above, so three clicks give two segments. The anchor is not advanced
  // here.
  AddSegmentLine();
  ++m_nSegments;
  m_state = MeasureState::kMeasuring;
}

void KalMeasure::OnRButtonUp(UINT flags, CPoint point) {
  // The display is erased while the command still runs, before the command manager is asked to
  // stop it.
  if (m_state != MeasureState::kNoPoint) UpdateDynamics(FALSE);
  EndCommand();
  CloseUndoGroup();
}

void KalMeasure::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}
