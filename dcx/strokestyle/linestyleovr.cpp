/*
 * Supplies the two line style parts of the shared override command: creating the editor, asked for
 * directly as IStyleEditor, and fetching the document's active line style, whose HRESULT is passed
 * on unchanged.
 */
#include "linestyleovr.h"

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"
#include "style/style.h"

IMPLEMENT_KAL_COMMAND(CLineStyleOverride, VexMsgTarget, CLSID_CLineStyleOverride, kLineStyleOverrideProgId)
CLineStyleOverride::~CLineStyleOverride() = default;

HRESULT CLineStyleOverride::CreateEditor(REFCLSID editorClass, IStyleEditor** editor) {
  return VexCoCreateInstanceWithDLL(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                                    kStrokeStyleModuleFile, reinterpret_cast<void**>(editor), 0);
}

HRESULT CLineStyleOverride::GetActiveStyle(IUnknown* document, IUnknown** style) {
  return HGetActiveLinearStyle(document, style);
}
