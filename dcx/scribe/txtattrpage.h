// The user attribute page as the text property sheet offers it: the last page when one text
// box is selected. Connected here, so that the command need not know how the page is wired.
#pragma once

#include "drawcore/document_interfaces.h"
#include "propspt/attrpage.h"

// Gives the page the command, its select set and its persistence manager.
inline void ConnectTxtUserAttrPage(CKalUserAttrPage* page, VexMsgTarget* command, IVexSelectSet* selectSet,
                                   IVexPersistManager* persist) {
  page->SetCommand(command);
  page->SetSelectSet(selectSet);
  page->SetPersistManager(persist);
}
