// The automation object of one frame style of a document's style library: its name, its
// thirteen on/off settings, its two sub-objects and its two values, passed through to the
// engine style (IVexFrameStyle). Every change is announced to the engine before it is made
// and followed by a recompute, settings included, so that undo and the display follow it.
#pragma once

#include "core/uwrapheld.h"
#include "drawcore/style_interfaces.h"
#include "fashiondata/fashionauto.h"

class LibraryStyleObject final : public HeldWrapper<ILibraryStyle, IVexFrameStyle> {
 public:
  explicit LibraryStyleObject(IUnknown* outer);

  // The extension's slot 5 has nothing to do for a style.
  HRESULT SetContainer(IUnknown*) override { return S_OK; }

  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT get_ClassWord(LONG* out) override;
  HRESULT get_SecondSubObject(IDispatch** out) override;
  HRESULT get_FirstSubObject(IDispatch** out) override;
  HRESULT get_Name(BSTR* out) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT get_FirstValue(LONG* out) override;
  HRESULT put_FirstValue(LONG value) override;
  HRESULT get_SecondValue(LONG* out) override;
  HRESULT put_SecondValue(LONG value) override;
#define FASHION_SETTING(bit)                                                       \
  HRESULT get_Setting##bit(VARIANT_BOOL* out) override { return GetSetting(1L << bit, out); } \
  HRESULT put_Setting##bit(VARIANT_BOOL value) override { return PutSetting(1L << bit, value); }
  FASHION_SETTING(29)
  FASHION_SETTING(28)
  FASHION_SETTING(27)
  FASHION_SETTING(26)
  FASHION_SETTING(25)
  FASHION_SETTING(24)
  FASHION_SETTING(23)
  FASHION_SETTING(22)
  FASHION_SETTING(21)
  FASHION_SETTING(20)
  FASHION_SETTING(19)
  FASHION_SETTING(18)
  FASHION_SETTING(16)
#undef FASHION_SETTING

 private:
  static constexpr char kSource[] = "dax\\fashiondata\\libstyleobj";
  HRESULT GetSetting(LONG mask, VARIANT_BOOL* out);
  HRESULT PutSetting(LONG mask, VARIANT_BOOL value);
  HRESULT SubObject(HRESULT (STDMETHODCALLTYPE IVexFrameStyle::*get)(IUnknown**), IDispatch** out);
  HRESULT StyleId(com::Ref<IVexStyleLibrarian>& librarian, LONG* id);
};
