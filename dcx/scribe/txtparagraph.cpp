/*
 * Carries font, language, size, colour, justification and spacing between the page's controls and
 * the sheet's working copy. A choice in a control marks its property through Touch, which saves
 * the whole page by way of DoDataExchange; a font choice marks the language too and rebuilds its
 * list first. After a save, a changed justification is copied to the alignment of the axis given
 * by the flow. OnInitDialog finds the sheet, then attaches and fills the combos before the value
 * fields are bound, and without a sheet the page's handlers do nothing.
 */
#include "txtparagraph.h"

#include "afx/dataexchange.h"

#include <cmath>
#include <utility>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "txtparsheet.h"
#include "verbframe/messages.h"

IMPLEMENT_DYNAMIC(CTxtParagraph, CTxtPage)

namespace {

constexpr UINT IDD_TXT_PARAGRAPH = 6096;
constexpr int IDC_PARA_STYLE = 1624, IDC_PARA_FONT = 1608, IDC_PARA_LANGUAGE = 1639, IDC_PARA_FONT_STYLE = 1610,
              IDC_PARA_SIZE = 1612, IDC_PARA_SIZE_UNIT = 1619, IDC_PARA_UNDERLINE = 1603, IDC_PARA_COLOR = 1615,
              IDC_PARA_JUSTIFY = 1614, IDC_PARA_SPACING_FIRST = 1626, IDC_PARA_SPACING_SECOND = 1627,
              IDC_PARA_LINE_SPACING = 1617, IDC_PARA_UNIT_KIND = 1618;
constexpr UINT IDS_PARA_SINGLE = 12640, IDS_PARA_DOUBLE = 12641, IDS_PARA_ONE_AND_HALF = 12642;
constexpr UINT IDS_PARA_PAPER = 12647, IDS_PARA_MODEL = 12651;
// Spacings are doubles, so they are matched within this distance: 1.50005 still shows as one and a
// half, 1.501 does not.
constexpr double kParaSpacingNear = 0.0001;

// One combo line: the string shown and the number kept as its item data, which ExchangeCombo uses
// to select the line and to read the choice back.
struct ParaEntry {
  UINT stringId;
  int value;
};
constexpr ParaEntry kParaFontStyles[] = {{12627, 1}, {12626, 2}, {12628, 3}, {12629, 4}};
constexpr ParaEntry kParaSizeUnits[] = {{164, 12}, {165, 13}, {167, 11}};
constexpr ParaEntry kParaJustifications[] = {{12706, 0}, {12716, 1}, {12717, 2}};

template <size_t N>
void ParaFill(KalComboBox& combo, const ParaEntry (&entries)[N]) {
  for (const ParaEntry& entry : entries) combo.AddEntry(entry.stringId, static_cast<DWORD_PTR>(entry.value));
}

}  // namespace

// The font combo also reports CBN_EDITUPDATE, so a typed font name goes through OnFontChosen just
// like one picked from the list.
BEGIN_MESSAGE_MAP(CTxtParagraph, CTxtPage)
  ON_CBN_SELCHANGE(IDC_PARA_LANGUAGE, OnLanguageChosen)
  ON_CBN_SELCHANGE(IDC_PARA_FONT, OnFontChosen)
  ON_CONTROL(CBN_EDITUPDATE, IDC_PARA_FONT, OnFontChosen)
  ON_CBN_SELCHANGE(IDC_PARA_SIZE_UNIT, OnSizeUnitChosen)
  ON_CBN_SELCHANGE(IDC_PARA_FONT_STYLE, OnFontStyleChosen)
  ON_BN_CLICKED(IDC_PARA_UNDERLINE, OnUnderlineClicked)
  ON_CBN_SELCHANGE(IDC_PARA_JUSTIFY, OnJustificationChosen)
  ON_CBN_SELCHANGE(IDC_PARA_LINE_SPACING, OnLineSpacingChosen)
  ON_CBN_SELCHANGE(IDC_PARA_COLOR, OnColorChosen)
  ON_CBN_SELCHANGE(IDC_PARA_UNIT_KIND, OnUnitKindChosen)
END_MESSAGE_MAP()

CTxtParagraph::CTxtParagraph()
    : CTxtPage(IDD_TXT_PARAGRAPH),
      m_size(UOM_TYPE_LENGTH),
      m_spacingFirst(UOM_TYPE_LENGTH),
      m_spacingSecond(UOM_TYPE_LENGTH) {}

BOOL CTxtParagraph::OnInitDialog() {
  FindSheet();
  if (!m_pSheet) return CKalPropertyPage::OnInitDialog();
  TextProperties& r = Record();
  if (CWnd* style = GetDlgItem(IDC_PARA_STYLE))
    style->SetWindowText(Takes(TextProp::StyleName) && r.StyleName ? r.StyleName->c_str() : L"");
  m_font.SubclassDlgItem(IDC_PARA_FONT, this);
  if (HRESULT hr = m_font.SetupFonts(); FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  m_language.SubclassDlgItem(IDC_PARA_LANGUAGE, this);
  // The language list is built from the font, so it needs one font common to all boxes. Otherwise
  // the list is emptied and disabled, and clearing the language's same flag keeps DoDataExchange
  // from reading or selecting in it until OnFontChosen marks it again.
  if (Takes(TextProp::FontName) && r.FontName) {
    m_language.SetupLanguagesByFontname(*r.FontName);
  } else {
    m_language.ResetContent();
    m_language.EnableWindow(FALSE);
    if (m_pFlags) (*m_pFlags)[TextProp::LanguageId].same = 0;
  }
  FillCombos();
  return FinishInitDialog({{IDC_PARA_SIZE, {&m_size, TextProp::Size, true, true}},
                           {IDC_PARA_SPACING_FIRST, {&m_spacingFirst, TextProp::ParagraphSpacingFirst, true, false}},
                           {IDC_PARA_SPACING_SECOND, {&m_spacingSecond, TextProp::ParagraphSpacingSecond, true, false}}});
}

// The combos are attached to their controls before any entry is added, as the entries go into the
// control's window.
void CTxtParagraph::FillCombos() {
  for (auto [combo, id] : {std::pair{&m_fontStyle, IDC_PARA_FONT_STYLE}, std::pair{&m_sizeUnit, IDC_PARA_SIZE_UNIT},
                           std::pair{&m_justification, IDC_PARA_JUSTIFY}, std::pair{&m_lineSpacing, IDC_PARA_LINE_SPACING},
                           std::pair{&m_unitKind, IDC_PARA_UNIT_KIND}})
    combo->SubclassDlgItem(id, this);
  m_color.SubclassDlgItem(IDC_PARA_COLOR, this);
  m_color.Fill();
  ParaFill(m_fontStyle, kParaFontStyles);
  ParaFill(m_sizeUnit, kParaSizeUnits);
  ParaFill(m_justification, kParaJustifications);
  // These two combos carry the string id itself as item data, not the record's value, so
  // ExchangeLineSpacing and DoDataExchange translate between the two.
  for (UINT id : {IDS_PARA_SINGLE, IDS_PARA_DOUBLE, IDS_PARA_ONE_AND_HALF}) m_lineSpacing.AddEntry(id, id);
  for (UINT id : {IDS_PARA_PAPER, IDS_PARA_MODEL}) m_unitKind.AddEntry(id, id);
  m_unitKind.EnableWindow(FALSE);
}

// Runs in both directions: loading shows the record, saving writes back the properties that are
// not mixed. m_bLoading is set for the whole load so that edit notifications raised by filling
// controls are not taken for typing.
void CTxtParagraph::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  if (!m_pSheet) return;
  m_bLoading = !dx->m_bSaveAndValidate;
  TextProperties& r = Record();
  if (Takes(TextProp::LanguageId)) {
    if (dx->m_bSaveAndValidate) {
      // A result of 0 means there is no language to take, and the record keeps the one it has.
      if (const unsigned short language = m_language.GetSelectedLanguage()) r.LanguageId = language;
    } else {
      m_language.SelectLanguage(static_cast<unsigned short>(r.LanguageId));
    }
  }
  if (Takes(TextProp::FontName)) {
    if (dx->m_bSaveAndValidate) r.FontName = m_font.GetCurFont();
    else m_font.SetCurFont(r.FontName.value_or(L""));
  }
  ExchangeCombo(dx, m_fontStyle, TextProp::FontStyle, r.FontStyle);
  ExchangeValue(dx, IDC_PARA_SIZE, r.Size);
  ExchangeCombo(dx, m_sizeUnit, TextProp::SizeUnit, r.SizeUnit);
  ExchangeCheck(dx, IDC_PARA_UNDERLINE, TextProp::Underline, r.Underline);
  if (Takes(TextProp::Color)) {
    if (!dx->m_bSaveAndValidate) m_color.SetCurrentColor(r.Color);
    else if (COLORREF color = m_color.GetCurrentColor(); color != VexColorComboBox::kNoColor) r.Color = color;
  }
  ExchangeCombo(dx, m_justification, TextProp::ParagraphJustification, r.ParagraphJustification);
  // ExchangeCombo leaves the control of a mixed property alone, so an earlier selection has to be
  // cleared here.
  if (!dx->m_bSaveAndValidate && !Takes(TextProp::ParagraphJustification)) m_justification.SetCurSel(-1);
  ExchangeValue(dx, IDC_PARA_SPACING_FIRST, r.ParagraphSpacingFirst);
  ExchangeValue(dx, IDC_PARA_SPACING_SECOND, r.ParagraphSpacingSecond);
  ExchangeLineSpacing(dx, r.LineSpacing);
  // The unit kind is only shown: 11 selects the paper entry, any other value the model entry, and
  // saving does not write it to the record.
  if (!dx->m_bSaveAndValidate && Takes(TextProp::UnitKind))
    m_unitKind.SelectData(r.UnitKind == 11 ? IDS_PARA_PAPER : IDS_PARA_MODEL);
  // Has to follow the exchange of the justification, because it copies the value just read into
  // the record.
  if (dx->m_bSaveAndValidate) KeepJustificationOnItsAxis();
  m_bLoading = false;
}

void CTxtParagraph::ExchangeLineSpacing(CDataExchange* dx, double& spacing) {
  if (!Takes(TextProp::LineSpacing)) return;
  if (!dx->m_bSaveAndValidate) {
    const UINT entry = std::fabs(spacing - 2.0) < kParaSpacingNear   ? IDS_PARA_DOUBLE
                       : std::fabs(spacing - 1.5) < kParaSpacingNear ? IDS_PARA_ONE_AND_HALF
                                                                      : IDS_PARA_SINGLE;
    m_lineSpacing.SelectData(entry);
    return;
  }
  DWORD_PTR chosen = 0;
  if (!m_lineSpacing.GetSelectedData(&chosen)) return;
  spacing = chosen == IDS_PARA_DOUBLE ? 2.0 : chosen == IDS_PARA_ONE_AND_HALF ? 1.5 : 1.0;
}

// A changed paragraph justification is also the alignment of the axis that holds it; with
// the flow mixed that axis is unknown, so neither alignment is written.
void CTxtParagraph::KeepJustificationOnItsAxis() {
  // Runs at every save but acts only when there is a flag record and the justification is marked
  // changed; merely opening and saving the page leaves the alignments alone.
  if (!m_pFlags || !m_pFlags->Changed(TextProp::ParagraphJustification)) return;
  TextProperties& r = Record();
  if (m_pFlags->Same(TextProp::FlowOri)) {
    // With FlowOri 0 and justification 2, HorizontalAlignment becomes 2; with any other FlowOri it
    // is VerticalAlignment. The axis is marked same because all boxes now share that value.
    const TextProp axis = r.FlowOri != 0 ? TextProp::VerticalAlignment : TextProp::HorizontalAlignment;
    (r.FlowOri != 0 ? r.VerticalAlignment : r.HorizontalAlignment) = r.ParagraphJustification;
    (*m_pFlags)[axis].same = 1;
    return;
  }
  // Clearing both flags also drops an alignment change marked earlier.
  for (TextProp axis : {TextProp::HorizontalAlignment, TextProp::VerticalAlignment})
    (*m_pFlags)[axis].same = (*m_pFlags)[axis].changed = 0;
}

void CTxtParagraph::OnLanguageChosen() {
  if (!m_pSheet) return;
  Touch(TextProp::LanguageId, true);
  m_language.OnLanguageSelected();
}

// A font brings its own languages: the one used last that it covers is chosen.
void CTxtParagraph::OnFontChosen() {
  if (!m_pSheet) return;
  // Both properties are marked first, so that the closing UpdateData reads the font and language
  // even if they were mixed before. The language list is then rebuilt and its selection made
  // before that save, which would otherwise store a language picked for the previous font.
  if (m_pFlags) {
    m_pFlags->Touch(TextProp::FontName);
    m_pFlags->Touch(TextProp::LanguageId);
  }
  SetModified(TRUE);
  TextProperties& r = Record();
  r.FontName = m_font.GetCurFont();
  m_language.EnableWindow(TRUE);
  m_language.SetupLanguagesByFontname(*r.FontName);
  // An empty list has nothing to select, so the choice is skipped.
  if (m_language.GetCount() > 0) m_language.SelectLanguage(m_language.GetLocaleFromMRU());
  UpdateData(TRUE);
}

void CTxtParagraph::OnSizeUnitChosen() {
  if (m_pSheet) Touch(TextProp::SizeUnit, true);
}
void CTxtParagraph::OnFontStyleChosen() {
  if (m_pSheet) Touch(TextProp::FontStyle, true);
}
void CTxtParagraph::OnUnderlineClicked() {
  if (m_pSheet) Touch(TextProp::Underline, true);
}
// The save started here also brings the axis alignment into line, through
// KeepJustificationOnItsAxis.
void CTxtParagraph::OnJustificationChosen() {
  if (m_pSheet) Touch(TextProp::ParagraphJustification, true);
}
void CTxtParagraph::OnLineSpacingChosen() {
  if (m_pSheet) Touch(TextProp::LineSpacing, true);
}
void CTxtParagraph::OnColorChosen() {
  if (m_pSheet) Touch(TextProp::Color, true);
}
void CTxtParagraph::OnUnitKindChosen() {
  if (m_pSheet) Touch(TextProp::UnitKind, true);
}
