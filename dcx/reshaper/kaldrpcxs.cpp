#include "kaldrpcxs.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/geometry_interfaces.h"

IMPLEMENT_KAL_DROP_COMMAND(KalDropComplexStringCmd, CLSID_KalDropComplexStringCmd, kDropComplexStringProgId)

// Asks a complex string to drop itself; sets dropped when it did.
HRESULT KalDropComplexStringCmd::DropOne(IUnknown* element, bool* dropped) {
  com::Ref<IVexDropComplexString> string;
  if (FAILED(element->QueryInterface(IID_IVexDropComplexString, string.put_void())) || !string) return S_OK;
  if (HRESULT hr = string->Drop(); FAILED(hr)) return REPORT(hr);
  *dropped = true;
  return S_OK;
}
