#include "kaldrpcxs.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/geometry_interfaces.h"

IMPLEMENT_KAL_COMMAND(KalDropComplexStringCmd, KalMsgTarget, CLSID_KalDropComplexStringCmd, kDropComplexStringProgId)

BEGIN_MESSAGE_MAP(KalDropComplexStringCmd, KalMsgTarget)
END_MESSAGE_MAP()

KalDropComplexStringCmd::~KalDropComplexStringCmd() = default;

HRESULT KalDropComplexStringCmd::DropOne(IUnknown* element, bool* dropped) {
  com::Ref<IVexDropComplexString> string;
  if (FAILED(element->QueryInterface(IID_IVexDropComplexString, string.put_void())) || !string) return S_OK;
  if (HRESULT hr = string->Drop(); FAILED(hr)) return REPORT(hr);
  *dropped = true;
  return S_OK;
}
