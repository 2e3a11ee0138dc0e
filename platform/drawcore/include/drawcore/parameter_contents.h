// Parameter contents as callers build them: a VexParameterContent holds one parameter's new
// value (a value with units or a text), and CInputParameterContents::Create turns an array of
// them into the contents enumerator a parametric symbol applies (IVexSymbolParameters slot 4).
#pragma once

#include <string>
#include <vector>

#include "drawcore/symbol_interfaces.h"

class VexParameterContent {
 public:
  // Empties the content: a text without characters.
  void Initialize();
  void SetString(const wchar_t* text);
  void SetUomValue(LONG unitType, double value);
  bool IsUomValue() const { return m_bUom; }
  LONG UnitType() const { return m_lUnitType; }
  double Value() const { return m_dValue; }
  const std::wstring& Text() const { return m_strText; }

 private:
  bool m_bUom = false;
  LONG m_lUnitType = 0;
  double m_dValue = 0.0;
  std::wstring m_strText;
};

class CInputParameterContents {
 public:
  // A contents enumerator over copies of count contents, one reference for the caller.
  // E_POINTER for a null out or array with a count above 0, E_INVALIDARG for a negative count.
  static HRESULT Create(LONG count, const VexParameterContent* contents, IVexEnumParameterContent** enumerator,
                        LONG reserved);
};

namespace drawcore {
// Every content the enumerator gives from where it stands; false when one is not a content.
bool DrainParameterContents(IVexEnumParameterContent* contents, std::vector<VexParameterContent>& out);
}  // namespace drawcore
