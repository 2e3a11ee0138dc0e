// The buttons of ribbons and dialogs: push, check and radio buttons (and their bitmap
// forms) whose style a command switches between push (BS_PUSHBUTTON) and the automatic
// check box and radio forms.
#pragma once

#include <string>

#include "afx/button.h"

class VexButton : public CButton {
  DECLARE_DYNAMIC(VexButton)

 public:
  // Button styles a command sets.
  static constexpr UINT kPush = 0;
  static constexpr UINT kCheck = 2;   // BS_AUTOCHECKBOX
  static constexpr UINT kRadio = 4;   // BS_RADIOBUTTON
  // Added to a kind: the button is shown held down (a check box that a key holds on).
  static constexpr UINT kPressed = 0x10000;
  // The window class of ribbon buttons.
  static constexpr const wchar_t* kClassName = L"VexButton";

  // Registers the window class kClassName (a button) once; TRUE when it is registered.
  static BOOL RegisterControlClass();
  // Changes the button's kind (kPush, kCheck, kRadio) keeping its check state; with
  // kPressed added it is shown held down, without it released.
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  BOOL IsPressed() const;

  // The button's picture: a bitmap of instance by name. FALSE (the picture unchanged) when
  // the library has no such bitmap.
  BOOL LoadBitmap(HINSTANCE instance, LPCWSTR name);
  const std::wstring& BitmapName() const { return m_bitmapName; }
  // Paints the mask of bitmap (of AfxGetResourceHandle()) in color: the colour button's
  // face. kNoMaskColor paints it empty (no colour chosen). FALSE when there is no bitmap.
  static constexpr COLORREF kNoMaskColor = static_cast<COLORREF>(-2);
  BOOL FillMaskColor(COLORREF color, LPCWSTR bitmap);
  COLORREF MaskColor() const { return m_maskColor; }

  ~VexButton() override;

 private:
  void SetPicture(HBITMAP bitmap, LPCWSTR name);

  HBITMAP m_bitmap = nullptr;
  std::wstring m_bitmapName;
  COLORREF m_maskColor = kNoMaskColor;
};
