// The text box's interfaces. Slots the commands name keep their place; the slots between
// them that no command uses are this engine's own, named here, or reserved (E_NOTIMPL).
//
// Meanings this engine gives:
// - Sizes and lengths are metres. A box's unit kind says how its sizes are shown: 11 paper
//   sizes (on a sheet shown at its own scale, IVexViewScale 1.0, paper and model sizes are
//   the same length), 12 model sizes. PixCreateTextBoxInRect's unit kind 12 says the given
//   height and width are model sizes (11 paper sizes); the new box shows paper sizes.
// - IVexTextEdit slot 47 (IsEmpty) answers nonzero when the box holds no character.
// - IVexTextEdit slot 48 (SetPendingText) replaces the selection with the text given, as
//   typing would, in the typing format; an empty text changes nothing but clears the
//   typing format's pending changes, so formatting is taken from the caret again.
// - SetSelection unit 2 selects the paragraph; start and end (0, 0) with unit 2 select
//   the first paragraph (the in-place edit command's wake-up). Unit 5 selects the whole
//   text whatever the positions.
// - IsAttributeUniform: 17 text style, 19 paragraph justification, 32 font, 33 size,
//   34 language, 35 bold, 36 italic, 37 underline, 43 colour, 52 size unit; an empty
//   selection is uniform (it asks about the typing format).
// - GetFontEncoding answers (2, code page of the language): characters arrive as wide
//   characters.
// - IVexTextBox width and height modes: 0 the box fits its text, 1 the size set is kept
//   (the text wraps at the width; the box grows to hold every line), 2 the fixed size is
//   kept whatever the text.
// - Horizontal justification k (0-5) puts the origin at the box's left edge (k % 3 = 0),
//   centre (1) or right edge (2); vertical justification k (0-9) at its first baseline
//   (k % 5 = 0), top (1), middle (2), last baseline (3) or bottom (4). The box is turned by
//   its angle about the origin.
// - IVexTextBoxPlacement slot 99 gives the box's top-left corner (its reference point)
//   and its bottom-right corner, in model coordinates.
#pragma once

#include "com/bstr.h"
#include "com/variant.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/view_interfaces.h"

VEX_IID(IID_IVexTextEdit, F23CA6F0-98E6-11CE-93F4-080036373002);
class IVexTextEdit : public IUnknown {
 public:
  virtual HRESULT SetStyleName(BSTR name) = 0;                  // 3
  virtual HRESULT GetStyleName(BSTR* name) = 0;                 // 4
  virtual HRESULT SetLanguage(SHORT language) = 0;              // 5
  virtual HRESULT GetLanguage(SHORT* language) = 0;             // 6
  virtual HRESULT SetSize(double size) = 0;                     // 7
  virtual HRESULT GetSize(double* size) = 0;                    // 8
  virtual HRESULT SetSizeAndUnit(double size, int unit) = 0;    // 9
  virtual HRESULT GetSizeAndUnit(double* size, int* unit) = 0;  // 10
  virtual HRESULT SetBold(SHORT on) = 0;                        // 11
  virtual HRESULT GetBold(SHORT* on) = 0;                       // 12
  virtual HRESULT SetItalic(SHORT on) = 0;                      // 13
  virtual HRESULT GetItalic(SHORT* on) = 0;                     // 14
  virtual HRESULT SetUnderline(SHORT on) = 0;                   // 15
  virtual HRESULT GetUnderline(SHORT* on) = 0;                  // 16
  virtual HRESULT SetParagraphSpacingFirst(double value) = 0;   // 17
  virtual HRESULT GetParagraphSpacingFirst(double* value) = 0;  // 18
  virtual HRESULT SetParagraphSpacingSecond(double value) = 0;  // 19
  virtual HRESULT GetParagraphSpacingSecond(double* value) = 0; // 20
  virtual HRESULT SetFontName(BSTR name) = 0;                   // 21
  virtual HRESULT GetFontName(BSTR* name) = 0;                  // 22
  virtual HRESULT SetLineSpacing(double factor) = 0;            // 23
  virtual HRESULT GetLineSpacing(double* factor) = 0;           // 24
  virtual HRESULT GetText(BSTR* text) = 0;                      // 25
  VEX_RESERVED(26)
  virtual HRESULT SetColor(COLORREF color) = 0;                 // 27
  virtual HRESULT GetColor(COLORREF* color) = 0;                // 28
  VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33)
  VEX_RESERVED(34) VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38)
  VEX_RESERVED(39) VEX_RESERVED(40) VEX_RESERVED(41) VEX_RESERVED(42) VEX_RESERVED(43)
  VEX_RESERVED(44) VEX_RESERVED(45) VEX_RESERVED(46)
  virtual HRESULT IsEmpty(SHORT* empty) = 0;                    // 47
  virtual HRESULT SetPendingText(BSTR text) = 0;                // 48
  VEX_RESERVED(49) VEX_RESERVED(50) VEX_RESERVED(51) VEX_RESERVED(52) VEX_RESERVED(53)
  VEX_RESERVED(54) VEX_RESERVED(55) VEX_RESERVED(56)
  virtual HRESULT SetSelection(LONG start, LONG end, int unit) = 0;  // 57
  virtual HRESULT GetSelection(LONG* start, LONG* end) = 0;          // 58
  virtual HRESULT CutSelection() = 0;                                // 59
  virtual HRESULT PasteAtSelection() = 0;                            // 60
  virtual HRESULT CopySelection() = 0;                               // 61
  VEX_RESERVED(62)
  virtual HRESULT HitTest(double x, double y, double z, SHORT* hit) = 0;        // 63
  virtual HRESULT GetCharIndexAt(double x, double y, double z, LONG* index) = 0;  // 64
  VEX_RESERVED(65) VEX_RESERVED(66) VEX_RESERVED(67) VEX_RESERVED(68) VEX_RESERVED(69)
  virtual HRESULT ShowCaret(BOOL show) = 0;                          // 70
  virtual HRESULT IsCaretShown(BOOL* shown) = 0;                     // 71
  VEX_RESERVED(72) VEX_RESERVED(73)
  virtual HRESULT EndEdit() = 0;                                     // 74
  virtual HRESULT IsEditing(BOOL* editing) = 0;                      // 75
  virtual HRESULT KeyDown(UINT key, UINT flags) = 0;                 // 76
  virtual HRESULT InsertChar(UINT character, UINT flags) = 0;        // 77
  virtual HRESULT BeginEdit(IVexGraphicView* view) = 0;              // 78
  VEX_RESERVED(79) VEX_RESERVED(80) VEX_RESERVED(81) VEX_RESERVED(82)
  virtual HRESULT SetFlowOri(int orientation) = 0;                   // 83
  virtual HRESULT GetFlowOri(int* orientation) = 0;                  // 84
  virtual HRESULT SetParagraphJustification(int justification) = 0;  // 85
  virtual HRESULT GetParagraphJustification(int* justification) = 0; // 86
  VEX_RESERVED(87) VEX_RESERVED(88) VEX_RESERVED(89)
  // 90: after a formatting change of the selection, what is typed over it takes the
  // selection's new format (1); or the typing format is dropped for the caret's (0).
  virtual HRESULT ApplyFormatting(int apply) = 0;
  virtual HRESULT IsAttributeUniform(int attribute, SHORT* uniform) = 0;  // 91
  virtual HRESULT GetFontEncoding(int* encoding, int* info) = 0;          // 92
};

VEX_IID(IID_IVexTextBox, 18CAEBD0-98D6-11CE-93F4-080036373002);
class IVexTextBox : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT SetHeight(double height) = 0;           // 4
  virtual HRESULT GetHeight(double* height) = 0;          // 5
  virtual HRESULT SetWidth(double width) = 0;             // 6
  virtual HRESULT GetWidth(double* width) = 0;            // 7
  virtual HRESULT SetAngle(double angle) = 0;             // 8
  virtual HRESULT GetAngle(double* angle) = 0;            // 9
  virtual HRESULT SetBorderType(int type) = 0;            // 10
  virtual HRESULT GetBorderType(int* type) = 0;           // 11
  virtual HRESULT SetBorderLineStyle(BSTR name) = 0;      // 12
  virtual HRESULT GetBorderLineStyle(BSTR* name) = 0;     // 13
  virtual HRESULT SetBorderLineWidth(double width) = 0;   // 14
  virtual HRESULT GetBorderLineWidth(double* width) = 0;  // 15
  virtual HRESULT SetBorderColor(COLORREF color) = 0;     // 16
  virtual HRESULT GetBorderColor(COLORREF* color) = 0;    // 17
  virtual HRESULT SetWidthMode(int mode) = 0;             // 18
  virtual HRESULT GetWidthMode(int* mode) = 0;            // 19
  virtual HRESULT SetHeightMode(int mode) = 0;            // 20
  virtual HRESULT GetHeightMode(int* mode) = 0;           // 21
  virtual HRESULT SetFixedWidth(double width) = 0;        // 22
  virtual HRESULT GetFixedWidth(double* width) = 0;       // 23
  virtual HRESULT SetOrigin(double x, double y, double z) = 0;     // 24
  virtual HRESULT GetOrigin(double* x, double* y, double* z) = 0;  // 25
  virtual HRESULT SetFill(VARIANT_BOOL on) = 0;           // 26
  virtual HRESULT GetFill(VARIANT_BOOL* on) = 0;          // 27
  virtual HRESULT SetShadow(VARIANT_BOOL on) = 0;         // 28
  virtual HRESULT GetShadow(VARIANT_BOOL* on) = 0;        // 29
  virtual HRESULT SetFillColor(COLORREF color) = 0;       // 30
  virtual HRESULT GetFillColor(COLORREF* color) = 0;      // 31
  virtual HRESULT SetShadowOffset(double offset) = 0;     // 32
  virtual HRESULT GetShadowOffset(double* offset) = 0;    // 33
  virtual HRESULT SetFixedHeight(double height) = 0;      // 34
  virtual HRESULT GetFixedHeight(double* height) = 0;     // 35
  virtual HRESULT SetFlowOri(int orientation) = 0;        // 36
  virtual HRESULT GetFlowOri(int* orientation) = 0;       // 37
  virtual HRESULT SetText(BSTR text) = 0;                 // 38
  virtual HRESULT GetText(BSTR* text) = 0;                // 39
  virtual HRESULT SetLayer(BSTR name) = 0;                // 40
  virtual HRESULT GetLayer(BSTR* name) = 0;               // 41
  VEX_RESERVED(42) VEX_RESERVED(43)
  virtual HRESULT SetLeftMargin(double margin) = 0;       // 44
  virtual HRESULT GetLeftMargin(double* margin) = 0;      // 45
  virtual HRESULT SetRightMargin(double margin) = 0;      // 46
  virtual HRESULT GetRightMargin(double* margin) = 0;     // 47
  virtual HRESULT SetTopMargin(double margin) = 0;        // 48
  virtual HRESULT GetTopMargin(double* margin) = 0;       // 49
  virtual HRESULT SetBottomMargin(double margin) = 0;     // 50
  virtual HRESULT GetBottomMargin(double* margin) = 0;    // 51
  virtual HRESULT SetHorizontalJustification(int value) = 0;   // 52
  virtual HRESULT GetHorizontalJustification(int* value) = 0;  // 53
  virtual HRESULT SetVerticalJustification(int value) = 0;     // 54
  virtual HRESULT GetVerticalJustification(int* value) = 0;    // 55
  virtual HRESULT SetUnitKind(int kind) = 0;              // 56
  virtual HRESULT GetUnitKind(int* kind) = 0;             // 57
  VEX_RESERVED(58) VEX_RESERVED(59) VEX_RESERVED(60) VEX_RESERVED(61) VEX_RESERVED(62)
  VEX_RESERVED(63) VEX_RESERVED(64) VEX_RESERVED(65)
  virtual HRESULT SetTextBoxAlignment(int value) = 0;     // 66
  virtual HRESULT GetTextBoxAlignment(int* value) = 0;    // 67
  virtual HRESULT SetBorder(VARIANT_BOOL on) = 0;         // 68
  virtual HRESULT GetBorder(VARIANT_BOOL* on) = 0;        // 69
  virtual HRESULT SetParagraphSeparators(VARIANT_BOOL on) = 0;   // 70
  virtual HRESULT GetParagraphSeparators(VARIANT_BOOL* on) = 0;  // 71
};

VEX_IID(IID_IVexTextBoxPlacement, 8D012A10-329A-11D0-A1F9-08003652D602);
class IVexTextBoxPlacement : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20)
  VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26)
  VEX_RESERVED(27) VEX_RESERVED(28) VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32)
  VEX_RESERVED(33) VEX_RESERVED(34) VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38)
  VEX_RESERVED(39) VEX_RESERVED(40) VEX_RESERVED(41) VEX_RESERVED(42) VEX_RESERVED(43) VEX_RESERVED(44)
  VEX_RESERVED(45) VEX_RESERVED(46) VEX_RESERVED(47) VEX_RESERVED(48) VEX_RESERVED(49) VEX_RESERVED(50)
  VEX_RESERVED(51) VEX_RESERVED(52) VEX_RESERVED(53) VEX_RESERVED(54) VEX_RESERVED(55) VEX_RESERVED(56)
  VEX_RESERVED(57) VEX_RESERVED(58) VEX_RESERVED(59) VEX_RESERVED(60) VEX_RESERVED(61) VEX_RESERVED(62)
  VEX_RESERVED(63) VEX_RESERVED(64) VEX_RESERVED(65) VEX_RESERVED(66) VEX_RESERVED(67) VEX_RESERVED(68)
  VEX_RESERVED(69) VEX_RESERVED(70) VEX_RESERVED(71) VEX_RESERVED(72) VEX_RESERVED(73) VEX_RESERVED(74)
  VEX_RESERVED(75) VEX_RESERVED(76) VEX_RESERVED(77) VEX_RESERVED(78) VEX_RESERVED(79) VEX_RESERVED(80)
  VEX_RESERVED(81) VEX_RESERVED(82) VEX_RESERVED(83) VEX_RESERVED(84) VEX_RESERVED(85) VEX_RESERVED(86)
  VEX_RESERVED(87) VEX_RESERVED(88) VEX_RESERVED(89) VEX_RESERVED(90) VEX_RESERVED(91) VEX_RESERVED(92)
  VEX_RESERVED(93) VEX_RESERVED(94) VEX_RESERVED(95) VEX_RESERVED(96) VEX_RESERVED(97) VEX_RESERVED(98)
  // 99: the reference point (x, y) and the opposite corner (x2, y2).
  virtual HRESULT GetReferencePoints(double* x, double* y, double* x2, double* y2) = 0;
};

VEX_IID(IID_IVexTextParagraphs, 633C8030-0F49-11D0-A266-080036D2D502);
class IVexTextParagraphs : public IUnknown {
 public:
  virtual HRESULT GetParagraphCount(LONG* count) = 0;  // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  // 8: the style part of paragraph index (flags 0): an object answering the style
  // library's paragraph part, or S_FALSE and null when the paragraph follows no style.
  virtual HRESULT GetParagraphStylePart(LONG index, IUnknown** part, LONG flags) = 0;
};
