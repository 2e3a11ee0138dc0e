// The style manager's steps a script takes with a style editor, and the document's frame
// styles and character formats called by name as a macro calls them.
#include <string>
#include <vector>

#include "com/guid.h"
#include "com/ref.h"
#include "com/variant.h"
#include "dispatchcall.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "resfile/utf8.h"
#include "scriptstep.h"
#include "shell/session.h"
#include "style/style.h"
#include "style/styleeditor.h"

namespace shell {

namespace {

// The editor's style of that name, found as the style manager lists them.
HRESULT StyleNamed(IStyleEditor* editor, IUnknown* document, const std::wstring& name, com::Ref<IUnknown>* found) {
  com::Ref<IUnknown> styles;
  HRESULT hr = editor->EnumStyles(styles.put(), document);
  auto variants = SUCCEEDED(hr) ? COM_QUERY_AS(IEnumVARIANT, styles.get(), &hr) : com::Ref<IEnumVARIANT>();
  // The enumerator can be missing although hr reports success, so a failure code is supplied for
  // that case.
  if (!variants) return FAILED(hr) ? hr : E_NOINTERFACE;
  VARIANT item;
  VariantInit(&item);
  // Ends at the first match or when Next yields no further item, so of two styles with the same
  // name the first listed wins.
  while (!*found && variants->Next(1, &item, nullptr) == S_OK) {
    IUnknown* style = item.vt == VT_DISPATCH ? item.pdispVal : item.vt == VT_UNKNOWN ? item.punkVal : nullptr;
    wchar_t text[512] = {};
    // Set again on each pass because GetStyleName receives its address and may overwrite the
    // buffer size with the name's length.
    unsigned length = 512;
    if (style && SUCCEEDED(editor->GetStyleName(style, text, &length, document)) && name == text)
      *found = com::Ref<IUnknown>(style);
    // Drops the item's own reference, so a matching style has to be stored in found before this.
    // It also readies item for the next call to Next.
    VariantClear(&item);
  }
  // A name that is not found is no failure here: the result is S_OK with found empty, so callers
  // must test both.
  return S_OK;
}

// A member of a collection of the document called by name as one undo step named step, or why
// the collection cannot be reached (reached, its failure).
bool CallCollection(drawcore::Document* document, IDispatch* collection, HRESULT reached, const std::string& what,
                    const wchar_t* step, const std::string& member, const std::vector<CallArgument>& arguments,
                    const char* eventType, std::string* error) {
  if (!collection) {
    *error = what + " cannot be reached (" + ScriptResultHex(FAILED(reached) ? reached : E_NOINTERFACE) + ")";
    return false;
  }
  // By now the collection is known to exist. What CallByName writes to refused becomes the step's
  // result, and it stays empty when nothing was refused.
  return AsOneScriptStep(document, step, [&] {
    std::string refused;
    CallByName(collection, what, member, arguments, eventType, &refused);
    return refused;
  }, error);
}

// The document's character formats collection (its automation member "CharacterFormats").
HRESULT CharFormatsOf(IDispatch* document, com::Ref<IDispatch>& formats) {
  // GetIDsOfNames takes a non-const string array, hence the cast.
  auto* name = const_cast<LPOLESTR>(L"CharacterFormats");
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = document->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
  if (FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  hr = document->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  // formats takes its reference before result is cleared, as the clearing releases the one the
  // property returned.
  if (SUCCEEDED(hr) && result.vt == VT_DISPATCH && result.pdispVal) formats = com::Ref<IDispatch>(result.pdispVal);
  VariantClear(&result);
  // Three outcomes: the Invoke failure, S_OK with formats filled, or E_NOINTERFACE when the
  // property gave something other than an object.
  return FAILED(hr) ? hr : formats ? S_OK : E_NOINTERFACE;
}

}  // namespace

bool Session::CallFrameStyles(const std::string& member, const std::vector<CallArgument>& arguments,
                              std::string* error) {
  StopActiveCommand();
  com::Ref<IUnknown> styles;
  HRESULT hr = HGetFrameStyles(document_->Identity(), styles.put());
  // collection is a local that outlives the CallCollection call, which itself works on a bare
  // pointer. If either the fetch or the query fails, it is empty and hr carries the reason into
  // the message.
  com::Ref<IDispatch> collection = SUCCEEDED(hr) ? COM_QUERY_AS(IDispatch, styles.get(), &hr) : com::Ref<IDispatch>();
  return CallCollection(document_, collection.get(), hr, "the frame styles collection", L"Frame styles", member,
                        arguments, "frameStylesCall", error);
}

bool Session::CallCharFormats(const std::string& member, const std::vector<CallArgument>& arguments,
                              std::string* error) {
  StopActiveCommand();
  com::Ref<IDispatch> formats;
  // The HRESULT is not tested here; CallCollection sees the empty formats and reports hr.
  HRESULT hr = CharFormatsOf(static_cast<IDispatch*>(document_), formats);
  return CallCollection(document_, formats.get(), hr, "the character formats collection", L"Character formats",
                        member, arguments, "charFormatsCall", error);
}

bool Session::RunStyleEditor(const std::string& editorName, bool apply, const std::string& name, std::string* error) {
  CLSID editorClass{};
  com::Ref<IStyleEditor> editor;
  // editorName is text for CLSIDFromString. Text that gives no class id and a class that cannot be
  // created in process end in the same message.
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
    // Two cases share this exit: a failed listing adds its code to the message, while a name that
    // is simply absent does not.
    if (FAILED(hr) || !style) {
      *error = "no style " + name + (FAILED(hr) ? " (" + ScriptResultHex(hr) + ")" : "");
      return false;
    }
  }
  HRESULT hr = S_OK;
  if (apply) {
    // With an empty name, style is still null here and is passed on that way, both to ApplyStyle
    // and to NewStyle. Applying works on the document's current selection.
    hr = editor->ApplyStyle(style.get(), static_cast<IVexSelectSet*>(document_->Selection()), document);
  } else {
    // Receives the new style's reference and releases it at the end of this block; only the
    // HRESULT is used further.
    com::Ref<IUnknown> made;
    hr = editor->NewStyle(style.get(), made.put(), document);
  }
  if (SUCCEEDED(hr)) return true;
  *error = std::string("the style editor failed (") + ScriptResultHex(hr) + ")";
  return false;
}

}  // namespace shell
