// The preview object's window, its messages and its drawing.
#include <unordered_map>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "glancemod.h"
#include "prefkeeper/prefscolor.h"
#include "prevobj.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/host.h"

namespace {
constexpr wchar_t kPreviewClassName[] = L"VexPreView";
// Sent by CreateViewWindow once set-up has succeeded; WindowProc passes it to the site alone, so
// the handler does not hear it.
constexpr UINT kPreviewAttachMessage = 0x467;
// RegisterWindowMessage hands out numbers from here to 0xFFFF; WindowProc gives the handler first
// say on that range.
constexpr UINT kPreviewFirstRegisteredMessage = 0xC000;
// Draw uses the same kind for the context it fetches and for the record it fills, while Rebuild
// works with kind 1; keep the two uses in Draw together.
constexpr LONG kPreviewContextKind = 4;
// Size of one entry in the position buffer Draw lends to the engine: a request for 10 positions
// gets 240 bytes.
constexpr size_t kPreviewPositionBytes = 24;

// Window handles to their preview objects; a handle whose object is not known yet (messages
// sent while the window is being made) maps to none.
std::unordered_map<HWND, PreviewObject*>& PreviewWindows() {
  static std::unordered_map<HWND, PreviewObject*> windows;
  return windows;
}

// Gives back the references a draw record holds.
void ReleaseRecordInterfaces(tagVexDrawRecord& record) {
  // Each slot is cleared once its reference is given back, so a second call finds nothing to
  // release. Draw relies on empty slots being skipped, because it also calls this on a record it
  // never filled.
  for (BYTE(*member)[8] : {&record.session, &record.displayList, &record.context}) {
    if (IUnknown* held = VexDrawRecordInterface(*member)) held->Release();
    VexSetDrawRecordInterface(*member, nullptr);
  }
}

// The graphics a listed element stands for: itself, or for a listed sheet (a container that
// is no graphic) each of its members, backmost first. Stops at the first failure of visit.
template <class Visit>
HRESULT ForEachGraphic(IUnknown* element, Visit visit) {
  com::Ref<IVexGraphic> graphic;
  // Being a graphic is tested first, so an element that is both a graphic and a container is
  // visited once as a whole and not member by member.
  if (SUCCEEDED(element->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put()))))
    return visit(graphic.get());
  com::Ref<IVexGraphicContainer> container;
  // An element that is neither graphic nor container counts as success, so it does not stop the
  // caller's walk over the other elements.
  if (FAILED(element->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(container.put()))))
    return S_OK;
  com::Ref<IEnumUnknown> members;
  if (HRESULT hr = container->EnumMembers(members.put()); FAILED(hr)) return hr;
  for (com::Ref<IUnknown> member; members->Next(1, member.put(), nullptr) == S_OK;) {
    com::Ref<IVexGraphic> memberGraphic;
    // Members that are no graphics are passed over, and a container inside the container is not
    // descended into.
    if (FAILED(member->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(memberGraphic.put())))) continue;
    if (HRESULT hr = visit(memberGraphic.get()); FAILED(hr)) return hr;
  }
  return S_OK;
}
}  // namespace

// Makes the window in a fixed order: engine view, site, window class, window, site attachment,
// device context, then the 2D or 3D set-up. Each step uses the results of earlier ones; the
// set-ups need m_hDC or the client rectangle. The engine view and the site are kept from an
// earlier call if they exist already.
HRESULT PreviewObject::CreateViewWindow() {
  if (!m_pInnerView)
    if (HRESULT hr = CreateInnerView(); FAILED(hr)) return hr;
  if (!m_pSite) {
    void* site = nullptr;
    HRESULT hr = m_pInnerView->QueryInterface(IID_IVexViewWindowSite, &site);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    m_pSite = static_cast<IVexViewWindowSite*>(site);
    // The query counted a reference on the outer object. Keeping it would make the preview hold
    // itself alive, and its count could not reach zero.
    m_pOuter->Release();  // kept without a reference of its own (aggregation)
  }
  // CS_OWNDC gives each window a device context of its own, which suits m_hDC being held until the
  // window is destroyed. Registering again for a second preview fails because the class exists, so
  // that result is not tested; a class that is really missing shows up as a failed CreateWindowEx.
  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS | CS_OWNDC;
  windowClass.lpfnWndProc = PreviewWindowProc;
  windowClass.hInstance = GlanceInstance();
  windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPreviewClassName;
  ::RegisterClass(&windowClass);
  // Up to here m_rcClient holds the wanted place in the parent; GetClientRect below replaces it
  // with a rectangle starting at 0,0. A wanted 10,20,810,820 gives a window of 800 by 800 at 10,20
  // and afterwards 0,0,800,800.
  const RECT at = m_rcClient;
  HWND window = ::CreateWindowEx(0, kPreviewClassName, kPreviewClassName,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, at.left, at.top,
                                 at.right - at.left, at.bottom - at.top, m_hWndParent, nullptr, GlanceInstance(), nullptr);
  if (!window) return E_OUTOFMEMORY;
  m_hWnd = window;
  // The map learns of the object only now, so the messages sent inside CreateWindowEx had default
  // handling. From here on, messages reach WindowProc, including those caused by Attach.
  PreviewWindows()[window] = this;
  if (HRESULT hr = m_pSite->Attach(window, 0, m_nFlags); FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  m_hDC = ::GetDC(window);
  if (!m_hDC || !::GetClientRect(window, &m_rcClient)) return E_FAIL;
  HRESULT hr = (m_nFlags & kPreview2d) ? SetUp2d() : SetUp3d();
  if (FAILED(hr)) return hr;
  // WM_DESTROY leaves this flag set and Notify is silent while it is, so it is cleared when a
  // window is ready, and only after set-up has succeeded.
  m_bClosing = false;
  ::SendMessage(window, kPreviewAttachMessage, 1, 0);
  return S_OK;
}

// Sets the background, the pixel scale and the origin for a flat view. The pixel scale has to be
// set before Recompute, which builds on it, and before the origin, which is divided by it.
HRESULT PreviewObject::SetUp2d() {
  KalPrefsColor colours;
  int useSystem = 0;
  COLORREF background = ::GetSysColor(COLOR_WINDOW);
  // The preference colour replaces the system window colour only if the setting could be read and
  // says not to use the system's; if any read fails, the system colour stays.
  if (SUCCEEDED(colours.GetUseSystemColor(0, &useSystem)) && !useSystem) colours.GetColor(0, &background);
  auto elements = Controlling<IVexViewElements>(IID_IVexViewElements);
  if (elements) elements->SetBackground(background);
  double unitsPerInch = 1.0;
  // A failed or non-positive conversion falls back to one unit per inch, which keeps the divisions
  // below from dividing by zero. With 0.0254 units to the inch and 96 pixels per inch the scale is
  // 96 / 0.0254, about 3779.5 pixels per unit.
  if (!ConvertUnitToDbu(1, 1.0, &unitsPerInch, UOM_INCH) || unitsPerInch <= 0.0) unitsPerInch = 1.0;
  m_transform.SetPixels(::GetDeviceCaps(m_hDC, LOGPIXELSX) / unitsPerInch,
                        ::GetDeviceCaps(m_hDC, LOGPIXELSY) / unitsPerInch);
  if (HRESULT hr = Recompute(); FAILED(hr)) return hr;
  auto transform = Controlling<IVexViewTransform>(IID_IVexViewTransform);
  // The origin's y is the window height in view units, which puts the model origin at the
  // bottom-left corner: 800 pixels at 3779.5 per unit give about 0.2117. A missing transform is an
  // error here, whereas a missing element interface above only skips the background.
  return transform ? transform->SetOrigin(0.0, m_rcClient.bottom / m_transform.PixelsY(), 0.0) : E_NOINTERFACE;
}

// A 3D set-up looks down the z axis at the window's extent.
HRESULT PreviewObject::SetUp3d() {
  auto camera = Controlling<IVexViewCamera>(IID_IVexViewCamera);
  if (!camera) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  RECT client{};
  if (!::GetClientRect(m_hWnd, &client)) {
    const DWORD error = ::GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : S_OK;
  }
  // Adding one keeps both extents at least 1 even for an empty client area. For 800 by 600, w is
  // 801 and h is 601, so the camera record's first point lies at z = 2403 and its 6 * w is 4806,
  // twice that distance.
  const double w = client.right + 1, h = client.bottom + 1;
  const double point[2] = {0.0, 0.0};
  if (HRESULT hr = camera->SetViewPoint(point, 1.0); FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  const tagVexCameraRecord record{2, {0.0, 0.0, 3 * w}, {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 0.1, 6 * w, w, h, 1.0,
                                  w / 2, h / 2};
  if (HRESULT hr = camera->SetCamera(&record); FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  return S_OK;
}

// Forgets the window. The handle is reset last because both the map entry and the device context
// are given up through it; the test at the top makes a repeated call do nothing.
void PreviewObject::OnWindowDestroyed() {
  if (!ViewExists()) return;
  PreviewWindows().erase(m_hWnd);
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
  m_hWnd = kNoWindow;
}

LRESULT CALLBACK PreviewObject::PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Looking up an unknown handle creates an empty entry, which CreateViewWindow fills later.
  // Messages that arrive before that, or after OnWindowDestroyed has erased the entry, such as
  // WM_NCDESTROY, get default handling.
  PreviewObject*& object = PreviewWindows()[window];
  if (!object) return ::DefWindowProc(window, message, wParam, lParam);
  return object->WindowProc(window, message, wParam, lParam);
}

LRESULT PreviewObject::ToSite(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pSite ? m_pSite->WindowMessage(window, message, wParam, lParam) : 0;
}

// Here the handler comes first and S_OK replaces the default handling. The default branch of
// WindowProc does the reverse: it answers with DefWindowProc and merely informs the handler.
LRESULT PreviewObject::NotifyOrDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (Notify(0, message, wParam, lParam, &result) == S_OK) return result;
  return ::DefWindowProc(window, message, wParam, lParam);
}

LRESULT PreviewObject::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_DESTROY: {
      // The handler must be told before m_bClosing is set, since Notify drops everything
      // afterwards. The site then gets the message while the handle and device context are still
      // held, and only then are they given up.
      Notify(0, message, wParam, lParam, &result);
      m_bClosing = true;
      const LRESULT answer = ToSite(window, message, wParam, lParam);
      OnWindowDestroyed();
      return answer;
    }
    case WM_SIZE: {
      // The site goes first, then OnSize renews the client rectangle and the origin, so a handler
      // that hears of the new size finds the mapping already adjusted.
      const LRESULT answer = ToSite(window, message, wParam, lParam);
      OnSize(window);
      Notify(0, message, wParam, lParam, &result);
      return answer;
    }
    case WM_PAINT:
      // Checked afresh at each paint: while the parent is minimised the site is not asked to
      // paint, and painting resumes once it is restored.
      m_bPaintAllowed = !::IsIconic(m_hWndParent);
      if (!m_bPaintAllowed) return 0;
      return ToSite(window, message, wParam, lParam);
    case kPreviewAttachMessage: return ToSite(window, message, wParam, lParam);
    case WM_SETCURSOR: {
      LRESULT answer = 0;
      com::Ref<IVexCommand> handler;
      // The low word of lParam is the hit-test code. TRUE tells Windows the cursor has been set;
      // without a handler, or if it declines, DefWindowProc shows the class's arrow. The handler
      // hears the message itself afterwards, and its result is not used.
      if (m_pHandler && SUCCEEDED(m_pHandler->QueryInterface(IID_IVexCommand, reinterpret_cast<void**>(handler.put()))) &&
          handler->SetCursor(static_cast<IVexViewWindow*>(this), LOWORD(lParam)) == S_OK)
        answer = TRUE;
      else answer = ::DefWindowProc(window, message, wParam, lParam);
      Notify(0, message, wParam, lParam, &result);
      return answer;
    }
    case WM_MOUSEACTIVATE: {
      // The handler hears every such click, but its answer counts only in the client area.
      // Elsewhere the answer is MA_NOACTIVATE whatever it said.
      const HRESULT hr = Notify(0, message, wParam, lParam, &result);
      if (LOWORD(lParam) != HTCLIENT) return MA_NOACTIVATE;
      return hr == S_OK ? result : ::DefWindowProc(window, message, wParam, lParam);
    }
    default:
      if (message >= kPreviewFirstRegisteredMessage && message <= 0xFFFF)
        return NotifyOrDefault(window, message, wParam, lParam);
      const LRESULT answer = ::DefWindowProc(window, message, wParam, lParam);
      // The handler's result is dropped and a failure is only reported, so a failing handler does
      // not change how the window answers.
      if (FAILED(Notify(0, message, wParam, lParam, &result))) HRerr(E_FAIL, nullptr, kSource, __LINE__);
      return answer;
  }
}

// The handler hears the window's messages; S_OK means it handled one and *result is its answer.
HRESULT PreviewObject::Notify(LONG, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // S_FALSE means not handled and is no failure, so NotifyOrDefault falls back to DefWindowProc
  // and the default branch reports nothing.
  if (m_bClosing || !m_pHandler) return S_FALSE;
  com::Ref<IVexCommand> handler;
  if (FAILED(m_pHandler->QueryInterface(IID_IVexCommand, reinterpret_cast<void**>(handler.put())))) return S_FALSE;
  return handler->WindowProc(nullptr, static_cast<IVexViewWindow*>(this), message, wParam, lParam, result);
}

HRESULT PreviewObject::OnSize(HWND window) {
  if (!ViewExists()) return S_OK;
  if (!::GetClientRect(window, &m_rcClient)) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  // Only the flat view is adjusted further; a 3D view just gets its new client rectangle.
  if (!(m_nFlags & kPreview2d)) return S_OK;
  if (HRESULT hr = Recompute(); FAILED(hr)) return hr;
  auto transform = Controlling<IVexViewTransform>(IID_IVexViewTransform);
  // The origin returns to the bottom-left corner, so a resize undoes an earlier pan while the zoom
  // stays: at a new height of 400 the model origin shows at pixel y 400.
  return transform ? transform->SetOrigin(0.0, m_rcClient.bottom / m_transform.PixelsY(), 0.0) : E_NOINTERFACE;
}

// ---- IVexViewElements slot 7: the display rebuilt from the element list ----------------

HRESULT PreviewObject::Rebuild(LONG value) {
  com::Ref<IUnknown> context;
  HRESULT hr = GetContext(1, context.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  tagVexDrawRecord record{};
  if (FAILED(hr = EngFillDrawRecord(static_cast<IVexViewDisplay*>(this), 1, &record)))
    return HRerr(hr, nullptr, kSource, __LINE__);
  // Puts the session's display list builder in the session's place for this rebuild. The record's
  // reference to the session is given back and the one from the query moves into the record, so
  // ReleaseRecordInterfaces balances it later. If the session offers no builder, the slot becomes
  // empty.
  if (IUnknown* session = VexDrawRecordInterface(record.session)) {
    IUnknown* builder = nullptr;
    session->QueryInterface(IID_IVexDisplayListBuilder, reinterpret_cast<void**>(&builder));
    session->Release();
    VexSetDrawRecordInterface(record.session, builder);
  }
  com::Ref<IVexViewDisplayList> list;
  if (FAILED(hr = context->QueryInterface(IID_IVexViewDisplayList, reinterpret_cast<void**>(list.put())))) {
    // The record does not release what it holds by itself, so each way out after it has been
    // filled must do this.
    ReleaseRecordInterfaces(record);
    return HRerr(hr, nullptr, kSource, __LINE__);
  }
  list->BeginRebuild(value);
  for (IUnknown* element : m_elements) {
    com::Ref<IVexGraphic> graphic;
    // Only elements that are graphics themselves receive the record. Its references last until
    // EndRebuild has returned.
    if (SUCCEEDED(element->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put()))))
      graphic->SetDrawRecord(&record);
  }
  hr = list->EndRebuild();
  ReleaseRecordInterfaces(record);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// ---- IVexViewDisplay --------------------------------------------------------------------

HRESULT PreviewObject::GetContext(LONG kind, IUnknown** out) {
  com::Ref<IVexViewDisplay> inner;
  if (!m_pInnerView || FAILED(m_pInnerView->QueryInterface(IID_IVexViewDisplay, reinterpret_cast<void**>(inner.put()))))
    return E_NOINTERFACE;
  return inner->GetContext(kind, out);
}

// Prepares a target, adds the preview's placement to its matrix, finds or fills a draw record and
// draws the elements inside a session. The result is that of drawing the elements; trouble with
// the record or with ending the session is reported without replacing it.
HRESULT PreviewObject::Draw(void* request, void* context, LONG flags) {
  tagVexDrawTarget target{};
  const auto* asked = static_cast<const tagVexDrawRequest*>(request);
  std::vector<BYTE> positions;
  if (asked && asked->kind == 2 && asked->count > 0) {
    // The allocation failure is turned into an HRESULT because an exception must not leave a COM
    // method. The vector lives until Draw returns, so the pointer lent to the target stays valid
    // throughout the drawing.
    try {
      positions.resize(static_cast<size_t>(asked->count) * kPreviewPositionBytes);
    } catch (const std::bad_alloc&) {
      return HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
    }
    target.buffer = positions.data();
    target.bufferCount = asked->count;
  }
  com::Ref<IUnknown> drawContext;
  HRESULT hr = GetContext(kPreviewContextKind, drawContext.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  if (FAILED(hr = EngSetupDrawTarget(drawContext.get(), 0, drawContext.get(), request, &target)))
    return HRerr(hr, nullptr, kSource, __LINE__);
  // The engine view maps view units to pixels; the placement is the preview's to add.
  target.matrix = NumMatrix2dMultiply(m_transform.Placement(), target.matrix);
  tagVexDrawRecord own{};
  auto* record = static_cast<tagVexDrawRecord*>(context);
  // A caller's record is used as it is and keeps its references. Only the local one is filled here
  // and released below; when a caller supplies a record the local one stays zeroed and the release
  // does nothing.
  if (!record) {
    record = &own;
    if (FAILED(hr = EngFillDrawRecord(static_cast<IVexViewDisplay*>(this), kPreviewContextKind, record)))
      HRerr(hr, nullptr, kSource, __LINE__);
  }
  com::Ref<IVexDrawSession> session;
  if (IUnknown* held = VexDrawRecordInterface(record->session))
    held->QueryInterface(IID_IVexDrawSession, reinterpret_cast<void**>(session.put()));
  if (session) session->BeginSession();
  hr = DrawElements(record, &target, flags);
  // The session is ended even when drawing failed, so that each BeginSession has its EndSession.
  if (session && FAILED(session->EndSession())) HRerr(E_FAIL, nullptr, kSource, __LINE__);
  ReleaseRecordInterfaces(own);
  if (target.dc) ::ReleaseDC(m_hWnd, target.dc);
  return hr;
}

HRESULT PreviewObject::DrawElements(void* record, void* target, LONG flags) {
  // When a container is set it is drawn alone and the element list is ignored. One that is no
  // graphic draws nothing and still counts as success.
  if (m_pContainer) {
    com::Ref<IVexGraphic> graphic;
    if (FAILED(m_pContainer->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put())))) return S_OK;
    HRESULT hr = graphic->Draw(record, target, flags);
    return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
  }
  com::Ref<IEnumUnknown> all;
  HRESULT hr = EnumElementsAgain(all.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  for (;;) {
    com::Ref<IUnknown> element;
    if (all->Next(1, element.put(), nullptr) != S_OK) return S_OK;
    // The first graphic that fails ends the walk, so later elements are not drawn.
    hr = ForEachGraphic(element.get(), [&](IVexGraphic* graphic) { return graphic->Draw(record, target, flags); });
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  }
}

// A redraw asks the engine view to paint the window again; before the window exists there
// is nothing to paint. Each redraw is recorded with the number of elements shown.
HRESULT PreviewObject::Redraw(const RECT* rect, LONG flags) {
  if (!ViewExists()) return S_OK;
  win::Event event;
  // Recorded before the engine view is asked, so a redraw that then fails is recorded too.
  event.type = "previewRedraw";
  event.textId = static_cast<long>(m_elements.size());
  win::Host::Current().Events().Append(std::move(event));
  com::Ref<IVexViewDisplay> inner;
  HRESULT hr = m_pInnerView->QueryInterface(IID_IVexViewDisplay, reinterpret_cast<void**>(inner.put()));
  if (FAILED(hr) || FAILED(hr = inner->Redraw(rect, flags))) return HRerr(hr, nullptr, kSource, __LINE__);
  return S_OK;
}

// Calls one display method of the engine view, or answers E_NOINTERFACE without it. Args is
// deduced both from the method pointer and from the arguments, so callers must pass exactly the
// parameter types or the template does not compile.
template <typename... Args>
static HRESULT ForwardToInnerDisplay(IUnknown* innerView, HRESULT (IVexViewDisplay::*slot)(Args...), Args... args) {
  com::Ref<IVexViewDisplay> inner;
  if (!innerView || FAILED(innerView->QueryInterface(IID_IVexViewDisplay, reinterpret_cast<void**>(inner.put()))))
    return E_NOINTERFACE;
  return (inner.get()->*slot)(args...);
}

HRESULT PreviewObject::DeviceToModel(LONG count, const POINT* device, tagGPosition* model) {
  return ForwardToInnerDisplay(m_pInnerView, &IVexViewDisplay::DeviceToModel, count, device, model);
}

HRESULT PreviewObject::ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) {
  return ForwardToInnerDisplay(m_pInnerView, &IVexViewDisplay::ConvertPoints, mode, count, device, model);
}

HRESULT PreviewObject::GetCurrentElement(IUnknown** element) {
  return ForwardToInnerDisplay(m_pInnerView, &IVexViewDisplay::GetCurrentElement, element);
}
HRESULT PreviewObject::Reserved9() { return ForwardToInnerDisplay(m_pInnerView, &IVexViewDisplay::Reserved9); }

HRESULT PreviewObject::RangeOfElements(tagGBox* range) {
  *range = {};
  // The first box is copied and later ones extend it. Starting from the zeroed range would pull in
  // the model origin: a single line from 30,40 to 50,60 would give 0,0 to 50,60. With no graphics
  // the range stays zero and the answer is S_OK.
  bool first = true;
  for (IUnknown* element : m_elements) {
    HRESULT hr = ForEachGraphic(element, [&](IVexGraphic* graphic) {
      tagGBox box{};
      if (HRESULT got = graphic->GetRange(&box, nullptr); FAILED(got)) return got;
      if (first) *range = box;
      else NumBoxExtend(range, box);
      first = false;
      return S_OK;
    });
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  }
  return S_OK;
}
