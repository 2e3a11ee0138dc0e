/*
 * Edits a working text style and its character format directly: each choice or entered value is
 * written to one of the two objects at once, and nothing waits for a confirmation here.
 * OnInitDialog subclasses the controls and fills the lists; OnSetActive then shows the name, sets
 * the units and loads the values from the working pair. OnCommand and WindowProc route changes to
 * the handlers, whose failures go through Check. The last accepted size is kept in m_currentSize
 * so that a refused entry can be put back.
 */
#include "textstylepara.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "control/ctl.h"
#include "basekit/units.h"
#include "com/bstr.h"
#include "daxutil/ustyle.h"
#include "render/font_manager.h"
#include "textstylename.h"
#include "textstylepair.h"
#include "textstyleunitedit.h"
#include "verbframe/messages.h"
#include "verbframe/paperunits.h"

namespace {

constexpr int IDC_PARA_STYLE_NAME = 1624, IDC_PARA_FONT = 1608, IDC_PARA_SCRIPT = 1639, IDC_PARA_FONT_STYLE = 1610,
              IDC_PARA_UNDERLINE = 1603, IDC_PARA_SIZE = 1612, IDC_PARA_SIZE_UNIT = 1619, IDC_PARA_COLOUR = 1615,
              IDC_PARA_ALIGNMENT = 1614, IDC_PARA_FIRST = 1626, IDC_PARA_SECOND = 1627, IDC_PARA_LINE_SPACING = 1617,
              IDC_PARA_SIZE_MODE = 1618;
constexpr UINT IDS_STYLE_BOLD = 12626, IDS_STYLE_REGULAR = 12627, IDS_STYLE_ITALIC = 12628, IDS_STYLE_BOLD_ITALIC = 12629;
// The position in this table is also the justification value: rows 0, 1 and 2 are written as 0, 1
// and 2.
constexpr UINT kAlignments[] = {12620, 12621, 12622};
// The line spacing entries in list order and the factor each stands for.
constexpr UINT kSpacingEntries[] = {12640, 12642, 12641};
// Runs parallel to kSpacingEntries, so the two tables must be changed together. Row 1 has text
// 12642 and factor 1.5.
constexpr double kSpacingFactors[] = {1.0, 1.5, 2.0};
constexpr UINT kSizeModes[] = {12647, 12651};
constexpr LONG kNameBufferLength = 261;
constexpr int kFormatComboFaultSystem = 7;

// The font style entry a flag word shows (the underline bit aside), and the flags an entry writes.
UINT FontStyleEntry(LONG flags) {
  // Masks out every bit but bold and italic, so bold with underline still gives the bold entry.
  const LONG shown = flags & (kVexTextBold | kVexTextItalic);
  return shown == (kVexTextBold | kVexTextItalic) ? IDS_STYLE_BOLD_ITALIC
         : shown == kVexTextBold                  ? IDS_STYLE_BOLD
         : shown == kVexTextItalic                ? IDS_STYLE_ITALIC
                                                  : IDS_STYLE_REGULAR;
}

// The reverse of FontStyleEntry. The underline bit is never in the result, so the caller has to
// add it back.
LONG FontStyleFlags(UINT entry) {
  return entry == IDS_STYLE_BOLD ? kVexTextBold
         : entry == IDS_STYLE_ITALIC ? kVexTextItalic
         : entry == IDS_STYLE_BOLD_ITALIC ? kVexTextBold | kVexTextItalic
                                          : 0;
}

// Called back by EnumFonts for a font name; the untyped argument is the font combo that
// OnInitDialog passes along.
int AddFontName(const wchar_t* name, void* combo) {
  static_cast<CComboBox*>(combo)->AddString(name);
  return 1;
}

void AddStringEntry(CComboBox& combo, UINT id) {
  CString text;
  text.LoadString(id);
  const int at = combo.AddString(text);
  // The text id is stored at the row AddString returned, so it stays with its text wherever the
  // list placed it.
  combo.SetItemData(at, id);
}

}  // namespace

TextStyleParagraphDlg::TextStyleParagraphDlg()
    : CKalPropertyPage(IDD_TEXTSTYLE_FORMAT),
      m_size(UOM_TYPE_LENGTH),
      m_firstDistance(UOM_TYPE_LENGTH),
      m_secondDistance(UOM_TYPE_LENGTH) {}

// Reports a failure but doesn't stop the caller. After a failed read the callers go on with the
// starting values of their variables.
void TextStyleParagraphDlg::Check(HRESULT hr, int line) {
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, line);
}

BOOL TextStyleParagraphDlg::OnInitDialog() {
  BOOL result = CKalPropertyPage::OnInitDialog();
  m_firstDistance.SubclassDlgItem(IDC_PARA_FIRST, this);
  m_secondDistance.SubclassDlgItem(IDC_PARA_SECOND, this);
  m_size.SubclassDlgItem(IDC_PARA_SIZE, this);
  m_font.SubclassDlgItem(IDC_PARA_FONT, this);
  if (IRndFontManager* fonts = RndGetFontManager()) {
    Check(fonts->EnumFonts(AddFontName, &m_font), __LINE__);
    // The font manager is held only for the enumeration and given back here.
    RndReleaseFontManager(fonts);
  }
  m_script.SubclassDlgItem(IDC_PARA_SCRIPT, this);
  m_script.ResetContent();
  // The script list stays disabled until ShowScript finds scripts for the chosen font.
  m_script.EnableWindow(FALSE);
  FillLists();
  return result;
}

// The alignment, line spacing and size mode lists are read by row, so their rows must keep the
// order of their tables. The font style list is read by its item data and the size unit list by
// its entry data.
void TextStyleParagraphDlg::FillLists() {
  m_fontStyle.SubclassDlgItem(IDC_PARA_FONT_STYLE, this);
  for (UINT id : {IDS_STYLE_BOLD, IDS_STYLE_REGULAR, IDS_STYLE_ITALIC, IDS_STYLE_BOLD_ITALIC}) AddStringEntry(m_fontStyle, id);
  m_alignment.SubclassDlgItem(IDC_PARA_ALIGNMENT, this);
  for (UINT id : kAlignments) AddStringEntry(m_alignment, id);
  m_lineSpacing.SubclassDlgItem(IDC_PARA_LINE_SPACING, this);
  for (UINT id : kSpacingEntries) AddStringEntry(m_lineSpacing, id);
  m_sizeMode.SubclassDlgItem(IDC_PARA_SIZE_MODE, this);
  for (UINT id : kSizeModes) AddStringEntry(m_sizeMode, id);
  m_sizeUnit.SubclassDlgItem(IDC_PARA_SIZE_UNIT, this);
  m_sizeUnit.AddEntry(164, kVexTextSizeInModelPoints);
  m_sizeUnit.AddEntry(165, kVexTextSizeInPoints);
  m_sizeUnit.AddEntry(167, kVexTextSizeInPaperPoints);
  m_colour.SubclassDlgItem(IDC_PARA_COLOUR, this);
  m_colour.Fill();
  // The system whose colour list needs one drop-down before it shows a colour: the working
  // colour survives it.
  if (m_pWorkingFormat && VexGetOperatingSystemVersionType() == kFormatComboFaultSystem && !CtlSkipComboWorkaround()) {
    COLORREF colour = 0;
    Check(m_pWorkingFormat->GetColor(&colour), __LINE__);
    m_colour.ShowDropDown(TRUE);
    m_colour.ShowDropDown(FALSE);
    Check(m_pWorkingFormat->SetColor(colour), __LINE__);
  }
}

// The values are loaded anew on each activation, so changes made to the working pair while the
// page was hidden show up. The units come before the values, so that the edits show the numbers in
// the right unit.
BOOL TextStyleParagraphDlg::OnSetActive() {
  if (!CKalPropertyPage::OnSetActive()) return FALSE;
  if (!m_pWorkingStyle || !m_pWorkingFormat) return TRUE;
  ShowStyleName();
  SetUnits();
  ShowValues();
  return TRUE;
}

// Override: the active style's name from the librarian; otherwise the name being typed.
void TextStyleParagraphDlg::ShowStyleName() {
  std::wstring name;
  if (m_mode == TextSheetMode::Override) {
    com::Ref<IVexStyleLibrarian> librarian;
    LONG id = 0;
    wchar_t text[kNameBufferLength] = {};
    LONG size = kNameBufferLength;
    // Each step needs the one before it: the librarian, the active style's id, then its name. The
    // size goes in as the buffer's capacity. If a step fails before the buffer is filled, the
    // zeroed buffer gives an empty name.
    HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
    if (SUCCEEDED(hr)) hr = librarian->GetActiveStyleId(TextStyleTypeId, &id, 1);
    if (SUCCEEDED(hr)) hr = librarian->GetStyleName(id, text, &size);
    Check(hr, __LINE__);
    name = text;
  } else if (m_pNamePage && m_pNamePage->GetSafeHwnd()) {
    CString typed;
    m_pNamePage->GetDlgItemText(IDC_TEXTSTYLE_NAME, typed);
    name = typed.Str();
  }
  SetDlgItemText(IDC_PARA_STYLE_NAME, name.c_str());
}

// Sizes of mode 11 are shown in the paper unit, others in the document's units.
void TextStyleParagraphDlg::SetUnits() {
  LONG mode = kVexTextPaperUnits;
  Check(m_pWorkingStyle->GetUnitKind(&mode), __LINE__);
  // FromHandlePermanent finds only windows attached to an MFC object, so the three edits must have
  // been subclassed in OnInitDialog before this runs.
  for (int id : {IDC_PARA_SIZE, IDC_PARA_FIRST, IDC_PARA_SECOND}) {
    if (mode == kVexTextPaperUnits) HChangeControlToPaperUnits(this, static_cast<UINT>(id));
    else if (auto* edit = static_cast<VexUnitEdit*>(CWnd::FromHandlePermanent(GetDlgItem(id)->GetSafeHwnd())))
      edit->SetLocalUnits(0);
  }
}

// The script list follows the font; its entry is the style's language, else the list's own
// (the one used last, with chooseRecent), else the first; what is chosen is written back.
void TextStyleParagraphDlg::ShowScript(bool chooseRecent) {
  CString font;
  const int at = m_font.GetCurSel();
  if (at >= 0) m_font.GetLBText(at, font);
  // With no font selected, or when its scripts can't be set up, the list is emptied and thereby
  // disabled below.
  if (at < 0 || FAILED(m_script.SetupLanguagesByFontname(font.Str()))) m_script.ResetContent();
  m_script.EnableWindow(m_script.GetCount() > 0);
  WORD language = 0;
  if (m_script.GetCount() > 0) {
    // The conditions are tried in order: with chooseRecent the style's own language isn't even
    // read. Row 0 is the last resort when the recent language isn't in the list either.
    if (chooseRecent || FAILED(m_pWorkingFormat->GetLanguage(&language)) || !m_script.SelectLanguage(language))
      if (!m_script.SelectLanguage(m_script.GetLocaleFromMRU())) m_script.SetCurSel(0);
    language = m_script.GetSelectedLanguage();
  }
  // Showing the script also writes: an empty list writes language 0, and a language the font
  // doesn't offer is replaced by the one selected instead.
  Check(m_pWorkingFormat->SetLanguage(language), __LINE__);
}

// Copies the working pair into the controls. The font has to be selected before ShowScript, which
// takes the font from the combo.
void TextStyleParagraphDlg::ShowValues() {
  LONG flags = 0, code = 0, alignment = 0, mode = 0;
  double first = 0, second = 0, spacing = 1.0;
  COLORREF colour = 0;
  com::Bstr font;
  Check(m_pWorkingFormat->GetFlags(&flags), __LINE__);
  m_underline = (flags & kVexTextUnderline) != 0;
  CheckDlgButton(IDC_PARA_UNDERLINE, m_underline ? BST_CHECKED : BST_UNCHECKED);
  Check(m_pWorkingFormat->GetFontName(font.put()), __LINE__);
  // A font that isn't in the list gives -1, which clears the selection; ShowScript then empties
  // the script list.
  m_font.SetCurSel(m_font.FindStringExact(-1, font.Text().c_str()));
  ShowScript(false);
  Check(m_pWorkingFormat->GetSizeWithCode(&m_currentSize, &code), __LINE__);
  m_size.SetValue(m_currentSize);
  // The old paper point code has no entry of its own and shows as paper points.
  m_sizeUnit.SelectData(static_cast<DWORD_PTR>(code == kVexTextSizeInOldPaperPoints ? kVexTextSizeInPaperPoints : code));
  Check(m_pWorkingFormat->GetColor(&colour), __LINE__);
  // The colour value -1 is shown by the first entry instead of being looked up as a colour.
  if (colour == static_cast<COLORREF>(-1)) m_colour.SetCurSel(0);
  else m_colour.SetCurrentColor(colour);
  m_fontStyle.SetCurSel(m_fontStyle.FindStringExact(-1, [&] {
    CString text;
    text.LoadString(FontStyleEntry(flags));
    return text;
  }().GetString()));
  Check(m_pWorkingStyle->GetJustification(&alignment), __LINE__);
  // Bit 1 is tested before bit 2, so 0, 1 and 2 give their own rows and 3 gives row 1.
  m_alignment.SetCurSel((alignment & 0x1) ? 1 : (alignment & 0x2) ? 2 : 0);
  Check(m_pWorkingStyle->GetSpaceBefore(&first), __LINE__);
  Check(m_pWorkingStyle->GetSpaceAfter(&second), __LINE__);
  m_firstDistance.SetValue(first);
  m_secondDistance.SetValue(second);
  Check(m_pWorkingStyle->GetLineSpacing(&spacing), __LINE__);
  // The comparison can be exact because 1.0, 1.5 and 2.0 have exact binary forms. A factor such as
  // 1.25 matches no row and moves no selection.
  for (int i = 0; i < 3; ++i)
    if (spacing == kSpacingFactors[i]) m_lineSpacing.SetCurSel(i);
  Check(m_pWorkingStyle->GetUnitKind(&mode), __LINE__);
  m_sizeMode.SetCurSel(mode == kVexTextPaperUnits ? 0 : 1);
}

BOOL TextStyleParagraphDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The handlers below use both pointers unchecked; this test is what allows that.
  if (!m_pWorkingStyle || !m_pWorkingFormat) return CKalPropertyPage::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id == IDC_PARA_UNDERLINE) {
    OnUnderlineClicked();
    return TRUE;
  }
  if (code != CBN_SELCHANGE) return CKalPropertyPage::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_PARA_COLOUR: OnColourChosen(); return TRUE;
    case IDC_PARA_FONT_STYLE: OnFontStyleChosen(); return TRUE;
    case IDC_PARA_ALIGNMENT: OnAlignmentChosen(); return TRUE;
    case IDC_PARA_FONT: OnFontChosen(); return TRUE;
    case IDC_PARA_SCRIPT: OnScriptChosen(); return TRUE;
    case IDC_PARA_LINE_SPACING: OnLineSpacingChosen(); return TRUE;
    case IDC_PARA_SIZE_MODE: OnSizeModeChosen(); return TRUE;
    case IDC_PARA_SIZE_UNIT: OnSizeUnitChosen(); return TRUE;
    default: return CKalPropertyPage::OnCommand(wParam, lParam);
  }
}

LRESULT TextStyleParagraphDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Here wParam is the id of the edit whose value was entered. The same check of the pair applies
  // as in OnCommand.
  if (message == VexValueEntered && m_pWorkingStyle && m_pWorkingFormat) return OnValueEntered(static_cast<int>(wParam));
  if (message == VexUnitComboUnitChanged) return TakeShownUnit(this, wParam, lParam);
  return CKalPropertyPage::WindowProc(message, wParam, lParam);
}

void TextStyleParagraphDlg::OnColourChosen() {
  const COLORREF colour = m_colour.GetCurrentColor();
  // When the list has no colour to give, the working format keeps the one it has.
  if (colour != VexColorComboBox::kNoColor) Check(m_pWorkingFormat->SetColor(colour), __LINE__);
}

void TextStyleParagraphDlg::OnUnderlineClicked() {
  LONG flags = 0;
  HRESULT hr = m_pWorkingFormat->GetFlags(&flags);
  // Exclusive or flips the underline bit alone, so bold and italic survive.
  if (SUCCEEDED(hr)) hr = m_pWorkingFormat->SetFlags(flags ^ kVexTextUnderline);
  Check(hr, __LINE__);
  m_underline = !m_underline;
}

void TextStyleParagraphDlg::OnFontStyleChosen() {
  const int at = m_fontStyle.GetCurSel();
  if (at < 0) return;
  LONG flags = 0;
  HRESULT hr = m_pWorkingFormat->GetFlags(&flags);
  // The entry replaces bold and italic while underline is carried over: with bold and underline
  // stored, choosing italic writes italic and underline. If the flags couldn't be read, nothing is
  // written.
  const LONG chosen = FontStyleFlags(static_cast<UINT>(m_fontStyle.GetItemData(at))) | (flags & kVexTextUnderline);
  if (SUCCEEDED(hr)) hr = m_pWorkingFormat->SetFlags(chosen);
  Check(hr, __LINE__);
}

void TextStyleParagraphDlg::OnAlignmentChosen() {
  const int at = m_alignment.GetCurSel();
  // The row is the value; no selection (-1) is written as 0.
  Check(m_pWorkingStyle->SetJustification(at == 1 || at == 2 ? at : 0), __LINE__);
}

// A font brings its own scripts: the one used last that it covers is chosen.
void TextStyleParagraphDlg::OnFontChosen() {
  const int at = m_font.GetCurSel();
  if (at < 0) return;
  CString font;
  m_font.GetLBText(at, font);
  // The string is allocated for this one call and freed here, whatever the call returned.
  BSTR name = SysAllocString(font.GetString());
  Check(m_pWorkingFormat->SetFontName(name), __LINE__);
  SysFreeString(name);
  ShowScript(true);
}

void TextStyleParagraphDlg::OnScriptChosen() {
  Check(m_pWorkingFormat->SetLanguage(static_cast<WORD>(m_script.GetSelectedLanguage() & 0xFFFF)), __LINE__);
  m_script.OnLanguageSelected();
}

HRESULT TextStyleParagraphDlg::WriteLineSpacing() {
  const int at = m_lineSpacing.GetCurSel();
  // With no row selected this does nothing and reports success, so the working style keeps its
  // factor.
  return at >= 0 && at < 3 ? m_pWorkingStyle->SetLineSpacing(kSpacingFactors[at]) : S_OK;
}

void TextStyleParagraphDlg::OnLineSpacingChosen() { Check(WriteLineSpacing(), __LINE__); }

void TextStyleParagraphDlg::OnSizeModeChosen() {
  const LONG mode = m_sizeMode.GetCurSel() == 1 ? kVexTextModelUnits : kVexTextPaperUnits;
  HRESULT hr = m_pWorkingStyle->SetUnitKind(mode);
  // Style and format both hold the mode and are kept equal, as CopyTextStylePair does.
  if (SUCCEEDED(hr)) hr = m_pWorkingFormat->SetSizeUnit(mode);
  Check(hr, __LINE__);
  // SetUnits reads the mode back from the working style, so it has to follow the write; the size
  // is then shown again in the new unit.
  SetUnits();
  m_size.SetValue(m_currentSize);
}

void TextStyleParagraphDlg::OnSizeUnitChosen() {
  DWORD_PTR code = 0;
  if (!m_sizeUnit.GetSelectedData(&code)) return;
  double size = 0;
  LONG stored = 0;
  HRESULT hr = m_pWorkingFormat->GetSizeWithCode(&size, &stored);
  // Only the code changes; the stored size number is written back as it was read.
  if (SUCCEEDED(hr)) hr = m_pWorkingFormat->SetSizeWithCode(size, static_cast<LONG>(code));
  Check(hr, __LINE__);
}

// A size of 0 or below is put back without a word; the line spacing is written again.
LRESULT TextStyleParagraphDlg::OnValueEntered(int control) {
  double value = 0;
  if (control == IDC_PARA_SIZE) {
    if (FAILED(m_size.GetValue(&value)) || value <= 0) {
      m_size.SetValue(m_currentSize);
    } else {
      // Remembered as the value to return to: after 0.003 was accepted, entering 0 brings 0.003
      // back and leaves the format alone.
      m_currentSize = value;
      Check(m_pWorkingFormat->SetSize(value), __LINE__);
    }
    Check(WriteLineSpacing(), __LINE__);
  } else if (control == IDC_PARA_FIRST && SUCCEEDED(m_firstDistance.GetValue(&value))) {
    // Unlike the size, the two distances have no lower limit here; whatever the edit can read is
    // written.
    Check(m_pWorkingStyle->SetSpaceBefore(value), __LINE__);
  } else if (control == IDC_PARA_SECOND && SUCCEEDED(m_secondDistance.GetValue(&value))) {
    Check(m_pWorkingStyle->SetSpaceAfter(value), __LINE__);
  }
  return 1;
}
