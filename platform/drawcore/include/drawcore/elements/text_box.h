// A text box: formatted text laid out by the font engine inside a box that is turned by
// its angle about its origin. The interfaces and the meanings this engine gives to their
// values are in drawcore/text_interfaces.h.
//
// Everything a user sees of the box (its text, formatting and box fields) is its geometry
// for undo: every change goes through Modify and is recorded in the open group. The
// editing state (selection, caret, the typing format, the view edited in) is not part of
// the drawing and is never recorded.
#pragma once

#include <optional>
#include <string>

#include "drawcore/element.h"
#include "drawcore/text/text_content.h"
#include "drawcore/text/text_layout.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "numerics/numerics.h"

namespace drawcore {

class SvgPath;

VEX_IID(CLSID_TextBox, 777A6860-3C8F-11B9-C000-4ECAE2741999);

struct TextBoxFields {
  tagGPosition2d origin{0.0, 0.0};
  double angle = 0.0;
  double width = 0.0, height = 0.0;            // the size set (modes 1)
  double fixedWidth = 0.0, fixedHeight = 0.0;  // the size kept (modes 2)
  int widthMode = 0, heightMode = 0;
  double leftMargin = 0.0, rightMargin = 0.0, topMargin = 0.0, bottomMargin = 0.0;
  int horizontalJustification = 0, verticalJustification = 1, textBoxAlignment = 0, flowOrientation = 0;
  bool border = false;
  int borderType = 1;
  std::wstring borderLineStyle = L"Solid";
  COLORREF borderColor = 0;
  double borderLineWidth = 0.0;
  bool fill = false;
  COLORREF fillColor = 0xFFFFFF;
  bool shadow = false;
  double shadowOffset = 0.0;
  bool paragraphSeparators = false;
  int unitKind = kTextSizePaper;
};

struct NamedTextStyleValues;

class TextBox : public Element,
                public IVexTextEdit,
                public IVexTextBox,
                public IVexTextBoxPlacement,
                public IVexTextParagraphs,
                public IVexStyleUser {
 public:
  // A free box at origin (its top-left corner: justifications 0 and 1) that fits
  // its text; with a size, a box of that size whose text wraps at its width.
  static TextBox* Create(const tagGPosition2d& origin, const CharFormat& typing = {});
  static TextBox* CreateSized(const tagGPosition2d& origin, double width, double height, double angle,
                              const CharFormat& typing = {});
  static TextBox* From(IUnknown* object);

  const TextContent& Content() const { return content_; }
  const TextBoxFields& Fields() const { return fields_; }
  const CharFormat& TypingFormat() const { return typing_; }
  long SelectionStart() const { return selStart_; }
  long SelectionEnd() const { return selEnd_; }
  bool Editing() const { return editView_ != nullptr; }
  // The laid-out lines, up to date.
  const TextLayout& Layout() const;
  double BoxWidth() const;
  double BoxHeight() const;
  // A point of the box's own frame (x right, y up, top-left corner at 0, 0) in model
  // coordinates, and back.
  tagGPosition2d ToModel(double x, double y) const;
  tagGPosition2d ToBox(double x, double y) const;
  // A position of the text area (x along the lines, y across them from the first line's
  // top) in the box's frame, and back. Across flow the lines run right and follow each
  // other downward; flowing down (flow orientation 1) they run down and follow each other
  // leftward from the box's right edge, the characters turned a quarter clockwise.
  tagGPosition2d TextToBox(double x, double y) const;
  tagGPosition2d BoxToText(double x, double y) const;
  bool FlowsDown() const { return fields_.flowOrientation == 1; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "textBox"; }
  const CLSID& ClassId() const override { return CLSID_TextBox; }
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override;
  // A text box read from its content block; null when the block holds none.
  static TextBox* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override;
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new TextBox(this); }
  LONG KeyPointCount() const override { return 8; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;
  void* KindInterface(REFIID iid) override;
  bool HasLinearSymbology() const override { return false; }

  // ---- IVexTextEdit -------------------------------------------------------------------------
  HRESULT SetStyleName(BSTR name) override;
  HRESULT GetStyleName(BSTR* name) override;
  HRESULT SetLanguage(SHORT language) override;
  HRESULT GetLanguage(SHORT* language) override;
  HRESULT SetSize(double size) override;
  HRESULT GetSize(double* size) override;
  HRESULT SetSizeAndUnit(double size, int unit) override;
  HRESULT GetSizeAndUnit(double* size, int* unit) override;
  HRESULT SetBold(SHORT on) override;
  HRESULT GetBold(SHORT* on) override;
  HRESULT SetItalic(SHORT on) override;
  HRESULT GetItalic(SHORT* on) override;
  HRESULT SetUnderline(SHORT on) override;
  HRESULT GetUnderline(SHORT* on) override;
  HRESULT SetParagraphSpacingFirst(double value) override;
  HRESULT GetParagraphSpacingFirst(double* value) override;
  HRESULT SetParagraphSpacingSecond(double value) override;
  HRESULT GetParagraphSpacingSecond(double* value) override;
  HRESULT SetFontName(BSTR name) override;
  HRESULT GetFontName(BSTR* name) override;
  HRESULT SetLineSpacing(double factor) override;
  HRESULT GetLineSpacing(double* factor) override;
  HRESULT GetText(BSTR* text) override;
  HRESULT SetColor(COLORREF color) override;
  HRESULT GetColor(COLORREF* color) override;
  HRESULT IsEmpty(SHORT* empty) override;
  HRESULT SetPendingText(BSTR text) override;
  HRESULT SetSelection(LONG start, LONG end, int unit) override;
  HRESULT GetSelection(LONG* start, LONG* end) override;
  HRESULT CutSelection() override;
  HRESULT PasteAtSelection() override;
  HRESULT CopySelection() override;
  HRESULT HitTest(double x, double y, double z, SHORT* hit) override;
  HRESULT GetCharIndexAt(double x, double y, double z, LONG* index) override;
  HRESULT ShowCaret(BOOL show) override;
  HRESULT IsCaretShown(BOOL* shown) override;
  HRESULT EndEdit() override;
  HRESULT IsEditing(BOOL* editing) override;
  HRESULT KeyDown(UINT key, UINT flags) override;
  HRESULT InsertChar(UINT character, UINT flags) override;
  HRESULT BeginEdit(IVexGraphicView* view) override;
  HRESULT SetFlowOri(int orientation) override;
  HRESULT GetFlowOri(int* orientation) override;
  HRESULT SetParagraphJustification(int justification) override;
  HRESULT GetParagraphJustification(int* justification) override;
  HRESULT ApplyFormatting(int apply) override;
  HRESULT IsAttributeUniform(int attribute, SHORT* uniform) override;
  HRESULT GetFontEncoding(int* encoding, int* info) override;

  // ---- IVexTextBox --------------------------------------------------------------------------
  HRESULT SetHeight(double height) override;
  HRESULT GetHeight(double* height) override;
  HRESULT SetWidth(double width) override;
  HRESULT GetWidth(double* width) override;
  HRESULT SetAngle(double angle) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetBorderType(int type) override;
  HRESULT GetBorderType(int* type) override;
  HRESULT SetBorderLineStyle(BSTR name) override;
  HRESULT GetBorderLineStyle(BSTR* name) override;
  HRESULT SetBorderLineWidth(double width) override;
  HRESULT GetBorderLineWidth(double* width) override;
  HRESULT SetBorderColor(COLORREF color) override;
  HRESULT GetBorderColor(COLORREF* color) override;
  HRESULT SetWidthMode(int mode) override;
  HRESULT GetWidthMode(int* mode) override;
  HRESULT SetHeightMode(int mode) override;
  HRESULT GetHeightMode(int* mode) override;
  HRESULT SetFixedWidth(double width) override;
  HRESULT GetFixedWidth(double* width) override;
  HRESULT SetOrigin(double x, double y, double z) override;
  HRESULT GetOrigin(double* x, double* y, double* z) override;
  HRESULT SetFill(VARIANT_BOOL on) override;
  HRESULT GetFill(VARIANT_BOOL* on) override;
  HRESULT SetShadow(VARIANT_BOOL on) override;
  HRESULT GetShadow(VARIANT_BOOL* on) override;
  HRESULT SetFillColor(COLORREF color) override;
  HRESULT GetFillColor(COLORREF* color) override;
  HRESULT SetShadowOffset(double offset) override;
  HRESULT GetShadowOffset(double* offset) override;
  HRESULT SetFixedHeight(double height) override;
  HRESULT GetFixedHeight(double* height) override;
  HRESULT SetText(BSTR text) override;
  HRESULT SetLayer(BSTR name) override;
  HRESULT GetLayer(BSTR* name) override;
  HRESULT SetLeftMargin(double margin) override;
  HRESULT GetLeftMargin(double* margin) override;
  HRESULT SetRightMargin(double margin) override;
  HRESULT GetRightMargin(double* margin) override;
  HRESULT SetTopMargin(double margin) override;
  HRESULT GetTopMargin(double* margin) override;
  HRESULT SetBottomMargin(double margin) override;
  HRESULT GetBottomMargin(double* margin) override;
  HRESULT SetHorizontalJustification(int value) override;
  HRESULT GetHorizontalJustification(int* value) override;
  HRESULT SetVerticalJustification(int value) override;
  HRESULT GetVerticalJustification(int* value) override;
  HRESULT SetUnitKind(int kind) override;
  HRESULT GetUnitKind(int* kind) override;
  HRESULT SetTextBoxAlignment(int value) override;
  HRESULT GetTextBoxAlignment(int* value) override;
  HRESULT SetBorder(VARIANT_BOOL on) override;
  HRESULT GetBorder(VARIANT_BOOL* on) override;
  HRESULT SetParagraphSeparators(VARIANT_BOOL on) override;
  HRESULT GetParagraphSeparators(VARIANT_BOOL* on) override;

  // ---- IVexTextBoxPlacement, IVexTextParagraphs ---------------------------------------------
  HRESULT GetReferencePoints(double* x, double* y, double* x2, double* y2) override;
  HRESULT GetParagraphCount(LONG* count) override;
  HRESULT GetParagraphStylePart(LONG index, IUnknown** part, LONG flags) override;
  // ---- IVexStyleUser: the text styles its paragraphs follow, by librarian id -------------
  HRESULT UsesStyle(LONG id, BOOL* uses) override;
  HRESULT FollowStyle(LONG id) override;

 private:
  TextBox(const tagGPosition2d& origin, const CharFormat& typing);
  // The selection takes a text style's values (none: the name alone).
  HRESULT TakeTextStyle(const std::wstring& styleName, const std::optional<NamedTextStyleValues>& style);
  explicit TextBox(const TextBox* source);

  // The anchor (the origin's place) in the box's frame.
  tagGPosition2d Anchor() const;
  double TextAcross() const;
  double TextDown() const;
  double AlignmentShift() const;
  // Changes a box field, recorded, when the value differs.
  template <class T>
  HRESULT SetField(T TextBoxFields::*field, const T& value);
  // Replaces [start, end) of the text by text in the typing format, the caret after it.
  void ReplaceSelection(std::wstring_view text, const std::vector<CharFormat>* formats = nullptr);
  // Applies change to the selected characters, or to the typing format when none.
  template <class Change>
  HRESULT ChangeCharacters(Change&& change);
  template <class Change>
  HRESULT ChangeParagraphs(Change&& change);
  const CharFormat& FormatAtCaret() const;
  std::string BorderStroke(const std::string& strokeAttributes) const;
  tagGPosition2d BorderGrowth(double halfStroke) const;
  SvgPath BorderOutline(double width, double height, double left, double up) const;
  void TypingFromCaret();
  void MoveCaret(long position, bool extend);

  TextContent content_;
  TextBoxFields fields_;
  mutable TextLayout layout_;
  CharFormat typing_;
  long selStart_ = 0, selEnd_ = 0;
  IVexGraphicView* editView_ = nullptr;  // not counted: the view outlives its editing
  bool caretShown_ = false;
  long lastIndex_ = -1;  // GetCharIndexAt's previous answer
};

}  // namespace drawcore
