// Preferences of the text property sheet: the page that was active when it last closed
// (set "Text", value "ParameterPropertyPage"; public name "TextParameterPropertyPage").
// Stateless: every call reads or writes the registry.
#pragma once

#include "win/types.h"

class KalPrefsText {
 public:
  HRESULT GetParameterPropertyPage(int* page) const;  // default 0; E_POINTER for null
  HRESULT SetParameterPropertyPage(int page);         // E_INVALIDARG outside 0..65535
};
