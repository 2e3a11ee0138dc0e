/*
 * Holds what the view navigation commands share while the user works with the pointer: the working
 * view, the cursor, prompts, a timed press and a rubber line. WakeInView shows cursor and prompt,
 * then enters the current view, which fills m_pWorkingView; messages then pass through WindowProc,
 * where a focus change may move the work to another view. The drawing code depends on
 * m_pWorkingView, so feedback is erased before that pointer changes or is released. EndCommand
 * asks the command manager to stop, and Sleep clears up.
 */
#include "viewnavcmd.h"

#include <cwchar>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "viewrtns.h"
#include "win/ansiapi.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/timeb.h"

#define VEX_SOURCE_PATH "dcx\\panzoom\\VIEWNAVCMD"

IMPLEMENT_DYNAMIC(ViewNavCmd, VexMsgTarget)

BEGIN_MESSAGE_MAP(ViewNavCmd, VexMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

// Messages of the window's frame, painting and activation that a navigation command leaves
// alone: WM_NCCREATE to WM_NCACTIVATE, and 0x363.
bool FrameMessage(UINT message) { return (message >= 0x81 && message <= 0x86) || message == 0x363; }
}  // namespace

ViewNavCmd::~ViewNavCmd() = default;

HRESULT ViewNavCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (!document) return E_POINTER;
  ReadArguments(arguments);
  return hr;
}

// COM promises one fixed pointer per object for IUnknown alone, so both sides are queried for it
// before comparing; different interface pointers of one view still match. A null view, or no
// working view, gives false.
bool ViewNavCmd::IsWorkingView(IUnknown* view) const {
  if (!view || !m_pWorkingView) return false;
  com::Ref<IUnknown> one = COM_QUERY_AS(IUnknown, view);
  com::Ref<IUnknown> working = COM_QUERY_AS(IUnknown, m_pWorkingView.get());
  return one && one.get() == working.get();
}

HRESULT ViewNavCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  if (FrameMessage(message)) {
    if (result) *result = 0;
    return S_OK;
  }
  // The switch comes before the base class handles the message, so a handler already finds the new
  // working view.
  if (message == WM_SETFOCUS && view && !IsWorkingView(view)) TakeView(view);
  HRESULT hr = VexMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT ViewNavCmd::SetView(IUnknown* view) {
  HRESULT hr = VexMsgTarget::SetView(view);
  if (FAILED(hr)) return hr;
  if (IsWorkingView(view) && !m_bCursorShown) {
    ShowCursor();
  } else if (!IsWorkingView(view) && m_bCursorShown) {
    m_bCursorShown = false;
    ResetCursor();
  }
  return hr;
}

HRESULT ViewNavCmd::Sleep(LONG flags) {
  // The order matters: erasing and leaving both need m_pWorkingView, so it is released last.
  EraseFeedback();
  ShowPrompt("  ");
  LeaveView();
  HRESULT hr = VexMsgTarget::Sleep(flags);
  m_pWorkingView.reset();
  return hr;
}

HRESULT ViewNavCmd::GetProperties(LONG* first, LONG* second) {
  return KalTellProperties(first, second, kVexInteractiveCommand,
                           kVexCommandTransparent | kVexCommandViewOnly);
}

bool ViewNavCmd::IsArgument(LPCOLESTR arguments, const wchar_t* word) {
  return arguments && std::wcscmp(arguments, word) == 0;
}

void ViewNavCmd::TakeView(IUnknown* view) {
  // Erased first, because the line lies in the window of the view about to be replaced.
  EraseFeedback();
  m_pWorkingView = COM_QUERY_AS(IVexView, view);
}

HRESULT ViewNavCmd::ShowCursor() {
  HRESULT hr = SetCustomCursor(CursorId());
  m_bCursorShown = true;
  return hr;
}

void ViewNavCmd::ShowPrompt(const char* text) { SetPrompt(GUserText(text)); }

void ViewNavCmd::LoadPrompt(UINT id, char* text) {
  // A failed load thus leaves an empty string. The buffer must have room for kPromptSize
  // characters.
  text[0] = '\0';
  HINSTANCE resources = nullptr;
  if (GetResourceHandle(&resources)) LoadStringA(resources, id, text, static_cast<int>(kPromptSize));
}

void ViewNavCmd::LoadPrompts(UINT first, UINT second, UINT third) {
  LoadPrompt(first, m_szPrompt1);
  LoadPrompt(second, m_szPrompt2);
  if (third) LoadPrompt(third, m_szPrompt3);
}

HRESULT ViewNavCmd::WakeInView(const char* prompt) {
  ShowCursor();
  ShowPrompt(prompt);
  return EnterView();
}

HRESULT ViewNavCmd::EnterView() {
  HRESULT hr = EnterViewCommand(m_pView, m_pWorkingView.put());
  if (FAILED(hr)) return Fail(hr, __LINE__);
  FocusWindowOf(m_pView);
  return S_OK;
}

void ViewNavCmd::LeaveView() {
  if (!m_pWorkingView) return;
  HRESULT hr = LeaveViewCommand(m_pWorkingView.get());
  if (FAILED(hr)) Fail(hr, __LINE__);
}

void ViewNavCmd::FocusWindowOf(IUnknown* view) {
  auto shown = COM_QUERY_AS(IVexView, view);
  HWND window = nullptr;
  if (shown && SUCCEEDED(shown->GetWindow(&window))) SetFocus(window);
}

double ViewNavCmd::Now() {
  _timeb now{};
  _ftime(&now);
  return static_cast<double>(now.time) + now.millitm * 0.001;
}

void ViewNavCmd::Press() {
  m_bButtonDown = true;
  m_bDragging = false;
  m_dPressTime = Now();
}

bool ViewNavCmd::DragMayStart() {
  // The first two calls just raise the count from 0 to 2; the third is the first to test the time
  // since Press. Press leaves the count alone, so it carries on until a command resets it.
  if (m_nMoveCount < kMovesBeforeDrag) {
    ++m_nMoveCount;
    return false;
  }
  return DragDelayPassed();
}

HRESULT ViewNavCmd::ShowRubberLine(POINT from, POINT to) {
  EraseRubberLine();
  HRESULT hr = DrawRubberLine(from, to);
  if (FAILED(hr)) return hr;
  m_lineFrom = from;
  m_lineTo = to;
  m_bLineShown = true;
  return S_OK;
}

void ViewNavCmd::EraseRubberLine() {
  if (!m_bLineShown) return;
  // R2_NOT inverts the pixels under the line, so drawing the stored end points again restores
  // them. Without the flag, a second erase would make the line reappear.
  DrawRubberLine(m_lineFrom, m_lineTo);
  m_bLineShown = false;
}

HRESULT ViewNavCmd::DrawRubberLine(POINT from, POINT to) {
  HWND window = nullptr;
  if (!m_pWorkingView || FAILED(m_pWorkingView->GetWindow(&window))) return Fail(E_FAIL, __LINE__);
  HDC dc = GetDC(window);
  if (!dc) return Fail(E_FAIL, __LINE__);
  const int oldRop = SetROP2(dc, R2_NOT);
  // Stock objects need no deletion, but the old pen and brush go back into the DC before its
  // release.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
  ReleaseDC(window, dc);
  return S_OK;
}

void ViewNavCmd::OnRButtonUp(UINT, CPoint) { EndCommand(); }

void ViewNavCmd::OnKeyUp(UINT key, UINT, UINT) {
  if (key != VK_ESCAPE) return;
  EraseFeedback();
  EndCommand();
}

void ViewNavCmd::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}
