// The engine view class: renders into the window it is attached to by asking its controlling
// unknown (the view object that aggregates it) to draw.
#include "drawcore/engine_view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "com/query_among.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/preview_interfaces.h"
#include "win/api.h"
#include "win/textapi.h"

namespace drawcore {

namespace {

// Private to this engine: asked of any interface of an engine view, answers the view itself
// (no reference).
VEX_IID(IID_DrawcoreEngineView, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF1);

class EngineView;
std::vector<EngineView*>& EngineViews() {
  static std::vector<EngineView*> views;
  return views;
}

class EngineView final : public IVexViewWindowSite,
                         public IVexViewDisplayList,
                         public IVexViewDisplay,
                         public IVexViewCamera,
                         public IVexDrawSession,
                         public IVexViewOutput,
                         public IVexSetObserver,
                         public IVexViewContents,
                         public IVexDisplayListBuilder,
                         public IVexSymbology {
 public:
  explicit EngineView(IUnknown* outer) : outer_(outer ? outer : &inner_) {
    matrix_ = NumMatrix2dIdentity();
    EngineViews().push_back(this);
  }
  IUnknown* Inner() { return &inner_; }
  static EngineView* From(IUnknown* object) { return com::FromPrivate<EngineView>(object, IID_DrawcoreEngineView); }
  EngineViewState State() const { return {window_, background_, outer_, paints_}; }
  const tagGMatrix2d& Matrix() const { return matrix_; }
  HWND Window() const { return window_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return outer_->QueryInterface(iid, out); }
  ULONG STDMETHODCALLTYPE AddRef() override { return outer_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return outer_->Release(); }

  // IVexViewWindowSite
  HRESULT Attach(HWND window, LONG, LONG) override {
    if (!::IsWindow(window)) return E_INVALIDARG;
    window_ = window;
    return S_OK;
  }
  LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT && window == window_) return Paint();
    if (message == WM_DESTROY && window == window_) window_ = nullptr;
    return 0;
  }

  // IVexViewDisplayList
  HRESULT SetViewMatrix(const double matrix[16], LONG) override {
    if (!matrix) return E_POINTER;
    matrix_.m[0][0] = matrix[0], matrix_.m[0][1] = matrix[1];
    matrix_.m[1][0] = matrix[4], matrix_.m[1][1] = matrix[5];
    matrix_.m[2][0] = matrix[12], matrix_.m[2][1] = matrix[13];
    return S_OK;
  }
  HRESULT BeginRebuild(LONG) override {
    rebuilding_ = true;
    return S_OK;
  }
  HRESULT EndRebuild() override {
    if (!rebuilding_) return E_UNEXPECTED;
    rebuilding_ = false;
    ++rebuilds_;
    return S_OK;
  }
  HRESULT MatrixChanged() override { return S_OK; }
  HRESULT SetBackgroundColor(COLORREF colour) override {
    background_ = colour;
    return S_OK;
  }
  HRESULT SetOption(LONG value) override {
    option_ = value;
    return S_OK;
  }

  // IVexViewDisplay
  HRESULT GetContext(LONG, IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = static_cast<IVexViewDisplayList*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT Draw(void*, void*, LONG) override { return E_NOTIMPL; }
  HRESULT Redraw(const RECT* rect, LONG) override {
    if (!window_) return S_OK;
    ::InvalidateRect(window_, rect, FALSE);
    ::UpdateWindow(window_);
    return S_OK;
  }
  HRESULT DeviceToModel(LONG count, const POINT* device, tagGPosition* model) override {
    return ConvertPoints(0, count, const_cast<POINT*>(device), model);
  }
  HRESULT ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) override {
    if (count < 0 || (mode != 0 && mode != 1)) return E_INVALIDARG;
    if (count > 0 && (!device || !model)) return E_POINTER;
    if (mode == 0) {
      const tagGMatrix2d back = NumMatrix2dInverse(matrix_);
      for (LONG i = 0; i < count; ++i) {
        const tagGPosition2d p = NumPoint2dTransformed({double(device[i].x), double(device[i].y)}, back);
        model[i] = {p.x, p.y, 0.0};
      }
      return S_OK;
    }
    for (LONG i = 0; i < count; ++i) {
      const tagGPosition2d p = NumPoint2dTransformed({model[i].x, model[i].y}, matrix_);
      device[i] = {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    }
    return S_OK;
  }

  // IVexViewCamera
  HRESULT SetViewPoint(const double point[2], double scale) override {
    if (!point) return E_POINTER;
    viewPoint_[0] = point[0], viewPoint_[1] = point[1], viewScale_ = scale;
    return S_OK;
  }
  HRESULT SetCamera(const tagVexCameraRecord* camera) override {
    if (!camera) return E_POINTER;
    camera_ = *camera;
    return S_OK;
  }
  HRESULT GetCamera(tagVexCameraRecord* camera) override {
    if (!camera) return E_POINTER;
    *camera = camera_;
    return S_OK;
  }

  // IVexDrawSession
  HRESULT BeginSession() override {
    if (inSession_) return E_UNEXPECTED;
    inSession_ = true;
    return S_OK;
  }
  HRESULT EndSession() override {
    if (!inSession_) return E_UNEXPECTED;
    inSession_ = false;
    return S_OK;
  }

 private:
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(EngineView* view) : view_(view) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return view_->InnerQuery(iid, out); }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++view_->refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
      const ULONG left = --view_->refs_;
      if (left == 0) delete view_;
      return left;
    }

   private:
    EngineView* view_;
  };

  ~EngineView() { std::erase(EngineViews(), this); }

  HRESULT InnerQuery(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_DrawcoreEngineView) {
      *out = this;  // private: no reference
      return S_OK;
    }
    if (iid == IID_IUnknown) *out = &inner_;
    else if (iid == IID_IVexViewWindowSite) *out = static_cast<IVexViewWindowSite*>(this);
    else if (iid == IID_IVexViewDisplayList) *out = static_cast<IVexViewDisplayList*>(this);
    else if (iid == IID_IVexViewDisplay) *out = static_cast<IVexViewDisplay*>(this);
    else if (iid == IID_IVexViewCamera) *out = static_cast<IVexViewCamera*>(this);
    else if (iid == IID_IVexDrawSession) *out = static_cast<IVexDrawSession*>(this);
    else if (iid == IID_IVexViewOutput) *out = static_cast<IVexViewOutput*>(this);
    else if (iid == IID_IVexSetObserver) *out = static_cast<IVexSetObserver*>(this);
    else if (iid == IID_IVexViewContents) *out = static_cast<IVexViewContents*>(this);
    else if (iid == IID_IVexDisplayListBuilder) *out = static_cast<IVexDisplayListBuilder*>(this);
    else if (iid == IID_IVexSymbology) *out = static_cast<IVexSymbology*>(this);
    else return E_NOINTERFACE;
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
  }

  // A paint: the view object that aggregates this view draws into the window.
  LRESULT Paint() {
    ++paints_;
    com::Ref<IVexViewDisplay> display;
    if (outer_ == &inner_ ||
        FAILED(outer_->QueryInterface(IID_IVexViewDisplay, reinterpret_cast<void**>(display.put()))))
      return 0;
    tagVexDrawRequest request{sizeof(tagVexDrawRequest), 1, 0};
    display->Draw(&request, nullptr, 0);
    return 0;
  }

  InnerUnknown inner_{this};
  ULONG refs_ = 0;
  IUnknown* outer_;  // not counted
  HWND window_ = nullptr;
  tagGMatrix2d matrix_{};
  COLORREF background_ = 0xFFFFFF;
  LONG option_ = 0;
  bool rebuilding_ = false;
  bool inSession_ = false;
  long rebuilds_ = 0;
  long paints_ = 0;
  double viewPoint_[2] = {0.0, 0.0};
  double viewScale_ = 1.0;
  tagVexCameraRecord camera_{};
};

}  // namespace

static HRESULT CreateEngineView(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  auto* view = new (std::nothrow) EngineView(outer);
  if (!view) return E_OUTOFMEMORY;
  IUnknown* inner = view->Inner();
  inner->AddRef();
  const HRESULT hr = inner->QueryInterface(iid, out);
  inner->Release();
  return hr;
}

namespace {

struct EngineViewRegistration {
  EngineViewRegistration() { RegisterEngineViewClass(); }
} const engineViewRegistration;

template <typename I>
IUnknown* Held(EngineView* view, REFIID iid) {
  void* out = nullptr;
  view->QueryInterface(iid, &out);
  return static_cast<IUnknown*>(static_cast<I*>(out));
}

}  // namespace

void RegisterEngineViewClass() { com::RegisterPlatformClass(CLSID_EngineView, nullptr, CreateEngineView); }

std::vector<EngineViewState> LiveEngineViews() {
  std::vector<EngineViewState> states;
  for (const EngineView* view : EngineViews()) states.push_back(view->State());
  return states;
}

}  // namespace drawcore

HRESULT EngFillDrawRecord(IUnknown* view, LONG kind, void* record) {
  if (!record) return E_POINTER;
  drawcore::EngineView* engine = drawcore::EngineView::From(view);
  if (!engine) return E_INVALIDARG;
  auto* filled = static_cast<tagVexDrawRecord*>(record);
  filled->kind = kind;
  filled->matrix = engine->Matrix();
  filled->window = engine->Window();
  VexSetDrawRecordInterface(filled->session, drawcore::Held<IVexDrawSession>(engine, IID_IVexDrawSession));
  VexSetDrawRecordInterface(filled->displayList,
                            drawcore::Held<IVexViewDisplayList>(engine, IID_IVexViewDisplayList));
  VexSetDrawRecordInterface(filled->context, drawcore::Held<IVexViewDisplay>(engine, IID_IVexViewDisplay));
  return S_OK;
}

HRESULT EngSetupDrawTarget(IUnknown* context, LONG, IUnknown* view, const void* request, void* target) {
  if (!target) return E_POINTER;
  drawcore::EngineView* engine = drawcore::EngineView::From(view ? view : context);
  if (!engine) return E_INVALIDARG;
  auto* into = static_cast<tagVexDrawTarget*>(target);
  if (request) into->kind = static_cast<const tagVexDrawRequest*>(request)->kind;
  into->matrix = engine->Matrix();
  into->dc = engine->Window() ? ::GetDC(engine->Window()) : nullptr;
  return into->dc ? S_OK : E_FAIL;
}
