/*
 * Runs a dialog bar that sits docked in the main frame or is moved into a floating frame window of
 * its own, and keeps one shared ribbon bar per host session. CBRS_FLOATING together with a live
 * m_floatFrame window is the state that showing, layout and parent lookup branch on.
 * StoreLastPosition copies the bar's place into members and WriteToRegistry saves those members,
 * so the first has to run before the second. EngGetRibbonBar builds the ribbon on demand and
 * rebuilds it when the host's generation changes.
 */
#include "verbframe/vexdialogbar.h"

#include <string>
#include <utility>

#include "afx/cstring.h"
#include "control/ctl.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/mainframe.h"
#include "win/api.h"
#include "win/host.h"
#include "win/windows.h"

IMPLEMENT_DYNAMIC(VexDialogBar, CDialogBar)

VexDialogBar::~VexDialogBar() {
  CloseRegKey();
  VexDialogBar::DestroyWindow();
}

BOOL VexDialogBar::Create(CWnd* frame, UINT templateId, UINT style, UINT id, UINT flags, LPCWSTR name,
                          HINSTANCE resources) {
  if (!CDialogBar::Create(resources, frame, templateId, style, id)) return FALSE;
  m_flags = flags;
  // The bar starts hidden, so that it does not appear before the caller has docked or floated it.
  ShowWindow(SW_HIDE);
  if (name) SetWindowText(name);
  return TRUE;
}

BOOL VexDialogBar::Float() {
  if (!m_hWnd || !(m_flags & kFloatable)) return FALSE;
  // The frame is made on the first float and reused later. If it cannot be made, the bar keeps its
  // parent and style. Nothing is shown here; ShowBar shows the frame together with the bar.
  if (!m_floatFrame.m_hWnd && !m_floatFrame.CreateEx(0, nullptr, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 60, nullptr, nullptr))
    return FALSE;
  ::SetParent(m_hWnd, m_floatFrame.m_hWnd);
  m_dwStyle |= CBRS_FLOATING;
  return TRUE;
}

CWnd* VexDialogBar::GetParentFrame() const {
  return (m_dwStyle & CBRS_FLOATING) && m_floatFrame.m_hWnd ? const_cast<CWnd*>(&m_floatFrame) : GetParent();
}

void VexDialogBar::ShowBar(BOOL show) {
  if (!m_hWnd) return;
  if ((m_dwStyle & CBRS_FLOATING) && m_floatFrame.m_hWnd) m_floatFrame.ShowWindow(show ? SW_SHOW : SW_HIDE);
  ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void VexDialogBar::RecalcFloatingLayout(BOOL) {
  if (!(m_dwStyle & CBRS_FLOATING) || !m_floatFrame.m_hWnd) return;
  RECT bar{};
  GetWindowRect(&bar);
  m_floatFrame.SetWindowPos(nullptr, 0, 0, bar.right - bar.left, bar.bottom - bar.top, SWP_NOMOVE | SWP_NOZORDER);
  ++m_floatLayouts;
}

// Tests the bar's own style bit, so a bar inside a hidden frame still counts as shown.
BOOL VexDialogBar::IsBarShown() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0 ? TRUE : FALSE; }

BOOL VexDialogBar::DestroyWindow() {
  BOOL destroyed = m_hWnd ? CDialogBar::DestroyWindow() : FALSE;
  // The bar goes first: once floated it is a child of this frame, and destroying the frame would
  // take its window along.
  if (m_floatFrame.m_hWnd) m_floatFrame.DestroyWindow();
  return destroyed;
}

void VexDialogBar::StoreLastPosition() {
  VexMainFrame* frame = EngGetMainFrame();
  if (!m_hWnd || !frame) return;
  const VexMainFrame::BarPlace place = frame->PlaceOf(this);
  // Without a dock bar there is no place to record, and the last known one is kept.
  if (place.dockBarId == 0) return;
  m_dockBarId = place.dockBarId;
  // Docked and floating points are kept apart, so floating the bar does not lose where it was
  // docked.
  POINT& kept = place.dockBarId == AFX_IDW_DOCKBAR_FLOAT ? m_floatPoint : m_dockPoint;
  kept = place.point;
  RECT rect{};
  GetWindowRect(&rect);
  m_height = rect.bottom - rect.top;
}

BOOL VexDialogBar::WriteToRegistry() {
  // The key stays open in m_regKey after a write, so an earlier handle is closed before it is
  // overwritten.
  CloseRegKey();
  CString title;
  GetWindowText(title);
  const std::wstring path = std::wstring(L"Software\\Norvel\\Applications\\") + kVexApplicationProgramId + L"\\Bars\\" +
                            static_cast<const wchar_t*>(title);
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_regKey, nullptr) !=
      ERROR_SUCCESS) {
    m_regKey = nullptr;
    return FALSE;
  }
  // Coordinates can be negative and are stored as their 32-bit pattern: a DockX of -5 is written
  // as 4294967291 and must be cast back to a signed type when read.
  const std::pair<const wchar_t*, DWORD> values[] = {
      {L"DockBarId", m_dockBarId},
      {L"DockX", static_cast<DWORD>(m_dockPoint.x)},
      {L"DockY", static_cast<DWORD>(m_dockPoint.y)},
      {L"FloatX", static_cast<DWORD>(m_floatPoint.x)},
      {L"FloatY", static_cast<DWORD>(m_floatPoint.y)},
      {L"Height", static_cast<DWORD>(m_height)},
      {L"Visible", IsBarShown() ? 1u : 0u}};
  for (const auto& [name, value] : values)
    RegSetValueEx(m_regKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  return TRUE;
}

void VexDialogBar::CloseRegKey() {
  if (m_regKey) RegCloseKey(m_regKey);
  m_regKey = nullptr;
}

namespace {

constexpr UINT kRibbonBarTemplate = 9001;

// Kept reachable for the life of the process; its window belongs to the session's frame.
VexDialogBar*& RibbonBar() {
  static VexDialogBar* bar = nullptr;
  return bar;
}

VexDialogBar* MakeRibbonBar(VexMainFrame* frame) {
  HINSTANCE resources = LoadLibrary(L"engine.DRX");
  if (!resources) return nullptr;
  auto* bar = new VexDialogBar;
  if (!bar->Create(frame, kRibbonBarTemplate, CBRS_TOP, CtlGetFreeBarId(frame->GetSafeHwnd()), VexDialogBar::kFloatable,
                   L"Ribbon", resources)) {
    delete bar;
    return nullptr;
  }
  bar->EnableDocking(CBRS_ALIGN_ANY);
  // Docking has to be enabled on the bar before this call, and the place is stored last because it
  // is known only once the bar is docked.
  frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, nullptr);
  frame->ShowControlBar(bar, TRUE, FALSE);
  bar->StoreLastPosition();
  return bar;
}

}  // namespace

VexDialogBar* EngGetRibbonBar() {
  VexDialogBar*& bar = RibbonBar();
  static unsigned long long generation = 0;
  if (bar && generation == win::Host::Generation() && bar->GetSafeHwnd()) return bar;
  if (bar) {  // its window went with the frame of an earlier session
    // A window of an earlier session is no longer this object's to destroy. Detaching clears
    // m_hWnd, so the destructor skips the window.
    if (generation != win::Host::Generation()) bar->Detach();
    delete std::exchange(bar, nullptr);
  }
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return nullptr;
  // Noted only once a frame exists. If MakeRibbonBar then fails, bar stays null and the next call
  // tries again.
  generation = win::Host::Generation();
  bar = MakeRibbonBar(frame);
  return bar;
}
