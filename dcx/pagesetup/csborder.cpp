/*
 * Runs the setup page for margins and the background sheet, between the controls and the shared
 * record m_pRecord. OnSetActive loads the margins from the record and OnKillActive writes them
 * back with the background's name and visibility, whereas choosing a background changes the
 * record's size at once. MeasurePicture has to run before the picture is drawn or the preview
 * placed, since it sets the rectangle and paper size they use. The preview holds one background at
 * a time, and m_shownBackground tracks it so that it can be taken out again.
 */
#include "csborder.h"

#include <algorithm>

#include "afx/dataexchange.h"
#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/runtime.h"
#include "numerics/numerics.h"
#include "pagesetupids.h"
#include "sheetaccess.h"
#include "verbframe/messages.h"
#include "win/api.h"
#include "win/gdi.h"

IMPLEMENT_DYNCREATE(CSBorderDlg, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CSBorderDlg, CKalPropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(IDC_BACKGROUND_SHEET, OnBackgroundChosen)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
END_MESSAGE_MAP()

namespace {

constexpr char kBorderSource[] = "dcx\\pagesetup\\CSBORDER";
// A macro, so that __LINE__ gives the line of the failing call; its value is the HRESULT the
// callers return.
#define BORDER_REPORT(hr) HRerr((hr), nullptr, kBorderSource, __LINE__)
constexpr int kPictureInset = 15;
constexpr int kShadow = 2;
constexpr LONG kPreview2d = 16;
// Top, left, right, bottom: the same order as the array in Field and the indexes of m_margins and
// m_shown. Changing it here alone would tie a control to another margin's value.
constexpr int kMarginIds[] = {IDC_TOP_MARGIN, IDC_LEFT_MARGIN, IDC_RIGHT_MARGIN, IDC_BOTTOM_MARGIN};

// The named sheet of the active drawing, asked as iid.
HRESULT SheetNamed(const CString& name, REFIID iid, void** out) {
  com::Ref<IVexSheetCollection> sheets;
  HRESULT hr = pagesetup::GetActiveSheets(sheets.put(), nullptr);
  if (FAILED(hr)) return hr;
  // The variant owns the string allocated for the name, so it is cleared after the lookup whether
  // or not Item succeeded.
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_BSTR;
  key.bstrVal = SysAllocString(name);
  hr = sheets->Item(key, iid, out);
  VariantClear(&key);
  return FAILED(hr) ? BORDER_REPORT(hr) : hr;
}

// rect shrunk (grown for a negative d) by d on each side.
CRect Inset(CRect rect, int d) { return CRect(rect.left + d, rect.top + d, rect.right - d, rect.bottom - d); }

}  // namespace

CSBorderDlg::CSBorderDlg()
    : CSetupPage(IDD_SHEET_BORDER),
      m_wndTop(UOM_TYPE_LENGTH),
      m_wndLeft(UOM_TYPE_LENGTH),
      m_wndRight(UOM_TYPE_LENGTH),
      m_wndBottom(UOM_TYPE_LENGTH) {}

// A sheet still on display is taken out while the preview exists, before the members holding both
// are released.
CSBorderDlg::~CSBorderDlg() {
  if (m_shownBackground && m_preview) RemoveFromPreview();
}

void CSBorderDlg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_BACKGROUND_VISIBLE, m_visible);
}

VexUnitEdit& CSBorderDlg::Field(int margin) {
  VexUnitEdit* fields[] = {&m_wndTop, &m_wndLeft, &m_wndRight, &m_wndBottom};
  return *fields[margin];
}

// The controls are subclassed first because filling the list and showing the margins go through
// their wrappers. m_initialising is cleared only after the values are in place; until then
// OnSetActive and OnKillActive return at once and leave the record untouched.
BOOL CSBorderDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_wndBackground.SubclassDlgItem(IDC_BACKGROUND_SHEET, this);
  for (int m = 0; m < kMargins; ++m) Field(m).SubclassDlgItem(kMarginIds[m], this);
  FillBackgroundList();
  m_visible = m_pRecord->backgroundVisible ? 1 : 0;
  m_margins[kTop] = m_pRecord->topMargin;
  m_margins[kLeft] = m_pRecord->leftMargin;
  m_margins[kRight] = m_pRecord->rightMargin;
  m_margins[kBottom] = m_pRecord->bottomMargin;
  ShowMargins();
  m_initialising = false;
  UpdateData(FALSE);
  return TRUE;
}

// The names of the first background group's sheets, after an empty line for none.
void CSBorderDlg::FillBackgroundList() {
  m_wndBackground.ResetContent();
  com::Ref<IVexSheetCollection> sheets;
  if (FAILED(pagesetup::GetActiveSheets(sheets.put(), nullptr))) return;
  VexNameList groups, names;
  HRESULT hr = sheets->GetGroupNames(&groups);
  if (FAILED(hr)) BORDER_REPORT(hr);
  int remembered = -1;
  // Groups are passed over until the first background group, whose sheets fill the list; the break
  // at the end of the body stops there. The error exits also leave by break, so the name lists are
  // freed below in each case.
  for (int g = 0; g < groups.GetSize(); ++g) {
    com::Bstr group(groups[g]);
    VARIANT_BOOL background = VARIANT_FALSE;
    if (FAILED(hr = sheets->IsBackgroundGroup(group.get(), &background))) {
      BORDER_REPORT(hr);
      break;
    }
    if (!background) continue;
    if (FAILED(hr = sheets->GetGroupSheetNames(group.get(), &names))) {
      BORDER_REPORT(hr);
      break;
    }
    if (names.GetSize() > 0) m_wndBackground.AddString(L"");
    for (int n = 0; n < names.GetSize(); ++n) {
      const int line = m_wndBackground.AddString(names[n]);
      if (!m_pRecord->backgroundName.IsEmpty() && m_pRecord->backgroundName == names[n]) remembered = line;
    }
    break;
  }
  // SetCurSel sends no selection message, so OnBackgroundChosen does not run here; the remembered
  // sheet reaches the preview in OnSetActive. A name that is not found leaves the list without a
  // selection.
  if (remembered >= 0) m_wndBackground.SetCurSel(remembered);
  sheets->FreeGroupNames(&groups);
  sheets->FreeSheetNames(&names);
}

void CSBorderDlg::ShowMargins() {
  for (int m = 0; m < kMargins; ++m) m_shown[m].Show(Field(m), m_margins[m]);
}

// Empty both for no selection and for the list's empty line. ChooseBackground has to tell them
// apart, so it looks at the selection index first.
CString CSBorderDlg::ChosenName() const {
  CString name;
  const int line = m_wndBackground.GetCurSel();
  if (line >= 0) m_wndBackground.GetLBText(line, name);
  return name;
}

BOOL CSBorderDlg::OnSetActive() {
  if (m_initialising || !CPropertyPage::OnSetActive()) return TRUE;
  m_margins[kTop] = m_pRecord->topMargin;
  m_margins[kLeft] = m_pRecord->leftMargin;
  m_margins[kRight] = m_pRecord->rightMargin;
  m_margins[kBottom] = m_pRecord->bottomMargin;
  ShowMargins();
  UpdateData(FALSE);
  HDC dc = ::GetDC(m_hWnd);
  // Measured before CreatePreview, which makes the view's window from m_picture.
  MeasurePicture(dc);
  ::ReleaseDC(m_hWnd, dc);
  if (!m_preview && FAILED(CreatePreview())) return TRUE;
  if (!m_pRecord->applying) {
    // The preview shows the chosen background sheet; the record keeps its own size.
    const double width = m_pRecord->width, height = m_pRecord->height;
    // ChooseBackground also ticks the visible box for a named sheet. With a hidden background,
    // m_visible goes from 0 to 1 in the call and is put back to 0 below, after which
    // CheckDlgButton clears the box again.
    const int sizeOption = m_pRecord->sizeOption, visible = m_visible;
    ChooseBackground();
    m_pRecord->width = width;
    m_pRecord->height = height;
    m_pRecord->sizeOption = sizeOption;
    m_visible = visible;
  }
  CheckDlgButton(IDC_BACKGROUND_VISIBLE, m_visible ? BST_CHECKED : BST_UNCHECKED);
  m_pRecord->lastActivePage = static_cast<int>(SetupPage::Border);
  // The size to return to when the user picks the empty line. If the record is 11 wide and a
  // chosen background makes it 17, ChooseBackground restores the 11 from here. It must therefore
  // be taken after the record's own size is back.
  m_shownWidth = m_pRecord->width;
  m_shownHeight = m_pRecord->height;
  m_shownSizeOption = m_pRecord->sizeOption;
  return TRUE;
}

HRESULT CSBorderDlg::CreatePreview() {
  HRESULT hr = VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                   m_preview.put_void(), 1);
  if (FAILED(hr)) {
    RCfatalerr(CLSID_PreView, 1, hr, kBorderSource, __LINE__);  // no debugger to break into here
    // An empty m_preview makes the next activation try to create the view again.
    m_preview.reset();
    return BORDER_REPORT(hr);
  }
  HWND page = m_hWnd;
  const CRect inside = Inset(m_picture, 1);
  if (FAILED(hr = m_preview->Create(&page, &inside, nullptr, kPreview2d))) return BORDER_REPORT(hr);
  return S_OK;
}

BOOL CSBorderDlg::OnKillActive() {
  if (m_initialising) return TRUE;
  // Fetches the check box into m_visible, which is stored in the record below.
  UpdateData(TRUE);
  // Takes the focus out of a margin field first, so that the field's own handling of losing it has
  // run before the values are read.
  SetFocus();
  for (int m = 0; m < kMargins; ++m) m_shown[m].Read(Field(m), &m_margins[m]);
  m_pRecord->topMargin = m_margins[kTop];
  m_pRecord->leftMargin = m_margins[kLeft];
  m_pRecord->rightMargin = m_margins[kRight];
  m_pRecord->bottomMargin = m_margins[kBottom];
  m_pRecord->backgroundName = static_cast<LPCWSTR>(ChosenName());
  m_pRecord->backgroundVisible = m_visible != 0;
  return TRUE;
}

// Sets m_picture, in the page's client coordinates, and the paper size, which comes from the
// chosen background if there is one and otherwise from the record. If the background's size can't
// be read, or a side is zero, m_picture stays the whole room inside the frame.
void CSBorderDlg::MeasurePicture(HDC dc) {
  CWnd* frame = GetDlgItem(IDC_PICTURE_FRAME);
  if (!frame) return;
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  CString caption;
  frame->GetWindowText(caption);
  SIZE text{};
  ::GetTextExtentPoint32(dc, caption, caption.GetLength(), &text);
  // Lowers the top by about half the caption's height, so that the room starts below the frame's
  // caption: a text 16 high moves it by 6.
  client.top += text.cy / 2 - 2;
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  for (POINT& corner : corners) {
    ::ClientToScreen(frame->m_hWnd, &corner);
    ::ScreenToClient(m_hWnd, &corner);
  }
  m_picture = Inset(CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y), kPictureInset);
  m_paperWidth = m_pRecord->width;
  m_paperHeight = m_pRecord->height;
  const CString chosen = ChosenName();
  if (!chosen.IsEmpty()) {
    com::Ref<IVexSheetSetup> setup;
    HRESULT hr = SheetNamed(chosen, IID_IVexSheetSetup, setup.put_void());
    if (SUCCEEDED(hr) && FAILED(hr = setup->GetWidth(&m_paperWidth))) BORDER_REPORT(hr);
    if (SUCCEEDED(hr) && FAILED(hr = setup->GetHeight(&m_paperHeight))) BORDER_REPORT(hr);
    if (FAILED(hr)) return;
  }
  if (m_paperWidth == 0 || m_paperHeight == 0) return;
  // The paper's proportions, centred in the room there is.
  if (m_paperWidth >= m_paperHeight) {
    // Paper 17 by 11 in a room 300 by 200: 300 / 17 * 11 gives 194, so the top moves down by 100 -
    // 97 = 3 and the bottom up by 3. The taller paper below is treated the same way with left and
    // right.
    const int room = m_picture.Height();
    const int fitted = std::min(room, static_cast<int>(m_picture.Width() / m_paperWidth * m_paperHeight));
    m_picture.top = m_picture.top + room / 2 - fitted / 2;
    m_picture.bottom = fitted / 2 + m_picture.bottom - room / 2;
  } else {
    const int room = m_picture.Width();
    const int fitted = std::min(room, static_cast<int>(m_picture.Height() / m_paperHeight * m_paperWidth));
    m_picture.left = m_picture.left + room / 2 - fitted / 2;
    m_picture.right = fitted / 2 + m_picture.right - room / 2;
  }
}

void CSBorderDlg::OnPaint() {
  // The default handling comes first: it validates the update region, without which WM_PAINT would
  // keep coming, and the picture is then drawn over its result through a separate device context.
  Default();
  HDC dc = ::GetDC(m_hWnd);
  MeasurePicture(dc);
  HWND preview = nullptr;
  if (m_preview && SUCCEEDED(m_preview->GetWindow(&preview)) && preview && preview != reinterpret_cast<HWND>(-1)) {
    // One pixel inside the picture, so that its outline stays visible around the preview. The move
    // itself doesn't redraw, as FitPreview does that at the end, once the window has its new size
    // to zoom in.
    const CRect inside = Inset(m_picture, 1);
    ::SetWindowPos(preview, nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                   SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
  }
  DrawPicture(dc);
  ::ReleaseDC(m_hWnd, dc);
  FitPreview();
}

// The paper with its shadow and, for a paper with a size, the margins scaled onto it.
void CSBorderDlg::DrawPicture(HDC dc) {
  const CRect& p = m_picture;
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  HGDIOBJ oldBrush = SelectObject(dc, window);
  Rectangle(dc, p.left, p.top, p.right, p.bottom);
  // Used only by FillRect and never selected into the device context, so it can be deleted
  // straight after the two shadow strips.
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  const RECT below{p.left + kShadow, p.bottom, p.right + kShadow, p.bottom + kShadow};
  const RECT right{p.right, p.top + kShadow, p.right + kShadow, p.bottom + kShadow};
  FillRect(dc, &below, black);
  FillRect(dc, &right, black);
  DeleteObject(black);
  // A paper without a width or height has no scale for its margins.
  if (m_paperWidth != 0 && m_paperHeight != 0) {
    // Pixels per unit of length, separately for each direction: paper 17 wide drawn 170 pixels
    // wide gives 10, so a left margin of 1.5 starts 15 pixels in.
    const double across = p.Width() / m_paperWidth, down = p.Height() / m_paperHeight;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, p.left + static_cast<int>(across * m_margins[kLeft]), p.top + static_cast<int>(down * m_margins[kTop]),
              p.right - static_cast<int>(across * m_margins[kRight]),
              p.bottom - static_cast<int>(down * m_margins[kBottom]));
    // The former pen goes back first, because an object still selected into a device context must
    // not be deleted; the brush below follows the same order.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  SelectObject(dc, oldBrush);
  DeleteObject(window);
}

void CSBorderDlg::FitPreview() {
  if (!m_preview) return;
  HRESULT hr = S_OK;
  com::Ref<IVexViewManip> manip = COM_QUERY_AS(IVexViewManip, m_preview.get(), &hr);
  if (!manip) return void(BORDER_REPORT(hr));
  com::Ref<IVexViewDisplay> display = COM_QUERY_AS(IVexViewDisplay, m_preview.get(), &hr);
  if (!display) return void(BORDER_REPORT(hr));
  // A paper without a size gives no rectangle to zoom to: the zoom stays as it is.
  if (m_pRecord->width != 0 && m_pRecord->height != 0) {
    // Opposite corners of the paper in drawing coordinates, converted to the view's pixels because
    // ZoomTo is given pixels.
    tagGPosition corners[2] = {{0, 0, 0}, {m_pRecord->width, m_pRecord->height, 0}};
    POINT pixels[2] = {};
    if (FAILED(hr = display->ConvertPoints(1, 2, pixels, corners))) BORDER_REPORT(hr);
    else if (FAILED(hr = manip->ZoomTo(pixels[0].x, pixels[0].y, pixels[1].x, pixels[1].y))) BORDER_REPORT(hr);
  }
  if (FAILED(hr = display->Redraw(nullptr, 0))) BORDER_REPORT(hr);
}

LRESULT CSBorderDlg::OnValueEntered(WPARAM field, LPARAM) {
  const int* id = std::find(std::begin(kMarginIds), std::end(kMarginIds), static_cast<int>(field));
  if (id == std::end(kMarginIds)) return 0;
  const int margin = static_cast<int>(id - std::begin(kMarginIds));
  // Starts from the present margin, which stands if GetValue stores nothing.
  double value = m_margins[margin];
  Field(margin).GetValue(&value);
  // Top and bottom are limited by the paper's height, left and right by its width: on paper 11
  // high, a top margin of 12 becomes 11 and -1 becomes 0. The inner max keeps the upper bound from
  // falling below 0, for which std::clamp is undefined.
  const double limit = margin == kTop || margin == kBottom ? m_paperHeight : m_paperWidth;
  m_margins[margin] = std::clamp(value, 0.0, std::max(limit, 0.0));
  ShowMargins();
  UpdateData(FALSE);
  ::InvalidateRect(m_hWnd, &m_picture, TRUE);
  ::UpdateWindow(m_hWnd);
  return 0;
}

void CSBorderDlg::OnBackgroundChosen() { ChooseBackground(); }

// Brings the preview, the visible box and the record's size in line with the list's selection; no
// selection changes nothing. Paths that reach the end force a repaint, in which OnPaint measures
// the picture for the new paper and fits the preview.
void CSBorderDlg::ChooseBackground() {
  const int line = m_wndBackground.GetCurSel();
  if (line < 0) return;
  const CString name = ChosenName();
  if (!name.IsEmpty()) {
    m_visible = 1;
    CheckDlgButton(IDC_BACKGROUND_VISIBLE, BST_CHECKED);
    // The former background leaves before the new one is looked up, and a failed removal ends the
    // change here.
    if (m_shownBackground && FAILED(RemoveFromPreview())) return;
    com::Ref<IUnknown> sheet;
    if (FAILED(SheetNamed(name, IID_IUnknown, sheet.put_void()))) return;
    if (FAILED(ShowInPreview(sheet.get()))) return;
    HRESULT hr = S_OK;
    com::Ref<IVexSheetSetup> setup = COM_QUERY_AS(IVexSheetSetup, sheet.get(), &hr);
    LONG sizeOption = 0;
    // Width and height go straight into the record, where FitPreview reads them. A missing
    // interface with a successful hr is reported as E_NOINTERFACE.
    if (!setup || FAILED(hr = setup->GetWidth(&m_pRecord->width)) || FAILED(hr = setup->GetHeight(&m_pRecord->height)) ||
        FAILED(hr = setup->GetSizeOption(&sizeOption)))
      return void(BORDER_REPORT(FAILED(hr) ? hr : E_NOINTERFACE));
    m_pRecord->sizeOption = sizeOption;
  } else {
    m_visible = 0;
    CheckDlgButton(IDC_BACKGROUND_VISIBLE, BST_UNCHECKED);
    // Only a background that was on display has changed the record's size, so without one there is
    // nothing to restore.
    if (m_shownBackground) {
      if (m_preview && FAILED(RemoveFromPreview())) return;
      m_shownBackground.reset();
      m_pRecord->width = m_shownWidth;
      m_pRecord->height = m_shownHeight;
      m_pRecord->sizeOption = m_shownSizeOption;
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

// Records the sheet only after the view has accepted it, so m_shownBackground doesn't name a sheet
// that failed to go in. Without a view the sheet is just remembered.
HRESULT CSBorderDlg::ShowInPreview(IUnknown* sheet) {
  if (!m_preview) {
    m_shownBackground = com::Ref<IUnknown>(sheet);
    return S_OK;
  }
  HRESULT hr = S_OK;
  com::Ref<IVexViewElements> elements = COM_QUERY_AS(IVexViewElements, m_preview.get(), &hr);
  if (!elements || FAILED(hr = elements->AddElement(sheet))) return BORDER_REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  m_shownBackground = com::Ref<IUnknown>(sheet);
  return S_OK;
}

// Callers check m_shownBackground first, as it is the element passed for removal. If removal fails
// it stays set, so the sheet still counts as shown and a later choice tries again.
HRESULT CSBorderDlg::RemoveFromPreview() {
  if (!m_preview) {
    m_shownBackground.reset();
    return S_OK;
  }
  HRESULT hr = S_OK;
  com::Ref<IVexViewElements> elements = COM_QUERY_AS(IVexViewElements, m_preview.get(), &hr);
  if (!elements || FAILED(hr = elements->RemoveElement(m_shownBackground.get())))
    return BORDER_REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  m_shownBackground.reset();
  return S_OK;
}
