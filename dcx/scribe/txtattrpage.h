// The user attribute page as the text property sheet offers it: the last page when one text
// box is selected. Made here, so that the sheet and the command need not know how the page
// is built and connected.
#pragma once

#include <memory>

#include "drawcore/document_interfaces.h"
#include "propspt/attrpage.h"

inline std::unique_ptr<CKalUserAttrPage> MakeTxtUserAttrPage() { return std::make_unique<CKalUserAttrPage>(); }

inline CPropertyPage* TxtUserAttrPageAsPage(CKalUserAttrPage* page) { return page; }

// Gives the page the command, its select set and its persistence manager.
inline void ConnectTxtUserAttrPage(CKalUserAttrPage* page, VexMsgTarget* command, IVexSelectSet* selectSet,
                                   IVexPersistManager* persist) {
  page->SetCommand(command);
  page->SetSelectSet(selectSet);
  page->SetPersistManager(persist);
}
