// The value pages of the text style sheet as the user sees and changes them: the format
// page in modify mode, the text box and border pages in override mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "letterstylefixture.h"
#include "prefkeeper/prefstextbox.h"
#include "shell/styleeditortest.h"
#include "win/gdi.h"

namespace letterstyle_testing {
namespace {

// Control ids are unique only within one page: 1619 is the size unit here and the paragraph
// separators on the border page, 1612 the size edit here and the shadow offset there. A look or a
// change therefore means something only after the PageStep that selects its page.
constexpr int kFontStyle = 1610, kSizeUnit = 1619, kLineSpacing = 1617;
constexpr int kBoxPage = 0;
// The two alignment lists swap roles with the flow. With flow 0 the first list holds the paragraph
// alignment and the second the box alignment; with flow 1 the box alignment moves to the first
// list.
constexpr int kFirstAlignment = 20348, kSecondAlignment = 20349, kFlow = 20352;
constexpr int kBorderType = 20363, kFill = 1616;

// Drives the sheet in two modes. OnFormatPage changes the style it is given and its result is
// compared with IDOK; Overriding works on the active style and the text box preferences, and its
// result is S_OK even when the script ends in Cancel. In both, the script is queued before the
// editor is called, because the sheet is answered during that call.
class letterstyle_Pages : public TextStyleSession {
 protected:
  // Modifies style on the format page with steps, then confirms.
  HRESULT OnFormatPage(IUnknown* style, std::vector<Step> steps) {
    // The page has to be selected before any caller's step can reach its controls, so callers pass
    // only the steps between the page choice and OK.
    steps.insert(steps.begin(), PageStep(kFormatPage));
    steps.push_back(PressStep(IDOK));
    AnswerSheet(std::move(steps));
    return editor->ModifyStyle(style, Document());
  }
  // Unlike OnFormatPage this adds no steps: callers name the page and the closing button
  // themselves, since some scripts end in Cancel.
  HRESULT Overriding(std::vector<Step> steps) {
    AnswerSheet(std::move(steps));
    return editor->OverrideStyle(ActiveStyle().get(), nullptr, Document());
  }
  // A new session, its preferences as they start, and a new editor in it.
  void Fresh() {
    // The editor is let go before the session it was created in is replaced; the new one is then
    // created inside the new session.
    editor = {};
    NewSession();
    ASSERT_EQ(CoCreateInstance(CLSID_EditTextStyle, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                               editor.put_void()),
              S_OK);
  }
  // What a control shows at its last look: a check box its state, any other its text.
  std::wstring Shown(int control, bool checkBox) {
    // The event's x carries a check box's state, while its text is what an edit or a list shows.
    // If the script looks at a control twice, only the later look counts.
    const win::Event seen = Looked(control);
    return checkBox ? (seen.x == BST_CHECKED ? L"[x]" : L"[ ]") : seen.text;
  }
};

// A number as the tables write it.
std::wstring Num(double value) {
  // Six significant digits are enough for the lengths here and hide rounding from unit conversion:
  // 0.25 in comes out as 0.00635 however the double was reached. 32 characters hold the longest
  // result of this format.
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  // Widens character by character, which is right because the digits, sign, point and exponent are
  // plain ASCII.
  return std::wstring(text, text + std::char_traits<char>::length(text));
}
// The prefix keeps a colour from matching a plain number. Red is the lowest byte, so RGB(255, 0,
// 0) reads "colour 255" and RGB(0, 255, 0) reads "colour 65280".
std::wstring Colour(COLORREF colour) { return L"colour " + Num(static_cast<double>(colour)); }

// One control of a page: the value stored before the sheet opens, the entry the control
// then shows, the user's change and the value written back.
template <class Store, class Read>
struct PageCase {
  // Printed with each failed check, so that a failure in the loop tells which row it came from.
  const char* name;
  // Runs before the sheet opens, so the page has to pick the value up by itself.
  Store store;
  int control;
  bool checkBox;
  // In the form Shown returns: "[x]" or "[ ]" for a check box, the entry or edit text for the
  // others.
  std::wstring shown;
  // Runs after the look at the same control, so the look sees the stored value and not this
  // change.
  Step change;
  Read read;
  // Compared as text with what read returns, so both must be formatted the same way.
  std::wstring written;
};

using StyleStore = std::function<void(IUnknown* style)>;
using StyleRead = std::function<std::wstring(IUnknown* style)>;

// A value of a style read through one getter of one of its faces, as the tables write it.
template <class Face, class T>
StyleRead ValueOf(com::Ref<Face> (*face)(IUnknown*), HRESULT (Face::*get)(T*)) {
  // Both pointers are captured by value, so the returned reader does not depend on this call's
  // arguments. The com::Ref returned by face lives to the end of the full expression and so keeps
  // the object alive during the getter call. T follows from the getter, which lets one template
  // serve whole codes and lengths.
  return [face, get](IUnknown* style) {
    T value{};
    (face(style).get()->*get)(&value);
    return Num(static_cast<double>(value));
  };
}

// What the format page shows of stored codes, and what a choice writes.
TEST_F(letterstyle_Pages, TheFormatPageMapsTheStoredCodes) {
  // Bold and underline share one flags value but belong to two controls. Choosing Italic in the
  // font style list has to replace the bold bit and leave the underline bit, which that list does
  // not show.
  com::Ref<IUnknown> underlined = MakeStyle(L"Underlined", 0.004, kVexTextBold | kVexTextUnderline);
  ASSERT_EQ(OnFormatPage(underlined.get(), {LookStep(kFontStyle), ChooseStep(kFontStyle, L"Italic")}), IDOK);
  EXPECT_EQ(Looked(kFontStyle).text, L"Bold");
  EXPECT_EQ(CharsOf(underlined.get()).flags, kVexTextItalic | kVexTextUnderline) << "the underline stays";

  com::Ref<IUnknown> oldPoints = MakeStyle(L"OldPoints", 0.004);
  ASSERT_EQ(Format(oldPoints.get())->SetSizeWithCode(0.004, kVexTextSizeInOldPaperPoints), S_OK);
  // A spacing with no entry of its own leaves the list without a selection, and OK must not take
  // that for a new value.
  ASSERT_EQ(COM_QUERY_AS(IVexCharStyle, oldPoints.get())->SetLineSpacing(1.25), S_OK);
  // Only looks and no change: what is checked afterwards is that confirming an untouched page
  // keeps a value it cannot show.
  ASSERT_EQ(OnFormatPage(oldPoints.get(), {LookStep(kSizeUnit), LookStep(kLineSpacing)}), IDOK);
  EXPECT_EQ(Looked(kSizeUnit).text, L"Paper Points") << "code 14 shows the entry of 11";
  EXPECT_EQ(Looked(kLineSpacing).y, -1) << "1.25 has no entry";
  EXPECT_DOUBLE_EQ(ParaOf(oldPoints.get()).lineSpacing, 1.25) << "and is kept";
}

// The format page writes each change into the style being modified: every control, the
// stored value it shows and what a change writes back.
TEST_F(letterstyle_Pages, TheFormatPageShowsAndWritesEveryValue) {
  using Case = PageCase<StyleStore, StyleRead>;
  // These two wrap a setter so that every row has the same store signature, one reaching the
  // character format and the other the text style itself. The inner lambda returns nothing because
  // ASSERT_EQ can only be used in a function returning void.
  const auto format = [](auto set) { return [set](IUnknown* style) { ASSERT_EQ(set(Format(style).get()), S_OK); }; };
  const auto text = [](auto set) { return [set](IUnknown* style) { ASSERT_EQ(set(Text(style).get()), S_OK); }; };
  const StyleRead colour = [](IUnknown* style) {
    COLORREF value = 0;
    Format(style)->GetColor(&value);
    return Colour(value);
  };
  const StyleRead font = [](IUnknown* style) {
    com::Bstr name;
    Format(style)->GetFontName(name.put());
    return std::wstring(name.Text());
  };
  const StyleRead flags = ValueOf(&Format, &IVexParaStyle::GetFlags);
  const StyleRead language = ValueOf(&Format, &IVexParaStyle::GetLanguage);
  // Reads size and code together, so the "size unit" row also proves that changing the unit leaves
  // the size at 0.004.
  const StyleRead sizeCode = [](IUnknown* style) {
    double size = 0;
    LONG code = 0;
    Format(style)->GetSizeWithCode(&size, &code);
    return Num(size) + L" code " + Num(code);
  };
  // The lambda keeps only the pointer, which is enough for the string literals passed here. The
  // BSTR is needed just for the call and is freed before the result is returned.
  const auto setFont = [](const wchar_t* name) {
    return [name](IVexParaStyle* f) {
      BSTR text = SysAllocString(name);
      HRESULT hr = f->SetFontName(text);
      SysFreeString(text);
      return hr;
    };
  };
  // Lengths are stored in metres and shown in inches: 0.0254 shows as "1.0000 in", and typing "0.5
  // in" stores 0.0127. The underline and font style rows share one flags value, so "underline on"
  // starts from bold with underline and expects bold alone to remain.
  const Case cases[] = {
      {"colour", format([](IVexParaStyle* f) { return f->SetColor(RGB(255, 0, 0)); }), 1615, false, L"Red",
       ChooseStep(1615, L"Blue"), colour, Colour(RGB(0, 0, 255))},
      {"colour by layer (-1) shows the first entry", format([](IVexParaStyle* f) { return f->SetColor(CLR_INVALID); }),
       1615, false, L"By layer", ChooseStep(1615, L"Green"), colour, Colour(RGB(0, 255, 0))},
      {"underline on", format([](IVexParaStyle* f) { return f->SetFlags(kVexTextBold | kVexTextUnderline); }), 1603,
       true, L"[x]", TickStep(1603, false), flags, Num(kVexTextBold)},
      {"underline off", format([](IVexParaStyle* f) { return f->SetFlags(kVexTextItalic); }), 1603, true, L"[ ]",
       TickStep(1603, true), flags, Num(kVexTextItalic | kVexTextUnderline)},
      {"font style", format([](IVexParaStyle* f) { return f->SetFlags(kVexTextItalic); }), 1610, false, L"Italic",
       ChooseStep(1610, L"Bold Italic"), flags, Num(kVexTextBold | kVexTextItalic)},
      {"font style regular", format([](IVexParaStyle* f) { return f->SetFlags(kVexTextBold | kVexTextItalic); }), 1610,
       false, L"Bold Italic", ChooseStep(1610, L"Regular"), flags, Num(0)},
      {"alignment", text([](IVexCharStyle* t) { return t->SetJustification(2); }), 1614, false, L"Right",
       ChooseStep(1614, L"Centred"), ValueOf(&Text, &IVexCharStyle::GetJustification), Num(1)},
      {"alignment centred", text([](IVexCharStyle* t) { return t->SetJustification(1); }), 1614, false, L"Centred",
       ChooseStep(1614, L"Left"), ValueOf(&Text, &IVexCharStyle::GetJustification), Num(0)},
      {"font", format(setFont(L"DejaVu Serif")), 1608, false, L"DejaVu Serif", ChooseStep(1608, L"DejaVu Sans Mono"),
       font, L"DejaVu Sans Mono"},
      {"script", format([](IVexParaStyle* f) { return f->SetLanguage(0x0407); }), 1639, false, L"German",
       ChooseStep(1639, L"French"), language, Num(0x040C)},
      {"line spacing", text([](IVexCharStyle* t) { return t->SetLineSpacing(1.5); }), 1617, false, L"1.5 Lines",
       ChooseStep(1617, L"Double"), ValueOf(&Text, &IVexCharStyle::GetLineSpacing), Num(2.0)},
      {"size mode", text([](IVexCharStyle* t) { return t->SetUnitKind(kVexTextModelUnits); }), 1618, false,
       L"Model Size", ChooseStep(1618, L"Paper Size"), ValueOf(&Text, &IVexCharStyle::GetUnitKind), Num(kVexTextPaperUnits)},
      {"size unit", format([](IVexParaStyle* f) { return f->SetSizeWithCode(0.004, kVexTextSizeInModelPoints); }),
       1619, false, L"Model Points", ChooseStep(1619, L"Points"), sizeCode,
       Num(0.004) + L" code " + Num(kVexTextSizeInPoints)},
      {"distance before", text([](IVexCharStyle* t) { return t->SetSpaceBefore(0.0254); }), 1626, false,
       L"1.0000 in", TypeStep(1626, L"0.5 in"), ValueOf(&Text, &IVexCharStyle::GetSpaceBefore), Num(0.0127)},
      {"distance after", text([](IVexCharStyle* t) { return t->SetSpaceAfter(0.0127); }), 1627, false, L"0.5000 in",
       TypeStep(1627, L"2 in"), ValueOf(&Text, &IVexCharStyle::GetSpaceAfter), Num(0.0508)},
  };
  for (const Case& c : cases) {
    // Several ids occur in more than one row, for example 1610 for both font styles, so the looks
    // of the row before are dropped first.
    session->Events().Clear();
    // Each row gets a style of its own, named after the row, so a value stored by one row cannot
    // reach the next one and the active style stays as it was.
    com::Ref<IUnknown> style = MakeStyle(std::wstring(L"Format ") + std::wstring(c.name, c.name + std::char_traits<char>::length(c.name)), 0.004);
    c.store(style.get());
    ASSERT_EQ(OnFormatPage(style.get(), {LookStep(c.control), c.change}), IDOK) << c.name;
    EXPECT_EQ(Shown(c.control, c.checkBox), c.shown) << c.name;
    // Read from the same style object that was handed to the editor: modifying changes it in
    // place, where an override can leave a different style active.
    EXPECT_EQ(c.read(style.get()), c.written) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// The text box page of an override keeps its values and the sheet's OK writes them as the
// text box preferences; the alignment across the flow and the size mode go into the
// overriding style at once.
TEST_F(letterstyle_Pages, TheTextBoxPageShowsAndWritesEveryValue) {
  using Store = std::function<void(KalPrefsTextBox&, IVexCharStyle*)>;
  using Read = std::function<std::wstring(const KalPrefsTextBox&, IVexCharStyle*)>;
  using Case = PageCase<Store, Read>;
  // The three adapters below give every getter the same two-argument form and ignore the argument
  // they do not need. They start from -1, which no preference row expects, so a getter that writes
  // nothing cannot pass as a stored 0.
  const auto number = [](HRESULT (KalPrefsTextBox::*get)(int*) const) {
    return Read([get](const KalPrefsTextBox& p, IVexCharStyle*) {
      int value = -1;
      (p.*get)(&value);
      return Num(value);
    });
  };
  const auto margin = [](HRESULT (KalPrefsTextBox::*get)(double*) const) {
    return Read([get](const KalPrefsTextBox& p, IVexCharStyle*) {
      double value = -1;
      (p.*get)(&value);
      return Num(value);
    });
  };
  // For the two values that the page puts into the overriding style instead of the preferences.
  const auto styleCode = [](HRESULT (IVexCharStyle::*get)(LONG*)) {
    return Read([get](const KalPrefsTextBox&, IVexCharStyle* t) {
      LONG value = -1;
      (t->*get)(&value);
      return Num(value);
    });
  };
  // Control 20348 appears for two different values. With the flow at its start it shows the
  // paragraph alignment, where code 2 is "Right"; with a vertical flow it shows the box alignment,
  // where code 3 is "Justify Box".
  const Case cases[] = {
      {"horizontal justification", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetHorizontalJustification(4); }, 20346,
       false, L"Center Inside", ChooseStep(20346, L"Right"), number(&KalPrefsTextBox::GetHorizontalJustification),
       Num(2)},
      {"vertical justification", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetVerticalJustification(9); }, 20347,
       false, L"Bottom Inside", ChooseStep(20347, L"Middle"), number(&KalPrefsTextBox::GetVerticalJustification),
       Num(2)},
      {"flow", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetFlowOri(1); }, 20352, false, L"Vertical",
       ChooseStep(20352, L"Horizontal"), number(&KalPrefsTextBox::GetFlowOri), Num(0)},
      {"box alignment across a horizontal flow", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetTextBoxAlignment(3); },
       20349, false, L"Justify Box", ChooseStep(20349, L"Bottom"), number(&KalPrefsTextBox::GetTextBoxAlignment),
       Num(2)},
      {"box alignment along a vertical flow",
       [](KalPrefsTextBox& p, IVexCharStyle*) {
         // Without the vertical flow, control 20348 would show the paragraph alignment and the
         // stored box alignment would appear in 20349.
         p.SetFlowOri(1);
         p.SetTextBoxAlignment(1);
       },
       20348, false, L"Center", ChooseStep(20348, L"Justify Box"), number(&KalPrefsTextBox::GetTextBoxAlignment),
       Num(3)},
      {"paragraph alignment", [](KalPrefsTextBox&, IVexCharStyle* t) { ASSERT_EQ(t->SetJustification(2), S_OK); },
       20348, false, L"Right", ChooseStep(20348, L"Center"), styleCode(&IVexCharStyle::GetJustification), Num(1)},
      {"size mode", [](KalPrefsTextBox&, IVexCharStyle* t) { ASSERT_EQ(t->SetUnitKind(kVexTextModelUnits), S_OK); },
       20350, false, L"Model Size", ChooseStep(20350, L"Paper Size"), styleCode(&IVexCharStyle::GetUnitKind),
       Num(kVexTextPaperUnits)},
      {"top margin", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetTopMargin(0.0254); }, 1603, false, L"1.0000 in",
       TypeStep(1603, L"0.5 in"), margin(&KalPrefsTextBox::GetTopMargin), Num(0.0127)},
      {"bottom margin", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetBottomMargin(0.0127); }, 1600, false,
       L"0.5000 in", TypeStep(1600, L"1 in"), margin(&KalPrefsTextBox::GetBottomMargin), Num(0.0254)},
      {"left margin", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetLeftMargin(0.0508); }, 1602, false, L"2.0000 in",
       TypeStep(1602, L"0 in"), margin(&KalPrefsTextBox::GetLeftMargin), Num(0)},
      {"right margin", [](KalPrefsTextBox& p, IVexCharStyle*) { p.SetRightMargin(0.00254); }, 1601, false,
       L"0.1000 in", TypeStep(1601, L"0.25 in"), margin(&KalPrefsTextBox::GetRightMargin), Num(0.00635)},
  };
  for (const Case& c : cases) {
    // A row changes the preferences, and may change the active style as well, so each one starts
    // from a new session.
    Fresh();
    KalPrefsTextBox preferences;
    c.store(preferences, Text(ActiveStyle().get()).get());
    ASSERT_EQ(Overriding({PageStep(kBoxPage), LookStep(c.control), c.change, PressStep(IDOK)}), S_OK) << c.name;
    EXPECT_EQ(Shown(c.control, c.checkBox), c.shown) << c.name;
    // Both sides are fetched again after OK: a new preferences object reads what the sheet stored,
    // and the active style may no longer be the one that was prepared above.
    EXPECT_EQ(c.read(KalPrefsTextBox(), Text(ActiveStyle().get()).get()), c.written) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// The border page of an override keeps its values and the sheet's OK writes them as the
// text box preferences: every control, and each of the 24 border types by its code.
TEST_F(letterstyle_Pages, TheBorderPageShowsAndWritesEveryValue) {
  using Store = std::function<void(KalPrefsTextBox&)>;
  using Read = std::function<std::wstring(const KalPrefsTextBox&)>;
  using Case = PageCase<Store, Read>;
  const auto flag = [](HRESULT (KalPrefsTextBox::*get)(int*) const) {
    return Read([get](const KalPrefsTextBox& p) {
      int value = -1;
      (p.*get)(&value);
      return Num(value);
    });
  };
  const auto length = [](HRESULT (KalPrefsTextBox::*get)(double*) const) {
    return Read([get](const KalPrefsTextBox& p) {
      double value = -1;
      (p.*get)(&value);
      return Num(value);
    });
  };
  const Read borderColour = [](const KalPrefsTextBox& p) {
    COLORREF value = 0;
    p.GetBorderColor(&value);
    return Colour(value);
  };
  // The quotes make an empty name visible in the compared text: no line style reads "style ''".
  const Read lineStyle = [](const KalPrefsTextBox& p) {
    com::Bstr name;
    p.GetBorderLineStyle(name.put());
    return L"style '" + std::wstring(name.Text()) + L"'";
  };
  // Flag and colour are read together because one list sets both. Going from red to no fill must
  // give "fill 0 colour 255", with the colour kept.
  const Read fill = [](const KalPrefsTextBox& p) {
    int on = -1;
    COLORREF colour = 0;
    p.GetFill(&on);
    p.GetFillColor(&colour);
    return L"fill " + Num(on) + L" " + Colour(colour);
  };
  // Widths and offsets on this page are shown in metres, so 0.0005 appears as "0.0005 m", unlike
  // the inches of the margins.
  const Case cases[] = {
      {"border", [](KalPrefsTextBox& p) { p.SetBorder(0); }, kBorderOn, true, L"[ ]", TickStep(kBorderOn, true),
       flag(&KalPrefsTextBox::GetBorder), Num(1)},
      {"line style", [](KalPrefsTextBox& p) { p.SetBorderLineStyle(L"Dot"); },
       1605, false, L"Dot", ChooseStep(1605, L"Dash Dot"), lineStyle, L"style 'Dash Dot'"},
      {"no line style", [](KalPrefsTextBox& p) { p.SetBorderLineStyle(L"Dash"); },
       1605, false, L"Dash", ChooseStep(1605, L"none"), lineStyle, L"style ''"},
      {"border colour", [](KalPrefsTextBox& p) { p.SetBorderColor(RGB(255, 0, 0)); },
       1607, false, L"Red", ChooseStep(1607, L"Blue"), borderColour, Colour(RGB(0, 0, 255))},
      {"line width", [](KalPrefsTextBox& p) { p.SetBorderLineWidth(0.0005); },
       1609, false, L"0.0005 m", TypeStep(1609, L"0.002 m"), length(&KalPrefsTextBox::GetBorderLineWidth), Num(0.002)},
      {"paragraph separators", [](KalPrefsTextBox& p) { p.SetParagraphSeparators(1); },
       1619, true, L"[x]", TickStep(1619, false), flag(&KalPrefsTextBox::GetParagraphSeparators), Num(0)},
      {"shadow", [](KalPrefsTextBox& p) { p.SetShadow(0); },
       1618, true, L"[ ]", TickStep(1618, true), flag(&KalPrefsTextBox::GetShadow), Num(1)},
      {"shadow offset",
       [](KalPrefsTextBox& p) {
         // The offset edit is enabled only while both the border and the shadow are on, so the row
         // turns the shadow on as well.
         p.SetShadow(1);
         p.SetShadowOffset(0.002);
       },
       1612, false, L"0.0020 m", TypeStep(1612, L"0.003 m"), length(&KalPrefsTextBox::GetShadowOffset), Num(0.003)},
      {"no fill takes a colour",
       [](KalPrefsTextBox& p) {
         p.SetFill(0);
         p.SetFillColor(RGB(255, 0, 0));
       },
       kFill, false, L"No Fill", ChooseStep(kFill, L"Green"), fill, L"fill 1 " + Colour(RGB(0, 255, 0))},
      {"a fill colour goes to no fill, keeping the colour",
       [](KalPrefsTextBox& p) {
         p.SetFill(1);
         p.SetFillColor(RGB(255, 0, 0));
       },
       kFill, false, L"Red", ChooseStep(kFill, L"No Fill"), fill, L"fill 0 " + Colour(RGB(255, 0, 0))},
  };
  for (const Case& c : cases) {
    Fresh();
    KalPrefsTextBox preferences;
    preferences.SetBorder(1);  // the border's own controls answer only with the border on
    // Runs after the border is turned on, so that the "border" row can turn it off again for
    // itself.
    c.store(preferences);
    ASSERT_EQ(Overriding({PageStep(kBorderPage), LookStep(c.control), c.change, PressStep(IDOK)}), S_OK) << c.name;
    EXPECT_EQ(Shown(c.control, c.checkBox), c.shown) << c.name;
    EXPECT_EQ(c.read(KalPrefsTextBox()), c.written) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }

  // The type list in its order, each entry with the code it stores.
  const int codes[24] = {2, 13, 22, 20, 15, 9, 3, 4, 17, 10, 23, 19, 7, 16, 1, 11, 24, 18, 5, 12, 21, 6, 14, 8};
  // This first run only collects the names in the type list and cancels, so it stores nothing.
  Fresh();
  ASSERT_EQ(Overriding({PageStep(kBorderPage), LookStep(kBorderType), PressStep(IDCANCEL)}), S_OK);
  std::vector<std::wstring> entries;
  // The look's caption holds all entries, separated by newlines. For "A\nB" the first round takes
  // 0 to 1 and the second starts at 2, where find returns npos; the count then runs to the end of
  // the text and the loop stops before the wrapped start is used.
  for (size_t start = 0, end = 0; end != std::wstring::npos; start = end + 1)
    entries.push_back(Looked(kBorderType).caption.substr(start, (end = Looked(kBorderType).caption.find(L'\n', start)) - start));
  // Must stop the test if it fails, because entries is indexed up to 23 below.
  ASSERT_EQ(entries.size(), 24u);
  for (int i = 0; i < 24; ++i) {
    // Each type is shown once and chosen once: round 0 stores code 2 and picks the second entry,
    // which must write 13, and round 23 wraps round to the first entry.
    const int next = (i + 1) % 24;
    Fresh();
    KalPrefsTextBox preferences;
    preferences.SetBorder(1);
    preferences.SetBorderType(codes[i]);
    ASSERT_EQ(Overriding({PageStep(kBorderPage), LookStep(kBorderType), ChooseStep(kBorderType, entries[next]),
                          PressStep(IDOK)}),
              S_OK);
    EXPECT_EQ(Looked(kBorderType).text, entries[i]) << "code " << codes[i];
    int type = 0;
    // The object that stored the old type before the sheet opened now reads the new one, so the
    // preferences are not held in the object itself.
    preferences.GetBorderType(&type);
    EXPECT_EQ(type, codes[next]) << entries[next];
  }
}

// Zero and a negative size are both refused without a message. The edit must no longer show the
// typed text when it is looked at, and OK must leave the size at exactly 0.004.
TEST_F(letterstyle_Pages, ASizeOfZeroOrBelowIsPutBackSilently) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  for (const wchar_t* refused : {L"0", L"-2"}) {
    // Drops the look of the round before, so the check below sees this round's text.
    session->Events().Clear();
    ASSERT_EQ(OnFormatPage(body.get(), {TypeStep(kSizeEdit, refused), LookStep(kSizeEdit)}), IDOK);
    EXPECT_NE(Looked(kSizeEdit).text, refused);
    EXPECT_TRUE(MessageIds().empty());
    EXPECT_DOUBLE_EQ(CharsOf(body.get()).size, 0.004);
  }
}

// Runs the sheet twice: once looking before the flow is changed, once after. The first run
// cancels, so the second starts again from flow 0.
TEST_F(letterstyle_Pages, TheFlowMovesTheBoxJustifyingEntryBetweenTheAlignmentLists) {
  ASSERT_EQ(Overriding({PageStep(kBoxPage), LookStep(kFirstAlignment), LookStep(kSecondAlignment),
                        ChooseStep(kFlow, L"Vertical"), PressStep(IDCANCEL)}),
            S_OK);
  const auto events = session->Events().OfType("sheetControl");
  // The looks come in script order, so index 1 is the second list; the count is asserted first
  // because of that indexing.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].caption.find(L"Justify Box") != std::wstring::npos, true) << "flow 0: the second list";
  // Needed because Looked goes by control id, and both runs look at the same two lists.
  session->Events().Clear();
  ASSERT_EQ(Overriding({PageStep(kBoxPage), ChooseStep(kFlow, L"Vertical"), LookStep(kFirstAlignment),
                        LookStep(kSecondAlignment), PressStep(IDCANCEL)}),
            S_OK);
  EXPECT_NE(Looked(kFirstAlignment).caption.find(L"Justify Box"), std::wstring::npos);
  EXPECT_EQ(Looked(kSecondAlignment).caption.find(L"Justify Box"), std::wstring::npos);
}

TEST_F(letterstyle_Pages, TheBorderControlsFollowTheBorderAndItsType) {
  // The controls that follow the border check box alone. The shadow offset also needs the shadow,
  // and the fill follows the border type, so neither belongs here.
  const int dependents[] = {kBorderType, 1605, 1607, 1609, 1619, 1618};
  std::vector<Step> steps = {PageStep(kBorderPage), TickStep(kBorderOn, false), LookStep(kBorderOn), LookStep(kBorderType)};
  for (int id : dependents) steps.push_back(LookStep(id));
  steps.push_back(PressStep(IDCANCEL));
  ASSERT_EQ(Overriding(steps), S_OK);
  // The answer of a look is 1 for an enabled control and 0 for a disabled one; the check box
  // itself has to stay usable so that the border can be turned on again.
  EXPECT_EQ(Looked(kBorderOn).answer, 1);
  for (int id : dependents) EXPECT_EQ(Looked(id).answer, 0) << id;

  for (const wchar_t* noFill : {L"Callout Left", L"Callout Right"}) {  // types 6 and 7
    session->Events().Clear();
    // The border goes on first because a type without fill disables the fill list only while the
    // border is on.
    ASSERT_EQ(Overriding({PageStep(kBorderPage), TickStep(kBorderOn, true), ChooseStep(kBorderType, noFill),
                          LookStep(kFill), ChooseStep(kBorderType, L"Rectangle"), LookStep(1612), PressStep(IDCANCEL)}),
              S_OK);
    const auto looks = session->Events().OfType("sheetControl");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].answer, 0) << "no fill for this type";
  }
}

// Checks the code mapping against fixed names, where the loop over all types takes its names from
// the list itself. Code 13 stands second in the list, and "Diamond" stores 10, the code in tenth
// place.
TEST_F(letterstyle_Pages, TheBorderTypeAStoredCodeShowsAndReadsBack) {
  KalPrefsTextBox preferences;
  ASSERT_EQ(preferences.SetBorder(1), S_OK);
  ASSERT_EQ(preferences.SetBorderType(13), S_OK);
  ASSERT_EQ(Overriding({PageStep(kBorderPage), LookStep(kBorderType), ChooseStep(kBorderType, L"Diamond"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Looked(kBorderType).text, L"Banner") << "code 13 is the second entry";
  int type = 0;
  ASSERT_EQ(preferences.GetBorderType(&type), S_OK);
  EXPECT_EQ(type, 10);
}

}  // namespace
}  // namespace letterstyle_testing
