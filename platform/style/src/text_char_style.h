// A character style: the character values of text (font, size, bold, italic, underline,
// colour, language), one by one (IVexTextCharStyle) or as one record (IVexTextCharPart).
#pragma once

#include "library_style.h"

namespace style {

class TextCharStyle : public LibraryStyleWith<IVexTextCharStyle, IVexTextCharPart> {
 public:
  static TextCharStyle* Create();  // one reference; the default values, no name
  static TextCharStyle* From(IUnknown* object);  // no reference; null for other objects
  static VexTextCharData Defaults();

  GUID Type() const override { return TextCharStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;
  bool SameValues(const TextCharStyle& other) const;  // the names aside
  const VexTextCharData& Data() const { return data_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT GetName(BSTR* name) override { return LibraryStyle::GetName(name); }
  // IVexTextCharStyle
  HRESULT SetName(LPCOLESTR name) override { return TakeName(name); }
  HRESULT Describe(LONG unitCode, LONG precision, BSTR* text) override;
  HRESULT SetSizeUnit(LONG unit) override;
  HRESULT GetSizeUnit(LONG* unit) override;
  HRESULT GetColor(COLORREF* color) override;
  HRESULT SetColor(COLORREF color) override;
  HRESULT SetBasedOnName(LPCOLESTR name) override { return SetParentByName(name, TextCharStyleTypeId); }
  HRESULT SetFontName(BSTR name) override;
  HRESULT GetFontName(BSTR* name) override;
  HRESULT SetFlags(LONG flags) override;
  HRESULT GetFlags(LONG* flags) override;
  HRESULT GetLanguage(WORD* language) override;
  HRESULT SetLanguage(WORD language) override;
  HRESULT GetSize(double* size) override;
  HRESULT SetSize(double size) override;
  HRESULT SetSizeWithCode(double size, LONG code) override;
  HRESULT GetSizeWithCode(double* size, LONG* code) override;
  HRESULT GetFontEncoding(int* encoding, int* info) override;
  // IVexTextCharPart
  HRESULT SetPartValue(LONG value) override;
  HRESULT GetPartValue(LONG* value) override;
  HRESULT SetCharData(const VexTextCharData* data) override;
  HRESULT GetCharData(VexTextCharData* data) override;

 private:
  TextCharStyle();
  // Beside the record: the unit code the size is shown in, and a value the style sheets
  // carry over unchanged; a document file keeps them after the record.
  struct Extra {
    LONG sizeCode = kVexTextSizeInPaperPoints;
    LONG partValue = 0;
  };
  struct Values {
    VexTextCharData data;
    Extra extra;
  };
  std::any SaveValues() const override { return Values{data_, extra_}; }
  void WriteValues(drawcore::ContentWriter& out) const override;
  bool ReadValues(drawcore::ContentReader& in) override;
  void RestoreValues(const std::any& values) override {
    const auto& saved = std::any_cast<const Values&>(values);
    data_ = saved.data;
    extra_ = saved.extra;
  }
  template <typename T>
  HRESULT Put(T VexTextCharData::*field, T value) {
    return PutValue(data_, field, value);
  }

  VexTextCharData data_;
  Extra extra_;
};

}  // namespace style
