// What every page of the symbol property sheet shares: the sheet it is shown in, which holds
// the symbol the pages edit.
#pragma once

#include "propspt/kalprpg.h"

class EditSymbolProperties_Sheet;

// The symbol sheet a page of it is shown in; null before the page is added to one.
EditSymbolProperties_Sheet* SymbolSheetOf(const CPropertyPage& page);

class EditSymbolProperties_Page : public CKalPropertyPage {
 public:
  explicit EditSymbolProperties_Page(UINT templateId) : CKalPropertyPage(templateId) {}

 protected:
  EditSymbolProperties_Sheet* Sheet() const { return SymbolSheetOf(*this); }
};
