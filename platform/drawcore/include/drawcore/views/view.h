// A 2D view: a headless window showing one container of a document through a
// device/model transform. It answers IVexView (window, container shown, document side,
// host), IVexGraphicView (DCToModel, ModelToDC, redraw requests, scale), IVexViewDisplay
// (device-rectangle redraws, device-to-model points) with its IVexViewport (the model-to-
// device matrix), and IVexSelectSetHost with IVexSelectSetClipboard (the document's select
// set, copied or cut through the clipboard); it keeps the locate index
// of the container it shows, and its window procedure hands the window's messages to the
// command manager, which routes them to the running command.
//
// Use from the shell and tests:
//   drawcore::View* view = drawcore::View::Create(document, 800, 600, 0.5, 0.0, 0.0);
//   SendMessage(view->Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
//   view->Locator().AtPoint(x, y, view->Transform().PixelsToModel(4));
//   view->Close(); view->Release();
#pragma once

#include <cstddef>
#include <array>
#include <deque>
#include <memory>
#include <optional>

#include "com/counted.h"
#include "drawcore/extent.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "drawcore/views/viewnavigation.h"
#include "drawcore/views/viewtransform.h"

namespace drawcore {

class Document;
class LocateIndex;

// Private to this engine: asked of any IUnknown, answers the View itself (no reference).
VEX_IID(IID_DrawcoreView, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF0);

class View final : public com::Counted<IVexView, IVexGraphicView, IVexSheetView, IVexViewScale, IVexViewDisplay,
                                       IVexViewport, IVexSelectSetHost, IVexSelectSetClipboard> {
 public:
  // A view of the document's root container, attached to the document (the first view of
  // a document becomes its active one). One reference for the caller. Null when the
  // scale is not finite and positive or the window cannot be made.
  static View* Create(Document* document, int width, int height, double scale, double originX, double originY);
  static View* From(IUnknown* object);  // no reference
  IUnknown* Identity() { return static_cast<IVexView*>(this); }

  HWND Window() const { return window_; }
  Document* OwnerDocument() const { return document_; }
  ViewTransform& Transform() { return transform_; }
  const ViewTransform& Transform() const { return transform_; }
  // Resizes the window (its WM_SIZE resizes the transform).
  void Resize(int width, int height);
  LocateIndex& Locator() const { return *locator_; }
  // Zoom, pan, fit, remembered views and the grid object (IVexViewManip2, IVexViewTransform,
  // IVexViewSettings).
  ViewNavigation& Navigation() { return navigation_; }
  // The range of the shown container's members (empty when it has none).
  Extent2d ShownRange() const;

  // Redraw requests (of either interface): how many, the model range of the last one
  // (nullopt: all) and its device rectangle (nullopt: all).
  int RedrawCount() const { return redrawCount_; }
  const std::optional<Extent2d>& LastRedrawRange() const { return lastRedraw_; }
  const std::optional<RECT>& LastRedrawRect() const { return lastRedrawRect_; }
  // The device rectangles of the most recent redraw requests, oldest first (at most
  // kRecentRedraws of them).
  static constexpr size_t kRecentRedraws = 32;
  const std::deque<std::optional<RECT>>& RecentRedrawRects() const { return recentRects_; }

  // Destroys the window and leaves the document; the object stays until released.
  void Close();

  // ---- IUnknown ---------------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  // ---- IVexView ---------------------------------------------------------------------------
  HRESULT GetWindow(HWND* window) override;
  HRESULT GetDocument(REFIID iid, void** out) override;
  HRESULT GetContainer(REFIID iid, void** out) override;
  HRESULT SetContainer(IUnknown* container) override;
  HRESULT GetDocumentSide(IUnknown** out) override;
  HRESULT GetHostFrame(LONG* kind, IUnknown** frame) override;
  // ---- IVexGraphicView --------------------------------------------------------------------
  HRESULT DCToModel(const POINT* device, tagGPosition* model) override;
  HRESULT ModelToDC(const tagGPosition* model, POINT* device) override;
  HRESULT Redraw(const tagGBox* range, LONG flags) override;
  // The whole view, whichever interface is meant.
  HRESULT Redraw(std::nullptr_t, LONG flags) { return Redraw(static_cast<const tagGBox*>(nullptr), flags); }
  HRESULT GetScale(double* modelPerPixel) override;
  // ---- IVexSheetView: the document's sheet (E_FAIL once the view left its document) -------
  HRESULT GetView(REFIID iid, void** out) override { return QueryInterface(iid, out); }
  HRESULT GetSheet(REFIID iid, void** out) override;
  HRESULT GetSettingA(SHORT* on) override { return GetSetting(0, on); }
  HRESULT SetSettingA(SHORT on) override { return SetSetting(0, on); }
  HRESULT GetSettingB(SHORT* on) override { return GetSetting(1, on); }
  HRESULT SetSettingB(SHORT on) override { return SetSetting(1, on); }
  HRESULT GetSettingC(SHORT* on) override { return GetSetting(2, on); }
  HRESULT SetSettingC(SHORT on) override { return SetSetting(2, on); }
  HRESULT GetSettingD(SHORT* on) override { return GetSetting(3, on); }
  HRESULT SetSettingD(SHORT on) override { return SetSetting(3, on); }
  HRESULT GetPixelDust(double* slope, double* second, ULONG* maxWidth) override;
  HRESULT SetPixelDust(double slope, double second, ULONG maxWidth) override;
  HRESULT GetShownSheetId(LONG* id) override;
  // The sheet-view settings as they stand (for the dump).
  struct SheetSettings {
    std::array<SHORT, 4> onOff{-1, 0, 0, 0};  // A to D
    double pixelDustSlope = 2000.0;
    double pixelDustSecond = 0.0;
    ULONG pixelDustMaxWidth = 0;
  };
  const SheetSettings& Settings() const { return settings_; }
  // ---- IVexViewScale: the drawing scale, paper length per model length ---------------------
  HRESULT SetDrawingScale(double paperPerModel) override;
  HRESULT ResetDrawingScale() override;
  HRESULT GetDrawingScale(double* paperPerModel) override;
  // ---- IVexViewDisplay: context kind 1 is the viewport; no drawing into targets -----------
  HRESULT GetContext(LONG kind, IUnknown** out) override;
  HRESULT Draw(void* target, void* context, LONG flags) override { return E_NOTIMPL; }
  HRESULT Redraw(const RECT* rect, LONG flags) override;
  HRESULT DeviceToModel(LONG count, const POINT* device, tagGPosition* model) override;
  // ---- IVexViewport -----------------------------------------------------------------------
  HRESULT GetMatrix(LONG kind, LONG flags, double matrix[16]) override;
  HRESULT GetToleranceFactors(double* f1, double* f2, double* f3) override;
  // ---- IVexSelectSetHost and IVexSelectSetClipboard --------------------------------------
  HRESULT GetHostWindow(HWND* window) override { return GetWindow(window); }
  HRESULT GetSelectSet(REFIID iid, void** out) override;
  HRESULT CopySelection() override;
  HRESULT CutSelection() override;

 private:
  View(Document* document, const ViewTransform& transform);
  ~View();
  HRESULT MakeWindow();
  void Leave();
  static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HRESULT GetSetting(size_t index, SHORT* on) const;
  HRESULT SetSetting(size_t index, SHORT on);

  SheetSettings settings_;
  Document* document_;        // counted while attached
  IUnknown* container_ = nullptr;  // counted: the container shown
  HWND window_ = nullptr;
  ViewTransform transform_;
  std::unique_ptr<LocateIndex> locator_;
  double paperPerModel_ = 1.0;
  int redrawCount_ = 0;
  std::optional<Extent2d> lastRedraw_;
  std::optional<RECT> lastRedrawRect_;
  std::deque<std::optional<RECT>> recentRects_;
  void NoteRedraw(const std::optional<RECT>& rect);
  ViewNavigation navigation_{*this};
};

}  // namespace drawcore
