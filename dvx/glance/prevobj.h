// The preview object: a child window of its own class inside a window of the caller (a
// property sheet's preview box), a list of elements of its own, and the view's mapping that
// shows them fitted there. The object can be aggregated: its interfaces delegate to
// the controlling unknown, its own IUnknown is NonDelegatingUnknown().
#pragma once

#include <unordered_set>
#include <vector>

#include "drawcore/preview_interfaces.h"
#include "prevxfrm.h"

class PreviewObject final : public IVexViewWindow,
                            public IVexViewElements,
                            public IVexViewDisplay,
                            public IVexViewManip,
                            public IVexViewTransform {
 public:
  explicit PreviewObject(IUnknown* outer);
  PreviewObject(const PreviewObject&) = delete;
  PreviewObject& operator=(const PreviewObject&) = delete;

  IUnknown* NonDelegatingUnknown() { return &m_inner; }
  HRESULT Init();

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

  // IVexViewDisplay
  HRESULT GetContext(LONG kind, IUnknown** out) override;
  HRESULT Draw(void* target, void* context, LONG flags) override;
  HRESULT Redraw(const RECT* rect, LONG flags) override;

  // IVexViewManip
  HRESULT GetPlacementScale(double* a, double* b) override;
  HRESULT SetPlacementScale(double a, double b) override;
  HRESULT Pan(LONG dx, LONG dy) override;
  HRESULT ZoomAbout(double factor, LONG x, LONG y) override;
  HRESULT ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) override;
  HRESULT Fit() override;

  // IVexViewTransform
  HRESULT GetPixelScale(double* px, double* py) override;
  HRESULT GetStoredValue(double* value) override;
  HRESULT SetStoredValue(double value) override;
  HRESULT GetOrigin(double* x, double* y, double* z) override;
  HRESULT SetOrigin(double x, double y, double z) override;
  HRESULT GetZoom(double* zoom) override;
  HRESULT SetZoom(double zoom) override;

 private:
  static constexpr char kSource[] = "dvx/glance/prevobj";
  static constexpr LONG kPreview2d = 0x10;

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
  HRESULT CreateViewWindow();
  void OnWindowDestroyed();
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT RangeOfElements(tagGBox* range) const;
  bool ViewExists() const { return m_hWnd != kNoWindow; }

  static inline const HWND kNoWindow = reinterpret_cast<HWND>(-1);

  InnerUnknown m_inner{this};
  ULONG m_cRef = 0;
  IUnknown* m_pOuter;  // not owned: the aggregating object, or this object's own IUnknown
  BOOL m_bClosing = TRUE;
  BOOL m_bCreated = FALSE;
  LONG m_nFlags = 32;
  HWND m_hWnd = kNoWindow;
  HWND m_hWndParent = nullptr;
  RECT m_rcCreate{};
  std::vector<IUnknown*> m_elements;  // owned references, in the order given
  std::unordered_set<IUnknown*> m_shown;  // the same identities, to find one at once
  LONG m_nElementValue = 0;
  IUnknown* m_pContainer = nullptr;   // owned
  IUnknown* m_pHandler = nullptr;     // owned
  COLORREF m_background = 0xFFFFFF;
  PreviewTransform m_transform;
};
