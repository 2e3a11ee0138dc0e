// A text style: the paragraph values of text (justification, spacings, line spacing, unit
// kind, flags), one by one (IVexTextParaStyle) or as one record (IVexTextParaPart), and
// the character style that gives its character values.
#pragma once

#include "com/ref.h"
#include "library_style.h"
#include "text_char_style.h"

namespace style {

class TextStyle : public LibraryStyleWith<IVexTextParaStyle, IVexTextParaPart> {
 public:
  // One reference; the default values, no name, no character style.
  static TextStyle* Create();
  static TextStyle* From(IUnknown* object);  // no reference; null for other objects
  static VexTextParaData Defaults();

  GUID Type() const override { return TextStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;
  TextCharStyle* CharStyle() const { return static_cast<TextCharStyle*>(charStyle_.get()); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT GetName(BSTR* name) override { return LibraryStyle::GetName(name); }
  // IVexTextParaStyle
  HRESULT SetName(LPCOLESTR name) override { return TakeName(name); }
  HRESULT Describe(LONG unitCode, LONG precision, BSTR* text) override;
  HRESULT SetUnitKind(LONG kind) override;
  HRESULT GetUnitKind(LONG* kind) override;
  HRESULT SetBasedOnName(LPCOLESTR name) override;
  HRESULT GetBasedOnName(BSTR* name) override;
  HRESULT GetLineSpacing(double* factor) override;
  HRESULT SetLineSpacing(double factor) override;
  HRESULT GetJustification(LONG* justification) override;
  HRESULT SetJustification(LONG justification) override;
  HRESULT GetSpaceBefore(double* space) override;
  HRESULT SetSpaceBefore(double space) override;
  HRESULT GetSpaceAfter(double* space) override;
  HRESULT SetSpaceAfter(double space) override;
  HRESULT GetCarriedNumber(double* value) override;
  HRESULT SetCarriedNumber(double value) override;
  HRESULT GetCharBasedOnName(BSTR* name) override;
  HRESULT SetCharFormat(IUnknown* format) override;
  HRESULT GetCharFormat(IUnknown** format) override;
  HRESULT SetCarriedCode(double value, LONG code) override;
  HRESULT GetCarriedCode(double* value, LONG* code) override;
  // IVexTextParaPart
  HRESULT SetCharStyle(IVexLibraryStyle* charStyle, LONG flags) override;
  HRESULT SetFlags(LONG flags) override;
  HRESULT GetJustificationByte(BYTE* justification) override;
  HRESULT GetCharPart(IUnknown** charStyle) override;
  HRESULT GetFlags(LONG* flags) override;
  HRESULT SetParaData(const VexTextParaData* data, LONG linkChar) override;
  HRESULT GetParaData(VexTextParaData* data) override;

 private:
  // Values the style sheets carry over unchanged; a document file keeps them after the record.
  struct Carried {
    double number = 0.0;
    double codedNumber = 0.0;
    LONG code = 0;
  };
  struct Values {
    VexTextParaData data;
    com::Ref<IVexStyle> charStyle;
    Carried carried;
  };

  TextStyle();
  std::any SaveValues() const override { return Values{data_, charStyle_, carried_}; }
  // The character style goes as its librarian id; Link takes it again once all are read.
  void WriteValues(drawcore::ContentWriter& out) const override;
  bool ReadValues(drawcore::ContentReader& in) override;
 public:
  // The character style of the id read with the values (0: none); false when there is none such.
  bool LinkStoredCharStyle(const class Librarian& librarian);
 private:
  void RestoreValues(const std::any& values) override;
  template <typename T>
  HRESULT Put(T VexTextParaData::*field, T value) {
    return PutValue(data_, field, value);
  }
  HRESULT Link(TextCharStyle* charStyle);

  VexTextParaData data_;  // charStyleId is read from charStyle_ when asked
  com::Ref<IVexStyle> charStyle_;
  Carried carried_;
};

}  // namespace style
