// IVexTextBox: the box's own fields. A setter refuses a value outside its range with
// E_INVALIDARG and records nothing when the value does not change.
#include <cmath>

#include "drawcore/elements/text_box.h"
#include "drawcore/eng.h"
#include "out_values.h"

namespace drawcore {

namespace {

// NaN and infinities fail the isfinite test, so none of them gets into the layout's arithmetic;
// zero passes.
bool Length(double v) { return std::isfinite(v) && v >= 0; }
bool Within(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

// Comparing first means that setting a value again returns S_OK without entering Modify. A real
// change is written inside Modify, and the layout is dropped with it so that no lines measured
// under the old fields are used.
template <class T>
HRESULT TextBox::SetField(T TextBoxFields::*field, const T& value) {
  if (fields_.*field == value) return S_OK;
  return Modify([&] {
    fields_.*field = value;
    layout_.Reset();
    return S_OK;
  });
}

// The valid argument is pasted into the setter's body, so it has to be an expression in the
// setter's own parameter name, v.
#define TEXTBOX_NUMBER(Name, member, valid)                                                         \
  HRESULT TextBox::Set##Name(double v) { return valid ? SetField(&TextBoxFields::member, v) : E_INVALIDARG; } \
  HRESULT TextBox::Get##Name(double* v) { return GiveValue(fields_.member, v); }
#define TEXTBOX_INT(Name, member, low, high)                                                                        \
  HRESULT TextBox::Set##Name(int v) { return Within(v, low, high) ? SetField(&TextBoxFields::member, v) : E_INVALIDARG; } \
  HRESULT TextBox::Get##Name(int* v) { return GiveValue(fields_.member, v); }
// VARIANT_TRUE is -1, yet a caller's 1 also counts as true. The field is a plain bool, so 1 after
// VARIANT_TRUE is no change, and the getter gives back -1 for either.
#define TEXTBOX_BOOL(Name, member)                                                                         \
  HRESULT TextBox::Set##Name(VARIANT_BOOL v) { return SetField(&TextBoxFields::member, v != VARIANT_FALSE); } \
  HRESULT TextBox::Get##Name(VARIANT_BOOL* v) { return GiveValue(fields_.member ? VARIANT_TRUE : VARIANT_FALSE, v); }
// The top byte is masked off before the comparison: 0x050000FF is stored as 0x000000FF, and
// setting either of the two after the other changes nothing.
#define TEXTBOX_COLOUR(Name, member)                                                                     \
  HRESULT TextBox::Set##Name(COLORREF v) { return SetField(&TextBoxFields::member, static_cast<COLORREF>(v & 0xFFFFFF)); } \
  HRESULT TextBox::Get##Name(COLORREF* v) { return GiveValue(fields_.member, v); }

// Zero is accepted for these lengths, whereas SetWidth and SetHeight refuse it.
TEXTBOX_NUMBER(BorderLineWidth, borderLineWidth, Length(v))
TEXTBOX_NUMBER(FixedWidth, fixedWidth, Length(v))
TEXTBOX_NUMBER(FixedHeight, fixedHeight, Length(v))
TEXTBOX_NUMBER(ShadowOffset, shadowOffset, Length(v))
TEXTBOX_NUMBER(LeftMargin, leftMargin, Length(v))
TEXTBOX_NUMBER(RightMargin, rightMargin, Length(v))
TEXTBOX_NUMBER(TopMargin, topMargin, Length(v))
TEXTBOX_NUMBER(BottomMargin, bottomMargin, Length(v))
TEXTBOX_INT(BorderType, borderType, 1, 24)
TEXTBOX_INT(WidthMode, widthMode, 0, 2)
TEXTBOX_INT(HeightMode, heightMode, 0, 2)
TEXTBOX_INT(HorizontalJustification, horizontalJustification, 0, 5)
TEXTBOX_INT(VerticalJustification, verticalJustification, 0, 9)
TEXTBOX_INT(TextBoxAlignment, textBoxAlignment, 0, 3)
TEXTBOX_INT(UnitKind, unitKind, kTextSizePaper, kTextSizeModel)
TEXTBOX_BOOL(Fill, fill)
TEXTBOX_BOOL(Shadow, shadow)
TEXTBOX_BOOL(Border, border)
TEXTBOX_BOOL(ParagraphSeparators, paragraphSeparators)
TEXTBOX_COLOUR(BorderColor, borderColor)
TEXTBOX_COLOUR(FillColor, fillColor)

// Tests of callers whose writes fail part-way make the angle refuse (failure injection).
HRESULT TextBox::SetAngle(double angle) {
  // Asked before the angle is checked or a field touched, so an injected failure leaves the box as
  // it was.
  if (HRESULT hr = InjectedEngineFailure("IVexTextBox::SetAngle"); FAILED(hr)) return hr;
  // The angle is in radians and is kept as given, not reduced to one turn: 7.0 stays 7.0. SvgShape
  // converts it to degrees for the picture.
  return std::isfinite(angle) ? SetField(&TextBoxFields::angle, angle) : E_INVALIDARG;
}
HRESULT TextBox::GetAngle(double* angle) { return GiveValue(fields_.angle, angle); }

// The current size of the box: setting one keeps it (mode 1 from mode 0).
HRESULT TextBox::SetWidth(double width) {
  if (!std::isfinite(width) || width <= 0) return E_INVALIDARG;
  // There is no test for an unchanged width here: even the same value goes through Modify, since
  // the call may still have to change the mode.
  return Modify([&] {
    // The mode has to change before the next line chooses the field by it. From mode 0 the box
    // goes to mode 1 and the value lands in width; in mode 2 it lands in fixedWidth and the mode
    // stays.
    if (fields_.widthMode == 0) fields_.widthMode = 1;
    (fields_.widthMode == 2 ? fields_.fixedWidth : fields_.width) = width;
    layout_.Reset();
    return S_OK;
  });
}

// Gives the width BoxWidth works out, the one the picture is drawn with, and not a stored field
// directly.
HRESULT TextBox::GetWidth(double* width) { return GiveValue(BoxWidth(), width); }

HRESULT TextBox::SetHeight(double height) {
  if (!std::isfinite(height) || height <= 0) return E_INVALIDARG;
  return Modify([&] {
    // The same rule as for the width: mode 0 becomes 1 first, then mode 2 writes fixedHeight and
    // mode 1 writes height.
    if (fields_.heightMode == 0) fields_.heightMode = 1;
    (fields_.heightMode == 2 ? fields_.fixedHeight : fields_.height) = height;
    return S_OK;
  });
}

HRESULT TextBox::GetHeight(double* height) { return GiveValue(BoxHeight(), height); }

// A null name is stored as the empty string.
HRESULT TextBox::SetBorderLineStyle(BSTR name) {
  return SetField(&TextBoxFields::borderLineStyle, std::wstring(name ? name : L""));
}

HRESULT TextBox::GetBorderLineStyle(BSTR* name) { return PutText(fields_.borderLineStyle, name); }

// The origin is kept in two dimensions: z is neither checked nor stored, and GetOrigin gives 0 for
// it.
HRESULT TextBox::SetOrigin(double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  if (fields_.origin.x == x && fields_.origin.y == y) return S_OK;
  // The layout is kept, because its lines are placed relative to the box and ToModel brings them
  // to the model afterwards.
  return Modify([&] {
    fields_.origin = {x, y};
    return S_OK;
  });
}

HRESULT TextBox::GetOrigin(double* x, double* y, double* z) {
  if (!z) return E_POINTER;
  *z = 0.0;
  return PutPoint(fields_.origin, x, y);
}

// Flow orientation 1 lays the lines out downward (TextToBox).
HRESULT TextBox::SetFlowOri(int orientation) {
  return Within(orientation, 0, 1) ? SetField(&TextBoxFields::flowOrientation, orientation) : E_INVALIDARG;
}

HRESULT TextBox::GetFlowOri(int* orientation) { return GiveValue(fields_.flowOrientation, orientation); }

HRESULT TextBox::SetText(BSTR text) {
  return Modify([&] {
    // Copied before the erase, because afterwards there is no character 0 to ask. A box whose text
    // begins in bold gets its whole new text in bold; an empty box uses the typing format.
    CharFormat format = content_.Length() ? content_.FormatAt(0) : typing_;
    // Erasing everything leaves the first paragraph's format in place, and Insert copies it to
    // each paragraph the new text adds.
    content_.Erase(0, content_.Length());
    content_.Insert(0, text ? text : L"", format);
    layout_.Reset();
    // The old selection could lie past the end of the new text, so it collapses to a caret behind
    // the last character.
    selStart_ = selEnd_ = content_.Length();
    return S_OK;
  });
}

HRESULT TextBox::GetText(BSTR* text) { return PutText(content_.Text(), text); }

HRESULT TextBox::SetLayer(BSTR name) { return SetLayerName(name ? name : L""); }

HRESULT TextBox::GetLayer(BSTR* name) { return PutText(LayerName(), name); }

HRESULT TextBox::GetReferencePoints(double* x, double* y, double* x2, double* y2) {
  // x2 and y2 are tested here because they are written here, before PutPoint gets x and y.
  if (!x2 || !y2) return E_POINTER;
  // The corner opposite (0, 0): y runs upward in the box's coordinates, so its lower edge is at
  // minus the height.
  tagGPosition2d far = ToModel(BoxWidth(), -BoxHeight());
  *x2 = far.x;
  *y2 = far.y;
  return PutPoint(ToModel(0, 0), x, y);
}

HRESULT TextBox::GetParagraphCount(LONG* count) { return GiveValue(content_.ParagraphCount(), count); }

// Paragraphs follow no style object of their own in this engine: the style they were
// given is the character formatting's style name.
HRESULT TextBox::GetParagraphStylePart(LONG index, IUnknown** part, LONG flags) {
  if (!part) return E_POINTER;
  *part = nullptr;
  // A valid index gives S_FALSE, which passes a SUCCEEDED test although part is null, so a caller
  // has to look at the pointer itself.
  return index >= 0 && index < content_.ParagraphCount() ? S_FALSE : E_INVALIDARG;
}

}  // namespace drawcore
