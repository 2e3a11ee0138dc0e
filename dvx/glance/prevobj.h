// The preview object: a child window of its own class inside a window of the caller (a
// property sheet's preview box), a list of elements of its own and the mapping that shows
// them fitted there. It aggregates the engine view, which renders into the window; every
// interface of the engine view that the preview does not take over is passed through to it.
// The object can itself be aggregated: its interfaces delegate to the controlling unknown,
// its own IUnknown is NonDelegatingUnknown().
#pragma once

#include <unordered_set>
#include <vector>

#include "com/ref.h"
#include "drawcore/engine_view.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "prevxfrm.h"

class PreviewObject final : public IVexViewWindow,
                            public IVexViewElements,
                            public IVexViewDisplay,
                            public IVexViewManip,
                            public IVexViewTransform,
                            public IVexViewPlacement,
                            public IVexRelatedObjects {
 public:
  explicit PreviewObject(IUnknown* outer);
  PreviewObject(const PreviewObject&) = delete;
  PreviewObject& operator=(const PreviewObject&) = delete;

  IUnknown* NonDelegatingUnknown() { return &m_inner; }
  HRESULT Init();
  HRESULT CreateViewWindow();
  HRESULT Recompute();
  void OnWindowDestroyed();
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT Notify(LONG kind, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // IUnknown, delegated to the controlling unknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IVexViewWindow
  HRESULT GetWindow(HWND* window) override;
  HRESULT GetDocument(REFIID iid, void** out) override;
  HRESULT GetContainer(IUnknown** out) override;
  HRESULT SetContainer(IUnknown* container) override;
  HRESULT ReservedView7(LONG a, LONG b) override;
  HRESULT ReservedView8(LONG a, LONG b) override;
  HRESULT GetHostFrame(LONG* kind, IUnknown** frame) override;
  HRESULT SetFlag(LONG flag, LONG value) override;
  HRESULT Create(HWND* parent, const RECT* rect, IUnknown* handler, LONG flags) override;
  HRESULT SetHandler(IUnknown* handler) override;

  // IVexViewElements
  HRESULT ReservedElements3(LONG value) override;
  HRESULT GetValue(LONG* value) override;
  HRESULT SetBackground(COLORREF colour) override;
  HRESULT SetValue(LONG value) override;
  HRESULT Rebuild(LONG value) override;
  HRESULT AddElement(IUnknown* element) override;
  HRESULT RemoveElement(IUnknown* element) override;
  HRESULT EnumElements(IEnumUnknown** out) override;
  HRESULT EnumElementsAgain(IEnumUnknown** out) override;
  HRESULT ElementsOption(LONG value) override;

  // IVexViewDisplay
  HRESULT GetContext(LONG kind, IUnknown** out) override;
  HRESULT Draw(void* target, void* context, LONG flags) override;
  HRESULT Redraw(const RECT* rect, LONG flags) override;
  HRESULT DeviceToModel(LONG count, const POINT* device, tagGPosition* model) override;
  HRESULT ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) override;
  HRESULT GetCurrentElement(IUnknown** element) override;
  HRESULT Reserved9() override;

  // IVexViewManip
  HRESULT GetPlacementScale(double* a, double* b) override;
  HRESULT SetPlacementScale(double a, double b) override;
  HRESULT Pan(LONG dx, LONG dy) override;
  HRESULT ZoomAbout(double factor, LONG x, LONG y) override;
  HRESULT ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) override;
  HRESULT Fit() override;
  HRESULT GetBackMatrix(void* matrix2d) override;

  // IVexViewTransform
  HRESULT GetPixelScale(double* px, double* py) override;
  HRESULT GetStoredValue(double* value) override;
  HRESULT SetStoredValue(double value) override;
  HRESULT GetOrigin(double* x, double* y, double* z) override;
  HRESULT SetOrigin(double x, double y, double z) override;
  HRESULT GetZoom(double* zoom) override;
  HRESULT SetZoom(double zoom) override;

  // IVexViewPlacement
  HRESULT GetOffset(double* a, double* b) override;
  HRESULT SetOffset(double a, double b) override;
  HRESULT GetScale(double* s) override;
  HRESULT SetScale(double s) override;

  // IVexRelatedObjects: the preview relates nothing.
  HRESULT Relate(IUnknown*) override { return E_FAIL; }
  HRESULT Unrelate(IUnknown*) override { return E_FAIL; }
  HRESULT GetCount(LONG* count) override;
  HRESULT Enumerate(IEnumUnknown**) override { return E_FAIL; }
  HRESULT GetRelated(IUnknown** out, REFIID kind) override;
  HRESULT Clear() override { return E_FAIL; }

 private:
  static constexpr char kSource[] = "dvx/glance/prevobj";
  static constexpr LONG kPreview2d = 0x10;
  static constexpr int kCachedInnerCount = 5;

  class InnerUnknown : public IUnknown {
   public:
    explicit InnerUnknown(PreviewObject* object) : m_pObject(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    PreviewObject* m_pObject;
  };

  ~PreviewObject();
  static LRESULT CALLBACK PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT QueryOwn(REFIID iid, void** out);
  HRESULT QueryInner(REFIID iid, void** out);
  HRESULT CreateInnerView();
  HRESULT SetUp2d();
  HRESULT SetUp3d();
  HRESULT OnSize(HWND window);
  HRESULT DrawElements(void* context, void* target, LONG flags);
  HRESULT RangeOfElements(tagGBox* range);
  LRESULT ToSite(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT NotifyOrDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // An interface of the controlling unknown, which an aggregating object may answer itself.
  template <typename I>
  com::Ref<I> Controlling(REFIID iid) {
    com::Ref<I> answer;
    m_pOuter->QueryInterface(iid, reinterpret_cast<void**>(answer.put()));
    return answer;
  }
  bool ViewExists() const { return m_hWnd != kNoWindow; }
  LONG ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
  LONG ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }

  static inline const HWND kNoWindow = reinterpret_cast<HWND>(-1);

  InnerUnknown m_inner{this};
  ULONG m_cRef = 0;
  IUnknown* m_pOuter;  // not owned: the aggregating object, or this object's own IUnknown
  IUnknown* m_pInnerView = nullptr;  // owned: the engine view's own IUnknown
  bool m_bClosing = true;
  bool m_bPaintAllowed = true;
  bool m_bCreated = false;
  LONG m_nFlags = 32;
  HWND m_hWnd = kNoWindow;
  HWND m_hWndParent = nullptr;
  HDC m_hDC = nullptr;
  RECT m_rcClient{};
  std::vector<IUnknown*> m_elements;  // owned references, in the order given
  std::unordered_set<IUnknown*> m_shown;  // the same identities, to find one at once
  LONG m_nElementValue = 0;
  IUnknown* m_pContainer = nullptr;  // owned
  IUnknown* m_pHandler = nullptr;    // owned
  // Interfaces of the engine view, cached without a reference of their own: each holds the
  // controlling unknown, which this object is part of.
  IUnknown* m_pCachedInner[kCachedInnerCount] = {};
  IVexViewWindowSite* m_pSite = nullptr;
  IVexView* m_pInnerIVexView = nullptr;
  PreviewTransform m_transform;
};
