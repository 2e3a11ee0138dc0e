// How a document shows numbers in the controls of its commands. Slots 0-2 are IUnknown's;
// slot numbers stand beside each method.
//
// Kind 1 is the plain numbers (a factor, a step of factors): the decimals they show, 2 until
// set, 0 to 12. Other kinds answer E_INVALIDARG and leave *decimals untouched.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexNumberFormat, F4A00740-4C95-11D0-AE95-080036C44A02);
class IVexNumberFormat : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetDecimals(LONG kind, LONG* decimals) = 0;   // 5
  virtual HRESULT SetDecimals(LONG kind, LONG decimals) = 0;    // 6: E_INVALIDARG outside 0..12
};
