#include "kaldrpcxs.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "kaldrplnsids.h"

IMPLEMENT_VEX_COMMAND(KalDropComplexStringCmd, KalMsgTarget, CLSID_KalDropComplexStringCmd, kDropComplexStringProgId)

BEGIN_MESSAGE_MAP(KalDropComplexStringCmd, KalMsgTarget)
END_MESSAGE_MAP()

KalDropComplexStringCmd::KalDropComplexStringCmd() { CmdFrameLockModule(); }

KalDropComplexStringCmd::KalDropComplexStringCmd(IUnknown* outer) : KalMsgTarget(outer) { CmdFrameLockModule(); }

KalDropComplexStringCmd::~KalDropComplexStringCmd() { CmdFrameUnlockModule(); }

int KalDropComplexStringCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalDropComplexStringCmd::GetProperties(LONG* kind, LONG* flags) {
  if (!kind || !flags) return E_INVALIDARG;
  *kind = 1;
  *flags = 0;
  return S_OK;
}

HRESULT KalDropComplexStringCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pSelectSet) return S_OK;
  LONG count = 0;
  com::Ref<IEnumUnknown> selected;
  if (FAILED(hr = m_pSelectSet->GetCount(&count))) return REPORT(hr);
  if (count == 0 || FAILED(m_pSelectSet->Enumerate(selected.put())) || !selected) return S_OK;
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_DROP_COMPLEX_STRING, 0))) return REPORT(hr);
  bool dropped = false;
  if (FAILED(hr = DropSelected(selected.get(), count, &dropped))) {
    EndUndoRecording(1);  // nothing half-dropped stays
    return hr;
  }
  if (dropped && FAILED(hr = Calculate())) REPORT(hr);
  HRESULT ended = EndUndoRecording(dropped ? 0 : 1);
  return FAILED(ended) ? REPORT(ended) : hr;
}

HRESULT KalDropComplexStringCmd::DropSelected(IEnumUnknown* selected, LONG count, bool* dropped) {
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IUnknown> element;
    HRESULT hr = selected->Next(1, element.put(), nullptr);
    if (FAILED(hr)) return REPORT(hr);
    if (hr != S_OK || !element) break;
    com::Ref<IVexDropComplexString> string;
    if (FAILED(element->QueryInterface(IID_IVexDropComplexString, string.put_void())) || !string) continue;
    if (FAILED(hr = string->Drop())) return REPORT(hr);
    *dropped = true;
  }
  return S_OK;
}
