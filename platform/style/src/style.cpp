// The library's free functions: the process-wide librarian and the librarians of documents.
#include "style/style.h"

#include <algorithm>
#include <cwchar>

#include "basekit/cocreate.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "drawcore/eng.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "dash_style.h"
#include "librarian.h"
#include "linear_style.h"
#include "text_style.h"

namespace {

// Null until HUseStyleLibrarian sets one with mode 1.
IVexStyleLibrarian* globalLibrarian = nullptr;  // counted

}  // namespace

// Mode 0 reads the process-wide librarian and mode 1 replaces it, taking the new one from the same
// parameter. Mode 0 adds no reference to the pointer it gives, and returns S_FALSE with null when
// none is set.
HRESULT HUseStyleLibrarian(LONG mode, IVexStyleLibrarian** librarian) {
  if (!librarian) return E_POINTER;
  switch (mode) {
    case 0:
      *librarian = globalLibrarian;
      return globalLibrarian ? S_OK : S_FALSE;
    case 1:
      // The new librarian is counted before the old one is released, so setting the same one again
      // cannot destroy it in between. A null pointer clears the global.
      if (*librarian) (*librarian)->AddRef();
      if (globalLibrarian) globalLibrarian->Release();
      globalLibrarian = *librarian;
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

namespace style {

// The reference made by Create goes to the caller. The librarian is tied to no document, unlike
// one made by AttachLibrarian.
HRESULT CreateLibrarian(IVexStyleLibrarian** librarian) {
  if (!librarian) return E_POINTER;
  *librarian = Librarian::Create();
  return S_OK;
}

namespace {

constexpr HRESULT kDamaged = static_cast<HRESULT>(0x80030109);  // STG_E_DOCFILECORRUPT

// The document's styles in its file: the stream "Styles" (the librarian's slots and active
// styles). A document opened without a librarian gets one.
struct RegisterStylePart {
  // The one constant object below runs this constructor during static initialisation, which
  // registers the writer and the reader.
  RegisterStylePart() {
    drawcore::RegisterContentPart(
        {L"Styles",
         [](drawcore::Document& document, const std::function<bool(const drawcore::Element*)>&,
            drawcore::ContentWriter& out) {
           Librarian* librarian = Librarian::Of(document.Identity());
           if (librarian) librarian->WriteContent(out);
           // The result tells whether there was a librarian to write.
           return librarian != nullptr;
         },
         [](drawcore::Document& document, drawcore::ContentReader& in) -> HRESULT {
           // The result of attaching is not looked at here; the second lookup decides whether
           // there is a librarian to read into.
           if (!Librarian::Of(document.Identity())) AttachLibrarian(&document);
           Librarian* librarian = Librarian::Of(document.Identity());
           // Bytes left over after the librarian has read its content count as damage, just as a
           // failed read does.
           return librarian && librarian->ReadContent(in) && in.AtEnd() ? S_OK : kDamaged;
         }});
  }
} const registerStylePart;

}  // namespace

HRESULT AttachLibrarian(IVexPersistManager* document) {
  if (!document) return E_POINTER;
  Librarian* librarian = Librarian::Create(drawcore::Document::From(document));
  HRESULT hr = document->SetNamedObject(L"StyleLibrarian", static_cast<IVexStyleLibrarian*>(librarian));
  // Gives up the reference from Create. From here the librarian lives by the references others
  // hold, so the local pointer must not be used afterwards.
  librarian->Release();
  return hr;
}

}  // namespace style

// ---- Text styles ----------------------------------------------------------------------------

namespace {

// Gives the caller a counted identity pointer. A null out means the caller does not want the style
// and is answered S_OK even when there is none; otherwise a missing style gives null and S_FALSE.
HRESULT GiveStyle(style::LibraryStyle* held, IUnknown** out) {
  if (!out) return S_OK;
  *out = held ? held->Identity() : nullptr;
  if (*out) (*out)->AddRef();
  return held ? S_OK : S_FALSE;
}

// A style of the librarian of that type, or null.
style::LibraryStyle* HeldStyle(style::Librarian* librarian, IUnknown* object, REFGUID type) {
  style::LibraryStyle* style = style::LibraryStyle::From(object);
  // The key alone is not enough, since another document's style may carry the same number. If both
  // have key 3, the lookup here finds this librarian's own style, and comparing pointers refuses
  // the foreign one.
  if (!style || style->Type() != type || librarian->StyleWith(style->Key()) != style) return nullptr;
  return style;
}

// A free style of that type, or null.
style::LibraryStyle* FreeStyle(IUnknown* object, REFGUID type) {
  style::LibraryStyle* style = style::LibraryStyle::From(object);
  // Key 0 is the value a style starts with, before a librarian gives it one.
  return style && style->Type() == type && style->Key() == 0 ? style : nullptr;
}

}  // namespace

// A name the librarian does not hold is no failure: the result is S_FALSE with a null style, so
// callers using FAILED must test the pointer too.
HRESULT HGetLinearStyle(IUnknown* document, LPCOLESTR name, IUnknown** style) {
  if (!name || !style) return E_POINTER;
  *style = nullptr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  return GiveStyle(librarian->Named(name, LinearStyleTypeId), style);
}

HRESULT HGetDashStyleNames(IUnknown* document, std::vector<std::wstring>* names) {
  if (!names) return E_POINTER;
  // The dash styles are the engine's own, the same in every document: a caller without a
  // document (a list of the dash styles for a preference) gets them too.
  (void)document;
  *names = {L"Solid", L"Dash", L"Dot", L"Dash Dot", L"Dash Dot Dot", L"Long Dash",
            L"Center", L"Phantom", L"Hidden", L"Border"};
  return S_OK;
}

HRESULT HGetActiveLinearStyle(IUnknown* document, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  // The out pointer is cleared before this point, so an injected failure leaves null beside the
  // error.
  if (HRESULT hr = drawcore::InjectedEngineFailure("HGetActiveLinearStyle"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  style::LibraryStyle* active = librarian->Active(LinearStyleTypeId);
  // Having no active style has its own error code, while E_INVALIDARG means the document has no
  // librarian.
  if (!active) return STY_E_NO_ACTIVE_STYLE;
  return GiveStyle(active, style);
}

HRESULT HSetActiveLinearStyle(IUnknown* document, IUnknown* style) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("HSetActiveLinearStyle"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  // Just a style this document's librarian holds can become active; free styles, styles of other
  // documents and styles of other types are refused.
  style::LibraryStyle* held = HeldStyle(librarian, style, LinearStyleTypeId);
  return held ? librarian->Activate(LinearStyleTypeId, held->Key()) : E_INVALIDARG;
}

HRESULT HGetDashStyle(IUnknown* document, LPCOLESTR name, IUnknown** dash) {
  if (!name || !dash) return E_POINTER;
  *dash = nullptr;
  std::vector<std::wstring> names;
  HRESULT hr = HGetDashStyleNames(document, &names);
  if (FAILED(hr)) return hr;
  // The comparison is exact, including case: "Dash" is found, "dash" gives S_FALSE with a null
  // result.
  if (std::find(names.begin(), names.end(), name) == names.end()) return S_FALSE;
  *dash = style::DashStyle::Create(name);
  return S_OK;
}

// On entry length is the buffer's capacity in characters; on success it becomes the length of the
// name without its terminator.
HRESULT HGetStyleNameFromPtr(IUnknown* document, IUnknown* style, LPOLESTR buffer, LONG* length) {
  if (!buffer || !length) return E_POINTER;
  style::Librarian* librarian = style::Librarian::Of(document);
  style::LibraryStyle* held = style::LibraryStyle::From(style);
  if (!librarian || !held || librarian->StyleWith(held->Key()) != held) return E_INVALIDARG;
  const std::wstring& name = held->Name();
  // The terminator needs room too: "Solid" has 5 characters, so a length of 5 is refused and 6 is
  // enough. On refusal neither the buffer nor the length is changed, so the needed size is not
  // reported.
  if (*length <= static_cast<LONG>(name.size())) return E_INVALIDARG;
  std::wmemcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<LONG>(name.size());
  return S_OK;
}

namespace {

// Reads the name of a dash style object. A null object means no dash and gives an empty name with
// S_OK, while an object that is not a dash style gives E_INVALIDARG.
HRESULT DashNameOf(IUnknown* dash, std::wstring* name) {
  name->clear();
  if (!dash) return S_OK;
  com::Ref<IVexDashStyle> style = COM_QUERY_AS(IVexDashStyle, dash);
  if (!style) return E_INVALIDARG;
  BSTR text = nullptr;
  HRESULT hr = style->GetDashName(&text);
  // Copied before the BSTR is freed. A null BSTR leaves the name empty, as cleared above.
  if (text) *name = text;
  SysFreeString(text);
  return hr;
}

}  // namespace

// Makes a new linear style from a held one, replaces the values the record's mask selects, and has
// the librarian hold it with the source as its base. All checks come before the new style is
// created, so a refused call leaves the librarian as it was.
HRESULT HGetOverrideStyle(IUnknown* document, const tagStyleOverride* record, IUnknown* base, IUnknown** out) {
  if (!record || !out) return E_POINTER;
  *out = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("HGetOverrideStyle"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  // The downcast rests on HeldStyle having matched the type id; a null result stays null through
  // the cast.
  auto* source = librarian ? static_cast<style::LinearStyle*>(HeldStyle(librarian, base, LinearStyleTypeId)) : nullptr;
  if (!source || record->kind != kStyleOverrideKindLinear) return E_INVALIDARG;
  std::wstring dash;
  if (HRESULT hr = DashNameOf(StyleOverrideDash(*record), &dash); FAILED(hr)) return hr;
  // Checked here because the result of SetWidth below is ignored. A width whose mask bit is off is
  // not checked, and NaN is refused like a negative.
  if ((record->mask & kStyleOverrideWidth) && !(record->width >= 0.0)) return E_INVALIDARG;
  style::LinearStyle* made = style::LinearStyle::Create();
  // The style is filled and named while still free, so these steps are no changes of a held style.
  made->CopyValuesFrom(*source);
  made->Rename(source->Name());
  if (record->mask & kStyleOverrideColor) made->SetColor(record->color);
  if (record->mask & kStyleOverrideWidth) made->SetWidth(record->width);
  // With the mask bit set and a null dash in the record, this passes an empty name, which records
  // that no dash was chosen rather than leaving the source's dash.
  if (record->mask & kStyleOverrideDash) made->SetDashName(dash.c_str());
  // The librarian takes a reference of its own; the one from Create is not released here but goes
  // to the caller with the out pointer.
  librarian->Hold(made, source->Key());
  *out = made->Identity();
  return S_OK;
}

HRESULT HGetFrameStyles(IUnknown* document, IUnknown** collection) {
  if (!collection) return E_POINTER;
  *collection = nullptr;
  style::Librarian* librarian = style::Librarian::Of(document);
  return librarian ? librarian->FrameStyles(collection) : E_INVALIDARG;
}

HRESULT HGetActiveFillStyle(IUnknown* document, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("HGetActiveFillStyle"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  style::LibraryStyle* active = librarian->Active(FillStyleTypeId);
  if (!active) return STY_E_NO_ACTIVE_STYLE;
  return GiveStyle(active, style);
}

HRESULT HGetPatternStyleType(IUnknown* style, LONG* type) {
  if (!style || !type) return E_POINTER;
  com::Ref<IVexAreaSymbology> symbology = COM_QUERY_AS(IVexAreaSymbology, style);
  // A style without area symbology is answered with E_NOINTERFACE, and type is left untouched.
  if (!symbology) return E_NOINTERFACE;
  return symbology->GetPatternType(type);
}

HRESULT HGetTextStyle(IUnknown* document, LPCOLESTR name, IUnknown** style) {
  if (!name || !style) return E_POINTER;
  *style = nullptr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  return GiveStyle(librarian->Named(name, TextStyleTypeId), style);
}

HRESULT HGetActiveTextStyle(IUnknown* document, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  style::LibraryStyle* active = librarian->Active(TextStyleTypeId);
  if (!active) return STY_E_NO_ACTIVE_STYLE;
  return GiveStyle(active, style);
}

HRESULT HSetActiveTextStyle(IUnknown* document, IUnknown* style) {
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  style::LibraryStyle* held = HeldStyle(librarian, style, TextStyleTypeId);
  return held ? librarian->Activate(TextStyleTypeId, held->Key()) : E_INVALIDARG;
}

// Creates a style that stays free: the document must have a librarian, but nothing is added to it.
// The unnamed number is ignored.
HRESULT HCreateStyle(IUnknown** style, IUnknown* document, REFCLSID styleClass, LONG, REFGUID type) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (!style::Librarian::Of(document)) return E_INVALIDARG;
  com::Ref<IUnknown> made;
  HRESULT hr = VexCoCreateInstance(styleClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(made.put()));
  if (FAILED(hr)) return hr;
  // The class must produce a library style of the requested type. Otherwise the object is released
  // when made goes out of scope.
  style::LibraryStyle* created = FreeStyle(made.get(), type);
  if (!created) return E_INVALIDARG;
  return GiveStyle(created, style);
}

// Creates a style, names it and has the librarian hold it based on baseId, where 0 means no base.
// Both id and style are optional.
HRESULT HCreateStyleInLib(IUnknown* document, REFCLSID styleClass, LPCOLESTR name, REFGUID type, LONG baseId,
                          LONG* id, IUnknown** style) {
  if (id) *id = 0;
  if (style) *style = nullptr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  std::wstring given = name ? name : L"";
  // Tested before anything is created: a nonzero base must be held, and no style of this type may
  // have the name. A null name is looked up as an empty one.
  if ((baseId != 0 && !librarian->StyleWith(baseId)) || librarian->Named(given, type)) return E_INVALIDARG;
  com::Ref<IUnknown> made;
  HRESULT hr = HCreateStyle(made.put(), document, styleClass, 0, type);
  if (FAILED(hr)) return hr;
  style::LibraryStyle* created = style::LibraryStyle::From(made.get());
  // Named before it is held, so the librarian receives it with its final name.
  created->Rename(given);
  LONG held = librarian->Hold(created, baseId);
  // A new frame style's borders take the document's active line style.
  com::Ref<IVexLinearStyleRef> bordered = type == FrameStyleTypeId ? COM_QUERY_AS(IVexLinearStyleRef, made.get())
                                                                   : com::Ref<IVexLinearStyleRef>();
  // The reference is null for types other than frame styles, and without an active line style the
  // borders stay as created.
  if (style::LibraryStyle* line = librarian->Active(LinearStyleTypeId); bordered && line)
    bordered->TakeLinearStyle(line->Identity());
  if (id) *id = held;
  return GiveStyle(created, style);
}

// Has the librarian take in a free style made elsewhere, and reports the key and the style it
// ended up with, which need not be the one passed in.
HRESULT HAddStyleToLibrary(LONG* id, IUnknown** held, IUnknown* document, IUnknown* style, REFGUID type, LONG,
                           LONG baseId) {
  if (id) *id = 0;
  if (held) *held = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("HAddStyleToLibrary"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  style::LibraryStyle* free = FreeStyle(style, type);
  if (!librarian || !free || (baseId != 0 && !librarian->StyleWith(baseId))) return E_INVALIDARG;
  // An unnamed style skips this test, unlike in HCreateStyleInLib, where an empty name is looked
  // up too.
  if (!free->Name().empty() && librarian->Named(free->Name(), type)) return E_INVALIDARG;
  tagVexSTYLEREQUEST request{0, 0, free->Identity(), &GUID_VexStyleAdd, 0, 0};
  LONG key = 0;
  HRESULT hr = librarian->AddStyle(&request, &key);
  if (FAILED(hr)) return hr;
  style::LibraryStyle* kept = librarian->StyleWith(key);
  // The key may belong to a different style than the one passed in; that style keeps its own base,
  // and only the newly taken one gets baseId.
  if (kept == free && baseId != 0) kept->SetParent(baseId);
  if (id) *id = key;
  // The result is ignored because held is optional and the add has already succeeded.
  GiveStyle(kept, held);
  return S_OK;
}

// The reference from Create passes to the caller, and the style belongs to no librarian yet.
HRESULT HCreateRawStyleTextChar(IUnknown** part) {
  if (!part) return E_POINTER;
  *part = style::TextCharStyle::Create()->Identity();
  return S_OK;
}

// The raw paragraph part is a whole text style, which HAddParaToLibrary later names and hands to a
// librarian.
HRESULT HCreateRawStyleTextPara(IUnknown** part) {
  if (!part) return E_POINTER;
  *part = style::TextStyle::Create()->Identity();
  return S_OK;
}

// Turns a free character style into a held one based on baseChar.
HRESULT StyCreateTextStyle(IUnknown** style, IUnknown* document, IUnknown* baseChar, IUnknown* rawChar,
                           LPCOLESTR name) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("StyCreateTextStyle"); FAILED(hr)) return hr;
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  auto* base = static_cast<style::TextCharStyle*>(HeldStyle(librarian, baseChar, TextCharStyleTypeId));
  auto* raw = static_cast<style::TextCharStyle*>(FreeStyle(rawChar, TextCharStyleTypeId));
  if (!base || !raw) return E_INVALIDARG;
  // Values equal to the base need no new style: the call succeeds with a null style, and the raw
  // one stays free and unnamed. Callers must test the pointer as well as the result.
  if (raw->SameValues(*base)) return S_OK;
  raw->Rename(name ? name : L"");
  librarian->Hold(raw, base->Key());
  return GiveStyle(raw, style);
}

// Turns a free paragraph part into a held text style based on baseStyle, without checking here
// whether the name is taken.
HRESULT HAddParaToLibrary(IUnknown* document, IUnknown* baseStyle, IUnknown* rawPara, LPCOLESTR name) {
  style::Librarian* librarian = style::Librarian::Of(document);
  if (!librarian) return E_INVALIDARG;
  auto* base = static_cast<style::TextStyle*>(HeldStyle(librarian, baseStyle, TextStyleTypeId));
  auto* raw = static_cast<style::TextStyle*>(FreeStyle(rawPara, TextStyleTypeId));
  if (!base || !raw) return E_INVALIDARG;
  // A part without a character style takes the one of its base; a character style it already has
  // is kept. This is done while the part is still free.
  if (!raw->CharStyle() && base->CharStyle()) raw->SetCharStyle(base->CharStyle(), 0);
  raw->Rename(name ? name : L"");
  librarian->Hold(raw, base->Key());
  return S_OK;
}
