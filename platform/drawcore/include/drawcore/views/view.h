// A 2D view: a headless window showing one container of a document through a
// device/model transform. It answers IVexView (window, container shown) and
// IVexGraphicView (DCToModel, ModelToDC, redraw requests, scale), keeps the locate index
// of the container it shows, and its window procedure hands the window's messages to the
// command manager, which routes them to the running command.
//
// Use from the shell and tests:
//   drawcore::View* view = drawcore::View::Create(document, 800, 600, 0.5, 0.0, 0.0);
//   SendMessage(view->Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
//   view->Locator().AtPoint(x, y, view->Transform().PixelsToModel(4));
//   view->Close(); view->Release();
#pragma once

#include <memory>
#include <optional>

#include "drawcore/extent.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/viewnavigation.h"
#include "drawcore/views/viewtransform.h"

namespace drawcore {

class Document;
class LocateIndex;

// Private to this engine: asked of any IUnknown, answers the View itself (no reference).
VEX_IID(IID_DrawcoreView, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF0);

class View final : public IVexView, public IVexGraphicView, public IVexSheetView, public IVexViewScale {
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

  // Redraw requests: how many, and the model range of the last one (nullopt: all).
  int RedrawCount() const { return redrawCount_; }
  const std::optional<Extent2d>& LastRedrawRange() const { return lastRedraw_; }

  // Destroys the window and leaves the document; the object stays until released.
  void Close();

  // ---- IUnknown ---------------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // ---- IVexView ---------------------------------------------------------------------------
  HRESULT GetWindow(HWND* window) override;
  HRESULT GetDocument(REFIID iid, void** out) override;
  HRESULT GetContainer(REFIID iid, void** out) override;
  HRESULT SetContainer(IUnknown* container) override;
  // ---- IVexGraphicView --------------------------------------------------------------------
  HRESULT DCToModel(const POINT* device, tagGPosition* model) override;
  HRESULT ModelToDC(const tagGPosition* model, POINT* device) override;
  HRESULT Redraw(const tagGBox* range, LONG flags) override;
  HRESULT GetScale(double* modelPerPixel) override;
  // ---- IVexSheetView: the document's sheet (E_FAIL once the view left its document) -------
  HRESULT GetView(REFIID iid, void** out) override { return QueryInterface(iid, out); }
  HRESULT GetSheet(REFIID iid, void** out) override;
  // ---- IVexViewScale: the drawing scale, paper length per model length ---------------------
  HRESULT SetDrawingScale(double paperPerModel) override;
  HRESULT ResetDrawingScale() override;
  HRESULT GetDrawingScale(double* paperPerModel) override;

 private:
  View(Document* document, const ViewTransform& transform);
  ~View();
  HRESULT MakeWindow();
  void Leave();
  static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  ULONG refs_ = 1;
  Document* document_;        // counted while attached
  IUnknown* container_ = nullptr;  // counted: the container shown
  HWND window_ = nullptr;
  ViewTransform transform_;
  std::unique_ptr<LocateIndex> locator_;
  double paperPerModel_ = 1.0;
  int redrawCount_ = 0;
  std::optional<Extent2d> lastRedraw_;
  ViewNavigation navigation_{*this};
};

}  // namespace drawcore
