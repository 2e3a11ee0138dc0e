/*
 * Supplies the two steps particular to text styles for the override command: creating the editor
 * in process as an IStyleEditor, and fetching the document's active text style.
 */
#include "textstyleovr.h"

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"
#include "style/style.h"

IMPLEMENT_KAL_COMMAND(CTextStyleOverride, VexMsgTarget, CLSID_CTextStyleOverride, kTextStyleOverrideProgId)
CTextStyleOverride::~CTextStyleOverride() = default;

HRESULT CTextStyleOverride::CreateEditor(REFCLSID editorClass, IStyleEditor** editor) {
  return VexCoCreateInstance(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                             reinterpret_cast<void**>(editor), 1);
}

HRESULT CTextStyleOverride::GetActiveStyle(IUnknown* document, IUnknown** style) {
  return HGetActiveTextStyle(document, style);
}
