// The user attribute page as the text property sheet offers it: the last page when one text
// box is selected. Made here, so that the sheet and the command need not know how the page
// is built and connected.
#pragma once

#include <memory>

#include "drawcore/document_interfaces.h"
#include "propspt/kalprpg.h"

#if __has_include("propspt/attrpage.h")
#include "propspt/attrpage.h"
#define TXT_USER_ATTR_PAGE 1
#else
// The page is not built yet: the sheet offers none.
class CKalUserAttrPage : public CKalPropertyPage {};
#define TXT_USER_ATTR_PAGE 0
#endif

class VexMsgTarget;

inline std::unique_ptr<CKalUserAttrPage> MakeTxtUserAttrPage() {
#if TXT_USER_ATTR_PAGE
  return std::make_unique<CKalUserAttrPage>();
#else
  return nullptr;
#endif
}

inline CPropertyPage* TxtUserAttrPageAsPage(CKalUserAttrPage* page) { return page; }

// Gives the page the command, its select set and its persistence manager.
inline void ConnectTxtUserAttrPage(CKalUserAttrPage* page, VexMsgTarget* command, IVexSelectSet* selectSet,
                                   IVexPersistManager* persist) {
#if TXT_USER_ATTR_PAGE
  page->SetCommand(command);
  page->SetSelectSet(selectSet);
  page->SetPersistManager(persist);
#else
  (void)page, (void)command, (void)selectSet, (void)persist;
#endif
}
