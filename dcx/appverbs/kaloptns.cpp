#include "kaloptns.h"

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "appverbsids.h"
#include "cmdframe/cmdresscope.h"
#include "draftoptsht.h"
#include "prefkeeper/prefsoptions.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(KalOptions, KalMsgTarget, CLSID_KalOptions, kKalOptionsProgId)

KalOptions::~KalOptions() = default;

HRESULT KalOptions::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  KalMsgTarget::Init(document, view, arguments);
  // A group joining the caller's: whatever the sheet touches in the document is taken back at
  // its close. Not RunJoiningUndoStep: the sheet runs even where no group opens (no drawing open).
  OpenJoiningUndoGroup();
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  CString caption;
  caption.LoadString(resources, IDS_OPTIONS_CAPTION);
  KalPrefsOptions prefs;
  int page = 0;
  if (FAILED(prefs.GetLastActivePage(&page))) page = 0;
  // The pages' templates come from the module's library while the sheet runs.
  INT_PTR result = IDCANCEL;
  int closingPage = page;
  {
    CmdResourceScope current(resources);
    CDraftoOptionsSheet sheet(caption, static_cast<UINT>(page));
    result = sheet.DoModal();
    closingPage = sheet.ClosingPage();
  }
  if (result != kSheetLeftAlone) {
    if (HRESULT hr = prefs.SetLastActivePage(closingPage); FAILED(hr)) Report(hr);
    Calculate();
  }
  return CloseUndoGroup();
}
