/*
 * Implements a drawing sheet: its setup, name, background sheet, attributes and named members,
 * plus a small automation face for the name. Setters check their input, return early when nothing
 * would change, call RecordSetup and then write, so the undo history gets the state from before
 * the change. RestoreState puts such a state back in one go. Changes of members are checked here
 * and handed to the document, while layer access is given to a separate SheetLayers object.
 */
#include "drawcore/sheet.h"

#include <cmath>
#include "drawcore/site_objects.h"

#include "com/unknown_enum.h"
#include "com/query_among.h"
#include "drawcore/document.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/standard_scales.h"
#include "basekit/units.h"
#include "sheet_layers.h"
#include "win/api.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

// Private to this engine: asked of any IUnknown, answers the Sheet itself (no reference).
VEX_IID(IID_DrawcoreSheet, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CE2);

// The length is given in bytes, so it is divided down to characters: 8 bytes make 4 two-byte
// characters. The text therefore needs no terminator.
std::wstring NameText(const tagVexSTRING* name) {
  return std::wstring(name->text, name->bytes / sizeof(wchar_t));
}

constexpr DISPID kNameMember = 1;

}  // namespace

// Falls back to 0 when the store, the key or the value cannot be read, or the value is not a
// number from 0 to 2.
LONG PaperUnitsPreference() {
  com::Ref<IVexSettingsStore> store;
  HKEY key = nullptr;
  if (FAILED(EngGetPreferenceStore(store.put())) ||
      FAILED(store->OpenKey(HKEY_CURRENT_USER, L"PrefSets\\General", KEY_READ, &key)))
    return 0;
  DWORD type = 0, value = 0, bytes = sizeof value;
  // bytes goes in as the size of a DWORD, so a longer value fails to read and ends in the
  // fallback.
  LONG error = RegQueryValueEx(key, L"PaperUnits", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
  RegCloseKey(key);
  return error == ERROR_SUCCESS && type == REG_DWORD && value <= 2 ? static_cast<LONG>(value) : 0;
}

Sheet::Sheet(Document* document, std::wstring name, LONG id, bool background)
    : document_(document),
      name_(std::move(name)),
      id_(id),
      background_(background),
      members_(static_cast<IVexSheet*>(this), document) {
  // Read when the sheet is made; a later change of the preference does not by itself alter this
  // sheet.
  setup_.paperUnits = PaperUnitsPreference();
}

Sheet* Sheet::From(IUnknown* object) { return com::FromPrivate<Sheet>(object, IID_DrawcoreSheet); }

HRESULT Sheet::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreSheet, out)) return S_OK;
  // A new object is made for each request and handed out with its first reference. It gets the
  // sheet's identity so that it can pass queries for other interfaces back here.
  if (iid == IID_IVexSheetLayers && out) {
    *out = static_cast<IVexSheetLayers*>(new SheetLayers(Identity(), document_));
    return S_OK;
  }
  return com::QueryAmong<IVexSheet, IVexGraphicContainer, IVexSheetScale, IVexSheetSetup>(
      this, iid, out, {IID_IVexSheet, IID_IVexGraphicContainer, IID_IVexSheetScale, IID_IVexSheetSetup});
}

// The scale is a ratio of two stored lengths: paper 1 and model 2 give 0.5.
HRESULT Sheet::GetScale(double* scale) { return GiveValue(setup_.paperScale / setup_.modelScale, scale); }

// The session's setting of the scale: kept out of the undo history, as a setting is.
HRESULT Sheet::SetScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0) return E_INVALIDARG;
  setup_.paperScale = scale;
  setup_.modelScale = 1.0;
  return S_OK;
}

// Has to run before the first write of a change, or undo would bring back the new values. A sheet
// without a document still changes, but records nothing.
void Sheet::RecordSetup() {
  if (document_) document_->Undo().RecordState(this, static_cast<IVexSheet*>(this));
}

// Every write of the setup can be made to fail (drawcore::FailEngineCall) as one function.
static HRESULT InjectedPutFailure() { return InjectedEngineFailure("IVexSheetSetup::Put"); }

// Shared by the setters of lengths, with the field passed as a member pointer. Zero is accepted;
// negative and non-finite values are not.
HRESULT Sheet::PutLength(double SheetSetupValues::*field, double value) {
  if (HRESULT hr = InjectedPutFailure(); FAILED(hr)) return hr;
  if (!std::isfinite(value) || value < 0) return E_INVALIDARG;
  // An unchanged value returns before RecordSetup, so it leaves no empty step in the undo history.
  if (setup_.*field == value) return S_OK;
  RecordSetup();
  setup_.*field = value;
  return S_OK;
}

// Takes any value: an option with a limited range has to be checked by the caller first, as
// PutPaperUnits does.
HRESULT Sheet::PutOption(LONG SheetSetupValues::*field, LONG value) {
  if (HRESULT hr = InjectedPutFailure(); FAILED(hr)) return hr;
  if (setup_.*field == value) return S_OK;
  RecordSetup();
  setup_.*field = value;
  return S_OK;
}

HRESULT Sheet::PutPaperUnits(LONG value) {
  if (value < 0 || value > 2) return E_INVALIDARG;
  return PutOption(&SheetSetupValues::paperUnits, value);
}

// Sets the option and the two lengths it implies as one undo step. -1 makes both lengths one paper
// unit, a ratio of 1; values from 1 up pick a standard scale; any other value keeps the present
// lengths and changes the option alone.
HRESULT Sheet::PutScaleOption(LONG value) {
  if (HRESULT hr = InjectedPutFailure(); FAILED(hr)) return hr;
  double paper = setup_.paperScale, model = setup_.modelScale;
  if (value == -1) {
    static constexpr int kPaperUnitCodes[] = {UOM_INCH, UOM_MILLIMETRE, UOM_CENTIMETRE};
    // Keeps the index inside the three-entry table; units outside 0 to 2 are treated as inches.
    const LONG units = setup_.paperUnits >= 0 && setup_.paperUnits <= 2 ? setup_.paperUnits : 0;
    // With paperUnits 1 this gives one millimetre in database units.
    ConvertUnitToDbu(UOM_TYPE_LENGTH, 1.0, &paper, kPaperUnitCodes[units]);
    model = paper;
  } else if (value >= 1) {
    // Options count from 1 and the standard scales from 0, so option 3 asks for index 2.
    StandardScaleLengths(value - 1, &paper, &model);
  }
  // All three are compared, because the same option can imply other lengths once the paper units
  // have changed.
  if (setup_.scaleOption == value && setup_.paperScale == paper && setup_.modelScale == model) return S_OK;
  RecordSetup();
  setup_.scaleOption = value;
  setup_.paperScale = paper;
  setup_.modelScale = model;
  return S_OK;
}

HRESULT Sheet::PutScale(double paper, double model) {
  if (HRESULT hr = InjectedPutFailure(); FAILED(hr)) return hr;
  if (!std::isfinite(paper) || !std::isfinite(model) || paper <= 0 || model <= 0) return E_INVALIDARG;
  if (setup_.paperScale == paper && setup_.modelScale == model) return S_OK;
  RecordSetup();
  setup_.paperScale = paper;
  setup_.modelScale = model;
  return S_OK;
}

HRESULT Sheet::GetScale(double* paper, double* model) {
  return GiveValues(setup_.paperScale, paper, setup_.modelScale, model);
}

HRESULT Sheet::GetOrigin(double* x, double* y) { return GiveValues(setup_.originX, x, setup_.originY, y); }

HRESULT Sheet::PutOrigin(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  if (setup_.originX == x && setup_.originY == y) return S_OK;
  RecordSetup();
  setup_.originX = x;
  setup_.originY = y;
  return S_OK;
}

HRESULT Sheet::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = SysAllocString(name_.c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Sheet::GetContainer(REFIID iid, void** out) { return QueryInterface(iid, out); }

HRESULT Sheet::GetDocument(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? document_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT Sheet::GetBackgroundSheet(IUnknown** sheet) {
  if (!sheet) return E_POINTER;
  // Handed out as its automation face, which SetBackgroundSheet takes back.
  *sheet = backgroundSheet_ ? static_cast<IDispatch*>(backgroundSheet_) : nullptr;
  // Having no background sheet is a normal answer: S_FALSE with a null result.
  if (!*sheet) return S_FALSE;
  (*sheet)->AddRef();
  return S_OK;
}

HRESULT Sheet::SetBackgroundSheet(IDispatch* sheet) {
  Sheet* background = sheet ? Sheet::From(sheet) : nullptr;
  // A background has to be a sheet of this engine, marked as background, in the same document and
  // not this sheet itself. Null passes and takes the present background away.
  if (sheet && (!background || background == this || !background->background_ || background->document_ != document_))
    return E_INVALIDARG;
  if (background == backgroundSheet_) return S_OK;
  RecordSetup();
  backgroundSheet_ = background;
  return S_OK;
}

HRESULT Sheet::SetBackgroundVisible(VARIANT_BOOL visible) {
  // Any nonzero value means visible, so 1 and VARIANT_TRUE, which is -1, are treated alike.
  if ((visible != 0) == backgroundVisible_) return S_OK;
  RecordSetup();
  backgroundVisible_ = visible != 0;
  return S_OK;
}

HRESULT Sheet::GetBackgroundVisible(VARIANT_BOOL* visible) {
  return GiveValue(backgroundVisible_ ? VARIANT_TRUE : VARIANT_FALSE, visible);
}

// Does not look for another sheet of the same name; SheetCollection::Rename does that before it
// calls here.
void Sheet::SetName(const std::wstring& name) {
  if (name == name_) return;
  RecordSetup();
  name_ = name;
}

void Sheet::RestoreState(const std::any& state) {
  // Throws std::bad_any_cast if the state holds anything other than a State.
  const State& saved = std::any_cast<const State&>(state);
  setup_ = saved.setup;
  name_ = saved.name;
  backgroundSheet_ = saved.background;
  backgroundVisible_ = saved.backgroundVisible;
  attributes_ = saved.attributes;
}

HRESULT Sheet::EditAttributes(const std::function<HRESULT(AttributeSets&)>& edit) {
  // The edit works on a copy, so a failing edit leaves the sheet's attributes and the undo history
  // untouched.
  AttributeSets edited = attributes_;
  const HRESULT hr = edit(edited);
  if (FAILED(hr)) return hr;
  RecordSetup();
  attributes_ = std::move(edited);
  // Returns the edit's own success code, so an S_FALSE reaches the caller.
  return hr;
}

HRESULT Sheet::GetTypeInfoCount(UINT* count) { return GiveValue(0, count); }

HRESULT Sheet::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT Sheet::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  // Fills the ids first, so the caller finds DISPID_UNKNOWN in them when the lookup fails.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Just the single name "Name" is known, in exactly this case; asking for argument names along
  // with it fails too.
  if (count != 1 || !names[0] || std::wstring(names[0]) != L"Name") return DISP_E_UNKNOWNNAME;
  ids[0] = kNameMember;
  return S_OK;
}

HRESULT Sheet::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) {
  if (member != kNameMember) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (params && params->cArgs) return DISP_E_BADPARAMCOUNT;
  // A caller that wants no result gets success without the name being copied.
  if (!result) return S_OK;
  VariantInit(result);
  // If GetName fails, the variant is left holding a null BSTR, which can still be cleared
  // normally.
  result->vt = VT_BSTR;
  return GetName(&result->bstrVal);
}

HRESULT Sheet::GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) {
  if (!name || !out) return E_POINTER;
  *out = nullptr;
  if (!name->text) return E_INVALIDARG;
  // Members come first, so a member named "SiteObjects" hides the document's site objects. An
  // unknown name gives S_FALSE and a null result.
  Element* member = members_.Named(NameText(name));
  if (member) return member->QueryInterface(iid, out);
  if (document_ && NameText(name) == L"SiteObjects") return document_->Sites().QueryInterface(iid, out);
  return S_FALSE;
}

HRESULT Sheet::RemoveMember(IUnknown* member, LONG flags) {
  if (!member) return E_POINTER;
  Element* element = Element::From(member);
  // An element of another sheet is refused, since its owner is a different member list.
  if (!element || element->Owner() != &members_ || !document_) return E_INVALIDARG;
  return document_->RemoveMember(element);
}

HRESULT Sheet::Contains(IUnknown* member) {
  if (!member) return E_POINTER;
  Element* element = Element::From(member);
  // An object that is not one of this engine's elements is answered with S_FALSE, not an error.
  return element && element->Owner() == &members_ ? S_OK : S_FALSE;
}

HRESULT Sheet::SetMemberName(IUnknown* member, const tagVexSTRING* name) {
  if (!member || !name) return E_POINTER;
  Element* element = Element::From(member);
  if (!element || element->Owner() != &members_ || !document_ || !name->text) return E_INVALIDARG;
  return document_->NameMember(element, NameText(name));
}

HRESULT Sheet::AddMember(IUnknown* member) {
  if (!member) return E_POINTER;
  Element* element = Element::From(member);
  if (!element || !document_) return E_INVALIDARG;
  return document_->AddMember(members_, element);
}

HRESULT Sheet::ClearMemberName(IUnknown* member) {
  if (!member) return E_POINTER;
  Element* element = Element::From(member);
  if (!element || element->Owner() != &members_ || !document_) return E_INVALIDARG;
  // An empty name is how the document is told to take the name away.
  return document_->NameMember(element, L"");
}

}  // namespace drawcore
