/*
 * Casts the page's parent sheet, giving null for any other sheet class.
 */
#include "symbpage.h"

#include "symbpropsht.h"

EditSymbolProperties_Sheet* SymbolSheetOf(const CPropertyPage& page) {
  return dynamic_cast<EditSymbolProperties_Sheet*>(page.GetSheet());
}
