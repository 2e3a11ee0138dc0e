/*
 * Shows which relationship kinds are displayed as check boxes and paints a picture for them from
 * the command frame's resources. One table ties each box to its preference kind, and its row
 * number is also the index into m_nShown, which carries the values between preferences, data
 * exchange and OK. Kinds that share a choice are written together when OK is pressed.
 */
#include "tslrel.h"

#include "afx/dataexchange.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "prefkeeper/prefstessel.h"
#include "snapsenseids.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/textapi.h"

namespace {

constexpr UINT kRelationshipsPage = 6069;

// Each check box and the relationship kind it shows and sets.
struct TslBox {
  int id;
  int kind;
};
// Kinds 5 to 8, 10 and 13 have no row and so no box. A new row needs a larger kBoxCount, which
// also sizes m_nShown.
constexpr TslBox kTslBoxes[CTslRelationships::kBoxCount] = {{1341, 0}, {1359, 1},  {1371, 2},  {1385, 3}, {1408, 4},
                                                            {1412, 9}, {1420, 11}, {1415, 12}, {1421, 14}};
// Parallel and perpendicular are one choice.
constexpr int kParallelKind = 9, kPerpendicularKind = 10;

struct TslPicture {
  int staticId;
  UINT bitmap;
};
constexpr TslPicture kTslPictures[] = {{1281, 134}, {1289, 128}, {1296, 137}, {1308, 125}, {1315, 139},
                                       {1324, 131}, {1333, 163}, {1364, 142}, {1352, 145}};

}  // namespace

BEGIN_MESSAGE_MAP(CTslRelationships, CKalPropertyPage)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTslRelationships::CTslRelationships() : CKalPropertyPage(kRelationshipsPage) {}

CTslRelationships::~CTslRelationships() = default;

void CTslRelationships::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  for (int i = 0; i < kBoxCount; ++i) DDX_Check(dx, kTslBoxes[i].id, m_nShown[i]);
}

BOOL CTslRelationships::OnInitDialog() {
  if (!CmdFrameGetResourceHandle(&m_hResources)) {
    REPORT(E_FAIL);
    return TRUE;
  }
  CKalPropertyPage::OnInitDialog();
  KalPrefsTessel prefs;
  for (int i = 0; i < kBoxCount; ++i) {
    int shown = 0;
    // A kind whose preference can't be read keeps the initial 0 and shows unchecked.
    if (SUCCEEDED(prefs.GetShowRelationship(kTslBoxes[i].kind, &shown))) m_nShown[i] = shown;
  }
  UpdateData(FALSE);
  return TRUE;
}

void CTslRelationships::OnOK() {
  KalPrefsTessel prefs;
  for (int i = 0; i < kBoxCount; ++i) {
    prefs.SetShowRelationship(kTslBoxes[i].kind, m_nShown[i]);
    // Box 1412 stands for both kinds: ticking it stores 1 under 9 and under 10.
    if (kTslBoxes[i].kind == kParallelKind) prefs.SetShowRelationship(kPerpendicularKind, m_nShown[i]);
  }
  // The alignment pair has no box here, but OK still levels it to the horizontal value: horizontal
  // 1 and vertical 0 become 1 and 1.
  int aligned = 0;
  prefs.GetShowRelationship(kAlignHorizontal, &aligned);
  prefs.SetShowRelationship(kAlignHorizontal, aligned);
  prefs.SetShowRelationship(kAlignVertical, aligned);
  CKalPropertyPage::OnOK();
}

void CTslRelationships::OnPaint() {
  Default();
  // The handle stays null when the resources weren't found, and then no picture is painted.
  if (!m_hResources) return;
  HDC page = ::GetDC(m_hWnd);
  for (const TslPicture& picture : kTslPictures) PaintPicture(page, picture.staticId, picture.bitmap);
  ::ReleaseDC(m_hWnd, page);
}

// The picture at its own size at the static's corner, on the page's own colour there.
void CTslRelationships::PaintPicture(HDC page, int staticId, UINT bitmapId) {
  HWND place = ::GetDlgItem(m_hWnd, staticId);
  HBITMAP bitmap = ::LoadBitmap(m_hResources, MAKEINTRESOURCE(bitmapId));
  if (!place || !bitmap) {
    if (bitmap) ::DeleteObject(bitmap);
    return;
  }
  RECT rect{};
  ::GetWindowRect(place, &rect);
  // The static serves only as a place marker. Its rectangle comes in screen coordinates, while the
  // page's context draws in client ones.
  POINT corner{rect.left, rect.top};
  ::ScreenToClient(m_hWnd, &corner);
  BITMAP size{};
  ::GetObject(bitmap, sizeof size, &size);
  const COLORREF oldText = ::SetTextColor(page, ::GetSysColor(COLOR_WINDOWTEXT));
  // The colour is read before the copy covers that pixel. For a monochrome picture, set bits take
  // this background and clear bits the text colour.
  const COLORREF oldBack = ::SetBkColor(page, ::GetPixel(page, corner.x, corner.y));
  HDC memory = ::CreateCompatibleDC(page);
  HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  ::BitBlt(page, corner.x, corner.y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, oldBitmap);
  ::DeleteDC(memory);
  ::SetBkColor(page, oldBack);
  ::SetTextColor(page, oldText);
  ::DeleteObject(bitmap);
}
