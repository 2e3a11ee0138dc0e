/*
 * Edits the link, scale, lock, option and display settings of one placed symbol. Initialisation
 * fills the lists, reads the symbol into the members and shows them; those members are then the
 * baseline against which each change notice sets or clears a bit in m_nChanges. On apply the
 * controls become the new baseline, and the bits select which values are written. The sheet's
 * symbol kind decides the interfaces: kind 1 has its scale and option on two of its own, while
 * other kinds use a scale factor and have no option.
 */
#include "symbbehav.h"

#include <cstdlib>
#include <string>

#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"
#include "stampdlgids.h"
#include "stampmod.h"
#include "symbpropsht.h"
#include "win/api.h"

namespace {

// The link kinds of the three entries of the link list; a read kind 4 shows as entry 1.
constexpr LONG kLinkKindOfEntry[] = {0, 1, 3};

// Kinds outside 1, 3 and 4 show as entry 0. A symbol read with kind 4 keeps it while entry 1 stays
// selected, because the entry equals the baseline and the link bit stays clear.
int LinkKindEntry(LONG kind) {
  if (kind == 1 || kind == 4) return 1;
  return kind == 3 ? 2 : 0;
}

// %g keeps six significant digits, so 0.33333333 shows as 0.333333 while m_dScale still holds the
// value read.
std::wstring ScaleText(double scale) {
  wchar_t text[64] = {};
  std::swprintf(text, 64, L"%g", scale);
  return text;
}

}  // namespace

EditSymbolProperties_Behavior::EditSymbolProperties_Behavior()
    : EditSymbolProperties_ChangesPage(IDD_SYMBOL_BEHAVIOR) {}

EditSymbolProperties_Behavior::~EditSymbolProperties_Behavior() {
  // In host window mode the keyboard focus goes back to the host's window when the page object
  // ends.
  if (EngIsHostWindowMode()) ::SetFocus(CtlGetHostWindow());
}

BOOL EditSymbolProperties_Behavior::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  FillLists();
  // When the read fails, the values are not shown, but the page still opens.
  if (SUCCEEDED(ReadSymbol())) ShowValues();
  return TRUE;
}

void EditSymbolProperties_Behavior::FillLists() {
  for (UINT i = 0; i < 3; ++i) {
    GUserText link, update;
    // The string ids run in entry order, so link entry 2 is 19140 + 2 = 19142. The order matters:
    // a link entry is an index into kLinkKindOfEntry, and an update entry is itself the stored
    // value.
    link.LoadStringResource(SymbolDialogResources(), IDS_SYMBOL_LINK_FIRST + i);
    update.LoadStringResource(SymbolDialogResources(), IDS_SYMBOL_UPDATE_FIRST + i);
    SendDlgItemMessage(IDC_LINK_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(link.c_str()));
    SendDlgItemMessage(IDC_UPDATE_CHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(update.c_str()));
  }
}

HRESULT EditSymbolProperties_Behavior::ReadSymbol() {
  IUnknown* symbol = Sheet()->GetSymbol();
  const bool fromDocument = Sheet()->GetSymbolKind() == 1;
  HRESULT hr = S_OK;
  // Each query is made only if the one before it succeeded, so hr keeps the first failure.
  auto display = COM_QUERY_AS(IVexSymbolDisplayOption, symbol, &hr);
  auto link = display ? COM_QUERY_AS(IVexSymbolLink, symbol, &hr) : com::Ref<IVexSymbolLink>();
  com::Ref<IVexSymbolScale> scale;
  com::Ref<IVexSymbolScaleFactor> factor;
  com::Ref<IVexSymbolProperties> properties;
  if (link && fromDocument) {
    scale = COM_QUERY_AS(IVexSymbolScale, symbol, &hr);
    if (scale) properties = COM_QUERY_AS(IVexSymbolProperties, symbol, &hr);
  } else if (link) {
    factor = COM_QUERY_AS(IVexSymbolScaleFactor, symbol, &hr);
  }
  // The instance is asked for last, and only when the kind's own interfaces were obtained. One
  // null test therefore covers the whole chain, and below it display, link and either scale or
  // factor are known to be set.
  auto instance = properties || factor ? COM_QUERY_AS(IVexSymbolInstance, symbol, &hr) : com::Ref<IVexSymbolInstance>();
  if (!instance) return REPORT(FAILED(hr) ? hr : E_NOINTERFACE);
  LONG kind = 0, update = 0;
  VARIANT_BOOL locked = 0, option = 0, readOnly = 0;
  BOOL shown = FALSE;
  if (FAILED(hr = link->GetLinkKind(&kind))) return REPORT(hr);
  if (FAILED(hr = link->GetUpdateChoice(&update))) return REPORT(hr);
  if (FAILED(hr = scale ? scale->GetScale(&m_dScale) : factor->GetScaleFactor(&m_dScale))) return REPORT(hr);
  if (FAILED(hr = instance->GetScaleLock(&locked))) return REPORT(hr);
  // Symbols of other kinds have no properties interface; their option stays 0 and shows as
  // unchecked.
  if (properties && FAILED(hr = properties->GetOption(&option))) return REPORT(hr);
  if (FAILED(hr = display->GetDisplayOption(&shown))) return REPORT(hr);
  if (FAILED(hr = instance->GetReadOnly(&readOnly))) return REPORT(hr);
  m_nLinkKindIndex = LinkKindEntry(kind);
  m_nUpdateChoice = static_cast<int>(update);
  m_bScaleLocked = locked == VARIANT_TRUE;
  m_bOption = option == VARIANT_TRUE;
  m_bDisplayOption = shown != FALSE;
  m_bReadOnly = readOnly == VARIANT_TRUE;
  return hr;
}

void EditSymbolProperties_Behavior::ShowValues() {
  SendDlgItemMessage(IDC_LINK_KIND, CB_SETCURSEL, static_cast<WPARAM>(m_nLinkKindIndex));
  SendDlgItemMessage(IDC_UPDATE_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(m_nUpdateChoice));
  ShowScale(m_dScale);
  CheckDlgButton(IDC_SCALE_LOCK, m_bScaleLocked ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessage(IDC_SCALE, EM_SETREADONLY, m_bScaleLocked ? TRUE : FALSE);
  CheckDlgButton(IDC_OPTION, m_bOption ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DISPLAY_ON, m_bDisplayOption ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DISPLAY_OFF, m_bDisplayOption ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_READ_ONLY, m_bReadOnly ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* readOnly = GetDlgItem(IDC_READ_ONLY)) readOnly->EnableWindow(FALSE);
}

void EditSymbolProperties_Behavior::ShowScale(double scale) { SetDlgItemText(IDC_SCALE, ScaleText(scale).c_str()); }

bool EditSymbolProperties_Behavior::IsChangeNotice(int id, UINT code) const {
  // One choice in a list can send both notices. That does no harm, since marking compares with the
  // baseline instead of toggling.
  const bool list = (id == IDC_LINK_KIND || id == IDC_UPDATE_CHOICE) && (code == CBN_CLOSEUP || code == CBN_SELCHANGE);
  const bool typed = id == IDC_SCALE && code == EN_CHANGE;
  const bool clicked = (id == IDC_SCALE_LOCK || id == IDC_OPTION || id == IDC_DISPLAY_ON || id == IDC_DISPLAY_OFF) &&
                       code == BN_CLICKED;
  return list || typed || clicked;
}

void EditSymbolProperties_Behavior::MarkControl(int id) {
  auto checked = [this](int control) { return IsDlgButtonChecked(control) == BST_CHECKED; };
  switch (id) {
    case IDC_LINK_KIND:
      // Going back to the value read clears the bit again, so a change that was undone is not
      // written.
      Mark(kLinkKindChanged, SendDlgItemMessage(IDC_LINK_KIND, CB_GETCURSEL) != m_nLinkKindIndex);
      break;
    case IDC_UPDATE_CHOICE:
      Mark(kUpdateChoiceChanged, SendDlgItemMessage(IDC_UPDATE_CHOICE, CB_GETCURSEL) != m_nUpdateChoice);
      break;
    case IDC_SCALE: OnScaleTyped(); break;
    case IDC_SCALE_LOCK:
      Mark(kScaleLockChanged, checked(IDC_SCALE_LOCK) != m_bScaleLocked);
      // The edit follows the lock at once, before anything is applied.
      SendDlgItemMessage(IDC_SCALE, EM_SETREADONLY, checked(IDC_SCALE_LOCK));
      break;
    case IDC_DISPLAY_ON: Mark(kDisplayChanged, checked(IDC_DISPLAY_ON) != m_bDisplayOption); break;
    // Both radio buttons drive the same bit. With the option read as on, clicking off compares
    // true with false and sets it; clicking on compares true with true and clears it.
    case IDC_DISPLAY_OFF: Mark(kDisplayChanged, checked(IDC_DISPLAY_OFF) != !m_bDisplayOption); break;
    case IDC_OPTION: Mark(kOptionChanged, checked(IDC_OPTION) != m_bOption); break;
    default: break;
  }
}

// A negative scale is refused and the kept one shown again; zero (or no number) is no change.
void EditSymbolProperties_Behavior::OnScaleTyped() {
  CString text;
  GetDlgItemText(IDC_SCALE, text);
  // wcstod yields 0 for text without a number, so a lone minus sign passes while "-1" is refused.
  const double typed = std::wcstod(text.GetString(), nullptr);
  if (typed < 0) {
    // Setting the text sends EN_CHANGE, which enters this method again with the kept scale. With a
    // kept scale of 2, the inner call finds 2 and clears the scale bit.
    ShowScale(m_dScale);
    SendDlgItemMessage(IDC_SCALE, EM_SETSEL, 0, -1);
    SendDlgItemMessage(IDC_SCALE, EM_SCROLLCARET);
    ::MessageBeep(0xFFFFFFFF);
    return;
  }
  // Zero leaves the bit as it stands.
  if (typed > 0) Mark(kScaleChanged, typed != m_dScale);
}

HRESULT EditSymbolProperties_Behavior::Apply() {
  m_nLinkKindIndex = static_cast<int>(SendDlgItemMessage(IDC_LINK_KIND, CB_GETCURSEL));
  m_nUpdateChoice = static_cast<int>(SendDlgItemMessage(IDC_UPDATE_CHOICE, CB_GETCURSEL));
  CString text;
  GetDlgItemText(IDC_SCALE, text);
  // Zero, a negative number or text without a number keeps the previous scale.
  if (const double typed = std::wcstod(text.GetString(), nullptr); typed > 0) m_dScale = typed;
  m_bScaleLocked = IsDlgButtonChecked(IDC_SCALE_LOCK) == BST_CHECKED;
  m_bOption = IsDlgButtonChecked(IDC_OPTION) == BST_CHECKED;
  m_bDisplayOption = IsDlgButtonChecked(IDC_DISPLAY_ON) == BST_CHECKED;
  return WriteChanges(m_nChanges);
}

HRESULT EditSymbolProperties_Behavior::WriteChanges(BYTE changes) {
  IUnknown* symbol = Sheet()->GetSymbol();
  const bool fromDocument = Sheet()->GetSymbolKind() == 1;
  HRESULT hr = S_OK;
  com::Ref<IVexSymbolDisplayOption> display;
  com::Ref<IVexSymbolLink> link;
  com::Ref<IVexSymbolScale> scale;
  com::Ref<IVexSymbolProperties> properties;
  com::Ref<IVexSymbolInstance> instance;
  // The interfaces that the bits call for are all obtained before the first write, so a missing
  // one returns with the symbol unchanged.
  if ((changes & kDisplayChanged) && !(display = COM_QUERY_AS(IVexSymbolDisplayOption, symbol, &hr))) return REPORT(hr);
  if ((changes & (kLinkKindChanged | kUpdateChoiceChanged)) && !(link = COM_QUERY_AS(IVexSymbolLink, symbol, &hr)))
    return REPORT(hr);
  com::Ref<IVexSymbolScaleFactor> factor;
  if ((changes & kScaleChanged) && fromDocument && !(scale = COM_QUERY_AS(IVexSymbolScale, symbol, &hr)))
    return REPORT(hr);
  if ((changes & kScaleChanged) && !fromDocument && !(factor = COM_QUERY_AS(IVexSymbolScaleFactor, symbol, &hr)))
    return REPORT(hr);
  if ((changes & kOptionChanged) && fromDocument && !(properties = COM_QUERY_AS(IVexSymbolProperties, symbol, &hr)))
    return REPORT(hr);
  if ((changes & kScaleLockChanged) && !(instance = COM_QUERY_AS(IVexSymbolInstance, symbol, &hr))) return REPORT(hr);
  // The first failed write is reported and stops the later ones, because hr then stays failed;
  // writes already made are not taken back.
  auto write = [&hr](bool wanted, auto&& call) {
    if (SUCCEEDED(hr) && wanted && FAILED(hr = call())) REPORT(hr);
  };
  write(changes & kLinkKindChanged, [&] { return link->SetLinkKind(kLinkKindOfEntry[m_nLinkKindIndex % 3]); });
  write(changes & kUpdateChoiceChanged, [&] { return link->SetUpdateChoice(m_nUpdateChoice); });
  // Unlocking comes before the scale and locking after it, so when both change the scale is
  // written with the lock off. With bits 0x18 and the box now checked, the scale goes first and
  // then the lock.
  write((changes & kScaleLockChanged) && !m_bScaleLocked, [&] { return instance->SetScaleLock(VARIANT_FALSE); });
  // With the scale bit set, exactly one of scale and factor was obtained above, by symbol kind.
  write(changes & kScaleChanged, [&] { return scale ? scale->SetScale(m_dScale) : factor->SetScaleFactor(m_dScale); });
  write((changes & kScaleLockChanged) && m_bScaleLocked, [&] { return instance->SetScaleLock(VARIANT_TRUE); });
  // The test of properties skips the option for symbols of other kinds, for which it was never
  // asked.
  write((changes & kOptionChanged) && properties, [&] { return properties->SetOption(m_bOption ? VARIANT_TRUE : VARIANT_FALSE); });
  write(changes & kDisplayChanged, [&] { return display->SetDisplayOption(m_bDisplayOption ? TRUE : FALSE); });
  return hr;
}
