// The setup of a sheet, answered by the sheet itself: the scale at which the drawing is
// printed on it. A scale of s shows a model length L as a paper length L * s. New sheets
// have scale 1.
#pragma once

#include "drawcore/document_interfaces.h"

VEX_IID(IID_IVexSheetSetup, 5C6C1E20-7A44-11D0-9E31-080036D82702);
class IVexSheetSetup : public IUnknown {
 public:
  virtual HRESULT GetScale(double* scale) = 0;  // 3
  // 4: E_INVALIDARG for a scale that is not a positive finite number.
  virtual HRESULT SetScale(double scale) = 0;
};
