#include "afx/propertysheet.h"
#include "afx/controllook.h"
#include "afx/listgesture.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <map>
#include <string>

#include "afx/comboboxex.h"
#include "afx/dlgtemplate.h"
#include "afx/modstate.h"
#include "afx/olecontrolsite.h"
#include "cellsheet/gridcontrol.h"
#include "com/ref.h"
#include "resfile/resfile.h"
#include "win/gdi.h"
#include "win/host.h"
#include "win/user_refusal.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
  ON_COMMAND(IDHELP, OnHelpButton)
END_MESSAGE_MAP()

namespace {

std::function<void()>& SheetStepHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void AfxSetSheetStepHook(std::function<void()> hook) { SheetStepHook() = std::move(hook); }

// The scripted user's hands inside a running sheet.
class CPropertySheetUser {
 public:
  explicit CPropertySheetUser(CPropertySheet& sheet) : sheet_(sheet) {}

  void Run(const std::vector<win::SheetStep>& steps) {
    for (const win::SheetStep& step : steps) {
      if (Ended() || win::UserStepRefused()) return;
      Do(step);
      if (SheetStepHook()) SheetStepHook()();
    }
  }

 private:
  using Action = win::SheetStep::Action;

  bool Ended() const { return sheet_.m_nModalResult != -1 || !sheet_.m_hWnd; }

  void Do(const win::SheetStep& step) {
    switch (step.action) {
      case Action::Page: sheet_.SetActivePage(step.id); return;
      case Action::Type: Type(step.id, step.text.c_str()); return;
      case Action::Choose: Choose(step.id, step.text); return;
      case Action::Tick: Enter(step.id, step.text.c_str()); return;
      case Action::Press: Press(step.id); return;
      case Action::Key: Key(step.id); return;
      case Action::Help: Help(Control(step.id)); return;
      case Action::Menu: Menu(Control(step.id)); return;
      case Action::Grid: Grid(step); return;
      case Action::Look: step.id ? Look(step.id) : LookAtAll(); return;
    }
  }

  // What the user reads: the sheet's pages (text: their template ids in order, caption: their
  // tab texts joined by line breaks, textId: the active one's index, source: what is drawn on
  // the active page, as DrawnOn says), then per control of the active page Event{"sheetPageControl"}: caption
  // the page's template id, textId the control id, text its text (a list box: its entries,
  // one per line), flags its window style (WS_VISIBLE, ES_READONLY, ...), answer the entry
  // count of a list or combo box.
  void LookAtAll() {
    std::wstring templates, tabs;
    for (int i = 0; i < sheet_.GetPageCount(); ++i) {
      templates += (i ? L" " : L"") + std::to_wstring(sheet_.GetPage(i)->m_nIDTemplate);
      tabs += (i ? L"\n" : L"") + sheet_.GetPage(i)->GetCaption().Str();
    }
    CPropertyPage* page = sheet_.GetActivePage();
    Record("sheetPages", templates, sheet_.m_nActive, page && page->m_hWnd ? AfxDrawnOn(page->m_hWnd) : "", tabs);
    if (!page || !page->m_hWnd) return;
    const std::wstring caption = std::to_wstring(page->m_nIDTemplate);
    for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      const int id = ::GetDlgCtrlID(child);
      if (id <= 0 || id >= 0xFFFF) continue;
      win::Event event;
      event.type = "sheetPageControl";
      event.caption = caption;
      event.textId = id;
      event.flags = static_cast<UINT>(::GetWindowLongPtr(child, GWL_STYLE));
      event.text = ShownText(child, event.answer);
      win::Host::Current().Events().Append(std::move(event));
      RecordDrawing(caption, id, child);
    }
  }

  // What was drawn on a control of the page since its last redraw, when anything was:
  // Event{"sheetPageDrawing", caption = the page's template id, textId = the control id, text =
  // one line per shape: its kind, box (x1 y1 x2 y2), pen colour, brush and text}.
  static void RecordDrawing(const std::wstring& page, int id, HWND control) {
    std::wstring lines;
    for (const win::GdiShape& shape : win::GdiShapes(control)) {
      lines += CString(shape.kind.c_str()).Str() + L" " + std::to_wstring(shape.x1) + L" " + std::to_wstring(shape.y1) +
               L" " + std::to_wstring(shape.x2) + L" " + std::to_wstring(shape.y2) + L" " +
               CString(AfxColourName(shape.pen.colour).c_str()).Str() + L" " +
               CString(shape.brush.c_str()).Str() + (shape.text.empty() ? L"" : L" " + CString(shape.text.c_str()).Str()) +
               L"\n";
    }
    if (lines.empty()) return;
    win::Event event;
    event.type = "sheetPageDrawing";
    event.caption = page;
    event.textId = id;
    event.text = lines;
    win::Host::Current().Events().Append(std::move(event));
  }

  static void Record(const char* type, const std::wstring& text, long textId, const std::string& source = "",
                     const std::wstring& caption = L"") {
    win::Event event;
    event.type = type;
    event.text = text;
    event.caption = caption;
    event.textId = textId;
    event.source = source;
    win::Host::Current().Events().Append(std::move(event));
  }

  static std::wstring ShownText(HWND control, int& entries) {
    wchar_t kind[16] = {};
    ::GetClassName(control, kind, 16);
    const bool list = CString(kind).CompareNoCase(L"LISTBOX") == 0;
    const bool combo = CString(kind).CompareNoCase(L"COMBOBOX") == 0;
    entries = list ? static_cast<int>(::SendMessage(control, LB_GETCOUNT, 0, 0))
                   : combo ? static_cast<int>(::SendMessage(control, CB_GETCOUNT, 0, 0)) : 0;
    std::wstring text;
    if (list) {
      for (int i = 0; i < entries; ++i) {
        std::wstring entry(static_cast<size_t>(::SendMessage(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        ::SendMessage(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
        text += (i ? L"\n" : L"") + std::wstring(entry.c_str());
      }
      return text;
    }
    text.resize(static_cast<size_t>(::GetWindowTextLength(control)) + 1);
    ::GetWindowText(control, text.data(), static_cast<int>(text.size()));
    return text.c_str();
  }

  // A grid step on a grid (or list box) of the active page, else of the sheet.
  void Grid(const win::SheetStep& step) {
    CPropertyPage* page = sheet_.GetActivePage();
    AfxGridStep(page && page->m_hWnd ? page->m_hWnd : sheet_.m_hWnd, step);
  }

  // Event{"sheetControl", textId = id, text = what the control shows (a list's selected
  // entry), caption = a list's entries joined by "\n", answer = 1 enabled 0 disabled, -1
  // missing, x = a list's entry count or a button's check state, y = a list's selected
  // index (-1 none), source = an extended combo's pictures per entry, "image/selected"
  // joined by ",", or what is drawn on any other control (DrawnOn)}.
  void Look(int id) {
    win::Event event;
    event.type = "sheetControl";
    event.textId = id;
    HWND control = Control(id);
    event.answer = !control ? -1 : ::IsWindowEnabled(control) ? 1 : 0;
    if (control) AfxLookIntoControl(control, event);
    win::Host::Current().Events().Append(std::move(event));
  }

  // The control on the active page (a grid further down it too), else on the sheet.
  HWND Control(int id) const {
    if (CPropertyPage* page = sheet_.GetActivePage(); page && page->m_hWnd) {
      if (HWND grid = AfxGridBelow(page->m_hWnd, id)) return grid;
      if (HWND control = ::GetDlgItem(page->m_hWnd, id)) return control;
    }
    return ::GetDlgItem(sheet_.m_hWnd, id);
  }
  HWND Owner(HWND control) const { return ::GetParent(control); }
  // The control, when a user could use it: a disabled one refuses the step, which ends the
  // answer's steps.
  HWND Usable(HWND control, int id) const {
    if (!control || ::IsWindowEnabled(control)) return control;
    win::RefuseUserStep("control " + std::to_string(id) + " is disabled");
    return nullptr;
  }

  void Type(int id, const wchar_t* text) {
    HWND control = Usable(Control(id), id);
    if (!control) return;
    ::SetFocus(control);
    ::SetWindowText(control, text);
    if (IsComboWithEditField(control))
      ::SendMessage(Owner(control), WM_COMMAND, MAKEWPARAM(id, static_cast<int>(CBN_EDITCHANGE)),
                    reinterpret_cast<LPARAM>(control));
    ::SendMessage(control, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessage(control, WM_KEYUP, VK_RETURN, 0);
  }

  // Typing into a combo box's edit field is an edit change its owner hears of.
  static bool IsComboWithEditField(HWND control) {
    wchar_t name[16] = {};
    ::GetClassName(control, name, 16);
    return CString(name).CompareNoCase(L"COMBOBOX") == 0 &&
           (::GetWindowLongPtr(control, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
  }

  void Choose(int id, const std::wstring& entry) {
    HWND control = Usable(Control(id), id);
    if (!control) return;
    ::SetFocus(control);
    if (entry.size() > 1 && entry[0] == L'#' && std::all_of(entry.begin() + 1, entry.end(), ::iswdigit)) {
      wchar_t name[16] = {};
      ::GetClassName(control, name, 16);
      bool combo = CString(name).CompareNoCase(L"COMBOBOX") == 0;
      const LRESULT index = AfxEntryByIndex(control, entry.c_str(), combo);
      if (index < 0) return AfxRefuseChoice(id, entry);
      ::SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      ::SendMessage(Owner(control), WM_COMMAND,
                    MAKEWPARAM(::GetDlgCtrlID(control), static_cast<int>(combo ? CBN_SELCHANGE : LBN_SELCHANGE)),
                    reinterpret_cast<LPARAM>(control));
      return;
    }
    if (!AfxEnterControlValue(Owner(control), id, entry.c_str())) AfxRefuseChoice(id, entry);
  }

  void Enter(int id, const wchar_t* text) {
    if (HWND control = Usable(Control(id), id)) AfxEnterControlValue(Owner(control), id, text);
  }

  // The sheet's own buttons (OK, Cancel, Apply, Help) come before a page's of the same id.
  void Press(int id) {
    HWND control = ::GetDlgItem(sheet_.m_hWnd, id);
    if (!control) control = Control(id);
    HWND owner = control ? Owner(control) : sheet_.m_hWnd;
    if (control && !Usable(control, id)) return;
    ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, static_cast<int>(BN_CLICKED)), reinterpret_cast<LPARAM>(control));
  }

  void Key(int vk) {
    HWND focus = ::GetFocus();
    CPropertyPage* page = sheet_.GetActivePage();
    HWND target = focus ? focus : (page ? page->m_hWnd : sheet_.m_hWnd);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      if (Ended()) return;
      MSG msg{target, message, static_cast<WPARAM>(vk), 0, ::GetTickCount(), {0, 0}};
      if (sheet_.PreTranslateMessage(&msg) || message != WM_KEYDOWN) continue;
      if (com::Ref<IVexGridUser> grid = com::Ref<IVexGridUser>::Adopt(AfxGridUserOf(focus)); grid)
        grid->PressKey(static_cast<UINT>(vk));
      if (vk == VK_ESCAPE) sheet_.Press(IDCANCEL);
      if (vk == VK_F1) Help(target);
    }
  }

  void Help(HWND about) {
    CPropertyPage* page = sheet_.GetActivePage();
    if (!page || !page->m_hWnd) return;
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, about ? ::GetDlgCtrlID(about) : 0, about, 0, {0, 0}};
    page->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  }

  void Menu(HWND over) {
    CPropertyPage* page = sheet_.GetActivePage();
    if (!page || !page->m_hWnd || !over) return;
    RECT rect{};
    ::GetWindowRect(over, &rect);
    POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(over), MAKELPARAM(at.x, at.y));
  }

  CPropertySheet& sheet_;
};

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_nIDCaption(captionId), m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
  m_strCaption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption ? caption : L""), m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_pParentWnd = this;  // so that a page without a window yet can query its siblings
  m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return m_hWnd ? GetPage(m_nActive) : nullptr; }

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto found = std::find(m_pages.begin(), m_pages.end(), page);
  return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

BOOL CPropertySheet::SetActivePage(int index) {
  CPropertyPage* next = GetPage(index);
  if (!next || !m_hWnd) return FALSE;
  CPropertyPage* current = GetActivePage();
  if (current == next) return TRUE;
  if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
  if (!next->m_hWnd && !next->CreatePage(this)) return FALSE;
  if (!next->OnSetActive()) return FALSE;
  if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
  next->ShowWindow(SW_SHOW);
  m_nActive = index;
  // A page that appears is painted, as the system paints a window it uncovers.
  next->Invalidate();
  next->UpdateWindow();
  if (CWnd* help = GetDlgItem(IDHELP)) help->EnableWindow((next->m_psp.dwFlags & PSP_HASHELP) != 0);
  return TRUE;
}

void CPropertySheet::SetTitle(LPCWSTR caption) {
  m_strCaption = caption ? caption : L"";
  if (m_hWnd) SetWindowText(m_strCaption);
}

CSize CPropertySheet::LargestPage() const {
  CSize largest;
  for (CPropertyPage* page : m_pages) {
    HINSTANCE resources = page->m_hResources ? page->m_hResources : AfxGetResourceHandle();
    if (const resfile::Dialog* dialog = win::FindDialogTemplate(resources, static_cast<int>(page->m_nIDTemplate))) {
      largest.cx = std::max(largest.cx, static_cast<LONG>(dialog->cx));
      largest.cy = std::max(largest.cy, static_cast<LONG>(dialog->cy));
    }
  }
  return largest;
}

CRect CPropertySheet::PageRect() const {
  CSize page = LargestPage();
  return CRect(kPropSheetMargin, kPropSheetMargin, kPropSheetMargin + page.cx, kPropSheetMargin + page.cy);
}

BOOL CPropertySheet::CreateSheetWindow() {
  CSize page = LargestPage();
  int width = page.cx + 2 * kPropSheetMargin;
  int height = page.cy + 3 * kPropSheetMargin + kPropSheetButtonCy;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!CreateEx(WS_EX_CONTROLPARENT, nullptr, m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
                width, height, parent, nullptr))
    return FALSE;
  CreateButtons(page);
  return TRUE;
}

void CPropertySheet::CreateButtons(const CSize& pageSize) {
  struct Button {
    int id;
    const wchar_t* text;
    bool shown;
  };
  const Button buttons[] = {{IDOK, L"OK", true},
                            {IDCANCEL, L"Cancel", true},
                            {ID_APPLY_NOW, L"Apply", (m_psh.dwFlags & PSH_NOAPPLYNOW) == 0},
                            {IDHELP, L"Help", (m_psh.dwFlags & PSH_HASHELP) != 0}};
  int shown = static_cast<int>(std::count_if(std::begin(buttons), std::end(buttons), [](const Button& b) { return b.shown; }));
  int right = kPropSheetMargin + pageSize.cx;
  int x = right - shown * kPropSheetButtonCx - (shown - 1) * kPropSheetButtonGap;
  int y = 2 * kPropSheetMargin + pageSize.cy;
  for (const Button& b : buttons) {
    if (!b.shown) continue;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = CreateWindowEx(0, L"BUTTON", b.text, style, x, y, kPropSheetButtonCx, kPropSheetButtonCy, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
    if (b.id == ID_APPLY_NOW) ::EnableWindow(button, FALSE);
    x += kPropSheetButtonCx + kPropSheetButtonGap;
  }
}

namespace {

// What the user saw when the sheet closed: every control with an id on every page that has a
// window, as Event{"sheetClosedControl", caption = the page's template id, textId = the
// control id, text = its text, answer = 1 while enabled, flags = a combo box's entry count or
// a button's check state}.
void RecordSheetPageControls(const CPropertySheet& sheet) {
  sheet.ForEachPageControl([](const CPageControl& control) {
    win::Event event;
    event.type = "sheetClosedControl";
    event.caption = std::to_wstring(control.page->m_nIDTemplate);
    event.textId = control.id;
    event.text = control.text.Str();
    event.answer = ::IsWindowEnabled(control.window) ? 1 : 0;
    if (control.Is(L"COMBOBOX"))
      event.flags = static_cast<UINT>(::SendMessage(control.window, CB_GETCOUNT, 0, 0));
    else if (control.Is(L"BUTTON"))
      event.flags = static_cast<UINT>(::SendMessage(control.window, BM_GETCHECK, 0, 0));
    win::Host::Current().Events().Append(std::move(event));
  });
}

}  // namespace

void CPropertySheet::ForEachPageControl(const std::function<void(const CPageControl&)>& visit) const {
  for (CPropertyPage* page : m_pages) {
    if (!page->m_hWnd) continue;
    for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      const int id = ::GetDlgCtrlID(child);
      if (id <= 0 || id >= 0xFFFF) continue;
      wchar_t text[512] = {};
      ::GetWindowText(child, text, 512);
      wchar_t windowClass[16] = {};
      ::GetClassName(child, windowClass, 16);
      visit(CPageControl{page, child, id, text, windowClass});
    }
  }
}

INT_PTR CPropertySheet::DoModal() {
  m_nModalResult = -1;
  m_nActive = -1;
  if (m_pages.empty() || !CreateSheetWindow()) return -1;
  // A sheet with help gives every page help.
  if (m_psh.dwFlags & PSH_HASHELP)
    for (CPropertyPage* page : m_pages) page->m_psp.dwFlags |= PSP_HASHELP;
  int start = m_psh.nStartPage < m_pages.size() ? static_cast<int>(m_psh.nStartPage) : 0;
  if (!SetActivePage(start)) {
    DestroyWindow();
    return -1;
  }
  SendMessage(WM_INITDIALOG, 0, 0);
  if (auto answer = win::Host::Current().User().Take(win::UserAnswer::Kind::Sheet))
    CPropertySheetUser(*this).Run(answer->steps);
  // Whatever left the sheet open: the user gives up.
  if (m_nModalResult == -1 && m_hWnd) Press(IDCANCEL);
  int result = m_nModalResult == -1 ? IDCANCEL : m_nModalResult;
  win::Event event;
  event.type = "dialog";
  event.text = m_strCaption.Str();
  event.textId = static_cast<long>(m_nIDCaption);
  event.answer = result;
  // A sheet's record also says which page was active when it closed.
  event.flags = static_cast<UINT>(std::max(m_nActive, 0));
  win::Host::Current().Events().Append(std::move(event));
  RecordSheetPageControls(*this);
  DestroyWindow();
  m_nActive = -1;
  return result;
}


void CPropertySheet::EndDialog(int result) { m_nModalResult = result; }

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::Press(int button) {
  if (!m_hWnd) return;
  HWND control = ::GetDlgItem(m_hWnd, button);
  SendMessage(WM_COMMAND, MAKEWPARAM(button, static_cast<int>(BN_CLICKED)), reinterpret_cast<LPARAM>(control));
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message == PSM_QUERYSIBLINGS) return QueryPages(wParam, lParam);
  if (message == PSM_CHANGED) {
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
    return 0;
  }
  if (message == PSM_CANCELTOCLOSE) {
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText(L"Close");
    return 0;
  }
  if (message == WM_CLOSE) {
    Press(IDCANCEL);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CPropertySheet::QueryPages(WPARAM wParam, LPARAM lParam) {
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd)
      if (LRESULT answer = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return answer;
  return 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG*) { return FALSE; }

void CPropertySheet::OnOK() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnOK();
  EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnCancel();
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnApply();
}

void CPropertySheet::OnHelpButton() {
  if (CPropertyPage* active = GetActivePage()) active->SendMessage(WM_COMMAND, IDHELP, 0);
}
