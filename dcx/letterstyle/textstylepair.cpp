/*
 * Gives the text style code its common steps on a style and its character format, which are two
 * objects: the format is reached through the style. The functions keep no state and return the
 * first failure they meet. Results handed out in a com::Ref are references the caller then holds.
 */
#include "textstylepair.h"

#include "drawcore/eng.h"
#include "prefkeeper/prefhelper.h"

HRESULT OpenTextStyleTables(IUnknown* document, com::Ref<IVexCharStyleTable>* styles,
                            com::Ref<IVexParaStyleTable>* formats) {
  // If the second table can't be opened, the first has already been handed out, so callers must go
  // by the result and not by a filled reference.
  HRESULT hr = EngCreateAggregate(CharStyleTableClassId, document, IID_IVexCharStyleTable, styles->put_void());
  if (FAILED(hr)) return hr;
  return EngCreateAggregate(ParaStyleTableClassId, document, IID_IVexParaStyleTable, formats->put_void());
}

HRESULT TextStyleOf(IUnknown* style, com::Ref<IVexCharStyle>* text) {
  if (!style) return E_POINTER;
  return style->QueryInterface(IID_IVexCharStyle, text->put_void());
}

HRESULT TextStyleFormatOf(IVexCharStyle* style, com::Ref<IVexParaStyle>* format) {
  if (!style) return E_POINTER;
  com::Ref<IUnknown> object;
  HRESULT hr = style->GetCharFormat(object.put());
  if (FAILED(hr)) return hr;
  // A style may report success and yet have no format; this turns that into a failure, so success
  // means there was an object to query.
  if (!object) return E_UNEXPECTED;
  return object->QueryInterface(IID_IVexParaStyle, format->put_void());
}

HRESULT TextStyleNameOf(IVexCharStyle* style, std::wstring* name) {
  com::Bstr text;
  HRESULT hr = style ? style->GetName(text.put()) : E_POINTER;
  // On failure the caller's string is left as it was.
  if (SUCCEEDED(hr)) *name = text.Text();
  return hr;
}

namespace {

// Copies colour, flags and size with its unit code. The code travels with the size because the
// number alone doesn't say which unit it is in.
HRESULT CopyTextStyleCharacters(IVexParaStyle* from, IVexParaStyle* to) {
  COLORREF colour = 0;
  LONG flags = 0, code = 0;
  double size = 0;
  HRESULT hr = from->GetColor(&colour);
  if (SUCCEEDED(hr)) hr = to->SetColor(colour);
  if (SUCCEEDED(hr)) hr = from->GetFlags(&flags);
  if (SUCCEEDED(hr)) hr = to->SetFlags(flags);
  if (SUCCEEDED(hr)) hr = from->GetSizeWithCode(&size, &code);
  if (SUCCEEDED(hr)) hr = to->SetSizeWithCode(size, code);
  return hr;
}

}  // namespace

HRESULT CopyTextStylePair(IVexCharStyle* fromStyle, IVexParaStyle* fromFormat, IVexCharStyle* toStyle,
                          IVexParaStyle* toFormat) {
  // All four objects are checked before the first write, so a null leaves the target untouched. A
  // later failure doesn't: what was copied up to then stays in the target. Names and based-on
  // names are not part of the copy.
  if (!fromStyle || !fromFormat || !toStyle || !toFormat) return E_POINTER;
  HRESULT hr = CopyTextStyleCharacters(fromFormat, toFormat);
  LONG alignment = 0, code = 0, mode = 0;
  double first = 0, second = 0, coded = 0, number = 0;
  WORD language = 0;
  com::Bstr font;
  if (SUCCEEDED(hr)) hr = fromStyle->GetJustification(&alignment);
  if (SUCCEEDED(hr)) hr = toStyle->SetJustification(alignment);
  if (SUCCEEDED(hr)) hr = fromFormat->GetFontName(font.put());
  // Without a font name in the source, the target keeps its own.
  if (SUCCEEDED(hr) && font.get()) hr = toFormat->SetFontName(font.get());
  if (SUCCEEDED(hr)) hr = fromFormat->GetLanguage(&language);
  if (SUCCEEDED(hr)) hr = toFormat->SetLanguage(language);
  if (SUCCEEDED(hr)) hr = fromStyle->GetSpaceBefore(&first);
  if (SUCCEEDED(hr)) hr = toStyle->SetSpaceBefore(first);
  if (SUCCEEDED(hr)) hr = fromStyle->GetSpaceAfter(&second);
  if (SUCCEEDED(hr)) hr = toStyle->SetSpaceAfter(second);
  if (SUCCEEDED(hr)) hr = fromStyle->GetCarriedCode(&coded, &code);
  if (SUCCEEDED(hr)) hr = toStyle->SetCarriedCode(coded, code);
  if (SUCCEEDED(hr)) hr = fromStyle->GetCarriedNumber(&number);
  if (SUCCEEDED(hr)) hr = toStyle->SetCarriedNumber(number);
  double spacing = 1.0;
  if (SUCCEEDED(hr)) hr = fromStyle->GetLineSpacing(&spacing);
  if (SUCCEEDED(hr)) hr = toStyle->SetLineSpacing(spacing);
  if (SUCCEEDED(hr)) hr = fromStyle->GetUnitKind(&mode);
  if (SUCCEEDED(hr)) hr = toStyle->SetUnitKind(mode);
  // The mode is held by both halves of the pair, so the format gets the same value as the style.
  if (SUCCEEDED(hr)) hr = toFormat->SetSizeUnit(mode);
  return hr;
}

LONG TextStyleUnitCode() {
  KalPrefHelper preferences;
  long stored = 0;
  // The preference is read on each call, so a changed paper unit shows in the next description.
  if (FAILED(preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr)) ||
      FAILED(preferences.GetPrefLong(nullptr, "PaperUnits", &stored)))
    return 64;
  return stored == 1 ? 61 : stored == 2 ? 62 : 64;
}

HRESULT DescribeTextStylePair(IVexCharStyle* style, IVexParaStyle* format, LONG precision, std::wstring* text) {
  const LONG unit = TextStyleUnitCode();
  com::Bstr characters, paragraph;
  // Either half may be null and then adds nothing; with both null the result is S_OK and an empty
  // text. The two parts are joined without a separator, and the output is written only when both
  // succeeded.
  HRESULT hr = format ? format->Describe(unit, precision, characters.put()) : S_OK;
  if (SUCCEEDED(hr) && style) hr = style->Describe(unit, precision, paragraph.put());
  if (SUCCEEDED(hr)) *text = characters.Text() + paragraph.Text();
  return hr;
}
