/*
 * Runs the settings sheet to its end inside Init, between reading and storing the page index.
 */
#include "tesseldlg.h"

#include "afx/cstring.h"
#include "cmdframe/cmdresscope.h"
#include "cmdframe/kalcommandimpl.h"
#include "prefkeeper/prefstessel.h"
#include "snapsenseids.h"
#include "tslsheet.h"

IMPLEMENT_KAL_COMMAND(TesselDlg, KalMsgTarget, CLSID_TesselDlg, kTesselDlgProgId)

TesselDlg::~TesselDlg() = default;

HRESULT TesselDlg::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  KalMsgTarget::Init(document, view, arguments);
  CmdResourceScope resources;
  CString title;
  title.LoadString(kSheetTitle);
  int page = 0;
  const HRESULT lastPage = KalPrefsTessel().GetLastActivePage(&page);
  if (FAILED(lastPage)) page = 0;
  CTesselSheet sheet(title, static_cast<UINT>(page));
  // OK and Cancel both store the page; only IDABORT leaves it as it was.
  if (sheet.DoModal() != IDABORT) KalPrefsTessel().SetLastActivePage(sheet.LastActiveIndex());
  // A failed read only meant starting at page 0, so it is not passed on.
  return SUCCEEDED(lastPage) ? lastPage : S_OK;
}

