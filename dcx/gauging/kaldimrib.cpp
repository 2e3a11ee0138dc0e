/*
 * Fills the style and precision boxes of the dimension ribbons and relays their messages to the
 * owning command. CreateSet builds three ribbons that share one document and one command and
 * differ in their template. Style names come from the document's style librarian, precision
 * entries from string resources chosen by angle or units mode. Messages take two ways out:
 * OnCmdMsg offers a notification to the ribbon first and then to the command, while WindowProc
 * turns one particular WM_COMMAND into kDimRibbonCommand.
 */
#include "kaldimrib.h"

#include <clocale>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "drawcore/style_interfaces.h"
#include "gaugingids.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

IMPLEMENT_DYNCREATE(KalDimRibbon, VexRibbon)

namespace {

// The buffer a style name is read into, in characters.
constexpr LONG kStyleNameSize = 261;

// Adds the string resources of ids to combo, localised or as they stand.
void AddPrecisionStrings(CWnd* combo, HINSTANCE resources, std::span<const UINT> ids, bool localize) {
  for (UINT id : ids) {
    GUserText text;
    // A string that does not load is skipped, so the entries after it get lower indexes than their
    // place in ids.
    if (FAILED(text.LoadStringResource(resources, id))) continue;
    if (localize) text = KalDimRibbon::LocalizeDecimalSeparator(text);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

}  // namespace

// Dynamic creation needs this constructor. It leaves m_command null, which is why OnCmdMsg and
// WindowProc test it.
KalDimRibbon::KalDimRibbon() : VexSleepRibbon(nullptr, nullptr, 0, nullptr, nullptr, true) {}

KalDimRibbon::KalDimRibbon(IUnknown* document, VexMsgTarget* command, UINT dialogId, HINSTANCE resources)
    : VexSleepRibbon(document, command, dialogId, resources, nullptr, true),
      m_document(document),
      m_command(command),
      m_dialogId(dialogId) {}

HRESULT KalDimRibbon::FillStyleCombo() {
  CWnd* combo = GetDlgItem(IDC_DIM_STYLE);
  if (!combo) return S_OK;
  combo->SendMessage(CB_RESETCONTENT);
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  LONG active = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(kGaugingDimensionStyleType, &active, 1))) return REPORT(hr);
  if (active != 0) {
    com::Ref<IUnknown> style;
    // The style object is not used further; a key the librarian cannot resolve ends the fill here,
    // before a name is shown.
    if (FAILED(hr = librarian->GetStyleByKey(active, style.put()))) return REPORT(hr);
    wchar_t name[kStyleNameSize] = {};
    if (FAILED(hr = ShownStyleName(librarian.get(), active, name, kStyleNameSize))) return REPORT(hr);
    combo->SetWindowText(name);
  }
  std::vector<std::wstring> names;
  hr = GetStyleNameList(librarian.get(), kGaugingDimensionStyleType, names);
  for (const std::wstring& name : names) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalDimRibbon::ShownStyleName(IVexStyleLibrarian* librarian, LONG key, wchar_t* name, LONG capacity) {
  name[0] = 0;
  // A chain of parents is finite; the bound only guards against a librarian's loop.
  for (int depth = 0; key != 0 && depth < 64; ++depth) {
    // The size is passed by address, so it is set anew for each round. Say key 12 is unnamed and
    // its parent is 5: the first round leaves name empty and makes key 5, the second reads the
    // name of 5 and returns.
    LONG size = capacity;
    HRESULT hr = librarian->GetStyleName(key, name, &size);
    if (FAILED(hr)) return hr;
    if (name[0]) return S_OK;
    if (FAILED(hr = librarian->GetParentId(key, &key))) return hr;
  }
  // Reached with an empty name when the chain ends at key 0 without a named style; callers get
  // S_OK for that too.
  return S_OK;
}

HRESULT KalDimRibbon::FillPrecisionCombo(short kind, int unitsMode, int format, HINSTANCE resources) {
  CWnd* combo = GetDlgItem(IDC_DIM_PRECISION);
  if (!combo) return S_OK;
  combo->EnableWindow(TRUE);
  if (kind == 0) {
    combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    return S_OK;
  }
  // An angular kind whose format is not 1 gets the linear list of its units mode.
  const BOOL angular = IsAngularDimKind(kind) && format == 1;
  HRESULT hr = AddPrecisionEntries(combo, resources, angular, unitsMode, nullptr);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalDimRibbon::AddPrecisionEntries(CWnd* combo, HINSTANCE resources, BOOL angular, int unitsMode,
                                          int* lastIndex) {
  combo->SendMessage(CB_RESETCONTENT);
  if (angular) {
    AddPrecisionStrings(combo, resources, kAngularPrecisionIds, true);
  } else {
    if (unitsMode == 0 || unitsMode == 2) AddPrecisionStrings(combo, resources, kFractionPrecisionIds, false);
    if (unitsMode == 0 || unitsMode == 1) AddPrecisionStrings(combo, resources, kDecimalPrecisionIds, true);
  }
  if (lastIndex) {
    // Six entries give 5. An empty box gives 0, and so does CB_ERR, which is negative; 0 therefore
    // does not tell one entry from none.
    const LRESULT count = combo->SendMessage(CB_GETCOUNT);
    *lastIndex = count > 0 ? static_cast<int>(count - 1) : 0;
  }
  return S_OK;
}

GUserText KalDimRibbon::LocalizeDecimalSeparator(GUserText text) {
  const std::wstring& whole = text.Str();
  // With a decimal point of ",", "0.12" has its separator at index 1 and becomes "0" + "," + "12".
  // Later separators in the text stay as they are.
  const size_t separator = whole.find_first_of(L".,");
  if (separator == std::wstring::npos) return text;
  const GUserText decimalPoint(std::localeconv()->decimal_point);
  return GUserText(whole.substr(0, separator) + decimalPoint.Str() + whole.substr(separator + 1));
}

BOOL KalDimRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Plain commands and UI updates are not relayed here; FALSE leaves them to the caller's own
  // routing.
  if (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_command) return FALSE;
  return m_command->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT KalDimRibbon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND || wParam != kDimRibbonPassedCommand) return VexRibbon::WindowProc(message, wParam, lParam);
  LRESULT result = 0;
  if (m_command)
    m_command->WindowProc(nullptr, nullptr, kDimRibbonCommand, m_dialogId, static_cast<LPARAM>(kDimRibbonPassedCommand),
                          &result);
  return result;
}

bool KalDimRibbon::CreateSet(IUnknown* document, VexMsgTarget* command, afx::TargetRef<KalDimRibbon>& main,
                             afx::TargetRef<KalDimRibbon>& tolerance, afx::TargetRef<KalDimRibbon>& toleranceClass) {
  HINSTANCE resources = nullptr;
  command->GetResourceHandle(&resources);
  main = afx::TargetRef<KalDimRibbon>::Adopt(new KalDimRibbon(document, command, IDD_DIM_RIBBON, resources));
  tolerance =
      afx::TargetRef<KalDimRibbon>::Adopt(new KalDimRibbon(document, command, IDD_DIM_TOLERANCE_RIBBON, resources));
  toleranceClass =
      afx::TargetRef<KalDimRibbon>::Adopt(new KalDimRibbon(document, command, IDD_DIM_CLASS_RIBBON, resources));
  // Only the main ribbon decides the result, but the three references are replaced either way.
  return main->IsBuilt();
}

GUserText KalDimRibbon::UnlistedStyleName(CWnd* combo) {
  CString typed;
  combo->GetWindowText(typed);
  const GUserText name(static_cast<const wchar_t*>(typed));
  if (name.IsEmpty()) return name;
  // Searching from -1 covers the whole list. The match ignores case, so "iso" counts as listed
  // when "ISO" is.
  const LRESULT listed =
      combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
  return listed == CB_ERR ? name : GUserText();
}
