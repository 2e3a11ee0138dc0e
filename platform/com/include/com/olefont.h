// The OLE font object: a face, a size in points (currency, ten-thousandths), a weight, a
// character set and the italic, underline and strike-out marks. It answers IFont and, for
// automation, IFontDisp, whose properties are Name (0), Size (2), Bold (3), Italic (4),
// Underline (5), Strikethrough (6), Weight (7) and Charset (8). Controls take it as their
// stock font property (DISPID_FONT).
//
//   FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(L"DejaVu Sans"), {.int64 = 90000}, 400, 1, 0, 0, 0};
//   IFontDisp* font = nullptr;
//   OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font));
#pragma once

#include "com/dispatch.h"

constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

struct FONTDESC {
  UINT cbSizeofstruct;
  LPOLESTR lpstrName;
  CY cySize;  // points
  SHORT sWeight;
  SHORT sCharset;
  BOOL fItalic;
  BOOL fUnderline;
  BOOL fStrikethrough;
};

VEX_DEFINE_GUID(IID_IFont, 0xBEF6E002, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
VEX_DEFINE_GUID(IID_IFontDisp, 0xBEF6E003, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

class IFont : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(CY* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Size(CY size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bold(BOOL* bold) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Italic(BOOL* italic) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Underline(BOOL* underline) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* strikethrough) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikethrough) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Weight(SHORT* weight) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Charset(SHORT* charset) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) = 0;
  // A new font object with the same properties.
  virtual HRESULT STDMETHODCALLTYPE Clone(IFont** font) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) = 0;
};

class IFontDisp : public IDispatch {};

// A new font with desc's properties (a null desc: "DejaVu Sans", 8 points, weight 400),
// asked for iid. Bold is a weight of 600 or more.
HRESULT OleCreateFontIndirect(FONTDESC* desc, REFIID iid, void** out);
