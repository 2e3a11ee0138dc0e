#include "symbpage.h"

#include "symbpropsht.h"

EditSymbolProperties_Sheet* EditSymbolProperties_Page::Sheet() const {
  return dynamic_cast<EditSymbolProperties_Sheet*>(GetSheet());
}
