/*
 * Gathers the text properties of all text boxes in a select set into one record, and writes the
 * changed ones back. Both directions go through ForEachTextBox, which fetches each element's two
 * text interfaces, selects its whole text and hands them to a short-lived reader or writer. The
 * readers share the caller's record and flags: the first box fills the record, and a later box can
 * only turn a property from same to mixed, so TextPropertyFlags::Start has to run before a read.
 * The writer sends only properties flagged as changed and stops at the first failing call; nothing
 * here undoes what was already set.
 */
#include "txtdata.h"

#include <cmath>
#include <utility>

#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/text_interfaces.h"
#include "verbframe/vexselectsetwalk.h"

namespace {

// Where the record's failures are reported from.
constexpr char kTxtDataSource[] = "dcx\\scribe\\TXTDATA";
// The caller passes its own __LINE__, so that the report points at the step that failed and not at
// this helper.
HRESULT TxtDataReport(HRESULT hr, int line) { return HRerr(hr, nullptr, kTxtDataSource, line); }
// An absolute bound, not a relative one: two values agree while they differ by less than about
// 0.00000012, however large they are.
constexpr double kTxtDataTolerance = 1.1920929e-7;  // 2^-23
constexpr int kWholeTextUnit = 5;
// Character attributes asked about with IsAttributeUniform.
constexpr int kAttrStyle = 17, kAttrJustification = 19, kAttrFont = 32, kAttrSize = 33, kAttrBold = 35,
              kAttrItalic = 36, kAttrUnderline = 37, kAttrColor = 43, kAttrSizeUnit = 52;

// The comparison is strict, so a difference of exactly the tolerance counts as a difference, and a
// NaN agrees with nothing, not even with itself.
bool TxtSame(double a, double b) { return std::fabs(a - b) < kTxtDataTolerance; }
bool TxtSame(int a, int b) { return a == b; }
// COLORREF is an unsigned long, which converts equally well to int and to double; without this
// overload a call with two colours would be ambiguous.
bool TxtSame(COLORREF a, COLORREF b) { return a == b; }

// Text box strings: a missing name and an empty one agree.
bool TxtSameBoxName(const TextPropertyString& a, const TextPropertyString& b) {
  return a.value_or(L"") == b.value_or(L"");
}
// Character strings agree only when both exist and are equal.
bool TxtSameCharName(const TextPropertyString& a, const TextPropertyString& b) { return a && b && *a == *b; }

// Takes over the string: it is copied and then freed here, so the caller must not use or free it
// afterwards. A null pointer gives an absent name, while an empty string gives a name that is
// present but empty.
TextPropertyString TakeName(BSTR name) {
  TextPropertyString taken;
  if (name) taken = std::wstring(name);
  SysFreeString(name);
  return taken;
}

// The properties of one text box gathered into the record: the first box sets them, each
// later one can only make them mixed.
class TextPropertyReader {
 public:
  // Holds references to the caller's record and flags and plain pointers to the interfaces, so a
  // reader must not outlive the visit it is made for.
  TextPropertyReader(TextProperties& record, TextPropertyFlags& flags, IVexTextEdit* edit, IVexTextBox* box, bool first)
      : r_(record), f_(flags), edit_(edit), box_(box), first_(first) {}

  // The order matters: ReadParagraphs settles FlowOri, and ReadAlignment needs it to know which
  // axis holds which alignment. A failure returns at once and leaves the record and flags filled
  // up to that step.
  HRESULT Read() {
    HRESULT hr = S_OK;
    if (FAILED(hr = edit_->SetSelection(0, 0, kWholeTextUnit))) return hr;
    if (FAILED(hr = ReadCharacters())) return hr;
    if (FAILED(hr = ReadParagraphs())) return hr;
    if (FAILED(hr = ReadBox())) return hr;
    if (FAILED(hr = ReadSize(TextProp::Width, TextProp::WidthMode, r_.Width, r_.WidthMode, &IVexTextBox::GetWidth,
                             &IVexTextBox::GetWidthMode, &IVexTextBox::GetFixedWidth)))
      return hr;
    if (FAILED(hr = ReadSize(TextProp::Height, TextProp::HeightMode, r_.Height, r_.HeightMode,
                             &IVexTextBox::GetHeight, &IVexTextBox::GetHeightMode, &IVexTextBox::GetFixedHeight)))
      return hr;
    return ReadAlignment();
  }

 private:
  // A property of the box or of the paragraphs: set by the first box, reset to its start
  // value once another box differs.
  template <class T, class Same>
  void Box(TextProp p, T& field, const T& value, const T& reset, Same same) {
    // The first box stores its value without touching the flag, which keeps what Start gave it.
    // For later boxes the flag can only fall: with line widths 1, 2 and 1 the second box clears
    // same and resets the field to 0, and the third is no longer compared, so the property stays
    // mixed.
    if (first_) {
      field = value;
      return;
    }
    if (f_.Same(p) && !same(field, value)) {
      f_[p].same = 0;
      field = reset;
    }
  }
  template <class T>
  void Box(TextProp p, T& field, const T& value) {
    // Here the start value is T{}, so a number or colour that turns mixed falls back to 0.
    // Properties with another start value have to use the longer form.
    Box(p, field, value, T{}, [](const T& a, const T& b) { return TxtSame(a, b); });
  }

  // A character property: same only while the attribute is uniform in every box and the
  // values agree; the first box's value stays when it is mixed.
  template <class T, class Same>
  void Character(TextProp p, T& field, bool uniform, const T& value, Same same) {
    // Unlike Box, this sets the flag for the first box too, because a single box can be mixed in
    // itself, for instance with text in two fonts. The field then keeps whatever the caller's
    // record held before the read.
    if (first_) {
      f_[p].same = uniform ? 1 : 0;
      if (uniform) field = value;
      return;
    }
    // The uniform test comes before the comparison, so the 0 or absent name passed along with a
    // non-uniform attribute is never compared.
    if (f_.Same(p)) f_[p].same = uniform && same(field, value) ? 1 : 0;
  }
  template <class T>
  void Character(TextProp p, T& field, bool uniform, const T& value) {
    Character(p, field, uniform, value, [](const T& a, const T& b) { return TxtSame(a, b); });
  }

  // The answer is written even when the call fails, so callers have to test the result before they
  // look at it.
  HRESULT Uniform(int attribute, bool* uniform) {
    SHORT answer = 0;
    HRESULT hr = edit_->IsAttributeUniform(attribute, &answer);
    *uniform = answer != 0;
    return hr;
  }

  HRESULT ReadCharacters() {
    HRESULT hr = S_OK;
    bool uniform = false;
    SHORT language = 0;
    if (FAILED(hr = edit_->GetLanguage(&language))) return hr;
    // The language is not asked about with IsAttributeUniform and goes through Box instead: boxes
    // in different languages reset it to 0.
    Box(TextProp::LanguageId, r_.LanguageId, static_cast<int>(language));

    BSTR name = nullptr;
    // The pattern for the attributes below: ask whether the attribute is uniform, and fetch its
    // value only if it is. A mixed attribute is no error; it reaches Character with uniform false
    // and clears the flag there.
    if (FAILED(hr = Uniform(kAttrStyle, &uniform)) || (uniform && FAILED(hr = edit_->GetStyleName(&name)))) return hr;
    Character(TextProp::StyleName, r_.StyleName, uniform, TakeName(uniform ? name : nullptr), TxtSameCharName);
    // TakeName has freed the style name, so the pointer is cleared before it is used for the font
    // name.
    name = nullptr;
    if (FAILED(hr = Uniform(kAttrFont, &uniform)) || (uniform && FAILED(hr = edit_->GetFontName(&name)))) return hr;
    Character(TextProp::FontName, r_.FontName, uniform, TakeName(uniform ? name : nullptr), TxtSameCharName);

    double size = 0;
    if (FAILED(hr = Uniform(kAttrSize, &uniform)) || (uniform && FAILED(hr = edit_->GetSize(&size)))) return hr;
    Character(TextProp::Size, r_.Size, uniform, size);
    // GetSizeAndUnit overwrites size as well, which no longer matters because the size has been
    // recorded just above.
    int unit = 0;
    if (FAILED(hr = Uniform(kAttrSizeUnit, &uniform)) || (uniform && FAILED(hr = edit_->GetSizeAndUnit(&size, &unit))))
      return hr;
    // Unit 14 is recorded as 11, so a box that reports 14 and one that reports 11 count as having
    // the same unit.
    Character(TextProp::SizeUnit, r_.SizeUnit, uniform, unit == 14 ? 11 : unit);

    // Bold and italic share one property, so both must be uniform: text that is bold throughout
    // but only partly italic has a mixed font style.
    bool uniformItalic = false;
    SHORT bold = 0, italic = 0;
    if (FAILED(hr = Uniform(kAttrBold, &uniform)) || FAILED(hr = Uniform(kAttrItalic, &uniformItalic))) return hr;
    uniform = uniform && uniformItalic;
    if (uniform && (FAILED(hr = edit_->GetBold(&bold)) || FAILED(hr = edit_->GetItalic(&italic)))) return hr;
    // Any nonzero answer counts as on. Bold without italic gives 2, italic alone 3, both 4 and
    // neither 1, the codes that WriteCharacters takes apart again.
    const int style = bold && italic ? 4 : bold ? 2 : italic ? 3 : 1;
    Character(TextProp::FontStyle, r_.FontStyle, uniform, style);

    SHORT underline = 0;
    if (FAILED(hr = Uniform(kAttrUnderline, &uniform)) || (uniform && FAILED(hr = edit_->GetUnderline(&underline))))
      return hr;
    Character(TextProp::Underline, r_.Underline, uniform, underline ? 1 : 0);
    COLORREF color = 0;
    if (FAILED(hr = Uniform(kAttrColor, &uniform)) || (uniform && FAILED(hr = edit_->GetColor(&color)))) return hr;
    Character(TextProp::Color, r_.Color, uniform, color);
    return S_OK;
  }

  HRESULT ReadParagraphs() {
    HRESULT hr = S_OK;
    double value = 0;
    if (FAILED(hr = edit_->GetParagraphSpacingFirst(&value))) return hr;
    Box(TextProp::ParagraphSpacingFirst, r_.ParagraphSpacingFirst, value);
    if (FAILED(hr = edit_->GetParagraphSpacingSecond(&value))) return hr;
    Box(TextProp::ParagraphSpacingSecond, r_.ParagraphSpacingSecond, value);
    if (FAILED(hr = edit_->GetLineSpacing(&value))) return hr;
    Box(TextProp::LineSpacing, r_.LineSpacing, value);
    int flow = 0;
    if (FAILED(hr = edit_->GetFlowOri(&flow))) return hr;
    Box(TextProp::FlowOri, r_.FlowOri, flow);
    return S_OK;
  }

  template <class T>
  HRESULT BoxValue(TextProp p, T& field, HRESULT (IVexTextBox::*get)(T*)) {
    // T is deduced from the field and from the getter's parameter alike, so a field whose type
    // does not match its getter fails to compile. A failed getter leaves the field and flag as
    // they were.
    T value{};
    HRESULT hr = (box_->*get)(&value);
    if (SUCCEEDED(hr)) Box(p, field, value);
    return hr;
  }
  HRESULT BoxFlag(TextProp p, int& field, HRESULT (IVexTextBox::*get)(VARIANT_BOOL*)) {
    VARIANT_BOOL value = 0;
    HRESULT hr = (box_->*get)(&value);
    // VARIANT_TRUE is -1, so the answer is brought to 1 or 0 before it is stored and compared.
    if (SUCCEEDED(hr)) Box(p, field, value ? 1 : 0);
    return hr;
  }
  HRESULT BoxName(TextProp p, TextPropertyString& field, HRESULT (IVexTextBox::*get)(BSTR*)) {
    BSTR value = nullptr;
    HRESULT hr = (box_->*get)(&value);
    // Names that differ between boxes reset the field to absent, and the same flag is then what
    // tells "mixed" from "none".
    if (SUCCEEDED(hr)) Box(p, field, TakeName(value), TextPropertyString{}, TxtSameBoxName);
    return hr;
  }

  HRESULT ReadBox() {
    HRESULT hr = S_OK;
    // Each term stores its result in hr and is true only on failure, so the chain stops at the
    // first getter that fails and hr still holds its code.
    if (FAILED(hr = BoxFlag(TextProp::Border, r_.Border, &IVexTextBox::GetBorder)) ||
        FAILED(hr = BoxName(TextProp::BorderLineStyle, r_.BorderLineStyle, &IVexTextBox::GetBorderLineStyle)) ||
        FAILED(hr = BoxValue(TextProp::BorderColor, r_.BorderColor, &IVexTextBox::GetBorderColor)) ||
        FAILED(hr = BoxValue(TextProp::BorderLineWidth, r_.BorderLineWidth, &IVexTextBox::GetBorderLineWidth)) ||
        FAILED(hr = BoxValue(TextProp::BorderType, r_.BorderType, &IVexTextBox::GetBorderType)) ||
        FAILED(hr = BoxFlag(TextProp::ParagraphSeparators, r_.ParagraphSeparators,
                            &IVexTextBox::GetParagraphSeparators)) ||
        FAILED(hr = BoxValue(TextProp::ShadowOffset, r_.ShadowOffset, &IVexTextBox::GetShadowOffset)) ||
        FAILED(hr = BoxFlag(TextProp::Fill, r_.Fill, &IVexTextBox::GetFill)) ||
        FAILED(hr = BoxValue(TextProp::FillColor, r_.FillColor, &IVexTextBox::GetFillColor)) ||
        FAILED(hr = BoxFlag(TextProp::Shadow, r_.Shadow, &IVexTextBox::GetShadow)) ||
        FAILED(hr = BoxName(TextProp::LayerName, r_.LayerName, &IVexTextBox::GetLayer)) ||
        FAILED(hr = BoxValue(TextProp::Angle, r_.Angle, &IVexTextBox::GetAngle)) ||
        FAILED(hr = BoxValue(TextProp::HorizontalJustification, r_.HorizontalJustification,
                             &IVexTextBox::GetHorizontalJustification)) ||
        FAILED(hr = BoxValue(TextProp::VerticalJustification, r_.VerticalJustification,
                             &IVexTextBox::GetVerticalJustification)) ||
        FAILED(hr = BoxValue(TextProp::TopMargin, r_.TopMargin, &IVexTextBox::GetTopMargin)) ||
        FAILED(hr = BoxValue(TextProp::BottomMargin, r_.BottomMargin, &IVexTextBox::GetBottomMargin)) ||
        FAILED(hr = BoxValue(TextProp::LeftMargin, r_.LeftMargin, &IVexTextBox::GetLeftMargin)) ||
        FAILED(hr = BoxValue(TextProp::RightMargin, r_.RightMargin, &IVexTextBox::GetRightMargin)))
      return hr;
    int kind = 0;
    if (FAILED(hr = box_->GetUnitKind(&kind))) return hr;
    // Mixed unit kinds fall back to 11, the record's start value, and not to 0, which is neither
    // of the two kinds; hence the longer form of Box.
    Box(TextProp::UnitKind, r_.UnitKind, kind, 11, [](int a, int b) { return a == b; });
    // GetOrigin returns three coordinates, but the record keeps only x and y; WritePlacement reads
    // z again from the box when it needs it.
    double x = 0, y = 0, z = 0;
    if (FAILED(hr = box_->GetOrigin(&x, &y, &z))) return hr;
    Box(TextProp::OriginX, r_.OriginX, x);
    Box(TextProp::OriginY, r_.OriginY, y);
    return S_OK;
  }

  // Width or height and its mode: a mode-2 box shows the size it keeps, or its current
  // one while it keeps none; boxes in different modes make both mode and size mixed.
  HRESULT ReadSize(TextProp sizeProp, TextProp modeProp, double& size, int& mode,
                   HRESULT (IVexTextBox::*getSize)(double*), HRESULT (IVexTextBox::*getMode)(int*),
                   HRESULT (IVexTextBox::*getFixed)(double*)) {
    HRESULT hr = S_OK;
    int boxMode = 0;
    double current = 0, fixed = 0;
    if (FAILED(hr = (box_->*getMode)(&boxMode)) || FAILED(hr = (box_->*getSize)(&current))) return hr;
    // The kept size is asked for only in mode 2, the one mode in which it is used.
    if (boxMode == 2 && FAILED(hr = (box_->*getFixed)(&fixed))) return hr;
    if (first_) {
      mode = boxMode;
      // In mode 2 a kept size of 3 is shown as 3 even if the box currently measures 2.5; a kept
      // size of 0 is below the tolerance and counts as none, so 2.5 is shown.
      size = boxMode == 2 && std::fabs(fixed) >= kTxtDataTolerance ? fixed : current;
      return S_OK;
    }
    Box(sizeProp, size, current);
    // Once the modes are mixed there is no common mode left to compare with, so later boxes stop
    // here.
    if (!f_.Same(modeProp)) return S_OK;
    // With one box in mode 1 and the next in mode 2, the mode becomes 0 and mixed, and the size
    // goes with it. A size that was already mixed has been reset to 0 by Box.
    if (boxMode != mode) {
      mode = 0;
      f_[modeProp].same = 0;
      if (f_.Same(sizeProp)) f_[sizeProp].same = 0, size = 0;
    } else if (boxMode == 2) {
      Box(sizeProp, size, fixed);
    }
    return S_OK;
  }

  // The text box alignment sits on the axis FlowOri names; the other axis and the
  // paragraph justification come from the paragraphs while they are uniform.
  HRESULT ReadAlignment() {
    HRESULT hr = S_OK;
    int boxAlignment = 0, justification = 0;
    bool uniform = false;
    if (FAILED(hr = box_->GetTextBoxAlignment(&boxAlignment)) || FAILED(hr = Uniform(kAttrJustification, &uniform)))
      return hr;
    if (uniform && FAILED(hr = edit_->GetParagraphJustification(&justification))) return hr;
    // FlowOri comes from the record, where ReadParagraphs has just stored or compared it. For flow
    // 1 the box alignment belongs to the horizontal axis and the paragraph justification to the
    // vertical one; otherwise it is the other way round.
    const bool down = r_.FlowOri == 1;
    TextProp boxAxis = down ? TextProp::HorizontalAlignment : TextProp::VerticalAlignment;
    TextProp paragraphAxis = down ? TextProp::VerticalAlignment : TextProp::HorizontalAlignment;
    int& boxField = down ? r_.HorizontalAlignment : r_.VerticalAlignment;
    int& paragraphField = down ? r_.VerticalAlignment : r_.HorizontalAlignment;
    if (first_) {
      boxField = boxAlignment;
      // The justification is stored twice, under its own property and under the axis that shows
      // it, and the two flags are set together. If it is not uniform, both fields keep their
      // earlier values and only the flags say mixed.
      if (uniform) paragraphField = r_.ParagraphJustification = justification;
      f_[paragraphAxis].same = f_[TextProp::ParagraphJustification].same = uniform ? 1 : 0;
      return S_OK;
    }
    // Only the flag falls here: the field keeps the alignment it had, where Box would reset it.
    if (f_.Same(boxAxis) && boxField != boxAlignment) f_[boxAxis].same = 0;
    if (!uniform || justification != r_.ParagraphJustification)
      f_[paragraphAxis].same = f_[TextProp::ParagraphJustification].same = 0;
    return S_OK;
  }

  TextProperties& r_;
  TextPropertyFlags& f_;
  IVexTextEdit* edit_;
  IVexTextBox* box_;
  bool first_;
};

// An element that lacks one of the two interfaces fails here, which ends the walk. The selection
// made here is also the one the writer works with, since Write makes none of its own.
HRESULT TextBoxInterfaces(IUnknown* element, com::Ref<IVexTextEdit>& edit, com::Ref<IVexTextBox>& box) {
  HRESULT hr = element->QueryInterface(IID_IVexTextEdit, edit.put_void());
  if (SUCCEEDED(hr)) hr = edit->SetSelection(0, 0, kWholeTextUnit);
  if (SUCCEEDED(hr)) hr = element->QueryInterface(IID_IVexTextBox, box.put_void());
  return hr;
}

// Calls use with an automation string of name (null for none), freed afterwards.
template <class Use>
HRESULT WithBstr(const TextPropertyString& name, Use use) {
  // An absent name is passed on as a null string, while an empty name becomes an allocated, empty
  // one.
  BSTR text = name ? SysAllocString(name->c_str()) : nullptr;
  // SysAllocString returns null when memory runs out; testing name as well keeps that apart from a
  // name that was absent to begin with.
  if (name && !text) return E_OUTOFMEMORY;
  HRESULT hr = use(text);
  SysFreeString(text);
  return hr;
}

// Writes the changed properties of the record to one box, in the engine's order.
class TextPropertyWriter {
 public:
  TextPropertyWriter(const TextProperties& record, const TextPropertyFlags& flags, IVexTextEdit* edit,
                     IVexTextBox* box)
      : r_(record), f_(flags), edit_(edit), box_(box) {}

  // The unit kind goes out first, ahead of every length, and the alignment before the flow. When a
  // step fails, the later ones are skipped and the earlier ones stay in effect.
  HRESULT Write() {
    HRESULT hr = S_OK;
    if (FAILED(hr = WriteCharacters()) || FAILED(hr = WriteAlignment()) || FAILED(hr = WriteParagraphs()) ||
        FAILED(hr = WriteBox()) || FAILED(hr = WritePlacement()) || FAILED(hr = WriteSizes()) ||
        FAILED(hr = WriteJustificationAndMargins()))
      return hr;
    return S_OK;
  }

 private:
  bool Changed(TextProp p) const { return f_.Changed(p); }
  // VARIANT_TRUE has all bits set (-1), so the record's 1 has to be translated and not just cast.
  static SHORT Bool(int on) { return on ? VARIANT_TRUE : VARIANT_FALSE; }
  template <class T, class Setter>
  HRESULT Set(TextProp p, Setter set, const T& value) {
    return Changed(p) ? set(value) : S_OK;
  }

  HRESULT WriteCharacters() {
    HRESULT hr = S_OK;
    if (Changed(TextProp::UnitKind) && FAILED(hr = box_->SetUnitKind(r_.UnitKind))) return hr;
    // An absent font name is skipped even if it is flagged as changed, unlike the names that go
    // through SetName, which are sent as null.
    if (Changed(TextProp::FontName) && r_.FontName &&
        FAILED(hr = WithBstr(r_.FontName, [&](BSTR name) { return edit_->SetFontName(name); })))
      return hr;
    if (Changed(TextProp::LanguageId) && FAILED(hr = edit_->SetLanguage(static_cast<SHORT>(r_.LanguageId)))) return hr;
    double size = 0;
    int unit = 0;
    // Size and unit can only be set together, so changing one means reading the other from the box
    // first. If a box has size 10 and the record changes the unit to 11 and the size to 12, this
    // call sets 10 with unit 11; the next step reads the unit back and sets 12 with it.
    if (Changed(TextProp::SizeUnit) && (FAILED(hr = edit_->GetSizeAndUnit(&size, &unit)) ||
                                        FAILED(hr = edit_->SetSizeAndUnit(size, r_.SizeUnit))))
      return hr;
    if (Changed(TextProp::Size) &&
        (FAILED(hr = edit_->GetSizeAndUnit(&size, &unit)) || FAILED(hr = edit_->SetSizeAndUnit(r_.Size, unit))))
      return hr;
    // Both attributes are set whatever the style, so the one that is not wanted gets switched off:
    // style 2 sets bold and clears italic, style 1 clears both.
    if (Changed(TextProp::FontStyle) &&
        (FAILED(hr = edit_->SetBold(Bool(r_.FontStyle == 2 || r_.FontStyle == 4))) ||
         FAILED(hr = edit_->SetItalic(Bool(r_.FontStyle == 3 || r_.FontStyle == 4)))))
      return hr;
    if (Changed(TextProp::Underline) && FAILED(hr = edit_->SetUnderline(Bool(r_.Underline)))) return hr;
    return S_OK;
  }

  HRESULT WriteAlignment() {
    const bool horizontal = Changed(TextProp::HorizontalAlignment), vertical = Changed(TextProp::VerticalAlignment),
               paragraph = Changed(TextProp::ParagraphJustification);
    HRESULT hr = S_OK;
    // The axes are chosen by the record's FlowOri and not by the box's, because WritePlacement
    // sends a changed flow to the box only later.
    if (r_.FlowOri == 1) {
      if (horizontal && FAILED(hr = box_->SetTextBoxAlignment(r_.HorizontalAlignment))) return hr;
      // A changed axis wins over a changed ParagraphJustification: both go to the same setter, so
      // only one of them is written.
      if (vertical) return edit_->SetParagraphJustification(r_.VerticalAlignment);
      if (paragraph) return edit_->SetParagraphJustification(r_.ParagraphJustification);
      return S_OK;
    }
    // The mirror case: the horizontal axis now carries the paragraph justification. If neither it
    // nor ParagraphJustification changed, hr is still S_OK and only the box alignment may follow.
    if (horizontal) hr = edit_->SetParagraphJustification(r_.HorizontalAlignment);
    else if (paragraph) hr = edit_->SetParagraphJustification(r_.ParagraphJustification);
    if (FAILED(hr)) return hr;
    return vertical ? box_->SetTextBoxAlignment(r_.VerticalAlignment) : S_OK;
  }

  HRESULT WriteParagraphs() {
    HRESULT hr = S_OK;
    if ((Changed(TextProp::Color) && FAILED(hr = edit_->SetColor(r_.Color))) ||
        (Changed(TextProp::ParagraphSpacingFirst) && FAILED(hr = edit_->SetParagraphSpacingFirst(r_.ParagraphSpacingFirst))) ||
        (Changed(TextProp::ParagraphSpacingSecond) &&
         FAILED(hr = edit_->SetParagraphSpacingSecond(r_.ParagraphSpacingSecond))) ||
        (Changed(TextProp::LineSpacing) && FAILED(hr = edit_->SetLineSpacing(r_.LineSpacing))))
      return hr;
    return S_OK;
  }

  // An absent name is written as a null string, so a name changed to "none" does reach the box.
  HRESULT SetName(TextProp p, const TextPropertyString& name, HRESULT (IVexTextBox::*set)(BSTR)) {
    if (!Changed(p)) return S_OK;
    return WithBstr(name, [&](BSTR text) { return (box_->*set)(text); });
  }

  HRESULT WriteBox() {
    HRESULT hr = S_OK;
    // As in ReadBox, the chain stops at the first failure with its code in hr. An unchanged
    // property makes its term false without a call, except for the names, where SetName does the
    // test.
    if ((Changed(TextProp::Border) && FAILED(hr = box_->SetBorder(Bool(r_.Border)))) ||
        FAILED(hr = SetName(TextProp::BorderLineStyle, r_.BorderLineStyle, &IVexTextBox::SetBorderLineStyle)) ||
        (Changed(TextProp::BorderColor) && FAILED(hr = box_->SetBorderColor(r_.BorderColor))) ||
        (Changed(TextProp::BorderLineWidth) && FAILED(hr = box_->SetBorderLineWidth(r_.BorderLineWidth))) ||
        (Changed(TextProp::BorderType) && FAILED(hr = box_->SetBorderType(r_.BorderType))) ||
        (Changed(TextProp::ParagraphSeparators) &&
         FAILED(hr = box_->SetParagraphSeparators(r_.ParagraphSeparators ? 1 : 0))) ||
        (Changed(TextProp::ShadowOffset) && FAILED(hr = box_->SetShadowOffset(r_.ShadowOffset))) ||
        (Changed(TextProp::Fill) && FAILED(hr = box_->SetFill(Bool(r_.Fill)))) ||
        (Changed(TextProp::FillColor) && FAILED(hr = box_->SetFillColor(r_.FillColor))) ||
        (Changed(TextProp::Shadow) && FAILED(hr = box_->SetShadow(Bool(r_.Shadow)))) ||
        FAILED(hr = SetName(TextProp::LayerName, r_.LayerName, &IVexTextBox::SetLayer)))
      return hr;
    return S_OK;
  }

  HRESULT WritePlacement() {
    HRESULT hr = S_OK;
    double x = 0, y = 0, z = 0;
    // The origin can only be set as a whole, so the other two coordinates are read and handed back
    // unchanged.
    if (Changed(TextProp::OriginX) &&
        (FAILED(hr = box_->GetOrigin(&x, &y, &z)) || FAILED(hr = box_->SetOrigin(r_.OriginX, y, z))))
      return hr;
    // The origin is read again to pick up an x written just above. A box at (1, 2, 0) that is to
    // get x 5 and y 7 goes first to (5, 2, 0) and then to (5, 7, 0).
    if (Changed(TextProp::OriginY) &&
        (FAILED(hr = box_->GetOrigin(&x, &y, &z)) || FAILED(hr = box_->SetOrigin(x, r_.OriginY, z))))
      return hr;
    if (Changed(TextProp::Angle) && FAILED(hr = box_->SetAngle(r_.Angle))) return hr;
    if (Changed(TextProp::FlowOri) && FAILED(hr = box_->SetFlowOri(r_.FlowOri))) return hr;
    return S_OK;
  }

  HRESULT WriteSize(TextProp modeProp, TextProp sizeProp, int mode, double size, HRESULT (IVexTextBox::*setMode)(int),
                    HRESULT (IVexTextBox::*setSize)(double), HRESULT (IVexTextBox::*setFixed)(double)) {
    HRESULT hr = S_OK;
    // The mode goes first because the size belongs to it: in mode 2 the size is written as the
    // kept size, otherwise as the plain one. The record's mode decides this even when the mode
    // itself did not change.
    if (Changed(modeProp) && FAILED(hr = (box_->*setMode)(mode))) return hr;
    if (Changed(sizeProp)) return (box_->*(mode == 2 ? setFixed : setSize))(size);
    return S_OK;
  }

  HRESULT WriteSizes() {
    HRESULT hr = WriteSize(TextProp::WidthMode, TextProp::Width, r_.WidthMode, r_.Width, &IVexTextBox::SetWidthMode,
                           &IVexTextBox::SetWidth, &IVexTextBox::SetFixedWidth);
    if (FAILED(hr)) return hr;
    return WriteSize(TextProp::HeightMode, TextProp::Height, r_.HeightMode, r_.Height, &IVexTextBox::SetHeightMode,
                     &IVexTextBox::SetHeight, &IVexTextBox::SetFixedHeight);
  }

  HRESULT WriteJustificationAndMargins() {
    HRESULT hr = S_OK;
    if ((Changed(TextProp::HorizontalJustification) &&
         FAILED(hr = box_->SetHorizontalJustification(r_.HorizontalJustification))) ||
        (Changed(TextProp::VerticalJustification) &&
         FAILED(hr = box_->SetVerticalJustification(r_.VerticalJustification))) ||
        (Changed(TextProp::TopMargin) && FAILED(hr = box_->SetTopMargin(r_.TopMargin))) ||
        (Changed(TextProp::BottomMargin) && FAILED(hr = box_->SetBottomMargin(r_.BottomMargin))) ||
        (Changed(TextProp::LeftMargin) && FAILED(hr = box_->SetLeftMargin(r_.LeftMargin))) ||
        (Changed(TextProp::RightMargin) && FAILED(hr = box_->SetRightMargin(r_.RightMargin))))
      return hr;
    return S_OK;
  }

  const TextProperties& r_;
  const TextPropertyFlags& f_;
  IVexTextEdit* edit_;
  IVexTextBox* box_;
};

// Runs visit on the text interfaces of every element of the select set, in its order,
// until one fails.
template <class Visit>
HRESULT ForEachTextBox(IVexSelectSet* selectSet, Visit visit) {
  // A missing select set is reported as E_POINTER before the walk starts.
  if (!selectSet) return TxtDataReport(E_POINTER, __LINE__);
  bool first = true;
  return VexForEachSelected(selectSet, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexTextEdit> edit;
    com::Ref<IVexTextBox> box;
    HRESULT hr = TextBoxInterfaces(element.get(), edit, box);
    // exchange hands out true for the first visited box and false from then on, and this is what
    // makes the reader store once and compare afterwards.
    if (SUCCEEDED(hr)) hr = visit(edit.get(), box.get(), std::exchange(first, false));
    return FAILED(hr) ? TxtDataReport(hr, __LINE__) : S_OK;
  });
}

}  // namespace

// Has to run before each read: Box never raises same, it only clears it, so flags left from an
// earlier read would keep properties mixed. It also drops the changed marks.
void TextPropertyFlags::Start() {
  for (TextPropertyFlag& entry : entries) entry = {1, 1, 0};
}

// Goes back to the start values of the struct, which are not all 0: font style 1 and unit kind 11,
// for example.
void ResetTextProperties(TextProperties& record) { record = TextProperties{}; }

// Neither the record nor the flags are reset here. A character attribute that is mixed within the
// first box leaves its field untouched, so a record that was not reset would still show the old
// value there.
HRESULT ReadTextProperties(TextProperties& record, IVexSelectSet* selectSet, TextPropertyFlags& flags) {
  return ForEachTextBox(selectSet, [&](IVexTextEdit* edit, IVexTextBox* box, bool first) {
    return TextPropertyReader(record, flags, edit, box, first).Read();
  });
}

// The flags are const and stay as they are, so the changed marks survive the write and a second
// call would write the same properties again.
HRESULT WriteTextProperties(const TextProperties& record, IVexSelectSet* selectSet, const TextPropertyFlags& flags) {
  return ForEachTextBox(selectSet, [&](IVexTextEdit* edit, IVexTextBox* box, bool) {
    return TextPropertyWriter(record, flags, edit, box).Write();
  });
}
