/*
 * Fills and drives the controls of the two text ribbons; the dialog id decides which of the two an
 * object is. Once the ribbon is built, AddTemplateFields adds its value fields and, on the main
 * ribbon, lists the fonts and subclasses the picture buttons. BuildDropDowns has to come after
 * that, because the colour picker is made only when the colour button already has a window. The
 * Show functions then keep a button's face and its drop-down on the same value. Picks that the
 * ribbon does not handle itself go through OnCmdMsg to the owner command, until closing the box
 * ribbon clears that owner.
 */
#include "sktxtrib.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "afx/modstate.h"
#include "basekit/units.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "control/buttonpicture.h"
#include "control/ctl.h"
#include "daxutil/ustyle.h"
#include "drawcore/text_style_interfaces.h"
#include "prefkeeper/prefhelper.h"
#include "propspt/lsympage.h"
#include "render/font_manager.h"
#include "scribeids.h"
#include "texttrg.h"
#include "verbframe/messages.h"
#include "verbframe/paperunits.h"
#include "verbframe/vexdialogbar.h"
#include "win/redraw.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(KalTxtRibbon, VexRibbon)

KalTxtRibbon::KalTxtRibbon(IUnknown* document, CCmdTarget* owner, UINT dialogId, HINSTANCE resources,
                           CWnd* hostBar, int ownerKind)
    : VexSleepRibbon(document, owner, dialogId, resources, hostBar, false),
      m_owner(owner),
      m_ownerKind(ownerKind),
      m_sizeCombo(UOM_TYPE_LENGTH),
      m_document(document),
      m_resources(resources) {}

namespace {

// Callback for EnumFonts in FillFontList, which passes its own this as the context, so the cast
// back must name the same class.
int AddFontName(const wchar_t* name, void* ribbon) {
  static_cast<KalTxtRibbon*>(ribbon)->SendDlgItemMessage(IDC_TEXT_FONT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  return 1;
}

// A BSTR released when it goes.
struct RibbonText {
  BSTR value = nullptr;
  // SysFreeString accepts null, so a name that was never filled in needs no check.
  ~RibbonText() { SysFreeString(value); }
};

}  // namespace

// Both settings are made even when the first fails, so a failed border does not keep the old
// shadow. Kind 2 sets both, kind 1 the border alone, and kind 0 clears both.
HRESULT SetTextBoxBorder(IVexTextBox* box, int kind) {
  const HRESULT border = box->SetBorder(kind != kBoxBorderNone ? VARIANT_TRUE : VARIANT_FALSE);
  const HRESULT shadow = box->SetShadow(kind == kBoxBorderShadowed ? VARIANT_TRUE : VARIANT_FALSE);
  return FAILED(border) ? border : shadow;
}

// Without a font manager the ribbon stays usable, with an empty font box.
HRESULT KalTxtRibbon::FillFontList() {
  m_fontCombo = GetDlgItem(IDC_TEXT_FONT);
  if (!m_fontCombo) return S_OK;
  IRndFontManager* fonts = RndGetFontManager();
  if (!fonts) return REPORT(E_FAIL);
  HRESULT hr = fonts->EnumFonts(AddFontName, this);
  // Released before the result is looked at, so a failed listing gives the manager back too.
  RndReleaseFontManager(fonts);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// An unreadable preference leaves the size in inches.
HRESULT KalTxtRibbon::UsePaperUnits() {
  if (!GetDlgItem(IDC_TEXT_SIZE) || !m_sizeCombo.SubclassDlgItem(IDC_TEXT_SIZE, this)) return S_OK;
  m_sizeCombo.UsesDocumentUnits();
  m_sizeCombo.SetUnitMode(VexUnitComboBox::kLocalUnits);
  return m_sizeCombo.SetLocalUnits(PaperUnitByPreference());
}

// Paper sizes show in the paper unit; model sizes in the document's units (the size box's
// own mode 3, the display unit for the other fields).
HRESULT KalTxtRibbon::ShowSizesOnPaper(UINT id, bool paper) {
  if (!IsBuilt() || !GetDlgItem(static_cast<int>(id))) return S_OK;
  if (paper) return HChangeControlToPaperUnits(this, id);
  // The size box is subclassed by its own unit combo and is switched directly; other fields are
  // changed by a message to the ribbon that carries their id.
  if (id == IDC_TEXT_SIZE && m_sizeCombo.GetSafeHwnd()) return m_sizeCombo.SetUnitMode(VexUnitComboBox::kDocumentUnits);
  SendMessage(VexUnitComboUnitChanged, static_cast<WPARAM>(id), 0);
  return S_OK;
}

// The base class has the first chance, and only what it leaves unhandled can reach the owner. The
// font and style boxes also pass on losing the focus, so text typed without a list pick is
// noticed; the drop-downs pass on a changed selection only. Without an owner the answer is FALSE.
BOOL KalTxtRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  bool box = nID == IDC_TEXT_FONT || nID == IDC_TEXT_STYLE;
  bool dropDown = nID == IDC_JUSTIFY_SET || nID == IDC_BORDER_SET || nID == IDC_COLOR_PICKER ||
                  nID == IDC_MODIFY_JUSTIFY_SET || nID == IDC_MODIFY_BORDER_SET;
  bool pick = (box && (nCode == CBN_SELCHANGE || nCode == CBN_KILLFOCUS)) || (dropDown && nCode == CBN_SELCHANGE);
  return pick && m_owner ? m_owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

HRESULT KalTxtRibbon::AddTemplateFields() {
  if (!IsBuilt()) return E_FAIL;
  if (DialogId() == IDD_TEXT_RIBBON) {
    HRESULT hr = AddEditField(IDC_TEXT_SIZE, UOM_TYPE_LENGTH);
    if (FAILED(hr)) return hr;
    // The result is dropped on purpose: a ribbon without fonts must still get its buttons and its
    // size units.
    FillFontList();
    SubclassButtons();
    return UsePaperUnits();
  }
  // Any dialog id other than the main ribbon's is taken as the box ribbon. The first field that
  // fails stops the rest.
  HRESULT hr = AddEditField(IDC_BOX_HEIGHT, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_WIDTH, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_ANGLE, UOM_TYPE_ANGLE);
  return hr;
}

void KalTxtRibbon::ShowSizesOnPaper(KalTxtRibbon* main, KalTxtRibbon* box, bool paper) {
  if (main) main->ShowSizesOnPaper(IDC_TEXT_SIZE, paper);
  if (!box) return;
  for (UINT id : {IDC_BOX_HEIGHT, IDC_BOX_WIDTH}) box->ShowSizesOnPaper(id, paper);
}

// An orientation other than 0 or 1 leaves both buttons unchecked.
void KalTxtRibbon::ShowFlow(int orientation) {
  if (!IsBuilt()) return;
  CheckDlgButton(IDC_BOX_FLOW_ACROSS, orientation == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_BOX_FLOW_DOWN, orientation == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void KalTxtRibbon::ShowBoxBarButton(const VexDialogBar* bar) {
  if (IsBuilt()) CheckDlgButton(IDC_TEXT_BOX_RIBBON, bar && bar->IsBarShown() ? BST_CHECKED : BST_UNCHECKED);
}

// ---- The style box ---------------------------------------------------------------------------

HRESULT KalTxtRibbon::FillStyleCombo() {
  CWnd* combo = GetDlgItem(IDC_TEXT_STYLE);
  if (!combo) return S_OK;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  std::vector<std::wstring> names;
  // A failure here is held back until the names have been added, so those gathered before it are
  // still listed; the width and the active name are then skipped.
  hr = GetStyleNameList(librarian.get(), TextStyleTypeId, names);
  // Emptied first, so that filling again does not list the names twice.
  combo->SendMessage(CB_RESETCONTENT);
  int widest = 0;
  for (const std::wstring& name : names) {
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    widest = std::max(widest, CKalLinearSymbPage::GetTextWidth(combo, GUserText(name).Utf8().c_str()));
  }
  if (FAILED(hr)) return REPORT(hr);
  CKalLinearSymbPage::FitDropDownWidth(combo, widest);
  std::wstring active;
  hr = ActiveStyleName(librarian.get(), active);
  // Set even after a failure: ActiveStyleName then leaves the name empty, and the box goes blank
  // instead of keeping an outdated style.
  combo->SetWindowText(active.c_str());
  return hr;
}

// The active text style's name; an unnamed style stands for its nearest named parent.
HRESULT KalTxtRibbon::ActiveStyleName(IVexStyleLibrarian* librarian, std::wstring& name) {
  name.clear();
  LONG id = 0;
  HRESULT hr = librarian->GetActiveStyleId(TextStyleTypeId, &id, 1);
  if (FAILED(hr)) return REPORT(hr);
  // Climbs the parents until a name turns up. If active style 12 has no name and its parent 5 is
  // called "Notes", the second turn answers "Notes". A style that is not a text style is passed
  // over in the same way. Reaching id 0 ends the climb with an empty name and S_OK.
  while (id != 0 && name.empty()) {
    com::Ref<IUnknown> style;
    if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return REPORT(hr);
    if (auto text = COM_QUERY_AS(IVexTextParaStyle, style.get())) {
      RibbonText styleName;
      if (SUCCEEDED(text->GetName(&styleName.value)) && styleName.value) name = styleName.value;
    }
    if (name.empty() && FAILED(hr = librarian->GetParentId(id, &id))) return REPORT(hr);
  }
  return S_OK;
}

// ---- Drop-downs and button pictures ----------------------------------------------------------

void KalTxtRibbon::SubclassButtons() {
  // A button missing from the template stays without a window, which is what the GetSafeHwnd
  // checks elsewhere test before using it.
  for (auto [button, id] : {std::pair{&m_justifyButton, IDC_TEXT_JUSTIFY}, std::pair{&m_borderButton, IDC_TEXT_BORDER},
                            std::pair{&m_colorButton, IDC_TEXT_COLOR}})
    if (GetDlgItem(static_cast<int>(id))) button->SubclassDlgItem(id, this);
}

HRESULT KalTxtRibbon::BuildDropDowns(UINT justifyId, UINT borderId) {
  HRESULT hr = m_justify.Create(this, justifyId, {L"IDB_JUSCL", L"IDB_JUSCM", L"IDB_JUSCR"}, 1, m_resources);
  // The picture order must match the border kinds (none, plain, shadowed), since the index of an
  // entry is used as its kind.
  if (SUCCEEDED(hr)) hr = m_border.Create(this, borderId, {L"IDB_NOBRD", L"IDB_BORDR", L"IDB_SHADO"}, 1, m_resources);
  if (FAILED(hr)) return REPORT(E_FAIL);
  if (m_colorButton.GetSafeHwnd() && !m_colorPicker.Create(this, 0, 0, 0x80800006, IDC_COLOR_PICKER)) return REPORT(E_FAIL);
  return S_OK;
}

void KalTxtRibbon::DestroyDropDowns() {
  m_justify.Destroy();
  m_border.Destroy();
  if (m_colorPicker.GetSafeHwnd()) m_colorPicker.DestroyWindow();
}

// The button's text is the picture's name without its form.
void KalTxtRibbon::ShowPicture(VexButton& button, const VexPictureDropDown& dropDown, int index) {
  // An index out of range, such as -1, leaves the last picture in place.
  if (index < 0 || index >= dropDown.GetCount() || !button.GetSafeHwnd()) return;
  CtlShowButtonPicture(button, m_resources, dropDown.BitmapName(index), dropDown.Stem(index));
}

void KalTxtRibbon::ShowJustification(int index) {
  ShowPicture(m_justifyButton, m_justify, index);
  // Checked again because ShowPicture does not say whether it accepted the index. The drop-down is
  // marked even when the ribbon has no such button.
  if (index >= 0 && index < m_justify.GetCount()) m_justify.SetCurSel(index);
}

void KalTxtRibbon::ShowBorder(int index) {
  ShowPicture(m_borderButton, m_border, index);
  if (index >= 0 && index < m_border.GetCount()) m_border.SetCurSel(index);
}

namespace {

// What the colour button says it shows, as the bitmap buttons name their picture: "none"
// for no colour (the selection's colours differ), else the colour as "#RRGGBB".
std::wstring ColorButtonText(COLORREF color) {
  if (color == static_cast<COLORREF>(-1)) return L"none";
  // Exactly enough for "#", six digits and the terminating null. A COLORREF holds red in its low
  // byte, so 0x000080FF is red 255, green 128, blue 0 and gives "#FF8000".
  wchar_t text[8] = {};
  std::swprintf(text, 8, L"#%02X%02X%02X", static_cast<unsigned>(GetRValue(color)), static_cast<unsigned>(GetGValue(color)),
                static_cast<unsigned>(GetBValue(color)));
  return text;
}

}  // namespace

void KalTxtRibbon::ShowColor(COLORREF color) {
  if (m_colorPicker.GetSafeHwnd()) m_colorPicker.SetColor(color);
  if (!m_colorButton.GetSafeHwnd()) return;
  {
    CmdResourceScope current(m_resources);
    // The -1 that stands for no colour is not a colour to paint, so it is swapped for the button's
    // own no-colour value.
    m_colorButton.FillMaskColor(color == static_cast<COLORREF>(-1) ? VexButton::kNoMaskColor : color, kColorMask);
  }
  m_colorButton.SetWindowText(ColorButtonText(color).c_str());
  RedrawWindow(m_colorButton.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

HRESULT KalTxtRibbon::OpenJustification() {
  return m_justifyButton.GetSafeHwnd() ? m_justify.ShowUnder(m_justifyButton) : E_UNEXPECTED; }

HRESULT KalTxtRibbon::OpenBorder() { return m_borderButton.GetSafeHwnd() ? m_border.ShowUnder(m_borderButton) : E_UNEXPECTED; }

HRESULT KalTxtRibbon::OpenColorPicker() {
  if (!m_colorPicker.GetSafeHwnd() || !m_colorButton.GetSafeHwnd()) return E_UNEXPECTED;
  // Whatever the drop-down answers, the button goes back to a plain push button and shows the
  // picker's current colour; the answer is only passed on to the caller.
  HRESULT hr = m_colorPicker.ShowDropDown();
  m_colorButton.SetButtonStyle(VexButton::kPush);
  ShowColor(m_colorPicker.GetColor());
  return hr;
}

// ---- Keys ------------------------------------------------------------------------------------

BOOL KalTxtRibbon::PreTranslateMessage(MSG* msg) {
  if (DialogId() == IDD_TEXT_RIBBON && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    UINT field = static_cast<UINT>(::GetDlgCtrlID(msg->hwnd));
    // In a combo box the focus is usually in its inner edit window, whose id is not the field's.
    // If the parent is not the ribbon itself, the parent is the combo, and its id is the one to
    // compare.
    if (HWND parent = ::GetParent(msg->hwnd); parent && parent != m_hWnd) field = static_cast<UINT>(::GetDlgCtrlID(parent));
    if (field == IDC_TEXT_SIZE || field == IDC_TEXT_STYLE || field == IDC_TEXT_FONT) {
      NextFocus();
      return TRUE;
    }
  }
  if (DialogId() == IDD_TEXTBOX_RIBBON && msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) return CloseBoxRibbon(msg);
  return VexRibbon::PreTranslateMessage(msg);
}

// The ribbon may go with its own reference: everything it still needs is taken first. The
// key is taken, so that it does not go on to the view, where Escape would end the command.
BOOL KalTxtRibbon::CloseBoxRibbon(MSG* msg) {
  // The owner kind and the runtime class must both match before the static cast. An owner that
  // fits neither kind is simply not told.
  if (m_owner && m_ownerKind == kScribeOwner && m_owner->IsKindOf(RUNTIME_CLASS(TextTarget)))
    static_cast<TextTarget*>(m_owner)->BoxRibbonClosed();
  else if (auto* owner = m_ownerKind == kModifyTextOwner ? dynamic_cast<TextBoxRibbonOwner*>(m_owner) : nullptr)
    owner->OnBoxRibbonClosed();
  VexRibbon::PreTranslateMessage(msg);
  // From here on OnCmdMsg forwards nothing, so messages sent while the windows go down do not
  // reach the command.
  m_owner = nullptr;
  CWnd* bar = GetParent();
  // Read before the release, because afterwards this object may be gone and only the locals may be
  // used. A parent of another class is not the ribbon's to destroy and is left alone.
  bool ownBar = bar && bar->IsKindOf(RUNTIME_CLASS(VexDialogBar));
  ExternalRelease();
  if (ownBar) {
    // The control id can be read only while the bar still has its window, so it is given back
    // before DestroyWindow.
    CtlReleaseBarId(static_cast<UINT>(bar->GetDlgCtrlID()));
    bar->DestroyWindow();
    delete bar;
  }
  return TRUE;
}
