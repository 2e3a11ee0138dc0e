#include "linestyleovr.h"

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/guid.h"
#include "com/ref.h"
#include "strokestyleids.h"
#include "style/style.h"
#include "style/styleeditor.h"

IMPLEMENT_KAL_COMMAND(CLineStyleOverride, VexMsgTarget, CLSID_CLineStyleOverride, kLineStyleOverrideProgId)
CLineStyleOverride::~CLineStyleOverride() = default;

HRESULT CLineStyleOverride::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT CLineStyleOverride::OverrideActiveStyle() {
  CLSID editorClass{};
  HRESULT hr = CLSIDFromString(kEditLineStyleClassText, &editorClass);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> active;
  if (FAILED(hr = HGetActiveLinearStyle(m_pDocument, active.put()))) return REPORT(hr);
  com::Ref<IStyleEditor> editor;
  if (FAILED(hr = VexCoCreateInstanceWithDLL(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                                             kStrokeStyleModuleFile, editor.put_void(), 0)))
    return REPORT(hr);
  com::Ref<IUnknown> ignored;
  if (FAILED(hr = editor->OverrideStyle(active.get(), ignored.get(), m_pDocument))) return REPORT(hr);
  return hr;
}

HRESULT CLineStyleOverride::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) REPORT(hr);
  else hr = OverrideActiveStyle();
  EndCommand();
  return hr;
}
