#include "prevobj.h"

#include <algorithm>
#include <unordered_map>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "glancemod.h"
#include "win/api.h"
#include "win/host.h"

namespace {
constexpr wchar_t kPreviewClassName[] = L"VexPreView";
constexpr double kPreviewScreenPixelsPerInch = 96.0;

std::unordered_map<HWND, PreviewObject*>& PreviewWindows() {
  static std::unordered_map<HWND, PreviewObject*> windows;
  return windows;
}

// The preview's pixels per database unit: the screen's pixels per inch over the units of an inch.
double PreviewPixelsPerUnit() {
  double unitsPerInch = 0.0;
  if (!ConvertUnitToDbu(1, 1.0, &unitsPerInch, UOM_INCH) || unitsPerInch <= 0.0) return 1.0;
  return kPreviewScreenPixelsPerInch / unitsPerInch;
}
}  // namespace

PreviewObject::PreviewObject(IUnknown* outer) : m_pOuter(outer ? outer : &m_inner) { GlanceObjectCreated(); }

PreviewObject::~PreviewObject() {
  if (ViewExists()) ::DestroyWindow(m_hWnd);
  for (IUnknown* element : m_elements) element->Release();
  if (m_pContainer) m_pContainer->Release();
  if (m_pHandler) m_pHandler->Release();
  GlanceObjectDestroyed();
}

// The engine view the preview draws through is made with the window; until then there is
// nothing to set up.
HRESULT PreviewObject::Init() { return S_OK; }

HRESULT PreviewObject::InnerUnknown::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  PreviewObject* o = m_pObject;
  if (iid == IID_IUnknown) *out = static_cast<IUnknown*>(this);
  else if (iid == IID_IVexViewWindow) *out = static_cast<IVexViewWindow*>(o);
  else if (iid == IID_IVexViewElements) *out = static_cast<IVexViewElements*>(o);
  else if (iid == IID_IVexViewDisplay) *out = static_cast<IVexViewDisplay*>(o);
  else if (iid == IID_IVexViewTransform) *out = static_cast<IVexViewTransform*>(o);
  else if (iid == IID_IVexViewManip && o->ViewExists()) *out = static_cast<IVexViewManip*>(o);
  if (!*out) return E_NOINTERFACE;
  static_cast<IUnknown*>(*out)->AddRef();
  return S_OK;
}

ULONG PreviewObject::InnerUnknown::AddRef() { return ++m_pObject->m_cRef; }

ULONG PreviewObject::InnerUnknown::Release() {
  ULONG left = --m_pObject->m_cRef;
  if (left == 0) delete m_pObject;
  return left;
}

HRESULT PreviewObject::QueryInterface(REFIID iid, void** out) { return m_pOuter->QueryInterface(iid, out); }
ULONG PreviewObject::AddRef() { return m_pOuter->AddRef(); }
ULONG PreviewObject::Release() { return m_pOuter->Release(); }

HRESULT PreviewObject::GetWindow(HWND* window) {
  if (!window) return E_INVALIDARG;
  *window = m_hWnd;
  return S_OK;
}

HRESULT PreviewObject::GetDocument(REFIID, void** out) {
  if (out) *out = nullptr;
  return S_OK;
}

HRESULT PreviewObject::GetContainer(IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = m_pContainer;
  if (m_pContainer) m_pContainer->AddRef();
  return S_OK;
}

HRESULT PreviewObject::SetContainer(IUnknown* container) {
  if (container) container->AddRef();
  if (m_pContainer) m_pContainer->Release();
  m_pContainer = container;
  return S_OK;
}

HRESULT PreviewObject::ReservedView7(LONG, LONG) { return E_NOTIMPL; }
HRESULT PreviewObject::ReservedView8(LONG, LONG) { return E_NOTIMPL; }

HRESULT PreviewObject::GetHostFrame(LONG* kind, IUnknown** frame) {
  if (kind) *kind = 0;
  if (frame) *frame = nullptr;
  return S_OK;
}

HRESULT PreviewObject::SetFlag(LONG flag, LONG) { return flag ? E_FAIL : S_OK; }

HRESULT PreviewObject::Create(HWND* parent, const RECT* rect, IUnknown* handler, LONG flags) {
  if (!parent || !rect) return E_INVALIDARG;
  if (m_bCreated) return E_FAIL;
  m_rcCreate = *rect;
  m_hWndParent = *parent;
  m_nFlags = flags;
  HRESULT hr = CreateViewWindow();
  if (FAILED(hr)) return hr;
  m_bCreated = TRUE;
  return SetHandler(handler);
}

HRESULT PreviewObject::SetHandler(IUnknown* handler) {
  if (handler) handler->AddRef();
  if (m_pHandler) m_pHandler->Release();
  m_pHandler = handler;
  return S_OK;
}

HRESULT PreviewObject::CreateViewWindow() {
  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS | CS_OWNDC;
  windowClass.lpfnWndProc = PreviewWindowProc;
  windowClass.hInstance = GlanceInstance();
  windowClass.lpszClassName = kPreviewClassName;
  ::RegisterClass(&windowClass);
  HWND window = ::CreateWindowEx(0, kPreviewClassName, kPreviewClassName,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_rcCreate.left,
                                 m_rcCreate.top, m_rcCreate.right - m_rcCreate.left,
                                 m_rcCreate.bottom - m_rcCreate.top, m_hWndParent, nullptr, GlanceInstance(), nullptr);
  if (!window) return E_OUTOFMEMORY;
  m_hWnd = window;
  PreviewWindows()[window] = this;
  RECT client{};
  if (!::GetClientRect(window, &client)) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  if (m_nFlags & kPreview2d) {
    const double pixels = PreviewPixelsPerUnit();
    m_transform.SetUp(pixels, pixels, client);
  }
  m_bClosing = FALSE;
  return S_OK;
}

void PreviewObject::OnWindowDestroyed() {
  if (!ViewExists()) return;
  PreviewWindows().erase(m_hWnd);
  m_hWnd = kNoWindow;
}

LRESULT CALLBACK PreviewObject::PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = PreviewWindows().find(window);
  if (found == PreviewWindows().end() || !found->second) return ::DefWindowProc(window, message, wParam, lParam);
  return found->second->WindowProc(window, message, wParam, lParam);
}

LRESULT PreviewObject::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    m_bClosing = TRUE;
    OnWindowDestroyed();
    return 0;
  }
  if (message == WM_SIZE) {
    RECT client{};
    if (!::GetClientRect(window, &client)) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
    m_transform.Resize(client);
    return 0;
  }
  return ::DefWindowProc(window, message, wParam, lParam);
}

HRESULT PreviewObject::ReservedElements3(LONG) { return S_OK; }

HRESULT PreviewObject::GetValue(LONG* value) {
  if (!value) return E_INVALIDARG;
  *value = m_nElementValue;
  return S_OK;
}

HRESULT PreviewObject::SetBackground(COLORREF colour) {
  m_background = colour;
  return S_OK;
}

HRESULT PreviewObject::SetValue(LONG value) {
  m_nElementValue = value;
  return S_OK;
}

HRESULT PreviewObject::Rebuild(LONG) { return E_NOTIMPL; }

HRESULT PreviewObject::AddElement(IUnknown* element) {
  if (!element) return E_INVALIDARG;
  com::Ref<IUnknown> identity;
  if (FAILED(element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())))) return E_INVALIDARG;
  if (!m_shown.insert(identity.get()).second) return S_OK;
  m_elements.push_back(identity.detach());
  return S_OK;
}

HRESULT PreviewObject::GetContext(LONG, IUnknown** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT PreviewObject::Draw(void*, void*, LONG) { return E_NOTIMPL; }

// The drawing itself is the engine view's; the preview records each redraw with the number
// of elements it shows.
HRESULT PreviewObject::Redraw(const RECT*, LONG) {
  if (!ViewExists()) return S_OK;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  win::Event event;
  event.type = "previewRedraw";
  event.textId = static_cast<long>(m_elements.size());
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT PreviewObject::GetPlacementScale(double* a, double* b) {
  if (a) *a = m_transform.PlacementScale();
  if (b) *b = m_transform.PlacementScale();
  return S_OK;
}

HRESULT PreviewObject::SetPlacementScale(double a, double) {
  m_transform.SetPlacementScale(a);
  return S_OK;
}

HRESULT PreviewObject::Pan(LONG dx, LONG dy) {
  m_transform.Pan(dx, dy);
  return S_OK;
}

HRESULT PreviewObject::ZoomAbout(double factor, LONG x, LONG y) {
  m_transform.ZoomAbout(factor, x, y);
  return S_OK;
}

HRESULT PreviewObject::ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) {
  m_transform.ZoomTo(x1, y1, x2, y2);
  return S_OK;
}

HRESULT PreviewObject::RangeOfElements(tagGBox* range) const {
  *range = {};
  bool first = true;
  for (IUnknown* element : m_elements) {
    com::Ref<IVexGraphic> graphic;
    if (FAILED(element->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put())))) continue;
    tagGBox box{};
    if (HRESULT hr = graphic->GetRange(&box, nullptr); FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    if (first) *range = box;
    else NumBoxExtend(range, box);
    first = false;
  }
  return S_OK;
}

HRESULT PreviewObject::Fit() {
  tagGBox range{};
  if (HRESULT hr = RangeOfElements(&range); FAILED(hr)) return hr;
  m_transform.Fit(range);
  return S_OK;
}

HRESULT PreviewObject::GetPixelScale(double* px, double* py) {
  if (px) *px = m_transform.PixelsX();
  if (py) *py = m_transform.PixelsY();
  return S_OK;
}

HRESULT PreviewObject::GetStoredValue(double* value) {
  if (value) *value = m_transform.StoredValue();
  return S_OK;
}

HRESULT PreviewObject::SetStoredValue(double value) {
  m_transform.SetStoredValue(value);
  return S_OK;
}

HRESULT PreviewObject::GetOrigin(double* x, double* y, double* z) {
  m_transform.GetOrigin(x, y);
  if (z) *z = 0.0;
  return S_OK;
}

HRESULT PreviewObject::SetOrigin(double x, double y, double) {
  m_transform.SetOrigin(x, y);
  return S_OK;
}

HRESULT PreviewObject::GetZoom(double* zoom) {
  if (zoom) *zoom = m_transform.Zoom();
  return S_OK;
}

HRESULT PreviewObject::SetZoom(double zoom) {
  m_transform.SetZoom(zoom);
  return S_OK;
}
