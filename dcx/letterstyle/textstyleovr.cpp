#include "textstyleovr.h"

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/guid.h"
#include "com/ref.h"
#include "letterstyleids.h"
#include "style/style.h"
#include "style/styleeditor.h"

IMPLEMENT_KAL_COMMAND(CTextStyleOverride, VexMsgTarget, CLSID_CTextStyleOverride, kTextStyleOverrideProgId)
CTextStyleOverride::~CTextStyleOverride() = default;

namespace {

constexpr wchar_t kOverrideUndoText[] = L"Override Text Style";

}  // namespace

HRESULT CTextStyleOverride::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT CTextStyleOverride::OverrideActiveStyle() {
  CLSID editorClass{};
  HRESULT hr = CLSIDFromString(kEditTextStyleClassText, &editorClass);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> active;
  if (FAILED(hr = HGetActiveTextStyle(m_pDocument, active.put()))) return REPORT(hr);
  com::Ref<IStyleEditor> editor;
  if (FAILED(hr = VexCoCreateInstance(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor, editor.put_void(), 1)))
    return REPORT(hr);
  com::Ref<IUnknown> ignored;
  if (FAILED(hr = editor->OverrideStyle(active.get(), ignored.get(), m_pDocument))) return REPORT(hr);
  return S_OK;
}

// The step stays whatever button ended the sheet; a failing step of the work takes back
// what it recorded.
HRESULT CTextStyleOverride::WakeUp(LONG flags) {
  HRESULT hr = BeginUndoRecording(kOverrideUndoText, 1);
  if (FAILED(hr)) return REPORT(hr);
  hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) REPORT(hr);
  else hr = OverrideActiveStyle();
  const HRESULT closed = EndUndoRecording(FAILED(hr) ? 1 : 0);
  EndCommand();
  return closed;
}
