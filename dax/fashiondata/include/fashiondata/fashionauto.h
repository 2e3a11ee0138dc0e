// The automation interfaces of the frame style wrappers that fashiondata serves (class ids in
// style/style.h). The engine attaches a LibraryStyleObject to each frame style of a document's
// style library and a LibraryStylesCollection to the document's frame style collection
// (HGetFrameStyles); clients reach them through those engine objects, by these interfaces or
// by their IDispatch names.
//
// A style's thirteen settings are VARIANT_BOOL properties on one bit each of the engine
// style's setting word; each is named here by its bit (Setting29 is bit 0x20000000). A put
// sets the bit when the argument's low 16 bits are not all zero; a get of a set bit answers
// VARIANT_TRUE (-1).
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "style/style.h"

class ILibraryStyle : public IUnknown {
 public:
  virtual HRESULT get_Application(IDispatch** out) = 0;          // 3
  virtual HRESULT get_Parent(IDispatch** out) = 0;               // 4: the document
  virtual HRESULT get_ClassWord(LONG* out) = 0;                  // 5: 0 while not attached
  virtual HRESULT get_SecondSubObject(IDispatch** out) = 0;      // 6
  virtual HRESULT get_Setting29(VARIANT_BOOL* out) = 0;          // 7
  virtual HRESULT put_Setting29(VARIANT_BOOL value) = 0;         // 8
  virtual HRESULT get_Setting28(VARIANT_BOOL* out) = 0;          // 9
  virtual HRESULT put_Setting28(VARIANT_BOOL value) = 0;         // 10
  virtual HRESULT get_Setting27(VARIANT_BOOL* out) = 0;          // 11
  virtual HRESULT put_Setting27(VARIANT_BOOL value) = 0;         // 12
  virtual HRESULT get_Setting26(VARIANT_BOOL* out) = 0;          // 13
  virtual HRESULT put_Setting26(VARIANT_BOOL value) = 0;         // 14
  virtual HRESULT get_FirstSubObject(IDispatch** out) = 0;       // 15
  virtual HRESULT get_Setting16(VARIANT_BOOL* out) = 0;          // 16
  virtual HRESULT put_Setting16(VARIANT_BOOL value) = 0;         // 17
  virtual HRESULT get_Setting25(VARIANT_BOOL* out) = 0;          // 18
  virtual HRESULT put_Setting25(VARIANT_BOOL value) = 0;         // 19
  virtual HRESULT get_Setting24(VARIANT_BOOL* out) = 0;          // 20
  virtual HRESULT put_Setting24(VARIANT_BOOL value) = 0;         // 21
  virtual HRESULT get_Name(BSTR* out) = 0;                       // 22
  virtual HRESULT put_Name(BSTR name) = 0;                       // 23
  virtual HRESULT get_Setting23(VARIANT_BOOL* out) = 0;          // 24
  virtual HRESULT put_Setting23(VARIANT_BOOL value) = 0;         // 25
  virtual HRESULT get_FirstValue(LONG* out) = 0;                 // 26
  virtual HRESULT put_FirstValue(LONG value) = 0;                // 27
  virtual HRESULT get_Setting22(VARIANT_BOOL* out) = 0;          // 28
  virtual HRESULT put_Setting22(VARIANT_BOOL value) = 0;         // 29
  virtual HRESULT get_Setting21(VARIANT_BOOL* out) = 0;          // 30
  virtual HRESULT put_Setting21(VARIANT_BOOL value) = 0;         // 31
  virtual HRESULT get_Setting20(VARIANT_BOOL* out) = 0;          // 32
  virtual HRESULT put_Setting20(VARIANT_BOOL value) = 0;         // 33
  virtual HRESULT get_Setting19(VARIANT_BOOL* out) = 0;          // 34
  virtual HRESULT put_Setting19(VARIANT_BOOL value) = 0;         // 35
  virtual HRESULT get_Setting18(VARIANT_BOOL* out) = 0;          // 36
  virtual HRESULT put_Setting18(VARIANT_BOOL value) = 0;         // 37
  virtual HRESULT get_SecondValue(LONG* out) = 0;                // 38
  virtual HRESULT put_SecondValue(LONG value) = 0;               // 39
};

// Item takes a position (VT_I2 or VT_I4, from 1; 0 gives S_OK and no style) or a name
// (VT_BSTR); a reference (VT_BYREF) is followed; another type gives DISP_E_TYPEMISMATCH.
class ILibraryStylesCollection : public IUnknown {
 public:
  virtual HRESULT Item(VARIANT index, IDispatch** out) = 0;           // 3
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;                   // 4: IEnumVARIANT of the styles
  virtual HRESULT get_Application(IDispatch** out) = 0;               // 5
  virtual HRESULT get_Parent(IDispatch** out) = 0;                    // 6
  virtual HRESULT get_Count(LONG* out) = 0;                           // 7
  virtual HRESULT Reserved8(VARIANT) { return E_NOTIMPL; }            // 8
  // 9: a frame style of that name made from the style named basedOn (empty: none), with the
  // document's active line style.
  virtual HRESULT Add(BSTR name, BSTR basedOn, IDispatch** out) = 0;
  virtual HRESULT Remove(BSTR name) = 0;                              // 10: S_FALSE when missing
};
