/*
 * Carries one SheetSetupRecord through a run: EditSheet fills it from the active sheet, RunSheet
 * lends it to the pages, and WriteBack stores it after IDOK. The record and the two sheet
 * interfaces are members so that these steps share them, but they are valid only inside Init,
 * which clears them at the end.
 */
#include "shsetup.h"

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "cmdframe/cmdresscope.h"
#include "control/vexdistanceedit.h"
#include "control/vexunitedit.h"
#include "csborder.h"
#include "csinfo.h"
#include "cssize.h"
#include "setupsht.h"
#include "sheetaccess.h"

IMPLEMENT_KAL_COMMAND(ShSetupCmd, VexMsgTarget, CLSID_ShSetupCmd, kSheetSetupProgId)

ShSetupCmd::~ShSetupCmd() = default;

HRESULT ShSetupCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  VexMsgTarget::Init(document, view, arguments);
  HRESULT edited = S_OK;
  const HRESULT step = RunAsUndoStep([&] {
    CmdResourceScope resources;
    // The value fields' classes, before any page is made.
    VexUnitEdit::RegisterControlClass();
    VexDistanceEdit::RegisterControlClass();
    bool written = false;
    edited = EditSheet(&written);
    // What the write-back did stays one undo step, even when a part of it failed (answered
    // below); nothing else may leave a change behind.
    return written ? S_OK : S_FALSE;
  });
  m_setup.reset();
  m_sheets.reset();
  m_record.reset();
  // The undo step hears only S_OK or S_FALSE, so a failure of the edit travels in edited and goes
  // before the step's own result.
  return FAILED(edited) ? edited : step;
}

HRESULT ShSetupCmd::EditSheet(bool* written) {
  std::wstring name;
  HRESULT hr = pagesetup::GetActiveSheetSetup(m_setup.put(), m_sheets.put(), &name);
  if (FAILED(hr)) return hr;
  m_record = std::make_unique<SheetSetupRecord>();
  pagesetup::ReadSheetSetup(m_setup.get(), *m_record);
  std::wstring background;
  pagesetup::GetBackgroundSheetInfo(&background, &m_record->backgroundVisible);
  m_record->backgroundName = background;
  // Copied before the pages can change the record; WriteBack compares against it.
  const GUserText initialBackground = m_record->backgroundName;
  m_record->name = name;
  // Kept beside the editable name so that the write-back renames only when the two differ.
  m_record->nameAsRead = name;
  m_record->applying = false;
  if (RunSheet() != IDOK) return S_OK;
  *written = true;
  return WriteBack(initialBackground);
}

int ShSetupCmd::RunSheet() {
  CString caption;
  caption.LoadString(AfxGetResourceHandle(), IDS_SHEET_SETUP_CAPTION);
  // The pages are declared before the sheet that points to them, so they outlive it. The border
  // page is made and passed to SetRun even when it is not added.
  CSInfoDlg info;
  CSSizeScaleDlg size;
  CSBorderDlg border;
  const bool withBorder = !pagesetup::IsShownSheetBackground();
  // The page shown last, found among the pages this sheet has.
  int first = m_record->lastActivePage;
  if (first < 0 || first > 2) first = 0;
  if (!withBorder && first == static_cast<int>(SetupPage::Info)) first = 1;
  if (!withBorder && first == static_cast<int>(SetupPage::Border)) first = 0;
  CSetupsheet sheet(caption, nullptr, static_cast<UINT>(first));
  sheet.SetRun(m_record.get(), m_setup.get(), m_sheets.get(), &info, &size, &border);
  sheet.AddPage(&size);
  if (withBorder) sheet.AddPage(&border);
  sheet.AddPage(&info);
  return static_cast<int>(sheet.DoModal());
}

HRESULT ShSetupCmd::WriteBack(const GUserText& initialBackground) {
  HRESULT hr = pagesetup::WriteSheetSetup(m_setup.get(), m_sheets.get(), *m_record);
  HRESULT background = S_OK;
  // A background chosen and then changed back compares equal, so the sheet's background is not set
  // again.
  if (!(m_record->backgroundName == initialBackground))
    background = pagesetup::SetBackgroundSheet(m_record->backgroundName);
  const HRESULT visible = pagesetup::SetBackgroundVisible(m_record->backgroundVisible);
  // All three writes are tried; the answer is the first failure in the order setup, background,
  // visibility.
  if (SUCCEEDED(hr)) hr = FAILED(background) ? background : visible;
  return hr;
}
