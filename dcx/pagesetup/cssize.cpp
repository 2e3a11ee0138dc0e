#include "cssize.h"

#include <cmath>
#include <string>

#include "afx/dataexchange.h"
#include "afx/modstate.h"
#include "cstables.h"
#include "drawcore/standard_scales.h"
#include "pagesetupids.h"
#include "sheetaccess.h"
#include "verbframe/messages.h"
#include "win/api.h"
#include "win/gdi.h"

IMPLEMENT_DYNCREATE(CSSizeScaleDlg, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CSSizeScaleDlg, CKalPropertyPage)
  ON_BN_CLICKED(IDC_SIZE_PRINTER, OnPrinterSize)
  ON_BN_CLICKED(IDC_SIZE_STANDARD, OnStandardSize)
  ON_BN_CLICKED(IDC_SIZE_CUSTOM, OnCustomSize)
  ON_BN_CLICKED(IDC_SCALE_FULL, OnFullScale)
  ON_BN_CLICKED(IDC_SCALE_STANDARD, OnStandardScale)
  ON_BN_CLICKED(IDC_SCALE_CUSTOM, OnCustomScale)
  ON_CBN_SELCHANGE(IDC_PAPER_SIZES, OnPaperChosen)
  ON_CBN_SELCHANGE(IDC_SCALES, OnScaleChosen)
  ON_CBN_SELCHANGE(IDC_PAPER_UNITS, OnUnitsChosen)
  ON_CBN_SELCHANGE(IDC_UNITS_PRECISION, OnPrecisionChosen)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
END_MESSAGE_MAP()

namespace {

constexpr int kPrecisionShownOutside = 1;
constexpr int kScaleControls[] = {IDC_SCALE_FULL, IDC_SCALE_STANDARD, IDC_SCALES, IDC_SCALE_CUSTOM, IDC_PAPER_SCALE,
                                  IDC_MODEL_SCALE};

double ToDbu(double value, int unit) {
  double dbu = 0.0;
  ConvertUnitToDbu(UOM_TYPE_LENGTH, value, &dbu, unit);
  return dbu;
}

// Equal as database values: the same length converted from its unit twice may differ in the
// last bit, which no user could type.
bool SameLength(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fmax(std::fabs(a), std::fabs(b)); }

// The default printer's paper in database units; 0 and 0 without a printer.
void DefaultPrinterPaper(double* width, double* height) {
  *width = *height = 0.0;
  wchar_t device[256] = L"";
  GetProfileString(L"windows", L"device", L",,,", device, 256);
  const std::wstring name = std::wstring(device).substr(0, std::wstring(device).find(L','));
  if (name.empty()) return;
  HDC dc = CreateDC(L"winspool", name.c_str(), L"Ne00:", nullptr);
  if (!dc) return;
  auto inches = [dc](int size, int perInch) {
    const int pixels = GetDeviceCaps(dc, size), resolution = GetDeviceCaps(dc, perInch);
    return resolution ? static_cast<double>(pixels) / resolution : static_cast<double>(pixels);
  };
  *width = ToDbu(inches(PHYSICALWIDTH, LOGPIXELSX), UOM_INCH);
  *height = ToDbu(inches(PHYSICALHEIGHT, LOGPIXELSY), UOM_INCH);
  DeleteDC(dc);
}

CString LoadText(UINT id) {
  CString text;
  text.LoadString(AfxGetResourceHandle(), id);
  return text;
}

}  // namespace

CSSizeScaleDlg::CSSizeScaleDlg()
    : CSetupPage(IDD_SHEET_SIZE_SCALE),
      m_wndWidth(UOM_TYPE_LENGTH),
      m_wndHeight(UOM_TYPE_LENGTH),
      m_wndPaperScale(UOM_TYPE_LENGTH),
      m_wndModelScale(UOM_TYPE_LENGTH) {}

void CSSizeScaleDlg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_CBStringExact(dx, IDC_PAPER_UNITS, m_units);
  DDX_CBStringExact(dx, IDC_UNITS_PRECISION, m_precision);
  DDX_Radio(dx, IDC_SIZE_PRINTER, m_sizeRadio);
  DDX_CBIndex(dx, IDC_PAPER_SIZES, m_paperIndex);
  DDX_Radio(dx, IDC_SCALE_FULL, m_scaleRadio);
  DDX_CBStringExact(dx, IDC_SCALES, m_scale);
}

VexUnitEdit* CSSizeScaleDlg::Fields(int index) {
  VexUnitEdit* fields[] = {&m_wndWidth, &m_wndHeight, &m_wndPaperScale, &m_wndModelScale};
  return fields[index];
}

BOOL CSSizeScaleDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_wndUnits.SubclassDlgItem(IDC_PAPER_UNITS, this);
  m_wndPrecision.SubclassDlgItem(IDC_UNITS_PRECISION, this);
  m_wndPapers.SubclassDlgItem(IDC_PAPER_SIZES, this);
  m_wndScales.SubclassDlgItem(IDC_SCALES, this);
  m_wndWidth.SubclassDlgItem(IDC_SHEET_WIDTH, this);
  m_wndHeight.SubclassDlgItem(IDC_SHEET_HEIGHT, this);
  m_wndPaperScale.SubclassDlgItem(IDC_PAPER_SCALE, this);
  m_wndModelScale.SubclassDlgItem(IDC_MODEL_SCALE, this);
  FillLists();
  ChoosePaperFromRecord();
  ChooseScaleFromRecord();
  ShowFields();
  SizeRadioFromRecord();
  ScaleRadioFromRecord();
  if (pagesetup::IsShownSheetBackground())
    for (int id : kScaleControls)
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
  m_initialising = false;
  UpdateData(FALSE);
  return FALSE;
}

void CSSizeScaleDlg::FillLists() {
  for (const PaperUnitEntry& entry : PaperUnits()) m_wndUnits.AddString(LoadText(entry.text));
  for (const PrecisionEntry& entry : Precisions()) m_wndPrecision.AddString(LoadText(entry.text));
  for (const PaperSizeEntry& entry : PaperSizes()) m_wndPapers.AddString(LoadText(entry.text));
  for (const drawcore::StandardScale& entry : drawcore::StandardScales()) m_wndScales.AddString(LoadText(entry.text));
  const int units = m_pRecord->paperUnits;
  m_units = LoadText(PaperUnits()[units >= 0 && units < static_cast<int>(PaperUnits().size()) ? units : 0].text);
  const int precision = m_pRecord->unitsPrecision;
  const bool listed = precision >= 0 && precision < static_cast<int>(Precisions().size());
  m_precision = LoadText(Precisions()[listed ? precision : kPrecisionShownOutside].text);
}

void CSSizeScaleDlg::ChoosePaperFromRecord() {
  m_paperIndex = kDefaultPaperLine;
  const int option = m_pRecord->sizeOption;
  if (option == -1) {
    TakePrinterPaper();
  } else if (option == -2) {
    if (m_pRecord->width != 0 && m_pRecord->height != 0) {
      m_width = m_pRecord->width;
      m_height = m_pRecord->height;
      m_paperIndex = MatchingPaper();
    }
  } else {
    m_paperIndex = option >= 0 && option < static_cast<int>(PaperSizes().size()) ? option : -1;
  }
  ApplyPaperLine(m_paperIndex);
}

void CSSizeScaleDlg::TakePrinterPaper() {
  double width = 0, height = 0;
  DefaultPrinterPaper(&width, &height);
  m_paperIndex = kDefaultPaperLine;
  if (width == 0 || height == 0) return;
  m_width = width;
  m_height = height;
  // A paper of no standard size is the printer's all the same: no line stands for it, and
  // none is applied over it.
  m_paperIndex = MatchingPaper();
}

void CSSizeScaleDlg::ChooseScaleFromRecord() {
  const int option = m_pRecord->scaleOption;
  const int scales = static_cast<int>(drawcore::StandardScales().size());
  int line = -1;
  if (option == -1) {
    line = kFullScaleLine;
  } else if (option > 0) {
    line = option - 1 < scales ? option - 1 : -1;
  } else if (option == 0) {
    if (m_pRecord->paperScale != 0 && m_pRecord->modelScale != 0) {
      m_paperScale = m_pRecord->paperScale;
      m_modelScale = m_pRecord->modelScale;
      line = MatchingScale();
    } else {
      line = 0;
    }
  }
  if (line < 0) return SetUnitsAndFormats();
  m_scale = ScaleText(line);
  ApplyScaleLine(line);
}

void CSSizeScaleDlg::SizeRadioFromRecord() {
  const int option = m_pRecord->sizeOption;
  if (option == -2) {
    m_sizeRadio = static_cast<int>(SizeChoice::Custom);
    EnableSizeControls(false, true);
    FocusOn(IDC_SHEET_WIDTH);
  } else if (option == -1) {
    m_sizeRadio = static_cast<int>(SizeChoice::Printer);
    EnableSizeControls(false, false);
  } else {
    m_sizeRadio = static_cast<int>(SizeChoice::Standard);
    EnableSizeControls(true, false);
    FocusOn(IDC_PAPER_SIZES);
  }
  // The printer's paper is what that choice means; the others show the sheet's own size.
  if (option != -1 && m_pRecord->width != 0 && m_pRecord->height != 0) {
    m_width = m_pRecord->width;
    m_height = m_pRecord->height;
    m_paperIndex = MatchingPaper();
  }
}

void CSSizeScaleDlg::ScaleRadioFromRecord() {
  const int option = m_pRecord->scaleOption;
  if (option == 0) {
    m_scaleRadio = static_cast<int>(ScaleChoice::Custom);
    EnableScaleControls(false, true);
    FocusOn(IDC_PAPER_SCALE);
  } else if (option == -1) {
    m_scaleRadio = static_cast<int>(ScaleChoice::Full);
    EnableScaleControls(false, false);
  } else {
    m_scaleRadio = static_cast<int>(ScaleChoice::Standard);
    EnableScaleControls(true, false);
    FocusOn(IDC_SCALES);
  }
}

int CSSizeScaleDlg::MatchingPaper() const {
  const auto papers = PaperSizes();
  for (size_t i = 0; i < papers.size(); ++i)
    if (SameLength(ToDbu(papers[i].width, papers[i].Unit()), m_width) &&
        SameLength(ToDbu(papers[i].height, papers[i].Unit()), m_height))
      return static_cast<int>(i);
  return -1;
}

int CSSizeScaleDlg::MatchingScale() const {
  const auto scales = drawcore::StandardScales();
  for (size_t i = 0; i < scales.size(); ++i)
    if (SameLength(ToDbu(scales[i].paper, scales[i].Unit()), m_paperScale) &&
        SameLength(ToDbu(scales[i].model, scales[i].Unit()), m_modelScale))
      return static_cast<int>(i);
  return -1;
}

void CSSizeScaleDlg::ApplyPaperLine(int line) {
  const auto papers = PaperSizes();
  if (line >= 0 && line < static_cast<int>(papers.size()) && !m_typedSizeUnmatched) {
    m_width = ToDbu(papers[static_cast<size_t>(line)].width, papers[static_cast<size_t>(line)].Unit());
    m_height = ToDbu(papers[static_cast<size_t>(line)].height, papers[static_cast<size_t>(line)].Unit());
  }
  SetUnitsAndFormats();
}

void CSSizeScaleDlg::ApplyScaleLine(int line) {
  double paper = 0, model = 0;
  if (drawcore::StandardScaleLengths(line, &paper, &model)) {
    m_paperScale = paper;
    m_modelScale = model;
  }
  SetUnitsAndFormats();
}

CString CSSizeScaleDlg::ScaleText(int line) const {
  const auto scales = drawcore::StandardScales();
  return line >= 0 && line < static_cast<int>(scales.size()) ? LoadText(scales[static_cast<size_t>(line)].text)
                                                             : CString();
}

void CSSizeScaleDlg::SetUnitsAndFormats() {
  int unit = 0;
  for (const PaperUnitEntry& entry : PaperUnits())
    if (LoadText(entry.text) == m_units) unit = entry.unit;
  bool formatted = false;
  tagUomFormat format{};
  for (const PrecisionEntry& entry : Precisions())
    if (LoadText(entry.text) == m_precision) format = entry.format, formatted = true;
  for (int i = 0; i < 4; ++i) {
    Fields(i)->SetLocalUnits(unit);
    if (formatted) Fields(i)->SetLocalFormat(format);
  }
}

void CSSizeScaleDlg::ShowFields() {
  if (!m_wndWidth.m_hWnd) return;
  double* values[] = {&m_width, &m_height, &m_paperScale, &m_modelScale};
  for (int i = 0; i < 4; ++i) m_shown[i].Show(*Fields(i), *values[i]);
}

void CSSizeScaleDlg::ReadFields() {
  double* values[] = {&m_width, &m_height, &m_paperScale, &m_modelScale};
  for (int i = 0; i < 4; ++i) m_shown[i].Read(*Fields(i), values[i]);
}

void CSSizeScaleDlg::EnableSizeControls(bool list, bool fields) {
  m_wndPapers.EnableWindow(list);
  m_wndWidth.EnableWindow(fields);
  m_wndHeight.EnableWindow(fields);
}

void CSSizeScaleDlg::EnableScaleControls(bool list, bool fields) {
  m_wndScales.EnableWindow(list);
  m_wndPaperScale.EnableWindow(fields);
  m_wndModelScale.EnableWindow(fields);
}

void CSSizeScaleDlg::FocusOn(int id) {
  if (CWnd* control = GetDlgItem(id)) control->SetFocus();
}

void CSSizeScaleDlg::FocusBySizeOption() {
  const int option = m_pRecord->sizeOption;
  FocusOn(option == -2 ? IDC_SHEET_WIDTH : option == -1 ? IDC_SIZE_PRINTER : IDC_PAPER_SIZES);
}

BOOL CSSizeScaleDlg::OnSetActive() {
  if (m_initialising || !CPropertyPage::OnSetActive()) return TRUE;
  SizeRadioFromRecord();
  ScaleRadioFromRecord();
  ShowFields();
  UpdateData(FALSE);
  m_pRecord->lastActivePage = static_cast<int>(SetupPage::SizeScale);
  return TRUE;
}

BOOL CSSizeScaleDlg::OnKillActive() {
  if (m_initialising) return TRUE;
  UpdateData(TRUE);
  SetFocus();
  ReadFields();
  SheetSetupRecord& r = *m_pRecord;
  r.paperUnits = m_wndUnits.GetCurSel();
  r.unitsPrecision = m_wndPrecision.GetCurSel();
  switch (static_cast<SizeChoice>(m_sizeRadio)) {
    case SizeChoice::Standard: r.sizeOption = m_paperIndex; break;
    case SizeChoice::Custom: r.sizeOption = -2; break;
    default: r.sizeOption = -1; break;
  }
  r.width = m_width;
  r.height = m_height;
  switch (static_cast<ScaleChoice>(m_scaleRadio)) {
    case ScaleChoice::Custom:
      r.scaleOption = 0;
      r.paperScale = m_paperScale;
      r.modelScale = m_modelScale;
      break;
    case ScaleChoice::Standard:
      r.scaleOption = m_wndScales.GetCurSel() + 1;
      r.paperScale = m_paperScale;
      r.modelScale = m_modelScale;
      break;
    default: {
      r.scaleOption = -1;
      const int units = r.paperUnits >= 0 && r.paperUnits < static_cast<int>(PaperUnits().size()) ? r.paperUnits : 0;
      r.paperScale = r.modelScale = ToDbu(1.0, PaperUnits()[static_cast<size_t>(units)].unit);
    }
  }
  return TRUE;
}

void CSSizeScaleDlg::OnPrinterSize() {
  if (IsDlgButtonChecked(IDC_SIZE_PRINTER) != BST_CHECKED) return FocusBySizeOption();
  UpdateData(TRUE);
  TakePrinterPaper();
  ApplyPaperLine(m_paperIndex);
  ShowFields();
  UpdateData(FALSE);
  EnableSizeControls(false, false);
}

void CSSizeScaleDlg::OnStandardSize() {
  if (IsDlgButtonChecked(IDC_SIZE_STANDARD) != BST_CHECKED) return FocusBySizeOption();
  UpdateData(TRUE);
  if (m_paperIndex == -1) {
    m_paperIndex = kDefaultPaperLine;
    ApplyPaperLine(m_paperIndex);
    ShowFields();
    UpdateData(FALSE);
  }
  EnableSizeControls(true, false);
  FocusOn(IDC_PAPER_SIZES);
}

void CSSizeScaleDlg::OnCustomSize() {
  if (IsDlgButtonChecked(IDC_SIZE_CUSTOM) != BST_CHECKED) return FocusBySizeOption();
  UpdateData(TRUE);
  EnableSizeControls(false, true);
  FocusOn(IDC_SHEET_WIDTH);
}

void CSSizeScaleDlg::OnFullScale() {
  UpdateData(TRUE);
  ApplyScaleLine(kFullScaleLine);
  ShowFields();
  m_scale = ScaleText(kFullScaleLine);
  UpdateData(FALSE);
  EnableScaleControls(false, false);
}

void CSSizeScaleDlg::OnStandardScale() {
  UpdateData(TRUE);
  if (m_scale.IsEmpty()) {
    ApplyScaleLine(kFullScaleLine);
    ShowFields();
    m_scale = ScaleText(kFullScaleLine);
    UpdateData(FALSE);
  }
  EnableScaleControls(true, false);
  FocusOn(IDC_SCALES);
}

void CSSizeScaleDlg::OnCustomScale() {
  UpdateData(TRUE);
  EnableScaleControls(false, true);
  FocusOn(IDC_PAPER_SCALE);
}

void CSSizeScaleDlg::OnPaperChosen() {
  UpdateData(TRUE);
  if (m_paperIndex < 0) return;
  ApplyPaperLine(m_paperIndex);
  ShowFields();
  UpdateData(FALSE);
}

void CSSizeScaleDlg::OnScaleChosen() {
  UpdateData(TRUE);
  const int line = m_wndScales.GetCurSel();
  if (line < 0) return;
  ApplyScaleLine(line);
  ShowFields();
  m_scale = ScaleText(line);
  UpdateData(FALSE);
}

void CSSizeScaleDlg::OnUnitsChosen() { OnFormatChosen(m_wndUnits, m_units); }

void CSSizeScaleDlg::OnPrecisionChosen() { OnFormatChosen(m_wndPrecision, m_precision); }

// A new unit or precision: the paper line is applied again (which sets the fields' units and
// formats) and so is the scale line while a standard scale is chosen; custom lengths stay.
void CSSizeScaleDlg::OnFormatChosen(CComboBox& list, CString& chosen) {
  UpdateData(TRUE);
  if (list.GetCurSel() < 0) return;
  list.GetLBText(list.GetCurSel(), chosen);
  ApplyPaperLine(m_paperIndex);
  if (m_scaleRadio == static_cast<int>(ScaleChoice::Standard) && m_wndScales.GetCurSel() >= 0)
    ApplyScaleLine(m_wndScales.GetCurSel());
  ShowFields();
  UpdateData(FALSE);
}

LRESULT CSSizeScaleDlg::OnValueEntered(WPARAM field, LPARAM) {
  const int id = static_cast<int>(field);
  if (id == IDC_SHEET_WIDTH || id == IDC_SHEET_HEIGHT) {
    m_wndWidth.GetValue(&m_width);
    m_wndHeight.GetValue(&m_height);
    const int line = MatchingPaper();
    if (line < 0) {
      m_typedSizeUnmatched = true;
      return 0;
    }
    m_paperIndex = line;
    m_typedSizeUnmatched = false;
    UpdateData(FALSE);
  } else if (id == IDC_PAPER_SCALE || id == IDC_MODEL_SCALE) {
    VexUnitEdit& edit = id == IDC_PAPER_SCALE ? m_wndPaperScale : m_wndModelScale;
    double& length = id == IDC_PAPER_SCALE ? m_paperScale : m_modelScale;
    double typed = length;
    if (FAILED(edit.GetValue(&typed)) || typed <= 0) {
      edit.SetValue(length);
      return 0;
    }
    length = typed;
    if (const int line = MatchingScale(); line >= 0) {
      m_scale = ScaleText(line);
      UpdateData(FALSE);
    }
  }
  return 0;
}
