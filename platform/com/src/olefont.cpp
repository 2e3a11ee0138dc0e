/*
 * Implements a font object held as a plain set of properties, reachable through the typed IFont
 * calls and by name or id through IDispatch. Invoke looks the member up in kFontMembers, converts
 * an incoming value to the type listed there and passes it to the setters that typed callers use,
 * so both routes share the same range checks. OleCreateFontIndirect builds the object from an
 * optional description and hands it out through QueryInterface.
 */
#include "com/olefont.h"

#include <string>

#include "com/bstr.h"
#include "com/counted.h"
#include "com/query_among.h"

namespace {

constexpr SHORT kBoldWeight = 700;
constexpr SHORT kNormalWeight = 400;
// Weights from here up read as bold, so 650 set through put_Weight reports bold although put_Bold
// itself writes 700.
constexpr SHORT kBoldFromWeight = 600;

struct FontProperties {
  std::wstring name = L"DejaVu Sans";
  // CY counts ten-thousandths, so 80000 is a size of 8.
  CY size{.int64 = 80000};
  SHORT weight = kNormalWeight;
  SHORT charset = 0;
  BOOL italic = FALSE;
  BOOL underline = FALSE;
  BOOL strikethrough = FALSE;

  bool operator==(const FontProperties& other) const {
    return name == other.name && size.int64 == other.size.int64 && weight == other.weight &&
           charset == other.charset && italic == other.italic && underline == other.underline &&
           strikethrough == other.strikethrough;
  }
};

// Holds the null check for the simple getters, which can then be one call each.
template <class T>
HRESULT PutOut(T value, T* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

class OleFont final : public com::Counted<IFont, IFontDisp> {
 public:
  explicit OleFont(FontProperties properties) : p_(std::move(properties)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IFont, IFontDisp, IFontDisp>(this, iid, out, {IID_IFont, IID_IFontDisp, IID_IDispatch});
  }

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocString(p_.name.c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override {
    // An empty BSTR may be a null pointer or a string of no characters; both are refused and the
    // old name stays.
    if (!name || !*name) return E_INVALIDARG;
    p_.name = name;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(CY* size) override { return PutOut(p_.size, size); }
  HRESULT STDMETHODCALLTYPE put_Size(CY size) override {
    if (size.int64 <= 0) return E_INVALIDARG;
    p_.size = size;
    return S_OK;
  }
  // Bold has no field of its own: it is read from the weight and written over it. put_Bold(FALSE)
  // on a font of weight 300 therefore makes it 400.
  HRESULT STDMETHODCALLTYPE get_Bold(BOOL* bold) override { return PutOut<BOOL>(p_.weight >= kBoldFromWeight, bold); }
  HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) override { return put_Weight(bold ? kBoldWeight : kNormalWeight); }
  HRESULT STDMETHODCALLTYPE get_Italic(BOOL* italic) override { return PutOut(p_.italic, italic); }
  HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) override { return Set(p_.italic, italic); }
  HRESULT STDMETHODCALLTYPE get_Underline(BOOL* underline) override { return PutOut(p_.underline, underline); }
  HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) override { return Set(p_.underline, underline); }
  HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* strike) override { return PutOut(p_.strikethrough, strike); }
  HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strike) override { return Set(p_.strikethrough, strike); }
  HRESULT STDMETHODCALLTYPE get_Weight(SHORT* weight) override { return PutOut(p_.weight, weight); }
  HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) override {
    // Both ends are allowed, and a refused weight leaves the stored one as it was.
    if (weight < 0 || weight > 1000) return E_INVALIDARG;
    p_.weight = weight;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Charset(SHORT* charset) override { return PutOut(p_.charset, charset); }
  HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) override { return Set(p_.charset, charset); }
  // The copy takes the current properties and is independent from then on; its first reference
  // belongs to the caller.
  HRESULT STDMETHODCALLTYPE Clone(IFont** font) override {
    if (!font) return E_POINTER;
    *font = new OleFont(p_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) override {
    if (!other) return E_POINTER;
    // Only another OleFont exposes its properties for comparison, so a different implementation of
    // IFont counts as unequal, not as an error.
    OleFont* font = dynamic_cast<OleFont*>(other);
    return font && font->p_ == p_ ? S_OK : S_FALSE;
  }

  // ---- IDispatch ---------------------------------------------------------------------
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return PutOut(0u, count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

 private:
  template <class T>
  static HRESULT Set(T& field, T value) {
    field = value;
    return S_OK;
  }
  HRESULT GetProperty(DISPID member, VARIANT* result);
  HRESULT PutProperty(DISPID member, const VARIANT& value);

  FontProperties p_;
};

struct FontMember {
  const wchar_t* name;
  DISPID id;
  VARTYPE type;
};
// The type column is what Invoke converts a put value to. It must agree with the VARIANT field
// that PutProperty reads for the same id.
constexpr FontMember kFontMembers[] = {
    {L"Name", DISPID_FONT_NAME, VT_BSTR},          {L"Size", DISPID_FONT_SIZE, VT_CY},
    {L"Bold", DISPID_FONT_BOLD, VT_BOOL},          {L"Italic", DISPID_FONT_ITALIC, VT_BOOL},
    {L"Underline", DISPID_FONT_UNDER, VT_BOOL},    {L"Strikethrough", DISPID_FONT_STRIKE, VT_BOOL},
    {L"Weight", DISPID_FONT_WEIGHT, VT_I2},        {L"Charset", DISPID_FONT_CHARSET, VT_I2},
};

const FontMember* FontMemberById(DISPID id) {
  for (const FontMember& member : kFontMembers)
    if (member.id == id) return &member;
  return nullptr;
}

HRESULT OleFont::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  // Only the first name can be a member. Further names would be argument names, which no member
  // here has, so they stay DISPID_UNKNOWN and make the result DISP_E_UNKNOWNNAME even when ids[0]
  // was found.
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    for (const FontMember& member : kFontMembers)
      if (i == 0 && names[i] && std::wstring(names[i]) == member.name) ids[i] = member.id;
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT OleFont::GetProperty(DISPID member, VARIANT* result) {
  // A caller that passes no place for the value gets success without a read.
  if (!result) return S_OK;
  // VariantInit marks the variant empty without freeing anything, so result must not own a value
  // on entry.
  VariantInit(result);
  switch (member) {
    case DISPID_FONT_NAME: result->vt = VT_BSTR; return get_Name(&result->bstrVal);
    case DISPID_FONT_SIZE: result->vt = VT_CY; result->cyVal = p_.size; return S_OK;
    case DISPID_FONT_WEIGHT: result->vt = VT_I2; result->iVal = p_.weight; return S_OK;
    case DISPID_FONT_CHARSET: result->vt = VT_I2; result->iVal = p_.charset; return S_OK;
    default: break;
  }
  // What remains are the four flags, since Invoke lets through only ids found in kFontMembers.
  // Called with another id, this part would answer False.
  BOOL flag = FALSE;
  if (member == DISPID_FONT_BOLD) get_Bold(&flag);
  if (member == DISPID_FONT_ITALIC) flag = p_.italic;
  if (member == DISPID_FONT_UNDER) flag = p_.underline;
  if (member == DISPID_FONT_STRIKE) flag = p_.strikethrough;
  result->vt = VT_BOOL;
  // VARIANT_TRUE is -1 while a BOOL is usually 1, so the flag is translated and not copied.
  result->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Reads the union field without looking at vt, so value must already have the type that
// kFontMembers lists for the member.
HRESULT OleFont::PutProperty(DISPID member, const VARIANT& value) {
  switch (member) {
    case DISPID_FONT_NAME: return put_Name(value.bstrVal);
    case DISPID_FONT_SIZE: return put_Size(value.cyVal);
    case DISPID_FONT_BOLD: return put_Bold(value.boolVal != VARIANT_FALSE);
    case DISPID_FONT_ITALIC: return put_Italic(value.boolVal != VARIANT_FALSE);
    case DISPID_FONT_UNDER: return put_Underline(value.boolVal != VARIANT_FALSE);
    case DISPID_FONT_STRIKE: return put_Strikethrough(value.boolVal != VARIANT_FALSE);
    case DISPID_FONT_WEIGHT: return put_Weight(value.iVal);
    case DISPID_FONT_CHARSET: return put_Charset(value.iVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT OleFont::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) {
  const FontMember* known = FontMemberById(member);
  if (!known) return DISP_E_MEMBERNOTFOUND;
  // The bit is tested, not compared, because callers may combine the get flag with the method
  // flag.
  if (flags & DISPATCH_PROPERTYGET) return GetProperty(member, result);
  if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
  if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
  VARIANT value;
  VariantInit(&value);
  // Converts into a local variant and leaves the caller's argument alone: the string "12" put to
  // Weight arrives as the short 12. The conversion uses the neutral locale, not the one passed to
  // Invoke.
  HRESULT hr = VariantChangeTypeEx(&value, &params->rgvarg[0], LOCALE_NEUTRAL, 0, known->type);
  if (SUCCEEDED(hr)) hr = PutProperty(member, value);
  // put_Name has copied the text by now, so a converted string can be freed here, whether or not
  // the put succeeded.
  VariantClear(&value);
  // A setter's refusal, such as that of weight 2000, keeps its E_INVALIDARG; other failures become
  // a type mismatch.
  return FAILED(hr) && hr != E_INVALIDARG ? DISP_E_TYPEMISMATCH : hr;
}

}  // namespace

HRESULT OleCreateFontIndirect(FONTDESC* desc, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  FontProperties properties;
  if (desc) {
    // An empty name or a size that is not positive keeps the default, while the fields further
    // down are taken as given, zero included.
    if (desc->lpstrName && *desc->lpstrName) properties.name = desc->lpstrName;
    if (desc->cySize.int64 > 0) properties.size = desc->cySize;
    properties.weight = desc->sWeight;
    properties.charset = desc->sCharset;
    properties.italic = desc->fItalic;
    properties.underline = desc->fUnderline;
    properties.strikethrough = desc->fStrikethrough;
  }
  OleFont* font = new OleFont(std::move(properties));
  HRESULT hr = static_cast<IFont*>(font)->QueryInterface(iid, out);
  // Drops the reference from construction. On success the caller holds the one QueryInterface
  // added; on failure this destroys the font.
  static_cast<IFont*>(font)->Release();
  return hr;
}
