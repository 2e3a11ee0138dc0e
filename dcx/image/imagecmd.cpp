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
#include "prefkeeper/prefsplacement.h"

IMPLEMENT_KAL_COMMAND_CMDINIT(ImageCmd, KalPlace, CLSID_ImageCmd, kImageProgId)

BEGIN_MESSAGE_MAP(ImageCmd, KalPlace)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kPlacedFlags = 0x188;

// What the module keeps while its one command runs: the reference-file preferences the
// wake-up changes for its duration.
struct ImageModuleMemory {
  int locationScale = 1;
  double customScaleX = 1.0;
  double customScaleY = 1.0;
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

ImageCmd::~ImageCmd() = default;

// The reference-file preferences are the command's own for the wake-up's duration.
HRESULT ImageCmd::WakeUp(LONG flags) {
  SaveReferencePreferences();
  HRESULT hr = KalFramePlaceCommand::WakeUp(flags);
  RestoreReferencePreferences();
  return hr;
}

void ImageCmd::KeepSurroundings() {
  KeepActiveSheet();
  ReadDisplayedUnits();
}

void ImageCmd::LetGoOfSurroundings() { ReleaseActiveSheet(); }

void ImageCmd::SettleWake(bool ending) {
  if (!ending) return;
  if (HRESULT changed = EngDocumentChanged(m_pDocument); FAILED(changed)) Report(changed);
}

// The sheet the active document's active view shows, kept for the placement's sheet
// operations, with its background flag when it has a background sheet (else off).
HRESULT ImageCmd::KeepActiveSheet() {
  m_sheet.reset();
  m_sheetHasBackground = false;
  m_backgroundShown = 0;
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexDrawingDocument> document;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (SUCCEEDED(hr)) hr = application->GetActiveDocument(IID_IVexDrawingDocument, document.put_void());
  if (SUCCEEDED(hr)) hr = document->GetActiveSheet(IID_IVexSheetSetup, m_sheet.put_void());
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, m_sheet.get());
  com::Ref<IUnknown> background;
  if (sheet && sheet->GetBackgroundSheet(background.put()) == S_OK && background) {
    m_sheetHasBackground = true;
    sheet->GetBackgroundVisible(&m_backgroundShown);
  }
  return S_OK;
}

// The remembered background flag goes back to the kept sheet, which is let go. A sheet
// without a background sheet keeps its flag as it is.
void ImageCmd::ReleaseActiveSheet() {
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, m_sheet.get());
  if (sheet && m_sheetHasBackground) sheet->SetBackgroundVisible(m_backgroundShown);
  m_sheet.reset();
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

HRESULT ImageCmd::InsertFrame() {
  HRESULT hr = RunInsertImageDialog(ViewWindow(), m_pDocument, m_pView, IID_IVexGraphic, m_frame.put_void(),
                                    m_oleObject.put(), m_picture, m_prompts);
  if (hr != S_OK) {
    DropFrame();  // nothing to place: a frame made before the end goes
    return S_OK;
  }
  if (FAILED(hr = TakeRange())) return hr;
  SetPrompt(m_prompts[0]);
  KeepFrame();
  return S_OK;
}

// ---- Keys -----------------------------------------------------------------------------------

void ImageCmd::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  if (key != VK_CONTROL || FrameWaits()) return;
  ClearDynamics();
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
  if (key != VK_ESCAPE || FrameWaits()) return;
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_frame.get());
  HRESULT hr = frame ? MarkGraphicModified(m_frame.get(), IID_IVexGraphic) : E_POINTER;
  if (SUCCEEDED(hr)) hr = frame->SetScale(1.0);
  if (FAILED(hr)) {
    Report(hr);
    KeepNothing();  // nothing half placed stays
  }
  EndCommand();
}

// ---- The rubber band ------------------------------------------------------------------------

void ImageCmd::OnLButtonDown(UINT /*flags*/, CPoint point) {
  if (FrameWaits()) return;
  m_dragging = true;
  m_dragged = false;
  m_lastDevice = CPoint(-1, -1);
  DCToModel(point, &m_anchor);
  m_corner = m_anchor;
}

void ImageCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (FrameWaits() || !m_pView) return;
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
    KeepNothing();
    EndCommand();
    return;
  }
  DrawDynamicLists();
}

HRESULT ImageCmd::ShowRubberBand() {
  if (m_anchor.x == m_corner.x && m_anchor.y == m_corner.y) return ClearDynamics();
  const tagGPosition2d low{std::min(m_anchor.x, m_corner.x), std::min(m_anchor.y, m_corner.y)};
  const tagGPosition2d high{std::max(m_anchor.x, m_corner.x), std::max(m_anchor.y, m_corner.y)};
  return ShowBox(low, high);
}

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
  if (FrameWaits() || !m_dragging) return;
  m_dragging = false;
  ClearDynamics();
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
  if (hr == S_OK) hr = KeepPlacement();
  if (FAILED(hr)) KeepNothing();  // reported; nothing half placed stays
  EndCommand();
}

// What every left-button placement adds, inside its step: the frame is marked placed, the
// solver runs, and the sheet is fitted around the picture when the user's location-scale
// preference is 1.
HRESULT ImageCmd::FinishLeftPlacement() {
  if (!m_frame.get()) return S_OK;
  HRESULT hr = EngNotifyModify(m_frame.get(), IID_IVexGraphic);
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexRelatedTransform> related = COM_QUERY_AS(IVexRelatedTransform, m_frame.get());
  tagVexFramePlacement placement{};
  if (related && SUCCEEDED(related->GetFramePlacement(&placement))) {
    placement.flags |= kPlacedFlags;
    if (FAILED(hr = related->SetFramePlacement(&placement))) return Report(hr);
  }
  m_ctrlMode = false;
  if (FAILED(hr = Calculate())) return Report(hr);
  return g_imageMemory.locationScale == 1 ? FitSheet() : S_OK;
}

void ImageCmd::OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {
  if (FrameWaits()) return;
  ClearDynamics();
  m_dragging = false;
  if (!m_ctrlMode) {
    DropFrame();  // nothing of the run stays
    return;
  }
  HRESULT hr = CtrlPlacement();
  if (hr == S_OK) hr = KeepPlacement();
  if (FAILED(hr)) KeepNothing();
  EndCommand();
}

HRESULT ImageCmd::ClickPlacement(const tagGPosition2d& click) {
  if (!m_pView || !m_frame.get()) return Report(E_POINTER);
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_frame.get());
  if (!frame) return Report(E_NOINTERFACE);
  HRESULT hr = MarkGraphicModified(m_frame.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = frame->SetScale(1.0);
  if (SUCCEEDED(hr)) hr = frame->SetOriginOffset(0.0, 0.0);
  if (SUCCEEDED(hr)) hr = frame->Move(click.x, click.y - m_height);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// The box's scale is its width over the picture's; a box too narrow to scale by (a straight
// drag, which the aspect snap makes as wide as it is high, 0) is a click at the press point.
HRESULT ImageCmd::BoxPlacement() {
  if (!m_pView || !m_frame.get()) return Report(E_POINTER);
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
  if (!m_pView || !m_frame.get()) return Report(E_POINTER);
  KalPrefsReferenceFiles prefs;
  int locationScale = 1;
  prefs.GetLocationScale(&locationScale);
  double scaleX = 1.0;
  if (locationScale != 1) prefs.GetScaleX(&scaleX);
  double paper = 1.0, model = 1.0;
  HRESULT hr = m_sheet ? m_sheet->GetScale(&paper, &model) : E_POINTER;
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
  com::Ref<IVexTransformable> transformable = COM_QUERY_AS(IVexTransformable, m_frame.get());
  if (!transformable) return Report(E_NOINTERFACE);
  HRESULT hr = MarkGraphicModified(m_frame.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = transformable->Transform(&converted, 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// ---- The sheet fitted around the picture ----------------------------------------------------

HRESULT ImageCmd::FitSheet() {
  IVexSheetSetup* setup = m_sheet.get();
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
  // The picture fits on the paper at full size: it is measured against the paper itself,
  // whatever the sheet's scale.
  double ox = 0, oy = 0;
  if (FAILED(hr = setup->GetOrigin(&ox, &oy))) return Report(hr);
  const bool outside =
      range.high.x > ox + width || range.high.y > oy + height || range.low.x < ox || range.low.y < oy;
  if (outside && FAILED(hr = setup->PutOrigin(range.low.x, range.low.y))) return Report(hr);
  return S_OK;
}

// The picture's range, measured with the sheet's background sheet detached (and its flag
// off) when it has one; both are put back afterwards.
HRESULT ImageCmd::MeasurePicture(tagGBox& range) {
  com::Ref<IVexSheet> sheet = COM_QUERY_AS(IVexSheet, m_sheet.get());
  com::Ref<IUnknown> background;
  if (!sheet || sheet->GetBackgroundSheet(background.put()) != S_OK || !background)
    return m_frame->GetRange(&range, nullptr);
  const bool released = SUCCEEDED(EngReleaseUpdates());
  VARIANT_BOOL shown = 0;
  sheet->GetBackgroundVisible(&shown);
  HRESULT hr = sheet->SetBackgroundSheet(nullptr);
  if (SUCCEEDED(hr)) hr = sheet->SetBackgroundVisible(0);
  EngFlushUpdates(0);
  if (released) EngHoldUpdates();
  if (SUCCEEDED(hr)) hr = m_frame->GetRange(&range, nullptr);
  // The sheet hands its background sheet out as the automation face it takes back.
  HRESULT restored = sheet->SetBackgroundSheet(static_cast<IDispatch*>(background.get()));
  if (SUCCEEDED(restored)) restored = sheet->SetBackgroundVisible(shown);
  return FAILED(hr) ? hr : restored;
}
