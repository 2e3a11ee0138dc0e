/*
 * Holds a document's set of named properties and its read-only-copies flag in one object, which
 * the document keeps under a fixed name and which is made on demand. The setters call WillChange
 * before they touch a field, so that the undo recorder gets the old state and the document is
 * marked modified. Saving and loading go through a content part registered at start-up, which
 * reaches the fields directly.
 */
#include "drawcore/symbol_information.h"

#include "com/query_among.h"
#include "attribute_contents.h"
#include "attribute_stream.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "../elements/out_values.h"

namespace drawcore {
namespace {

constexpr wchar_t kSymbolInformationName[] = L"_SymbolInformation";

}  // namespace

// The stream "SymbolInformation": the option, then the properties as one attribute set.
struct SymbolInformationPart {
  SymbolInformationPart() {
    RegisterContentPart({L"SymbolInformation", Write, Read});
  }
  // Looks the object up without making it, so that saving does not add one to a document that has
  // none.
  static bool Write(Document& document, const std::function<bool(const Element*)>&, ContentWriter& out) {
    SymbolInformation* information = SymbolInformation::Of(document.Identity(), false);
    if (!information) return false;
    out.Bool(information->readOnlyCopies_);
    WriteAttributeSets(out, {information->properties_});
    return true;
  }
  static HRESULT Read(Document& document, ContentReader& in) {
    const bool readOnly = in.U8() != 0;
    AttributeSets sets = ReadAttributeSets(in);
    // Checked before the object is looked up or made, so a corrupt stream changes nothing in the
    // document. The fields are then set without WillChange: loading is no step to undo.
    if (in.Failed() || !in.AtEnd() || sets.size() != 1) return STG_E_DOCFILECORRUPT;
    SymbolInformation* information = SymbolInformation::Of(document.Identity(), true);
    information->readOnlyCopies_ = readOnly;
    information->properties_ = std::move(sets.front());
    return S_OK;
  }
} const registerSymbolInformationPart;

// The pointer answered carries no reference for the caller; the document's own keeps the object
// alive. It is null when object leads to no document, or when nothing is kept under the name and
// make is false.
SymbolInformation* SymbolInformation::Of(IUnknown* object, bool make) {
  Document* document = Document::From(object);
  if (!document) return nullptr;
  IUnknown* named = nullptr;
  if (SUCCEEDED(document->GetNamedObject(kSymbolInformationName, &named)) && named) {
    SymbolInformation* found = From(named);
    named->Release();
    return found;
  }
  if (!make) return nullptr;
  auto* information = new SymbolInformation(*document);
  document->SetNamedObject(kSymbolInformationName, information->Identity());
  information->Release();  // the document holds it
  return information;
}

SymbolInformation* SymbolInformation::From(IUnknown* object) { return com::FromPrivate<SymbolInformation>(object, IID_DrawcoreSymbolInformation); }

HRESULT SymbolInformation::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreSymbolInformation, out)) return S_OK;
  return com::QueryAmong<IVexSymbolInfoOption>(this, iid, out, {IID_IVexSymbolInfoOption});
}

// Must run before the first field changes, since RecordState calls SaveState at once. Within one
// undo group only the first call saves a state; later ones find it recorded.
void SymbolInformation::WillChange() {
  UndoRecorder& undo = document_.Undo();
  if (!undo.Replaying()) undo.RecordState(this, Identity());
  document_.SetModified(1);
}

std::any SymbolInformation::SaveState() const { return std::make_pair(properties_, readOnlyCopies_); }

// The cast throws unless the type is exactly the pair SaveState makes, so the two must change
// together.
void SymbolInformation::RestoreState(const std::any& state) {
  const auto& [properties, readOnly] = std::any_cast<const std::pair<AttributeSet, bool>&>(state);
  properties_ = properties;
  readOnlyCopies_ = readOnly;
}

HRESULT SymbolInformation::SetProperty(const std::wstring& name, const AttrDef& definition, const std::wstring& text) {
  if (name.empty()) return E_INVALIDARG;
  VARIANT value;
  VariantInit(&value);
  AttributeDescription description;
  // An empty text leaves value as VT_EMPTY and only describes the definition. Recording waits
  // until this has succeeded, so a text that does not parse leaves no undo step.
  HRESULT hr = text.empty() ? DescribeDefinition(definition, &description)
                            : ParseAttributeText(definition, text, &value, &description);
  if (SUCCEEDED(hr)) {
    WillChange();
    hr = properties_.Set(name, value, std::move(description));
  }
  VariantClear(&value);
  return hr;
}

HRESULT SymbolInformation::RemoveProperty(const std::wstring& name) {
  if (!properties_.Find(name)) return TYPE_E_ELEMENTNOTFOUND;
  WillChange();
  properties_.Remove(name);
  return S_OK;
}

void SymbolInformation::SetReadOnlyCopiesFlag(bool readOnly) {
  if (readOnly == readOnlyCopies_) return;
  WillChange();
  readOnlyCopies_ = readOnly;
}

HRESULT SymbolInformation::GetReadOnlyCopies(VARIANT_BOOL* readOnly) {
  return GiveValue(readOnlyCopies_ ? VARIANT_TRUE : VARIANT_FALSE, readOnly);
}

HRESULT SymbolInformation::SetReadOnlyCopies(VARIANT_BOOL readOnly) {
  // VARIANT_TRUE is -1, so a caller passing 1 is refused, not taken as true.
  if (readOnly != VARIANT_TRUE && readOnly != VARIANT_FALSE) return E_INVALIDARG;
  SetReadOnlyCopiesFlag(readOnly == VARIANT_TRUE);
  return S_OK;
}

}  // namespace drawcore
