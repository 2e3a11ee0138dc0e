/*
 * Provides a property page that writes what happens to it into the host's event list, so that a
 * test can check the order of calls and the state of the sheet. The overrides record an event and
 * hand on to CKalPropertyPage. OK also records the sheet's layout, and the sibling query can
 * record the controls of the pages, including font and rows of any grid among them. Nothing is
 * kept in the page itself; the events are the whole output.
 */
#include "proptestpage.h"

#include <string>

#include "afx/olecontrolsite.h"
#include "afx/propertysheet.h"
#include "cellsheet/gridcontrol.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "afx/oledispdriver.h"
#include "afx/rect.h"
#include "resfile/utf8.h"
#include "win/host.h"

BEGIN_MESSAGE_MAP(PropTestPage, CKalPropertyPage)
  ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

PropTestPage::PropTestPage(UINT templateId, UINT helpId, BOOL veto) : CKalPropertyPage(templateId), m_bVeto(veto) {
  m_nHelpId = helpId;
}

// Creates a plain CKalPropertyPage, not a PropTestPage, so it writes none of these events.
// CreateObject takes no arguments, which is why the template id is set afterwards; the caller owns
// the result.
CKalPropertyPage* PropTestPage::FromRuntimeClass(UINT templateId) {
  auto* page = static_cast<CKalPropertyPage*>(RUNTIME_CLASS(CKalPropertyPage)->CreateObject());
  page->m_nIDTemplate = templateId;
  return page;
}

// The text is the template id, the call and, if the page is marked as cancelled, that word: "6055
// killactive cancelled".
void PropTestPage::Record(const char* call) const {
  std::string text = std::to_string(m_nTemplateId) + " " + call + (m_bCancelled ? " cancelled" : "");
  win::Event event;
  event.type = "propsptTestPage";
  event.text = resfile::Utf8ToWideLossy(text);
  win::Host::Current().Events().Append(std::move(event));
}

BOOL PropTestPage::OnInitDialog() {
  BOOL result = CKalPropertyPage::OnInitDialog();
  // Recorded after the base class has initialised the page; the other overrides record before
  // calling it.
  Record("init");
  return result;
}

BOOL PropTestPage::OnSetActive() {
  Record("setactive");
  return CKalPropertyPage::OnSetActive();
}

BOOL PropTestPage::OnKillActive() {
  Record("killactive");
  return CKalPropertyPage::OnKillActive();
}

void PropTestPage::OnOK() {
  Record("ok");
  // Taken while the sheet still has its windows; CKalPropertiesSheet ends the dialog only after
  // every page's OnOK.
  RecordLayout();
  CKalPropertyPage::OnOK();
}

// The sheet as the user sees it at OK: its size and screen position, then per window (this page, the preview
// box, OK, Cancel, Help, Apply) its rectangle in the sheet's client coordinates, or "none";
// last 1 when the sheet has the context-help style.
void PropTestPage::RecordLayout() const {
  CWnd* sheet = GetParent();
  if (!sheet) return;
  CRect outer;
  sheet->GetWindowRect(&outer);
  std::string text = std::to_string(outer.Width()) + " " + std::to_string(outer.Height()) + " " +
                     std::to_string(outer.left) + " " + std::to_string(outer.top);
  for (int id : {0, 1543, IDOK, IDCANCEL, IDHELP, 12321}) {
    // Id 0 stands for this page itself; the others are looked up among the sheet's children. 1543
    // is the id CKalPropertiesSheet gives its preview box.
    HWND window = id ? ::GetDlgItem(sheet->m_hWnd, id) : m_hWnd;
    if (!window) {
      // A missing window still adds a word, so the entries keep their order; Apply gives "none" on
      // a CKalPropertiesSheet, which destroys that button.
      text += " none";
      continue;
    }
    RECT rect{};
    ::GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) {
      sheet->ScreenToClient(&corner);
      text.append(" ").append(std::to_string(corner.x)).append(" ").append(std::to_string(corner.y));
    }
  }
  text += (sheet->GetExStyle() & WS_EX_CONTEXTHELP) ? " 1" : " 0";
  win::Event event;
  event.type = "propsptTestLayout";
  event.text = resfile::Utf8ToWideLossy(text);
  win::Host::Current().Events().Append(std::move(event));
}

void PropTestPage::OnCancel() {
  Record("cancel");
  CKalPropertyPage::OnCancel();
}

// Writes two events per control, one for its content and one for its enabled state, followed by
// the grid events if it is a grid.
void PropTestPage::RecordControls() const {
  CPropertySheet* sheet = GetSheet();
  if (!sheet) return;
  sheet->ForEachPageControl([](const CPageControl& control) {
    // The cast requires every page of the sheet to derive from CKalPropertyPage.
    const UINT templateId = static_cast<CKalPropertyPage*>(control.page)->GetTemplateId();
    win::Event event;
    event.type = "propsptTestControl";
    event.caption = std::to_wstring(templateId);
    event.textId = control.id;
    event.text = control.text.Str();
    // The ES_READONLY bit is tested for every class of control, but it means read-only just for
    // edit controls.
    event.answer = (::GetWindowLongPtr(control.window, GWL_STYLE) & ES_READONLY) ? 1 : 0;
    if (control.Is(L"COMBOBOX")) event.flags = static_cast<unsigned>(::SendMessage(control.window, CB_GETCOUNT, 0, 0));
    win::Event enabled;
    enabled.type = "propsptTestEnabled";
    // Has to be copied before event is moved into the list below.
    enabled.caption = event.caption;
    enabled.textId = control.id;
    enabled.answer = ::IsWindowEnabled(control.window) ? 1 : 0;
    win::Host::Current().Events().Append(std::move(event));
    win::Host::Current().Events().Append(std::move(enabled));
    RecordGridRows(control.window, templateId);
  });
}

// A grid control's font: its face, and its size in ten-thousandths of a point.
void PropTestPage::RecordGridFont(IUnknown* control, UINT templateId) {
  com::Ref<IDispatch> dispatch;
  if (FAILED(control->QueryInterface(IID_IDispatch, dispatch.put_void()))) return;
  // FALSE keeps the driver from releasing the interface, which dispatch already owns.
  COleDispatchDriver grid(dispatch.get(), FALSE);
  IDispatch* fontDispatch = nullptr;
  if (FAILED(grid.GetProperty(DISPID_FONT, VT_DISPATCH, &fontDispatch)) || !fontDispatch) return;
  com::Ref<IFont> font;
  fontDispatch->QueryInterface(IID_IFont, font.put_void());
  // GetProperty handed over a reference; it is given back here, after the query for IFont has
  // taken its own.
  fontDispatch->Release();
  if (!font) return;
  win::Event event;
  event.type = "propsptTestGridFont";
  event.caption = std::to_wstring(templateId);
  BSTR face = nullptr;
  CY size{};
  font->get_Name(&face);
  font->get_Size(&size);
  event.text = face ? face : L"";
  SysFreeString(face);
  // CY holds the value times 10,000, so a size of 8.25 points is recorded as 82500.
  event.answer = static_cast<int>(size.int64);
  win::Host::Current().Events().Append(std::move(event));
}

// A grid control's rows: "NAME|TYPE|VALUE" per row, answer 1 for a selected row.
void PropTestPage::RecordGridRows(HWND control, UINT templateId) {
  IUnknown* object = AfxGetControlUnknown(control);
  com::Ref<IVexGridUser> grid;
  // Controls that offer no grid interface end here, which lets RecordControls call this for every
  // control.
  if (!object || FAILED(object->QueryInterface(IID_IVexGridUser, grid.put_void()))) return;
  RecordGridFont(object, templateId);
  for (LONG row = 0; row < grid->RowCount(); ++row) {
    win::Event event;
    event.type = "propsptTestGridRow";
    event.caption = std::to_wstring(templateId);
    event.textId = row;
    event.answer = grid->IsRowSelected(row) ? 1 : 0;
    for (LONG column = 0; column < grid->ColumnCount(); ++column) {
      BSTR text = nullptr;
      grid->GetCellText(row, column, &text);
      // The separator goes before each column but the first, and an empty cell still gets its
      // place: "A||C".
      if (column > 0) event.text += L'|';
      event.text += text ? text : L"";
      SysFreeString(text);
    }
    win::Host::Current().Events().Append(std::move(event));
  }
}

// 300 is the query CKalPropertiesSheet::OnOK sends before it applies anything. The snapshot is
// taken before the answer, so a vetoing page records the controls too. Returning 1 keeps the sheet
// open; other queries are recorded and answered with 0.
LRESULT PropTestPage::OnQuerySiblings(WPARAM wParam, LPARAM) {
  Record(("query " + std::to_string(wParam)).c_str());
  if (m_bSnap && wParam == 300) RecordControls();
  return m_bVeto && wParam == 300 ? 1 : 0;
}
