// The sheet run the leader and balloon property commands share: their pages in the common
// property sheet over the command's select set, with the user attribute page last when one
// element is selected, inside one undo step named by the sheet's caption. OK writes the
// pages' changes and keeps the step; Cancel, and a write that fails, take the step back whole.
#pragma once

#include <functional>
#include <initializer_list>

#include "afx/cstring.h"
#include "afx/propertypage.h"
#include "com/bstr.h"
#include "verbframe/kalmsgtarget.h"

// The text of a string the engine handed over, which it frees.
CString AnnotateTakeText(BSTR text);

// Runs run with the resource library current, the one current before restored afterwards.
HRESULT AnnotateWithResources(HINSTANCE resources, const std::function<HRESULT()>& run);

// selectSet and persist: the command's. apply writes the pages' changes (OK only); its
// failure is the result.
HRESULT AnnotateRunPropertySheet(KalMsgTarget& command, IVexSelectSet* selectSet, IVexPersistManager* persist,
                                 UINT captionId, std::initializer_list<CPropertyPage*> pages,
                                 const std::function<HRESULT()>& apply);

// Runs show with busy set and the command's resources current, unless busy is set already (a
// sheet of the command's class is shown): then nothing is done.
template <class Flag>
HRESULT AnnotateShowOnce(Flag& busy, HINSTANCE resources, const std::function<HRESULT()>& show) {
  if (busy) return S_OK;
  busy = 1;
  const HRESULT hr = AnnotateWithResources(resources, show);
  busy = 0;
  return hr;
}
