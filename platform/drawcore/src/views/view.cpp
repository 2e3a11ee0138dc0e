/*
 * Joins one 2D view of a document to its window and to the sheet it shows, and answers for it over
 * COM. Create makes the view, then its window, and attaches it to the document last; Leave undoes
 * all of that and runs from both Close and the destructor. Window messages reach WindowProcedure,
 * which finds the view in the window's user data, and go on to HandleMessage, which offers them to
 * the command manager before the default handling. The container and the locate index describe the
 * same sheet, so SetContainer replaces them together. Once Leave has run, window_, document_ and
 * container_ are null.
 */
#include "drawcore/views/view.h"

#include "com/query_among.h"
#include "view_display_filter.h"

#include <cmath>

#include "drawcore/site_objects.h"

#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/sheet.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/locateindex.h"
#include "drawcore/views/viewdocument.h"
#include "numerics/numerics.h"
#include "win/windows.h"
#include "../elements/out_values.h"

namespace drawcore {
namespace {

constexpr wchar_t kViewClass[] = L"VexView2d";

void RegisterViewClass(WNDPROC procedure) {
  WNDCLASS windowClass = {};
  // Without this style Windows sends no double-click messages, and the commands would see only
  // single presses.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = kViewClass;
  RegisterClass(&windowClass);  // fails harmlessly when the class exists
}

// Messages about the window's own making and unmaking are not the commands'.
bool ForCommands(UINT message) { return message != WM_NCCREATE && message != WM_CREATE && message != WM_NCDESTROY; }

}  // namespace

// Null for a missing document or a scale the transform refuses. The transform starts at scale 1
// and takes the asked one through SetScale, so a refused scale is found before a view or window is
// made.
View* View::Create(Document* document, int width, int height, double scale, double originX, double originY) {
  if (!document) return nullptr;
  ViewTransform transform(width, height, 1.0, originX, originY);
  if (!transform.SetScale(scale)) return nullptr;
  auto* view = new View(document, transform);
  if (FAILED(view->MakeWindow())) {
    // Close gives back the document and the sheet; Release then drops the reference the view was
    // made with.
    view->Close();
    view->Release();
    return nullptr;
  }
  // Attached only once the window exists, so a view whose window failed is not left among the
  // document's views.
  document->AttachView(view->Identity());
  return view;
}

View* View::From(IUnknown* object) { return com::FromPrivate<View>(object, IID_DrawcoreView); }

// The view starts on the root sheet. It holds a counted reference on the document and on the
// sheet's identity, and Leave gives back both.
View::View(Document* document, const ViewTransform& transform) : document_(document), transform_(transform) {
  document_->AddRef();
  container_ = document_->RootSheet()->Identity();
  container_->AddRef();
  locator_ = std::make_unique<LocateIndex>(document_, document_->Root());
}

View::~View() { Leave(); }

HRESULT View::MakeWindow() {
  RegisterViewClass(&View::WindowProcedure);
  // The last argument hands the view to WM_NCCREATE. That message and others are sent before
  // CreateWindowEx returns, while window_ is still null.
  window_ = CreateWindowEx(0, kViewClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, transform_.Width(), transform_.Height(),
                           nullptr, nullptr, nullptr, this);
  return window_ ? S_OK : E_FAIL;
}

// Only the window is moved here; the transform takes its new size from the WM_SIZE that follows,
// in HandleMessage.
void View::Resize(int width, int height) {
  if (window_) MoveWindow(window_, 0, 0, width, height, TRUE);
}

void View::Close() {
  AddRef();  // leaving drops the document's reference on this view
  Leave();
  Release();
}

// The window goes without telling the commands: its link to the view is cut first.
void View::Leave() {
  // Each handle or pointer is taken out of its member before it is let go, so a call back into the
  // view meanwhile finds null, and a second Leave skips it.
  if (HWND window = std::exchange(window_, nullptr)) {
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
  // The index was built over the document, so it is detached while the view still holds its
  // reference on that document.
  if (locator_) locator_->Detach();
  if (Document* document = std::exchange(document_, nullptr)) {
    document->DetachView(Identity());
    document->Release();
  }
  if (container_) std::exchange(container_, nullptr)->Release();
}

LRESULT View::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    // From here on the window's messages find their view; those sent earlier read null and get the
    // default handling.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<View*>(GetWindowLongPtr(window, GWLP_USERDATA));
  // The last message a window gets. When something other than Leave destroyed the window, this
  // keeps window_ from naming a dead handle; after Leave the link is already cut and view is null.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    if (view) view->window_ = nullptr;
  }
  // WM_NCCREATE has to reach DefWindowProc, whose nonzero answer lets the creation go on.
  if (!view || !ForCommands(message)) return DefWindowProc(window, message, wParam, lParam);
  view->AddRef();  // a command may close the view while it handles the message
  LRESULT result = view->HandleMessage(message, wParam, lParam);
  view->Release();
  return result;
}

LRESULT View::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The transform is updated before any command sees the message. The low word is the width and
  // the high word the height: 0x01E00280 means 640 by 480.
  if (message == WM_SIZE) transform_.SetSize(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
  // Copied now because a command may close the view, which nulls window_ before the default
  // handling below.
  HWND window = window_;
  // Registering the same name again gives the same message number, so a plain comparison will do.
  // This message still goes on to the commands, unlike the two below that return at once.
  if (document_ && message == RegisterWindowMessage(L"VexNW2DInplaceActivate"))
    document_->Sites().Activate(reinterpret_cast<IUnknown*>(wParam));
  if (document_ && message == RegisterWindowMessage(kVexDropEndPendingMessage)) {
    document_->StartDropEnd(Identity());
    return 0;
  }
  CommandManager* manager = CommandManager::Installed();
  if (manager && message == kVexEndCommandMessage) {
    manager->StopCommand();
    return 0;
  }
  LRESULT result = 0;
  // S_OK means a command took the message and result is its answer; any other code leaves the
  // message to the default handling.
  if (manager && document_ &&
      manager->RouteMessage(1, document_->Identity(), Identity(), message, wParam, lParam, &result) == S_OK)
    return result;
  return window ? DefWindowProc(window, message, wParam, lParam) : 0;
}

// ---- IUnknown ---------------------------------------------------------------------------

HRESULT View::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreView, out)) return S_OK;
  // Each query for this interface makes a new filter object, so two queries give different
  // pointers.
  if (iid == IID_IVexDisplayFilter && out) {
    *out = static_cast<IVexDisplayFilter*>(new ViewDisplayFilter(this));  // made with its reference
    return S_OK;
  }
  HRESULT hr = com::QueryAmong<IVexView, IVexGraphicView, IVexSheetView, IVexViewScale, IVexViewDisplay, IVexViewport,
                               IVexSelectSetHost, IVexSelectSetClipboard>(
      this, iid, out,
      {IID_IVexView, IID_IVexGraphicView, IID_IVexSheetView, IID_IVexViewScale, IID_IVexViewDisplay, IID_IVexViewport,
       IID_IVexSelectSetHost, IID_IVexSelectSetClipboard});
  // Success or any other failure is final; only an interface not in the list is looked for among
  // the navigation parts.
  if (hr != E_NOINTERFACE) return hr;
  if (void* navigation = navigation_.Find(iid)) return com::GivePart(this, navigation, out);
  return E_NOINTERFACE;
}

// Joins the ranges of all members anew at each call, so its cost grows with the sheet. Without
// members the extent stays as it was made.
Extent2d View::ShownRange() const {
  Extent2d range;
  if (!locator_) return range;
  for (Element* member : locator_->Members().Members()) range.Add(member->Range());
  return range;
}

HRESULT View::GetSetting(size_t index, SHORT* on) const {
  if (!on) return E_POINTER;
  *on = settings_.onOff[index];
  return S_OK;
}

HRESULT View::SetSetting(size_t index, SHORT on) {
  settings_.onOff[index] = on;
  return S_OK;
}

HRESULT View::GetPixelDust(double* slope, double* second, ULONG* maxWidth) {
  if (!slope || !second || !maxWidth) return E_POINTER;
  *slope = settings_.pixelDustSlope;
  *second = settings_.pixelDustSecond;
  *maxWidth = settings_.pixelDustMaxWidth;
  return S_OK;
}

HRESULT View::SetPixelDust(double slope, double second, ULONG maxWidth) {
  // Checked before anything is stored, so a refused call leaves all three settings as they were.
  if (!std::isfinite(slope) || !std::isfinite(second)) return E_INVALIDARG;
  settings_.pixelDustSlope = slope;
  settings_.pixelDustSecond = second;
  settings_.pixelDustMaxWidth = maxWidth;
  return S_OK;
}

// The sheet the view shows: its container.
HRESULT View::GetSheet(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  Sheet* sheet = container_ ? Sheet::From(container_) : nullptr;
  if (!document_ || !sheet) return E_FAIL;
  return sheet->QueryInterface(iid, out);
}

HRESULT View::GetShownSheetId(LONG* id) {
  if (!id) return E_POINTER;
  Sheet* sheet = container_ ? Sheet::From(container_) : nullptr;
  *id = sheet ? sheet->Id() : 0;
  return sheet ? S_OK : E_FAIL;
}

// ---- IVexView ---------------------------------------------------------------------------

HRESULT View::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

HRESULT View::GetDocument(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? document_->Identity()->QueryInterface(iid, out) : E_FAIL;
}

HRESULT View::GetContainer(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return container_ ? container_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT View::SetContainer(IUnknown* container) {
  if (!document_) return E_FAIL;
  Sheet* sheet = Sheet::From(container);
  // A sheet of another document is refused, as the new index pairs document_ with this sheet's
  // members.
  if (!sheet || sheet->Members().OwnerDocument() != document_) return E_INVALIDARG;
  // Showing the same sheet again keeps the index and asks for no redraw.
  if (&sheet->Members() == &locator_->Members()) return S_FALSE;
  locator_ = std::make_unique<LocateIndex>(document_, sheet->Members());
  sheet->Identity()->AddRef();
  // container_ needs no null test here: it is set in the constructor and emptied only by Leave,
  // which empties document_ first.
  std::exchange(container_, sheet->Identity())->Release();
  return Redraw(nullptr, 0);
}

HRESULT View::GetDocumentSide(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_) return E_FAIL;
  *out = document_->ViewSide().Identity();
  (*out)->AddRef();
  return S_OK;
}

HRESULT View::GetHostFrame(LONG* kind, IUnknown** frame) {
  if (kind) *kind = kVexHostedInWindow;
  if (frame) *frame = nullptr;
  return S_OK;
}

// ---- IVexGraphicView --------------------------------------------------------------------

HRESULT View::DCToModel(const POINT* device, tagGPosition* model) {
  if (!device || !model) return E_POINTER;
  transform_.DeviceToModel(device->x, device->y, &model->x, &model->y);
  model->z = 0.0;
  return S_OK;
}

HRESULT View::ModelToDC(const tagGPosition* model, POINT* device) {
  if (!model || !device) return E_POINTER;
  *device = transform_.ModelToDevice(model->x, model->y);
  return S_OK;
}

// Records the request and marks the window's area for a later WM_PAINT. A null range means the
// whole view and is recorded as nullopt. The records are kept even when there is no window.
HRESULT View::Redraw(const tagGBox* range, LONG flags) {
  ++redrawCount_;
  lastRedrawRect_ = std::nullopt;
  if (!range) {
    NoteRedraw(std::nullopt);
    lastRedraw_ = std::nullopt;
    if (window_) InvalidateRect(window_, nullptr, FALSE);
    return S_OK;
  }
  Extent2d extent;
  extent.Add(range->low.x, range->low.y);
  extent.Add(range->high.x, range->high.y);
  lastRedraw_ = extent;
  // Device y runs downward, so the top left pixel comes from the smallest x and the greatest y.
  const POINT a = transform_.ModelToDevice(extent.minX, extent.maxY);
  const POINT b = transform_.ModelToDevice(extent.maxX, extent.minY);
  // A RECT leaves out its right and bottom edges, hence the added pixel: a range falling on pixel
  // (10, 20) alone gives {10, 20, 11, 21} rather than an empty rectangle.
  const RECT rect{a.x, a.y, b.x + 1, b.y + 1};
  lastRedrawRect_ = rect;
  NoteRedraw(rect);
  if (window_) InvalidateRect(window_, &rect, FALSE);
  return S_OK;
}

// Keeps the latest kRecentRedraws requests, dropping the oldest first.
void View::NoteRedraw(const std::optional<RECT>& rect) {
  recentRects_.push_back(rect);
  if (recentRects_.size() > kRecentRedraws) recentRects_.pop_front();
}

HRESULT View::GetScale(double* modelPerPixel) {
  if (!modelPerPixel) return E_POINTER;
  *modelPerPixel = transform_.Scale();
  return S_OK;
}

// Held apart from the transform: setting it neither moves the view's mapping nor asks for a
// redraw.
HRESULT View::SetDrawingScale(double paperPerModel) {
  if (!std::isfinite(paperPerModel) || paperPerModel <= 0.0) return E_INVALIDARG;
  paperPerModel_ = paperPerModel;
  return S_OK;
}

HRESULT View::ResetDrawingScale() {
  paperPerModel_ = 1.0;
  return S_OK;
}

HRESULT View::GetDrawingScale(double* paperPerModel) { return GiveValue(paperPerModel_, paperPerModel); }

}  // namespace drawcore
