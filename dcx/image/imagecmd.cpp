#include "imagecmd.h"

#include <algorithm>
#include <cmath>

#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/embedding.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/view_interfaces.h"
#include "numerics/numerics.h"
#include "planar/rects.h"
#include "prefkeeper/prefsplacement.h"

IMPLEMENT_KAL_PLACE_COMMAND(ImageCmd, CLSID_ImageCmd, kImageProgId)

BEGIN_MESSAGE_MAP(ImageCmd, KalPlace)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

constexpr LONG kImageFinalSleep = 1;
constexpr DWORD kPlacedFlags = 0x188;

// What the module keeps while its one command runs: the reference-file preferences the
// wake-up changes for its duration, and the sheet it fits.
struct ImageModuleMemory {
  int locationScale = 1;
  double customScaleX = 1.0;
  double customScaleY = 1.0;
  IVexSheetSetup* sheet = nullptr;  // counted while kept
  bool hasBackground = false;        // the kept sheet shows a background sheet behind it
  VARIANT_BOOL backgroundShown = 0;  // and whether that is shown
};
ImageModuleMemory g_imageMemory;

void SaveReferencePreferences() {
  KalPrefsReferenceFiles prefs;
  prefs.GetLocationScale(&g_imageMemory.locationScale);
  prefs.GetCustomScaleX(&g_imageMemory.customScaleX);
  prefs.GetCustomScaleY(&g_imageMemory.customScaleY);
  prefs.SetLocationScale(3);
  prefs.SetCustomScaleX(1.0);
  prefs.SetCustomScaleY(1.0);
}

void RestoreReferencePreferences() {
  KalPrefsReferenceFiles prefs;
  prefs.SetLocationScale(g_imageMemory.locationScale);
  prefs.SetCustomScaleX(g_imageMemory.customScaleX);
  prefs.SetCustomScaleY(g_imageMemory.customScaleY);
}

}  // namespace

ImageCmd::~ImageCmd() {
  ReleaseAndClear(m_pFrame);
  ReleaseAndClear(m_pOleObject);
}

void ImageCmd::CmdInit() { KalPlace::CmdInit(); }

HRESULT ImageCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  InitState();
  m_pending = true;
  return S_OK;
}

HRESULT ImageCmd::WakeUp(LONG flags) {
  SaveReferencePreferences();
  if (!m_pView) {
    RestoreReferencePreferences();
    return Report(E_POINTER);
  }
  m_inWakeUp = true;
  HRESULT hr = KalPlace::WakeUp(flags);
  KeepActiveSheet();
  ReadDisplayedUnits();
  if (SUCCEEDED(hr)) hr = BeginUndoRecording(kUndoText, 0);
  if (SUCCEEDED(hr)) {
    if (m_pending) hr = InsertPicture();
    else SetPrompt(m_prompts[0]);
  }
  if (m_endRequested) {
    if (HRESULT changed = EngDocumentChanged(m_pDocument); FAILED(changed)) Report(changed);
    EndUndoRecording(m_pending ? 1 : 0);
    m_endRequested = false;
  }
  RestoreReferencePreferences();
  m_inWakeUp = false;
  return hr;
}

// A final sleep during the wake-up (the command ended itself there) leaves the wake-up to
// close the step.
HRESULT ImageCmd::Sleep(LONG flags) {
  if (!m_pView) return Report(E_POINTER);
  ClearRubberBand();
  HRESULT hr = KalPlace::Sleep(flags);
  ReleaseActiveSheet();
  if (flags & kImageFinalSleep) m_endRequested = true;
  if (m_inWakeUp) return hr;
  EndUndoRecording(m_pending ? 1 : 0);
  return hr;
}

// The sheet the active document's active view shows, kept for the placement's sheet
// operations, with its background flag when it has a background sheet (else off).
HRESULT ImageCmd::KeepActiveSheet() {
  ReleaseAndClear(g_imageMemory.sheet);
  g_imageMemory.hasBackground = false;
  g_imageMemory.backgroundShown = 0;
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexDrawingDocument> document;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (SUCCEEDED(hr)) hr = application->GetActiveDocument(IID_IVexDrawingDocument, document.put_void());
  if (SUCCEEDED(hr)) hr = document->GetActiveSheet(IID_IVexSheetSetup, reinterpret_cast<void**>(&g_imageMemory.sheet));
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, g_imageMemory.sheet);
  com::Ref<IUnknown> background;
  if (sheet && sheet->GetBackgroundSheet(background.put()) == S_OK && background) {
    g_imageMemory.hasBackground = true;
    sheet->GetBackgroundVisible(&g_imageMemory.backgroundShown);
  }
  return S_OK;
}

// The remembered background flag goes back to the kept sheet, which is let go. A sheet
// without a background sheet keeps its flag as it is.
void ImageCmd::ReleaseActiveSheet() {
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, g_imageMemory.sheet);
  if (sheet && g_imageMemory.hasBackground) sheet->SetBackgroundVisible(g_imageMemory.backgroundShown);
  ReleaseAndClear(g_imageMemory.sheet);
}

// The working units of the sheet the active window shows.
void ImageCmd::ReadDisplayedUnits() {
  ImageWorkingUnits() = WorkingUnits{};
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexSheetView> shown;
  com::Ref<IUnknown> sheet;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, application.put_void())) ||
      application->GetActiveView(IID_IVexSheetView, shown.put_void()) != S_OK || !shown ||
      FAILED(shown->GetSheet(IID_IUnknown, sheet.put_void())))
    return;
  if (HRESULT hr = ReadWorkingUnits(sheet.get(), ImageWorkingUnits()); FAILED(hr)) Report(hr);
}

HRESULT ImageCmd::InsertPicture() {
  HWND window = nullptr;
  com::Ref<IVexView> view = COM_QUERY_AS(IVexView, m_pView);
  if (view) view->GetWindow(&window);
  ReleaseAndClear(m_pFrame);
  ReleaseAndClear(m_pOleObject);
  HRESULT hr = RunInsertImageDialog(window, m_pDocument, m_pView, IID_IVexGraphic, reinterpret_cast<void**>(&m_pFrame),
                                    &m_pOleObject, m_picture, m_prompts);
  if (hr != S_OK) {
    // Nothing to place: a frame made before the end goes with the step.
    if (m_pFrame) DeleteGraphic(m_pFrame);
    ReleaseAndClear(m_pFrame);
    EndCommand();
    return S_OK;
  }
  if (FAILED(hr = TakeRange())) return hr;
  SetPrompt(m_prompts[0]);
  m_pending = false;
  return S_OK;
}

HRESULT ImageCmd::TakeRange() {
  HRESULT hr = m_pFrame->GetRange(&m_range, nullptr);
  if (FAILED(hr)) return Report(hr);
  m_centre = {(m_range.low.x + m_range.high.x) / 2, (m_range.low.y + m_range.high.y) / 2,
              (m_range.low.z + m_range.high.z) / 2};
  m_width = m_range.high.x - m_range.low.x;
  m_height = m_range.high.y - m_range.low.y;
  return S_OK;
}

void ImageCmd::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

// ---- Keys -----------------------------------------------------------------------------------

void ImageCmd::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  if (key != VK_CONTROL || m_pending) return;
  ClearRubberBand();
  DrawDynamicLists();
  m_ctrlMode = true;
  SetPrompt(m_prompts[1]);
}

void ImageCmd::OnKeyUp(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  if (key == VK_CONTROL) {
    m_ctrlMode = false;
    SetPrompt(m_prompts[0]);
    return;
  }
  if (key != VK_ESCAPE || m_pending) return;
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_pFrame);
  HRESULT hr = frame ? MarkGraphicModified(m_pFrame, IID_IVexGraphic) : E_POINTER;
  if (SUCCEEDED(hr)) hr = frame->SetScale(1.0);
  if (FAILED(hr)) {
    Report(hr);
    m_pending = true;  // nothing half placed stays
  }
  m_placed = true;
  EndCommand();
}

// ---- The rubber band ------------------------------------------------------------------------

void ImageCmd::OnLButtonDown(UINT /*flags*/, CPoint point) {
  if (m_pending) return;
  m_dragging = true;
  m_dragged = false;
  m_lastDevice = CPoint(-1, -1);
  DCToModel(point, &m_anchor);
  m_corner = m_anchor;
}

void ImageCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (m_pending || !m_pView) return;
  if (m_ctrlMode && m_picture.flag) return;
  tagGPosition2d model{};
  DCToModel(point, &model);
  if (m_dragging) {
    m_dragged = true;
    if (point.x == m_lastDevice.x && point.y == m_lastDevice.y) return;
    m_lastDevice = point;
    m_corner = model;
    AspectSnap(m_corner);
  } else {
    m_anchor = {model.x, model.y - m_height};
    m_corner = {model.x + m_width, model.y};
  }
  if (FAILED(ShowRubberBand())) {
    EndUndoRecording(1);
    m_pending = true;
    EndCommand();
    return;
  }
  DrawDynamicLists();
}

HRESULT ImageCmd::ShowRubberBand() {
  if (m_anchor.x == m_corner.x && m_anchor.y == m_corner.y) return ClearRubberBand();
  const tagGPosition2d low{std::min(m_anchor.x, m_corner.x), std::min(m_anchor.y, m_corner.y)};
  const tagGPosition2d high{std::max(m_anchor.x, m_corner.x), std::max(m_anchor.y, m_corner.y)};
  tagGCurve2d curve{};
  int status = 0;
  G2dRectFromCorners(&curve.rect, &low, &high, &status);
  if (status) return Report(E_FAIL);
  const unsigned char kind = G2D_KIND_RECT;
  int style = 0, weight = 0;
  COLORREF colour = m_crElement;
  return m_dynamics.DisplayElements(m_pView, 1, &curve, &kind, 1, &style, &weight, &colour);
}

HRESULT ImageCmd::ClearRubberBand() { return m_pView ? m_dynamics.ClearElements(m_pView, 1) : S_OK; }

// The box keeps the picture's proportions and lies within the pointer's box.
void ImageCmd::AspectSnap(tagGPosition2d& point) {
  if (m_height <= 0) return;
  const double dx = point.x - m_anchor.x, dy = point.y - m_anchor.y, f = m_width / m_height;
  const auto sign = [](double v) { return v < 0 ? -1.0 : 1.0; };
  if (std::fabs(dy) <= std::fabs(dx)) point.x = m_anchor.x + std::fabs(dy) * f * sign(dx);
  else point.y = m_anchor.y + (std::fabs(dx) / f) * sign(dy);
}

// ---- Placement ------------------------------------------------------------------------------

void ImageCmd::OnLButtonUp(UINT /*flags*/, CPoint point) {
  if (m_pending || !m_dragging) return;
  m_dragging = false;
  ClearRubberBand();
  HRESULT hr = S_OK;
  if (m_ctrlMode && m_picture.flag) {
    hr = UnitsPlacement();
    m_ctrlMode = false;
    if (hr == S_FALSE) {  // back to placing
      SetPrompt(m_prompts[0]);
      return;
    }
    if (hr == E_ABORT) {  // the user gave up: the picture stays where it was made
      EndCommand();
      return;
    }
  } else if (m_dragged) {
    hr = BoxPlacement();
  } else {
    tagGPosition2d click{};
    DCToModel(point, &click);
    hr = ClickPlacement(click);
  }
  if (hr == S_OK) hr = FinishLeftPlacement();
  if (hr == S_OK) hr = CloseStep();
  if (FAILED(hr)) m_pending = true;  // reported; nothing half placed stays
  m_placed = hr == S_OK;
  EndCommand();
}

// What every left-button placement adds, inside its step: the frame is marked placed, the
// solver runs, and the sheet is fitted around the picture when the user's location-scale
// preference is 1.
HRESULT ImageCmd::FinishLeftPlacement() {
  if (!m_pFrame) return S_OK;
  HRESULT hr = EngNotifyModify(m_pFrame, IID_IVexGraphic);
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexRelatedTransform> related = COM_QUERY_AS(IVexRelatedTransform, m_pFrame);
  tagVexFramePlacement placement{};
  if (related && SUCCEEDED(related->GetFramePlacement(&placement))) {
    placement.flags |= kPlacedFlags;
    if (FAILED(hr = related->SetFramePlacement(&placement))) return Report(hr);
  }
  m_ctrlMode = false;
  if (FAILED(hr = Calculate())) return Report(hr);
  return g_imageMemory.locationScale == 1 ? FitSheet() : S_OK;
}

HRESULT ImageCmd::CloseStep() {
  HRESULT hr = EndUndoRecording(0);
  if (SUCCEEDED(hr)) hr = BeginUndoRecording(kUndoText, 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

void ImageCmd::OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {
  if (m_pending) return;
  ClearRubberBand();
  m_dragging = false;
  if (m_ctrlMode) {
    HRESULT hr = CtrlPlacement();
    if (hr == S_OK) hr = CloseStep();
    if (FAILED(hr)) m_pending = true;
    m_placed = hr == S_OK;
    EndCommand();
    return;
  }
  if (HRESULT hr = DeleteGraphic(m_pFrame); FAILED(hr)) Report(hr);
  ReleaseAndClear(m_pFrame);
  m_placed = true;
  m_pending = true;  // nothing of the run stays
  EndCommand();
}

HRESULT ImageCmd::ClickPlacement(const tagGPosition2d& click) {
  if (!m_pView || !m_pFrame) return Report(E_POINTER);
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_pFrame);
  if (!frame) return Report(E_NOINTERFACE);
  HRESULT hr = MarkGraphicModified(m_pFrame, IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = frame->SetScale(1.0);
  if (SUCCEEDED(hr)) hr = frame->SetOriginOffset(0.0, 0.0);
  if (SUCCEEDED(hr)) hr = frame->Move(click.x, click.y - m_height);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// The box's scale is its width over the picture's; a box too narrow to scale by (a straight
// drag, which the aspect snap makes as wide as it is high, 0) is a click at the press point.
HRESULT ImageCmd::BoxPlacement() {
  if (!m_pView || !m_pFrame) return Report(E_POINTER);
  const double scale = m_width > 0 ? std::fabs(m_corner.x - m_anchor.x) / m_width : 0.0;
  if (scale < NumZeroTolerance()) return ClickPlacement({m_anchor.x, m_anchor.y});
  tagGMatrix4 box = NumMatrix4Scaling(scale);
  box.m[15] = 1.0;
  box.m[12] = std::min(m_anchor.x, m_corner.x);
  box.m[13] = std::min(m_anchor.y, m_corner.y);
  return ApplyTransform(NumMatrix4Multiply(ToRangeOrigin(), box));
}

// The picture at the sheet's scale (and the reference-file scale unless the location scale
// is 1), about the frame's lower-left corner.
HRESULT ImageCmd::CtrlPlacement() {
  if (!m_pView || !m_pFrame) return Report(E_POINTER);
  KalPrefsReferenceFiles prefs;
  int locationScale = 1;
  prefs.GetLocationScale(&locationScale);
  double scaleX = 1.0;
  if (locationScale != 1) prefs.GetScaleX(&scaleX);
  double paper = 1.0, model = 1.0;
  HRESULT hr = g_imageMemory.sheet ? g_imageMemory.sheet->GetScale(&paper, &model) : E_POINTER;
  if (FAILED(hr)) return Report(hr);
  const double factor = model != 0 ? paper / model : 0.0;
  if (factor * scaleX == 0 || !std::isfinite(1.0 / (factor * scaleX))) return Report(E_INVALIDARG);
  const tagGMatrix4 scaled = NumMatrix4Multiply(NumMatrix4Multiply(ToRangeOrigin(), NumMatrix4Scaling(1.0 / (factor * scaleX))),
                                                NumMatrix4Translation({m_range.low.x, m_range.low.y, 0.0}));
  return ApplyTransform(scaled);
}

// A move of the frame's lower-left corner (as made) to the model origin, so that the
// placements' transforms, which place a frame standing there, place this one.
tagGMatrix4 ImageCmd::ToRangeOrigin() const { return NumMatrix4Translation({-m_range.low.x, -m_range.low.y, 0.0}); }

HRESULT ImageCmd::ApplyTransform(const tagGMatrix4& matrix) {
  tagGTransform3d converted{};
  if (!NumMatrix4Convert(matrix, &converted)) return S_OK;
  com::Ref<IVexTransformable> transformable = COM_QUERY_AS(IVexTransformable, m_pFrame);
  if (!transformable) return Report(E_NOINTERFACE);
  HRESULT hr = MarkGraphicModified(m_pFrame, IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = transformable->Transform(&converted, 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// ---- The sheet fitted around the picture ----------------------------------------------------

HRESULT ImageCmd::FitSheet() {
  IVexSheetSetup* setup = g_imageMemory.sheet;
  if (!setup) return S_OK;
  double width = 0, height = 0;
  HRESULT hr = setup->GetWidth(&width);
  if (SUCCEEDED(hr)) hr = setup->GetHeight(&height);
  if (FAILED(hr)) return Report(hr);
  tagGBox range{};
  if (FAILED(hr = MeasurePicture(range))) return Report(hr);
  const double dx = std::fabs(range.high.x - range.low.x), dy = std::fabs(range.high.y - range.low.y);
  if (width <= 0 || height <= 0 || dy <= 0) return S_OK;
  const double ratio = width / height >= dx / dy ? dy / height : dx / width;
  const double tolerance = NumZeroTolerance();
  if (!(ratio > tolerance && 1.0 / ratio > tolerance)) return S_OK;
  if (ratio > 1.0) {
    const double n = std::floor(ratio);
    hr = setup->PutScaleOption(0);
    if (SUCCEEDED(hr)) hr = setup->PutScale(1.0, n + 1.0);
    if (SUCCEEDED(hr)) hr = setup->PutOrigin(range.low.x, range.low.y);
    if (FAILED(hr)) return Report(hr);
    if (!EngIsReadOnly(m_pDocument) && FAILED(hr = EngDocumentChanged(m_pDocument))) return Report(hr);
    return S_OK;
  }
  double paper = 1, model = 1, ox = 0, oy = 0;
  if (FAILED(hr = setup->GetScale(&paper, &model)) || FAILED(hr = setup->GetOrigin(&ox, &oy))) return Report(hr);
  const double modelWidth = width * model / paper, modelHeight = height * model / paper;
  const bool outside = range.high.x > ox + modelWidth || range.high.y > oy + modelHeight || range.low.x < ox ||
                       range.low.y < oy;
  if (outside && FAILED(hr = setup->PutOrigin(range.low.x, range.low.y))) return Report(hr);
  return S_OK;
}

// The picture's range, measured with the sheet's background sheet detached (and its flag
// off) when it has one; both are put back afterwards.
HRESULT ImageCmd::MeasurePicture(tagGBox& range) {
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, g_imageMemory.sheet);
  com::Ref<IUnknown> background;
  if (!sheet || sheet->GetBackgroundSheet(background.put()) != S_OK || !background)
    return m_pFrame->GetRange(&range, nullptr);
  const bool released = SUCCEEDED(EngReleaseUpdates());
  VARIANT_BOOL shown = 0;
  sheet->GetBackgroundVisible(&shown);
  HRESULT hr = sheet->SetBackgroundSheet(nullptr);
  if (SUCCEEDED(hr)) hr = sheet->SetBackgroundVisible(0);
  EngFlushUpdates(0);
  if (released) EngHoldUpdates();
  if (SUCCEEDED(hr)) hr = m_pFrame->GetRange(&range, nullptr);
  // The sheet hands its background sheet out as the automation face it takes back.
  HRESULT restored = sheet->SetBackgroundSheet(static_cast<IDispatch*>(background.get()));
  if (SUCCEEDED(restored)) restored = sheet->SetBackgroundVisible(shown);
  return FAILED(hr) ? hr : restored;
}

// ---- The placement protocol: nothing of it runs, the handlers above do the work -------------

HRESULT ImageCmd::OnIdle(LONG count) { return KalPlace::OnIdle(count); }
HRESULT ImageCmd::InitState() { return KalPlace::InitState(); }
HRESULT ImageCmd::SetState() { return S_OK; }
int ImageCmd::ReadyForCommit() { return 0; }
int ImageCmd::ReadyForDynamics() { return 0; }
HRESULT ImageCmd::CommitToDataBase() { return S_OK; }
HRESULT ImageCmd::CreateElement() { return S_OK; }
HRESULT ImageCmd::BuildGeometry() { return S_OK; }
HRESULT ImageCmd::Evaluate() { return S_OK; }

HRESULT ImageCmd::ElementCleanup() {
  ClearRubberBand();
  if (!m_pTempElement) return S_OK;
  EngDeleteObject(m_pTempElement);
  ReleaseAndClear(m_pTempElement);
  return Calculate();
}

HRESULT ImageCmd::ConstraintCleanup() { return S_OK; }
