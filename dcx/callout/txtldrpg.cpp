/*
 * Shows the line, text and terminator settings of the selected leaders or balloons and writes back
 * what the user changed. Opening the page reads the first element, fills the boxes and pushes the
 * members into the controls. On save DoDataExchange pulls the controls back into the members and
 * raises a changed flag beside each one that differs. ApplyTo then calls a setter only where a
 * flag is raised, so untouched settings keep each element's own value. The text height, font and
 * font style are read and written only under BalloonPage.
 */
#include "txtldrpg.h"

#include "afx/dataexchange.h"
#include "annprrun.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "propspt/kalsettledd.h"
#include "render/font_manager.h"
#include "verbframe/messages.h"
#include "verbframe/paperunits.h"
#include "win/api.h"

namespace {


// The terminators a leader or balloon may take, by type 1..8.
constexpr UINT kTxtLdrTerminatorNames[] = {12308, 12306, 12304, 12302, 12300, 12291, 12289, 12299};
// The font styles by textSettingA 1..4.
constexpr UINT kTxtLdrFontStyleNames[] = {12627, 12626, 12628, 12629};
// The operating system kind on which the colour list is opened and closed once, so that it
// takes its width.


int TxtLdrAddFont(const wchar_t* name, void* combo) {
  static_cast<CComboBox*>(combo)->AddString(name);
  return 1;
}

// The item data, not the row, carries the setting's value, counted from 1: names[2] gets 3. It is
// attached to the row AddString returns, so the pairing holds even if the box orders its rows
// differently.
void TxtLdrFill(CComboBox* combo, const UINT* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    CString text;
    text.LoadString(names[i]);
    const int row = combo->AddString(text);
    combo->SetItemData(row, static_cast<DWORD_PTR>(i + 1));
  }
}

// The object the start end of an element holds (counted), or null when the end is free.
IUnknown* TxtLdrAnchor(IUnknown* element) {
  // Null also comes back for an element with neither interface, so a caller that must tell that
  // from a free end has to ask for the interfaces itself, as ApplyTerminator does.
  IUnknown* anchor = nullptr;
  com::Ref<IVexLeaderSupport> support;
  com::Ref<IVexBalloon> balloon;
  if (SUCCEEDED(element->QueryInterface(IID_IVexLeaderSupport, support.put_void())) && support)
    support->GetAnchor(&anchor);
  else if (SUCCEEDED(element->QueryInterface(IID_IVexBalloon, balloon.put_void())) && balloon)
    balloon->GetAnchor(&anchor);
  return anchor;
}

}  // namespace

BEGIN_MESSAGE_MAP(TxtLdrPg, CKalPropertyPage)
  ON_BN_CLICKED(IDC_TXTLDR_BREAK_LINE, OnBreakLine)
  ON_MESSAGE(VexUnitComboUnitChanged, OnPaperUnit)
END_MESSAGE_MAP()

TxtLdrPg::TxtLdrPg(IVexSelectSet* selectSet, Of of)
    : AnnotateSelectionPage(IDD_TEXT_LEADER_PAGE, selectSet), m_of(of), m_paperUnit(PaperUnitByPreference()) {}

BOOL TxtLdrPg::OnInitDialog() {
  // Attached before the base class initialises the page, because the data exchange already talks
  // to this box.
  m_colourCombo.SubclassDlgItem(IDC_TXTLDR_COLOUR, this);
  CKalPropertyPage::OnInitDialog();
  // The values must be read first: the enabling below depends on m_breakLine, and the final
  // UpdateData can only select rows that FillCombos has already added.
  ReadSelection();
  FillCombos();
  if (CWnd* length = GetDlgItem(IDC_TXTLDR_BREAK_LENGTH)) length->EnableWindow(m_breakLine != 0);
  if (CWnd* height = GetDlgItem(IDC_TXTLDR_TEXT_HEIGHT)) height->EnableWindow(BalloonPage());
  // These are the fields that DoDataExchange passes with paperLength set; the two lists have to
  // agree.
  for (UINT id : {IDC_TXTLDR_TEXT_HEIGHT, IDC_TXTLDR_BREAK_LENGTH, IDC_TXTLDR_LINE_LENGTH_A})
    HChangeControlToPaperUnits(this, id);
  UpdateData(FALSE);
  KalSettleDropDowns({&m_colourCombo});
  return TRUE;
}

void TxtLdrPg::FillCombos() {
  auto* terminators = static_cast<CComboBox*>(GetDlgItem(IDC_TXTLDR_TERMINATOR));
  if (terminators) TxtLdrFill(terminators, kTxtLdrTerminatorNames, std::size(kTxtLdrTerminatorNames));
  m_colourCombo.Fill();
  auto* fonts = static_cast<CComboBox*>(GetDlgItem(IDC_TXTLDR_FONT));
  auto* styles = static_cast<CComboBox*>(GetDlgItem(IDC_TXTLDR_TEXT_SETTING));
  if (fonts) fonts->EnableWindow(BalloonPage());
  if (styles) styles->EnableWindow(BalloonPage());
  // On the leader page the font and style boxes stay disabled and empty.
  if (!BalloonPage()) return;
  if (fonts) {
    IRndFontManager* manager = RndGetFontManager();
    if (manager) {
      manager->EnumFonts(TxtLdrAddFont, fonts);
      RndReleaseFontManager(manager);
    }
    fonts->SetCurSel(0);
  }
  if (styles) TxtLdrFill(styles, kTxtLdrFontStyleNames, std::size(kTxtLdrFontStyleNames));
}

void TxtLdrPg::OnBreakLine() {
  // Asks the button itself, since m_breakLine keeps its old value until the next save.
  const bool on = IsDlgButtonChecked(IDC_TXTLDR_BREAK_LINE) == BST_CHECKED;
  if (CWnd* length = GetDlgItem(IDC_TXTLDR_BREAK_LENGTH)) length->EnableWindow(on);
}

LRESULT TxtLdrPg::OnPaperUnit(WPARAM, LPARAM unit) {
  m_paperUnit = static_cast<int>(unit);
  return 1;
}

// ---- Exchange --------------------------------------------------------------------------------

void TxtLdrPg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  m_paperUnit = PaperUnitByPreference();
  ExchangeNumber(dx, IDC_TXTLDR_LINE_NUMBER_A, {&m_lineNumberA, &m_lineNumberAChanged, false});
  ExchangeNumber(dx, IDC_TXTLDR_LINE_NUMBER_B, {&m_lineNumberB, &m_lineNumberBChanged, false});
  ExchangeNumber(dx, IDC_TXTLDR_TERMINATOR_NUMBER_A, {&m_terminatorNumberA, &m_terminatorNumberAChanged, false});
  // Kept because DDX_Check overwrites the member. The flags are only ever raised here: a box
  // switched on in one save and off again in a later one still counts as changed, and the off
  // state is written.
  const int breakLine = m_breakLine;
  DDX_Check(dx, IDC_TXTLDR_BREAK_LINE, m_breakLine);
  if (dx->m_bSaveAndValidate) m_breakLineChanged = m_breakLineChanged || m_breakLine != breakLine;
  ExchangeNumber(dx, IDC_TXTLDR_BREAK_LENGTH, {&m_breakLength, &m_breakLengthChanged, true});
  ExchangeNumber(dx, IDC_TXTLDR_TEXT_HEIGHT, {&m_textHeight, &m_textHeightChanged, true});
  ExchangeNumber(dx, IDC_TXTLDR_LINE_LENGTH_A, {&m_lineLengthA, &m_lineLengthAChanged, true});
  // After a refused number the colour, font and list boxes are left alone; ExchangeNumber likewise
  // skips the fields that follow the refused one.
  if (dx->m_bFail) return;
  if (dx->m_bSaveAndValidate) {
    const COLORREF colour = m_colourCombo.GetCurrentColor();
    // A box without a chosen colour leaves both the colour and its flag as they were.
    if (colour != VexColorComboBox::kNoColor && colour != m_colour) {
      m_colour = colour;
      m_colourChanged = true;
    }
  } else {
    m_colourCombo.SetCurrentColor(m_colour);
  }
  if (BalloonPage()) {
    ExchangeItemData(dx, IDC_TXTLDR_TEXT_SETTING, m_textSetting, m_textSettingChanged);
    // The font goes by its text, because TxtLdrAddFont gives its rows no item data.
    if (auto* fonts = static_cast<CComboBox*>(GetDlgItem(IDC_TXTLDR_FONT))) {
      if (dx->m_bSaveAndValidate) {
        CString font;
        fonts->GetWindowText(font);
        m_fontNameChanged = m_fontNameChanged || font != m_fontName;
        m_fontName = font;
      } else {
        const int row = fonts->FindStringExact(-1, m_fontName);
        if (row != CB_ERR) fonts->SetCurSel(row);
      }
    }
  }
  ExchangeItemData(dx, IDC_TXTLDR_TERMINATOR, m_terminator, m_terminatorChanged);
}

// A number keeps its exact value while its text is the one shown; a text that is no value
// is refused and the field shows the value again.
void TxtLdrPg::ExchangeNumber(CDataExchange* dx, UINT id, const Shown& shown) {
  CWnd* control = GetDlgItem(id);
  if (!control || dx->m_bFail) return;
  if (!dx->m_bSaveAndValidate) {
    GUserText text;
    if (shown.paperLength) {
      FormatUnit(UOM_TYPE_LENGTH, *shown.value, text, nullptr, m_paperUnit);
      control->SetWindowText(text.c_str());
    } else {
      DDX_Text(dx, static_cast<int>(id), *shown.value);
    }
    // Read back from the control because DDX_Text does its own formatting, and the save compares
    // against exactly what the control returns.
    control->GetWindowText(m_shownText[id]);
    return;
  }
  CString typed;
  control->GetWindowText(typed);
  // Parsing the shown text would lose digits: if 0.123456 were displayed as 0.12, an untouched
  // field would come back as 0.12 and count as a change.
  if (typed == m_shownText[id]) return;
  double value = 0.0;
  const bool taken = shown.paperLength ? ParseUnit(UOM_TYPE_LENGTH, m_paperUnit, typed, &value) != 0
                                       : ParseNumber(typed, &value) != 0;
  // A refused text leaves the value and its flag untouched. The field is named to the exchange
  // before the failure is raised, and its last shown text is restored afterwards.
  if (!taken) {
    dx->PrepareEditCtrl(static_cast<int>(id));
    dx->Fail(L"Enter a number.");
    control->SetWindowText(m_shownText[id]);
    return;
  }
  *shown.changed = *shown.changed || value != *shown.value;
  *shown.value = value;
}

void TxtLdrPg::ExchangeItemData(CDataExchange* dx, UINT id, int& value, bool& changed) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
  if (!combo || dx->m_bFail) return;
  if (!dx->m_bSaveAndValidate) {
    // A value that no row carries selects nothing. A terminator type of 9, for example, matches
    // none of the rows 1 to 8; if the user picks nothing, the save finds CB_ERR and 9 is neither
    // replaced nor marked as changed.
    for (int row = 0; row < combo->GetCount(); ++row)
      if (static_cast<int>(combo->GetItemData(row)) == value) combo->SetCurSel(row);
    return;
  }
  const int row = combo->GetCurSel();
  if (row == CB_ERR) return;
  const int chosen = static_cast<int>(combo->GetItemData(row));
  // Compared before the value is overwritten, and an earlier change stays recorded.
  changed = changed || chosen != value;
  value = chosen;
}

// ---- Reading and writing ---------------------------------------------------------------------

HRESULT TxtLdrPg::ReadElement(IUnknown* element, bool first) {
  // Each element passed in must offer both interfaces, but only the first one supplies values for
  // the page.
  com::Ref<IVexLeader> leader;
  com::Ref<IVexDimensionFormat> format;
  HRESULT hr = element->QueryInterface(IID_IVexLeader, leader.put_void());
  if (SUCCEEDED(hr)) hr = element->QueryInterface(IID_IVexDimensionFormat, format.put_void());
  if (SUCCEEDED(hr) && first) hr = ReadFirst(element, leader.get(), format.get());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT TxtLdrPg::ReadFirst(IUnknown* element, IVexLeader* leader, IVexDimensionFormat* format) {
  LONG breakLine = 0;
  // The first failing getter stops the chain, leaving later members at their previous values.
  HRESULT hr = format->GetLineNumberA(&m_lineNumberA);
  if (SUCCEEDED(hr)) hr = format->GetLineNumberB(&m_lineNumberB);
  if (SUCCEEDED(hr)) hr = format->GetTerminatorNumberA(&m_terminatorNumberA);
  if (SUCCEEDED(hr)) hr = leader->GetBreakLine(&breakLine);
  if (SUCCEEDED(hr)) hr = leader->GetBreakLength(&m_breakLength);
  if (SUCCEEDED(hr) && BalloonPage()) hr = format->GetTextHeight(&m_textHeight);
  if (SUCCEEDED(hr)) hr = format->GetLineLengthA(&m_lineLengthA);
  if (SUCCEEDED(hr)) hr = format->GetColorC(&m_colour);
  if (FAILED(hr)) return hr;
  // The element's flag is -1 for on, the check box wants 1; ApplyTo turns it back into -1 or 0.
  m_breakLine = breakLine == -1 ? 1 : 0;
  if (BalloonPage()) {
    BSTR font = nullptr;
    unsigned char setting = 1;
    hr = format->GetFontName(&font);
    m_fontName = AnnotateTakeText(font);
    if (FAILED(hr) || FAILED(hr = format->GetTextSettingA(&setting))) return hr;
    m_textSetting = setting;
  }
  // The same test of the start end picks the setter in ApplyTerminator; the two must stay in step
  // or the page would show one terminator and change the other.
  const com::Ref<IUnknown> anchor = com::Ref<IUnknown>::Adopt(TxtLdrAnchor(element));
  unsigned char terminator = 1;
  hr = anchor ? format->GetTerminatorType(&terminator) : format->GetThirdTerminatorType(&terminator);
  m_terminator = terminator;
  return hr;
}

// Stops at the first setter that fails; those already called are not taken back here.
HRESULT TxtLdrPg::ApplyTo(IUnknown* element) {
  com::Ref<IVexLeader> leader;
  com::Ref<IVexDimensionFormat> format;
  HRESULT hr = element->QueryInterface(IID_IVexLeader, leader.put_void());
  if (SUCCEEDED(hr)) hr = element->QueryInterface(IID_IVexDimensionFormat, format.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (m_breakLineChanged && FAILED(hr = leader->SetBreakLine(m_breakLine ? -1 : 0))) return REPORT(hr);
  // A new length is written only while the break line is on, matching the disabled field. If the
  // user edits the length and then clears the box, the length is dropped.
  if (m_breakLine && m_breakLengthChanged && FAILED(hr = leader->SetBreakLength(m_breakLength))) return REPORT(hr);
  if (BalloonPage()) {
    if (m_fontNameChanged) {
      BSTR font = SysAllocString(static_cast<const wchar_t*>(m_fontName));
      if (!font) return REPORT(E_OUTOFMEMORY);
      hr = format->SetFontName(font);
      // Freed before the result is looked at, so a failing setter does not leak the string.
      SysFreeString(font);
      if (FAILED(hr)) return REPORT(hr);
    }
    if (m_textSettingChanged && FAILED(hr = format->SetTextSettingA(m_textSetting))) return REPORT(hr);
    if (m_textHeightChanged && FAILED(hr = format->SetTextHeight(m_textHeight))) return REPORT(hr);
  }
  if (m_lineNumberAChanged && FAILED(hr = format->SetLineNumberA(m_lineNumberA))) return REPORT(hr);
  if (m_lineNumberBChanged && FAILED(hr = format->SetLineNumberB(m_lineNumberB))) return REPORT(hr);
  if (m_lineLengthAChanged && FAILED(hr = format->SetLineLengthA(m_lineLengthA))) return REPORT(hr);
  if (m_terminatorNumberAChanged && FAILED(hr = format->SetTerminatorNumberA(m_terminatorNumberA))) return REPORT(hr);
  if (m_terminatorChanged && FAILED(hr = ApplyTerminator(element, format.get()))) return REPORT(hr);
  if (m_colourChanged && FAILED(hr = format->SetColorC(m_colour))) return REPORT(hr);
  return S_OK;
}

// By the start end: an attached object takes terminatorType, a free end thirdTerminatorType.
// An element with neither a support nor a balloon face gets no terminator.
HRESULT TxtLdrPg::ApplyTerminator(IUnknown* element, IVexDimensionFormat* format) {
  com::Ref<IVexLeaderSupport> support;
  com::Ref<IVexBalloon> balloon;
  const bool hasSupport = SUCCEEDED(element->QueryInterface(IID_IVexLeaderSupport, support.put_void())) && support;
  // Success here lets ApplyTo carry on with the colour. The check has to come before TxtLdrAnchor,
  // whose null would otherwise pass for a free end.
  if (!hasSupport && (FAILED(element->QueryInterface(IID_IVexBalloon, balloon.put_void())) || !balloon)) return S_OK;
  const com::Ref<IUnknown> anchor = com::Ref<IUnknown>::Adopt(TxtLdrAnchor(element));
  // Each element's own end decides, not the first one's. If type 3 is chosen for one attached and
  // one free leader, the attached one gets it as its terminator type and the free one as its third
  // terminator type.
  return anchor ? format->SetTerminatorType(m_terminator) : format->SetThirdTerminatorType(m_terminator);
}
