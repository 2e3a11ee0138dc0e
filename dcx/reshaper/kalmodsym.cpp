/*
 * Moves a symbol by its dragged key points and turns a right click into a request to the main
 * frame. Handle 0 is located at the pointer and evaluated through a temporary point, which may
 * rewrite the position, before the key point moves; the other handles go straight to the move.
 * Sensing, holder and temporary point are given up together, before each new sensing and when the
 * drag objects are released. A right click compares the other selected elements with the first
 * that is no relationship, and sends one request if they agree.
 */
#include "kalmodsym.h"

#include <cwchar>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/command_interfaces.h"
#include "daxutil/kalnwcnst.h"
#include "picturex/picturex.h"
#include "win/api.h"

namespace {

constexpr LONG kRightClickUsage = 2;
// The request codes in BuildRequest run one higher than these kinds: kind 0 is sent as code 1,
// kind 2 as code 3.
constexpr LONG kCommandByClass = 0;
constexpr LONG kCommandByMacro = 1;
constexpr LONG kCommandOfThirdKind = 2;

// The task-allocated text as a user text; the task memory is freed.
GUserText TakeSymbolText(LPOLESTR text) {
  GUserText taken(text);
  if (text) CoTaskMemFree(text);
  return taken;
}

}  // namespace

IMPLEMENT_KAL_COMMAND(KalModSymbolCmd, KalModify, CLSID_KalModSymbolCmd, kModifySymbolProgId)

BEGIN_MESSAGE_MAP(KalModSymbolCmd, KalModify)
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

KalModSymbolCmd::~KalModSymbolCmd() {
  // In a destructor the virtual call resolves to this class's own cleanup.
  ConstraintCleanup();
}

// ---- Dragging ------------------------------------------------------------------------------------

HRESULT KalModSymbolCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                              const tagGPosition2d& position) {
  if (phase == kVexHandleDragStart) m_sensing.DecrementHideKeyspotCount();
  HRESULT hr = KalModKeyPointCommand::Drag(phase, handle, keys, reserved, device, position);
  // Runs even when the base reports a failure, so the count taken down at the start of the drag is
  // put back.
  if (phase == kVexHandleDragEnd) m_sensing.IncrementHideKeyspotCount();
  return hr;
}

HRESULT KalModSymbolCmd::MoveHeldKeyPoint(POINT device, const tagGPosition2d& position, LONG /*phase*/) {
  if (m_nDragHandle < 0 || m_nDragHandle > kLastSymbolHandle) return S_OK;
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  tagGPosition2d to = position;
  if (m_nDragHandle == 0) {
    m_sensing.Locate(m_pView, device, 1);
    // A step after the evaluation can fail when the position has already been rewritten, so the
    // pointer position is restored and the drag goes on without a snap.
    if (FAILED(SenseSymbolOrigin(&to))) to = position;
  }
  HRESULT hr = MoveKeyPoint(to);
  if (SUCCEEDED(hr)) {
    m_sensing.SetupFeedBack(m_pView);
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  return hr == E_INVALIDARG ? S_OK : hr;  // a key point the symbol lacks moves nothing
}

HRESULT KalModSymbolCmd::SenseSymbolOrigin(tagGPosition2d* position) {
  if (!position) return S_OK;
  // Removes the point of the previous move first, so that repeated moves do not pile up temporary
  // points.
  HRESULT hr = ConstraintCleanup();
  if (FAILED(hr)) return REPORT(hr);
  m_tempPointAt = *position;
  tagGPosition2d record = *position;
  if (FAILED(hr = PixCreatePoint(nullptr, &record, 0, m_pTempPoint.put(), 1))) return REPORT(hr);
  // Success without an object counts as a failure too, since the sensing needs a target.
  if (!m_pTempPoint) return REPORT(E_POINTER);
  if (FAILED(hr = m_sensing.SetTarget(m_pTempPoint.get()))) return REPORT(hr);
  // The caller's own position is passed in, so what the evaluation writes there is where the
  // origin goes.
  m_sensing.Evaluate(m_pView, m_pDocument, position, &m_originHolder, 0);
  if (FAILED(hr = m_sensing.SetTarget(nullptr))) return REPORT(hr);
  if (FAILED(hr = m_sensing.RestoreBitmap())) return REPORT(hr);
  if (FAILED(hr = m_sensing.SetupFeedBack(m_pView))) return REPORT(hr);
  if (FAILED(hr = m_sensing.ShowConstraintBitmaps(m_pView))) return REPORT(hr);
  if (FAILED(hr = DrawDynamicLists())) return REPORT(hr);
  return S_OK;
}

HRESULT KalModSymbolCmd::ConstraintCleanup() {
  // Sensing and holder let go before the point they worked with is deleted.
  m_sensing.Clear();
  m_originHolder.Release();
  DeleteAndClear(m_pTempPoint);
  return S_OK;
}

HRESULT KalModSymbolCmd::ReleaseDragObjects() {
  ConstraintCleanup();
  m_pHeld.reset();
  return 0;
}

// ---- The right click -------------------------------------------------------------------------

bool KalModSymbolCmd::RightClickCommand::SameAs(const RightClickCommand& other) const {
  // The kind decides what else is compared: the class id for a class, the macro name for a macro,
  // nothing more for the third kind.
  if (kind != other.kind) return false;
  if (kind == kCommandByClass) return IsEqualGUID(clsid, other.clsid);
  if (kind == kCommandByMacro) return macro == other.macro;
  return true;
}

HRESULT KalModSymbolCmd::AskRightClickCommand(IUnknown* element, RightClickCommand* command) {
  auto info = COM_QUERY_AS(IVexCommandInfo, element);
  if (!info) return S_FALSE;
  LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
  HRESULT hr = info->GetCommand(kRightClickUsage, &command->kind, &command->clsid, &library, &macro, &arguments);
  info.reset();
  // The texts are taken over before the result is tested, so that any handed out by a failed call
  // are freed as well.
  command->library = TakeSymbolText(library);
  command->macro = TakeSymbolText(macro);
  command->arguments = TakeSymbolText(arguments);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModSymbolCmd::OthersAgree(const std::vector<com::Ref<IUnknown>>& elements, size_t first,
                                     const RightClickCommand& command, bool* agree) {
  *agree = true;
  for (size_t i = first + 1; i < elements.size() && *agree; ++i) {
    if (IsConstraint(elements[i].get())) continue;
    RightClickCommand other;
    HRESULT hr = AskRightClickCommand(elements[i].get(), &other);
    // The agree flag is still true here, so the caller must test the result before the flag.
    if (FAILED(hr)) return hr;
    *agree = hr == S_OK && other.NamesOne() && other.SameAs(command);
  }
  return S_OK;
}

HRESULT KalModSymbolCmd::BuildRequest(const RightClickCommand& command, KalCommandRequest* request) {
  switch (command.kind) {
    case kCommandByClass:
      request->code = 1;
      request->clsid = command.clsid;  // started through the registry: the library named is not passed on
      return S_OK;
    case kCommandByMacro:
      if (std::wcschr(command.macro.c_str(), L'"')) return REPORT(E_INVALIDARG);
      request->code = 2;
      request->text = command.macro;
      if (!command.arguments.IsEmpty()) request->text.MultiCat(4, command.macro, L'"', L'"', command.arguments);
      return S_OK;
    case kCommandOfThirdKind:
      request->code = 3;
      return S_OK;
    default:
      return S_FALSE;
  }
}

// The request is passed by address and must outlive its handling: SendMessage returns only after
// the frame has handled it, while the posted message that follows carries no pointer.
HRESULT KalModSymbolCmd::SendToMainFrame(const KalCommandRequest& request) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr) || !application) return REPORT(FAILED(hr) ? hr : E_POINTER);
  com::Ref<IUnknown> dispatch = application.As<IUnknown>(IID_IDispatch);
  application.reset();
  auto host = COM_QUERY_AS(IVexAppFrameHost, dispatch.get());
  dispatch.reset();
  HWND frame = nullptr;
  if (host) host->GetMainFrame(&frame);
  host.reset();
  if (!frame) return S_OK;  // no frame to ask: the click ends quietly
  ::SendMessage(frame, kVexRunCommandRequest, reinterpret_cast<WPARAM>(&request), 0);
  ::PostMessage(frame, kVexRunCommandPosted, 0, 0);
  return S_OK;
}

HRESULT KalModSymbolCmd::RunRightClickCommand(const std::vector<com::Ref<IUnknown>>& elements) {
  size_t first = 0;
  while (first < elements.size() && IsConstraint(elements[first].get())) ++first;
  // An empty selection ends here too, with both numbers 0. For a relationship followed by two
  // symbols, first is 1 and only element 2 is compared with it.
  if (first == elements.size()) return S_OK;  // only bare relationships
  RightClickCommand command;
  HRESULT hr = AskRightClickCommand(elements[first].get(), &command);
  if (FAILED(hr)) return hr;
  if (hr == S_FALSE || !command.NamesOne()) return S_FALSE;
  bool agree = true;
  if (FAILED(hr = OthersAgree(elements, first, command, &agree))) return hr;
  if (!agree) return S_FALSE;
  KalCommandRequest request;
  // S_FALSE, a kind the frame does not run, becomes S_OK: the click ends with nothing sent.
  if ((hr = BuildRequest(command, &request)) != S_OK) return FAILED(hr) ? hr : S_OK;
  return SendToMainFrame(request);
}

// Without a command every selected symbol names, the right click is the modify base's, which
// does nothing with it.
void KalModSymbolCmd::OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {
  if (!m_pSelectSet) return;
  RunRightClickCommand(SelectedElements());
}
