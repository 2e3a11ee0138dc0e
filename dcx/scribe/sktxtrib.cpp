#include "sktxtrib.h"

#include "basekit/units.h"
#include "scribeids.h"

IMPLEMENT_DYNAMIC(KalTxtRibbon, VexRibbon)

KalTxtRibbon::KalTxtRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources)
    : VexRibbon(document, command, dialogId, resources, nullptr) {}

HRESULT KalTxtRibbon::AddTemplateFields() {
  if (!IsBuilt()) return E_FAIL;
  if (DialogId() == IDD_TEXT_RIBBON) return AddEditField(IDC_TEXT_SIZE, UOM_TYPE_LENGTH);
  HRESULT hr = AddEditField(IDC_BOX_HEIGHT, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_WIDTH, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_ANGLE, UOM_TYPE_ANGLE);
  return hr;
}
