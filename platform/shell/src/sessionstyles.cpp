// The style manager's steps a script takes with a style editor.
#include <string>

#include "com/guid.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "resfile/utf8.h"
#include "scriptstep.h"
#include "shell/session.h"
#include "style/styleeditor.h"

namespace shell {

namespace {

// The editor's style of that name, found as the style manager lists them.
HRESULT StyleNamed(IStyleEditor* editor, IUnknown* document, const std::wstring& name, com::Ref<IUnknown>* found) {
  com::Ref<IUnknown> styles;
  HRESULT hr = editor->EnumStyles(styles.put(), document);
  auto variants = SUCCEEDED(hr) ? COM_QUERY_AS(IEnumVARIANT, styles.get(), &hr) : com::Ref<IEnumVARIANT>();
  if (!variants) return FAILED(hr) ? hr : E_NOINTERFACE;
  VARIANT item;
  VariantInit(&item);
  while (!*found && variants->Next(1, &item, nullptr) == S_OK) {
    IUnknown* style = item.vt == VT_DISPATCH ? item.pdispVal : item.vt == VT_UNKNOWN ? item.punkVal : nullptr;
    wchar_t text[512] = {};
    unsigned length = 512;
    if (style && SUCCEEDED(editor->GetStyleName(style, text, &length, document)) && name == text)
      *found = com::Ref<IUnknown>(style);
    VariantClear(&item);
  }
  return S_OK;
}

}  // namespace

bool Session::RunStyleEditor(const std::string& editorName, bool apply, const std::string& name, std::string* error) {
  CLSID editorClass{};
  com::Ref<IStyleEditor> editor;
  const std::wstring wideEditor = resfile::Utf8ToWideLossy(editorName);
  if (FAILED(CLSIDFromString(wideEditor.c_str(), &editorClass)) ||
      FAILED(CoCreateInstance(editorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor, editor.put_void()))) {
    *error = "no style editor " + editorName;
    return false;
  }
  IUnknown* document = document_->Identity();
  com::Ref<IUnknown> style;
  if (!name.empty()) {
    HRESULT hr = StyleNamed(editor.get(), document, resfile::Utf8ToWideLossy(name), &style);
    if (FAILED(hr) || !style) {
      *error = "no style " + name + (FAILED(hr) ? " (" + ScriptResultHex(hr) + ")" : "");
      return false;
    }
  }
  HRESULT hr = S_OK;
  if (apply) {
    hr = editor->ApplyStyle(style.get(), static_cast<IVexSelectSet*>(document_->Selection()), document);
  } else {
    com::Ref<IUnknown> made;
    hr = editor->NewStyle(style.get(), made.put(), document);
  }
  if (SUCCEEDED(hr)) return true;
  *error = std::string("the style editor failed (") + ScriptResultHex(hr) + ")";
  return false;
}

}  // namespace shell
