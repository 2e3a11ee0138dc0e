/*
 * Reads and writes the text box defaults, each kept under its own value name. The methods only
 * pair a name with one of the helpers, which are split by kind: integers, on/off flags, colors and
 * lengths. Integers, flags and colors are stored through IntPref, lengths and the line style
 * through TextPref. A getter and its setter must use the same name, since the name is all that
 * ties them together.
 */
#include "prefkeeper/prefstextbox.h"

#include "com/bstr.h"
#include "prefaccess.h"
#include "textpref.h"

using prefkeeper::IntPref;
using prefkeeper::TextPref;

namespace {

// Serves the flags as well as the integers; the two kinds differ only in how they are written.
HRESULT ReadTextBoxInt(const wchar_t* name, int* value) { return prefkeeper::ReadInt(IntPref::TextBox(name), value); }
HRESULT WriteTextBoxInt(const wchar_t* name, int value) { return prefkeeper::WriteInt(IntPref::TextBox(name), value); }
// For the on/off values, which take the WriteFlag path where WriteTextBoxInt would treat the
// argument as a number.
HRESULT WriteTextBoxFlag(const wchar_t* name, int on) { return prefkeeper::WriteFlag(IntPref::TextBox(name), on); }

// Once the pointer is known to be good this returns S_OK, whatever Read had to do to come up with
// a color.
HRESULT ReadTextBoxColor(const wchar_t* name, COLORREF* color) {
  if (!color) return E_POINTER;
  *color = IntPref::TextBox(name).Read();
  return S_OK;
}
// Keeps the low 24 bits, the three color bytes of a COLORREF, and drops the top byte: 0x02336699
// is stored as 0x00336699. A color with that byte set therefore reads back changed.
HRESULT WriteTextBoxColor(const wchar_t* name, COLORREF color) { return IntPref::TextBox(name).Write(color & 0xFFFFFF); }

// Lengths are kept as text, and ReadLength and WriteLength do the conversion, so callers see only
// doubles. A null pointer is the one failure reported here.
HRESULT ReadTextBoxLength(const wchar_t* name, double* value) {
  if (!value) return E_POINTER;
  *value = TextPref::TextBox(name).ReadLength();
  return S_OK;
}
HRESULT WriteTextBoxLength(const wchar_t* name, double value) { return TextPref::TextBox(name).WriteLength(value); }

}  // namespace

HRESULT KalPrefsTextBox::GetHorizontalJustification(int* value) const {
  return ReadTextBoxInt(L"HorizontalJustification", value);
}
// Whether a value is acceptable is left to WriteInt and the pref made for this name; nothing is
// checked on the way, here or in the other integer setters.
HRESULT KalPrefsTextBox::SetHorizontalJustification(int value) {
  return WriteTextBoxInt(L"HorizontalJustification", value);
}
HRESULT KalPrefsTextBox::GetVerticalJustification(int* value) const {
  return ReadTextBoxInt(L"VerticalJustification", value);
}
HRESULT KalPrefsTextBox::SetVerticalJustification(int value) { return WriteTextBoxInt(L"VerticalJustification", value); }
HRESULT KalPrefsTextBox::GetTextBoxAlignment(int* value) const { return ReadTextBoxInt(L"TextBoxAlignment", value); }
HRESULT KalPrefsTextBox::SetTextBoxAlignment(int value) { return WriteTextBoxInt(L"TextBoxAlignment", value); }
HRESULT KalPrefsTextBox::GetFlowOri(int* value) const { return ReadTextBoxInt(L"FlowOri", value); }
HRESULT KalPrefsTextBox::SetFlowOri(int value) { return WriteTextBoxInt(L"FlowOri", value); }
HRESULT KalPrefsTextBox::GetBorder(int* on) const { return ReadTextBoxInt(L"Border", on); }
// Border, shadow, fill and paragraph separators are the four values written as flags.
HRESULT KalPrefsTextBox::SetBorder(int on) { return WriteTextBoxFlag(L"Border", on); }
HRESULT KalPrefsTextBox::GetShadow(int* on) const { return ReadTextBoxInt(L"Shadow", on); }
HRESULT KalPrefsTextBox::SetShadow(int on) { return WriteTextBoxFlag(L"Shadow", on); }
HRESULT KalPrefsTextBox::GetFill(int* on) const { return ReadTextBoxInt(L"Fill", on); }
HRESULT KalPrefsTextBox::SetFill(int on) { return WriteTextBoxFlag(L"Fill", on); }
HRESULT KalPrefsTextBox::GetParagraphSeparators(int* on) const { return ReadTextBoxInt(L"ParagraphSeparators", on); }
HRESULT KalPrefsTextBox::SetParagraphSeparators(int on) { return WriteTextBoxFlag(L"ParagraphSeparators", on); }
HRESULT KalPrefsTextBox::GetBorderType(int* type) const { return ReadTextBoxInt(L"BorderType", type); }
// Written as a number and not as a flag, apart from the Border switch, so changing the type does
// not turn the border on or off.
HRESULT KalPrefsTextBox::SetBorderType(int type) { return WriteTextBoxInt(L"BorderType", type); }
HRESULT KalPrefsTextBox::GetBorderColor(COLORREF* color) const { return ReadTextBoxColor(L"BorderColor", color); }
HRESULT KalPrefsTextBox::SetBorderColor(COLORREF color) { return WriteTextBoxColor(L"BorderColor", color); }
HRESULT KalPrefsTextBox::GetFillColor(COLORREF* color) const { return ReadTextBoxColor(L"FillColor", color); }
HRESULT KalPrefsTextBox::SetFillColor(COLORREF color) { return WriteTextBoxColor(L"FillColor", color); }
HRESULT KalPrefsTextBox::GetLeftMargin(double* margin) const { return ReadTextBoxLength(L"LeftMargin", margin); }
// The margins, the shadow offset and the border line width all take this route, and the result of
// WriteLength goes back to the caller unchanged.
HRESULT KalPrefsTextBox::SetLeftMargin(double margin) { return WriteTextBoxLength(L"LeftMargin", margin); }
HRESULT KalPrefsTextBox::GetRightMargin(double* margin) const { return ReadTextBoxLength(L"RightMargin", margin); }
HRESULT KalPrefsTextBox::SetRightMargin(double margin) { return WriteTextBoxLength(L"RightMargin", margin); }
HRESULT KalPrefsTextBox::GetTopMargin(double* margin) const { return ReadTextBoxLength(L"TopMargin", margin); }
HRESULT KalPrefsTextBox::SetTopMargin(double margin) { return WriteTextBoxLength(L"TopMargin", margin); }
HRESULT KalPrefsTextBox::GetBottomMargin(double* margin) const { return ReadTextBoxLength(L"BottomMargin", margin); }
HRESULT KalPrefsTextBox::SetBottomMargin(double margin) { return WriteTextBoxLength(L"BottomMargin", margin); }
HRESULT KalPrefsTextBox::GetShadowOffset(double* offset) const { return ReadTextBoxLength(L"ShadowOffset", offset); }
HRESULT KalPrefsTextBox::SetShadowOffset(double offset) { return WriteTextBoxLength(L"ShadowOffset", offset); }
HRESULT KalPrefsTextBox::GetBorderLineWidth(double* width) const { return ReadTextBoxLength(L"BorderLineWidth", width); }
HRESULT KalPrefsTextBox::SetBorderLineWidth(double width) { return WriteTextBoxLength(L"BorderLineWidth", width); }

// Hands out a newly allocated BSTR that the caller owns and must release with SysFreeString.
HRESULT KalPrefsTextBox::GetBorderLineStyle(BSTR* name) const {
  if (!name) return E_POINTER;
  *name = SysAllocString(TextPref::TextBox(L"BorderLineStyle").Read().c_str());
  // SysAllocString gives a non-null BSTR even for empty text, so null here means that the
  // allocation failed.
  return *name ? S_OK : E_OUTOFMEMORY;
}

// A null name is stored as empty text and is not an error.
HRESULT KalPrefsTextBox::SetBorderLineStyle(LPCOLESTR name) {
  return TextPref::TextBox(L"BorderLineStyle").Write(name ? name : L"");
}
