/*
 * Edits the two sensing zones as numbers with spin controls and paints a preview of the cursor for
 * the tolerance zone. Opening the page reads the preferences into the members and from there into
 * the controls, and OK writes the members back. Typing a tolerance updates its member at once and
 * redraws the preview, while the intent zone moves only with the data exchange.
 */
#include "tslcursor.h"

#include <algorithm>

#include "afx/dataexchange.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "prefkeeper/prefstessel.h"
#include "snapsenseids.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/textapi.h"

namespace {

constexpr UINT kCursorPage = 6068;
constexpr int kPreview = 1203, kIntentEdit = 1576, kToleranceEdit = 1575;
constexpr int kToleranceSpin = 1288, kIntentSpin = 1295;
// The cursor of zone z is resource kCursorBase + z (141 to 150).
constexpr int kCursorBase = 138;
// The preview is drawn inside the control, off its edges and below its caption.
constexpr int kPreviewMargin = 10, kPreviewCaption = 8;
constexpr COLORREF kGreyWindow = 0x808080;

// The range message takes the upper limit in the low word, hence the maximum first. The range is
// set before the position because a spin control limits a position to its current range.
void SetSpin(HWND spin, int position) {
  if (!spin) return;
  ::SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(kZoneMax, kZoneMin));
  ::SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(position, 0));
}

}  // namespace

BEGIN_MESSAGE_MAP(CTslCursor, CKalPropertyPage)
  ON_WM_PAINT()
  ON_EN_CHANGE(kToleranceEdit, OnChangeTolerance)
END_MESSAGE_MAP()

CTslCursor::CTslCursor() : CKalPropertyPage(kCursorPage) {}

CTslCursor::~CTslCursor() = default;

// The controls are attached before any text is exchanged. Each range check directly follows its
// own field's exchange, since a failed check sends the user back to the control exchanged last.
void CTslCursor::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kPreview, m_wndPreview);
  DDX_Control(dx, kIntentEdit, m_wndIntentZone);
  DDX_Control(dx, kToleranceEdit, m_wndToleranceZone);
  DDX_Text(dx, kToleranceEdit, m_nToleranceZone);
  DDV_MinMaxInt(dx, m_nToleranceZone, kZoneMin, kZoneMax);
  DDX_Text(dx, kIntentEdit, m_nIntentZone);
  DDV_MinMaxInt(dx, m_nIntentZone, kZoneMin, kZoneMax);
}

BOOL CTslCursor::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  KalPrefsTessel prefs;
  int zone = 0;
  // A preference that can't be read leaves the member's initial value, 4 for the tolerance and 10
  // for the intent.
  if (SUCCEEDED(prefs.GetToleranceZone(&zone))) m_nToleranceZone = zone;
  if (SUCCEEDED(prefs.GetIntentZone(&zone))) m_nIntentZone = zone;
  m_hToleranceSpin = ::GetDlgItem(m_hWnd, kToleranceSpin);
  m_hIntentSpin = ::GetDlgItem(m_hWnd, kIntentSpin);
  SetSpin(m_hToleranceSpin, m_nToleranceZone);
  SetSpin(m_hIntentSpin, m_nIntentZone);
  UpdateData(FALSE);
  return TRUE;
}

// Stores the members, not the edit texts, so the data exchange must have taken over and checked
// the texts before this runs.
void CTslCursor::OnOK() {
  KalPrefsTessel prefs;
  prefs.SetToleranceZone(m_nToleranceZone);
  prefs.SetIntentZone(m_nIntentZone);
  CKalPropertyPage::OnOK();
}

void CTslCursor::OnPaint() {
  // The default painting comes first, otherwise it would cover the preview.
  Default();
  DrawPreview();
}

// Only the tolerance zone shows in the preview.
void CTslCursor::OnChangeTolerance() {
  // The edit can report a change before its member is attached. An emptied edit, as between
  // deleting and retyping, keeps the last zone and picture.
  if (!m_wndToleranceZone.m_hWnd || m_wndToleranceZone.GetWindowTextLength() == 0) return;
  wchar_t text[16] = {};
  m_wndToleranceZone.GetWindowText(text, 16);
  m_nToleranceZone = static_cast<int>(std::wcstol(text, nullptr, 10));
  DrawPreview();
}

// Drawn off-screen, then copied onto the control at once: the window's colour framed in its
// text colour, the cursor centred in it.
void CTslCursor::DrawPreview() {
  if (!m_wndPreview.m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_wndPreview.m_hWnd, &client);
  // A client area of 100 by 80 leaves left 10, top 18, right 90 and bottom 70, a picture of 80 by
  // 52.
  const RECT area{client.left + kPreviewMargin, client.top + kPreviewMargin + kPreviewCaption,
                  client.right - kPreviewMargin, client.bottom - kPreviewMargin};
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  HDC preview = ::GetDC(m_wndPreview.m_hWnd);
  HDC memory = ::CreateCompatibleDC(preview);
  // Made to match the control's context, because a new memory context holds a monochrome bitmap
  // and would yield another.
  HBITMAP bitmap = ::CreateCompatibleBitmap(preview, width, height);
  HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  const COLORREF background = ::GetSysColor(COLOR_WINDOW);
  HBRUSH brush = ::CreateSolidBrush(background);
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldBrush = ::SelectObject(memory, brush);
  HGDIOBJ oldPen = ::SelectObject(memory, pen);
  ::Rectangle(memory, 0, 0, width, height);
  // The position is relative to the bitmap, not the control: in 80 by 52 a 32 pixel cursor starts
  // at 24, 10.
  DrawCursor(memory,
             POINT{(width - ::GetSystemMetrics(SM_CXCURSOR)) / 2, (height - ::GetSystemMetrics(SM_CYCURSOR)) / 2},
             background);
  ::BitBlt(preview, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, oldPen);
  ::SelectObject(memory, oldBrush);
  ::SelectObject(memory, oldBitmap);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(m_wndPreview.m_hWnd, preview);
}

// The upper half of the cursor's mask (its shape): set bits keep the window's colour, clear
// ones take its opposite (white on a mid-grey window, where the opposite is grey again).
void CTslCursor::DrawCursor(HDC memory, POINT box, COLORREF background) {
  // The member may hold a half-typed number: the 1 of 12 is drawn as zone 3, resource 141, and 25
  // as zone 12, resource 150.
  const int zone = std::clamp(m_nToleranceZone, kZoneMin, kZoneMax);
  HINSTANCE resources = nullptr;
  HCURSOR cursor = CmdFrameGetResourceHandle(&resources) ? ::LoadCursor(resources, MAKEINTRESOURCE(kCursorBase + zone)) : nullptr;
  ICONINFO info{};
  // GetIconInfo hands over copies of the bitmaps, which are deleted below. The cursor itself is
  // shared and is not destroyed.
  if (!cursor || !::GetIconInfo(cursor, &info)) return;
  if (info.hbmMask) {
    BITMAP mask{};
    ::GetObject(info.hbmMask, sizeof mask, &mask);
    HDC source = ::CreateCompatibleDC(memory);
    HGDIOBJ oldMask = ::SelectObject(source, info.hbmMask);
    // A white window gives black. The mask clears the top byte, which a COLORREF keeps at zero.
    // The complement of 0x808080 is 0x7F7F7F, too close to be seen, hence white.
    const COLORREF opposite = background == kGreyWindow ? 0xFFFFFF : (~background & 0xFFFFFF);
    // Copying from a monochrome bitmap takes both colours from the destination context, so they
    // are set on memory and not on source.
    const COLORREF oldBack = ::SetBkColor(memory, background);
    const COLORREF oldText = ::SetTextColor(memory, opposite);
    ::BitBlt(memory, box.x, box.y, mask.bmWidth, mask.bmHeight / 2, source, 0, 0, SRCCOPY);
    ::SetTextColor(memory, oldText);
    ::SetBkColor(memory, oldBack);
    ::SelectObject(source, oldMask);
    ::DeleteDC(source);
    ::DeleteObject(info.hbmMask);
  }
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
}
