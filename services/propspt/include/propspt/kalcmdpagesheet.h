// The properties sheet of a one-page properties command: the page is told what it acts on (the
// command, the select set, the document), and the sheet runs under string captionId of the
// current resource library with the select set in its preview.
#pragma once

#include "drawcore/document_interfaces.h"
#include "propspt/kalprpsht.h"
#include "win/types.h"

class KalMsgTarget;

// What the page of a properties command acts on; nothing here is owned.
struct KalCommandPageTarget {
  KalMsgTarget* m_pCommand = nullptr;
  IVexSelectSet* m_pSelectSet = nullptr;
  IUnknown* m_pDocument = nullptr;  // the source of the styles
};

// Page derives from KalCommandPageTarget. Answers the sheet's end (IDOK, IDCANCEL).
template <class Page>
INT_PTR KalRunCommandPageSheet(UINT captionId, KalMsgTarget* command, IVexSelectSet* selectSet, IUnknown* document) {
  Page page;
  page.m_pCommand = command;
  page.m_pSelectSet = selectSet;
  page.m_pDocument = document;
  return CKalPropertiesSheet::RunModal(captionId, {&page}, selectSet);
}
