/*
 * Shows the table's three listing options and stores the user's choice. OnInitDialog loads them
 * from the registry into the members, the data exchange carries the two radio values to and from
 * the controls, and the kind list is filled and read by hand as a bit mask. OnOK writes all three
 * back.
 */
#include "vtbloptdlg.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "drawcore/eng.h"
#include "vtblmod.h"
#include "vtblreg.h"

namespace {
constexpr UINT IDD_VARTABLE_OPTIONS = 147;
constexpr UINT IDC_VTO_HELP = 57670;
constexpr UINT IDC_VTO_KINDS = 1092;
constexpr UINT IDC_VTO_NAMES = 1089;
constexpr UINT IDC_VTO_SOURCE = 1083;
constexpr UINT kFirstKindText = 1072;
constexpr UINT kSecondKindText = 1073;
}  // namespace

CVarTableOptionsDlg::CVarTableOptionsDlg(CWnd* parent) : CDialog(VtblResources(), IDD_VARTABLE_OPTIONS, parent) {}

void CVarTableOptionsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_VTO_HELP, m_help);
  DDX_Control(dx, IDC_VTO_KINDS, m_kindList);
  DDX_Radio(dx, IDC_VTO_NAMES, m_names);
  DDX_Radio(dx, IDC_VTO_SOURCE, m_source);
}

BOOL CVarTableOptionsDlg::OnInitDialog() {
  // The stored values must be in the members before the base call, whose data exchange sets the
  // radio buttons and attaches m_kindList; the list can be filled only after that.
  VtblFilterOptions options{m_names, m_source, m_kinds};
  VtblFilterOptionsIo(&options, 1);
  m_names = options.names;
  m_source = options.source;
  m_kinds = options.kinds;
  CDialog::OnInitDialog();
  bool ok = m_kindList.AddString(VtblText(kFirstKindText).c_str()) >= 0;
  ok = m_kindList.AddString(VtblText(kSecondKindText).c_str()) >= 0 && ok;
  if (m_kinds & 1) ok = m_kindList.SetSel(0, TRUE) >= 0 && ok;
  if (m_kinds & 2) ok = m_kindList.SetSel(1, TRUE) >= 0 && ok;
  return ok ? TRUE : FALSE;
}

void CVarTableOptionsDlg::OnOK() {
  int selected[4] = {};
  // The selection is read before the base class ends the dialog. Each index sets one bit: the
  // second entry alone gives 2, both give 3. A negative count keeps the loaded mask.
  const int count = m_kindList.GetSelItems(4, selected);
  CDialog::OnOK();
  if (count >= 0) {
    m_kinds = 0;
    for (int i = 0; i < count; ++i)
      if (selected[i] < 4) m_kinds |= 1 << selected[i];
  }
  VtblFilterOptions options{m_names, m_source, m_kinds};
  VtblFilterOptionsIo(&options, 0);
}

LRESULT CVarTableOptionsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_VTO_HELP) {
    HRESULT hr = ULocalizedHelp(nullptr, 1, IDD_VARTABLE_OPTIONS, nullptr, EngGetHelpMode());
    if (FAILED(hr)) HRerr(hr, nullptr, "dvx\\formulagrid\\vtbloptdlg", __LINE__);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
