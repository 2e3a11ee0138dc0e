// The main text ribbon: its font box lists the font manager's fonts, and a font picked
// there formats what is typed next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"
#include "prefkeeper/preferences.h"
#include "render/font_set.h"
#include "style/style.h"
#include "resfile/utf8.h"
#include "scribefixture.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"
#include "win/keyboard.h"
#include "win/textapi.h"

namespace scribe_testing {
namespace {


// The entries of combo box id on the awake ribbon that has it, in their order.
std::vector<std::wstring> RibbonComboEntries(int id) {
  // A ribbon that holds id must be awake when this is called, so the command has to be started
  // first.
  VexRibbon* ribbon = VexRibbon::AwakeWith(id);
  std::vector<std::wstring> names;
  // On failure CB_GETCOUNT returns -1, the loop does not run and the list comes back empty.
  LRESULT count = ribbon->SendDlgItemMessage(id, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer length, so entries must stay within 127 characters and the
    // terminator.
    wchar_t name[128] = {};
    ribbon->SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    names.push_back(name);
  }
  return names;
}

class scribe_Ribbon : public TextSession {
 protected:
  // Looked up at each call, so it follows whichever ribbon is awake at that moment.
  VexRibbon* Ribbon() { return VexRibbon::AwakeWith(IDC_TEXT_FONT); }
  std::vector<std::wstring> FontList() { return RibbonComboEntries(IDC_TEXT_FONT); }
  // The user picks the font from the list.
  void PickFont(const std::wstring& name) {
    // The start index -1 makes the search cover the list from its first entry. Only a whole name
    // matches, though case is ignored.
    LRESULT index = Ribbon()->SendDlgItemMessage(IDC_TEXT_FONT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(index, 0) << resfile::WideToUtf8Lossy(name);
    // Selecting by message does not make a combo box notify its parent, so by itself this would
    // change the display and no text.
    Ribbon()->SendDlgItemMessage(IDC_TEXT_FONT, CB_SETCURSEL, static_cast<WPARAM>(index));
    CWnd* combo = Ribbon()->GetDlgItem(IDC_TEXT_FONT);
    // This is the notification a user's pick would cause: the id in the low word, the code in the
    // high word and the combo's handle as the second parameter.
    Ribbon()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEXT_FONT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    session->Pump();
  }
  std::wstring ShownFont() {
    LRESULT index = Ribbon()->SendDlgItemMessage(IDC_TEXT_FONT, CB_GETCURSEL);
    // CB_GETCURSEL returns -1 when no entry is selected; the tests read the empty string as a
    // selection of mixed fonts.
    if (index < 0) return L"";
    wchar_t name[128] = {};
    Ribbon()->SendDlgItemMessage(IDC_TEXT_FONT, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    return name;
  }
};

TEST_F(scribe_Ribbon, TheFontListHoldsThePackagedFacesOnly) {
  ASSERT_NE(Ribbon(), nullptr);
  std::vector<std::wstring> expected;
  // The expected names come from the packaged font set and not from the fonts installed on the
  // machine. The comparison covers their order too.
  for (const std::string& family : render::FontSet::Pinned().Families()) expected.push_back(resfile::Utf8ToWideLossy(family));
  EXPECT_EQ(FontList(), expected);
  EXPECT_EQ(ShownFont(), L"DejaVu Sans");
}

TEST_F(scribe_Ribbon, APickedFontFormatsWhatIsTypedNextAndTheRibbonFollowsTheCaret) {
  Click(10, 40);
  Chars(L"ab");
  // The caret stands behind "ab", so the font applies to what follows and opens a second run.
  PickFont(L"DejaVu Serif");
  Chars(L"cd");
  nlohmann::json runs = Boxes()[0]["geometry"]["runs"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["format"]["font"], "DejaVu Sans");
  EXPECT_EQ(runs[1]["format"]["font"], "DejaVu Serif");
  // The serif run is measured with its own face, as Width gives the measure used for the sans run.
  double serif = render::RunWidth({"DejaVu Serif"}, L"cd", kCharSize);
  EXPECT_NEAR(BoxField(Boxes()[0], "width"), Width(L"ab") + serif, 1e-9);
  EXPECT_EQ(ShownFont(), L"DejaVu Serif");
  // A second press within the double-click time selects the word: its fonts are mixed.
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);
  EXPECT_EQ(ShownFont(), L"");
  // Without this wait the next click would count as another press of the same series and would not
  // simply place the caret.
  session->Wait(GetDoubleClickTime() + 1);
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);  // the caret back in the sans run
  EXPECT_EQ(ShownFont(), L"DejaVu Sans");
}

TEST_F(scribe_Ribbon, TheSizeFieldShowsZeroForASelectionOfTwoSizes) {
  Click(10, 40);
  Chars(L"ab");
  // Typed at the caret, so "ab" keeps the former size and "cd" gets 8.
  Type(IDC_TEXT_SIZE, "8 m");
  Chars(L"cd");
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), 8.0);
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);  // the word: two sizes
  // Zero can not be a real size, since the field refuses it, so it is free to stand for a mixed
  // selection.
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), 0.0);
  // End drops the selection and puts the caret behind "cd".
  session->Key(VK_END);
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), 8.0) << "the caret in the larger run";
}

TEST_F(scribe_Ribbon, AScriptChoosesAFontByNameOrIndexAndRefusesAnEntryTheListLacks) {
  Click(10, 40);
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_FONT, "dejavu serif", &error)) << error;
  Chars(L"ab");
  EXPECT_EQ(Boxes()[0]["geometry"]["runs"][0]["format"]["font"], "DejaVu Serif") << "found ignoring case";
  std::vector<std::wstring> fonts = FontList();
  ASSERT_GE(fonts.size(), 2u);
  // A number sign chooses by position, counted from zero, instead of by name.
  ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_FONT, "#0", &error)) << error;
  EXPECT_EQ(ShownFont(), fonts[0]);
  EXPECT_FALSE(session->ChooseInRibbon(IDC_TEXT_FONT, "Comic", &error));
  EXPECT_NE(error.find("has no entry Comic"), std::string::npos) << error;
  // One past the last entry: with two fonts this asks for "#2", while the valid ones are "#0" and
  // "#1".
  EXPECT_FALSE(session->ChooseInRibbon(IDC_TEXT_FONT, "#" + std::to_string(fonts.size()), &error));
  // 1168 is the bold button, so the refusal comes from the kind of control and not from a bad
  // index.
  EXPECT_FALSE(session->ChooseInRibbon(1168, "#0", &error)) << "a button has no entries";
  EXPECT_EQ(ShownFont(), fonts[0]) << "a refused choice changes nothing";
}

TEST_F(scribe_Ribbon, AnEditPutsTheTextIntoTheComboAndMovesTheFocusOn) {
  constexpr int IDC_TEXT_STYLE = 1099;
  std::string error;
  ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, "Title", &error)) << error;
  CString shown;
  Ribbon()->GetDlgItem(IDC_TEXT_STYLE)->GetWindowText(shown);
  EXPECT_EQ(shown.Str(), L"Title");
  // Leaving the combo belongs to this kind of edit. The test with the Enter key further down
  // covers the case where the focus stays in the box.
  EXPECT_NE(::GetFocus(), Ribbon()->GetDlgItem(IDC_TEXT_STYLE)->GetSafeHwnd());
  EXPECT_FALSE(session->EditRibbonCombo(1168, "x", &error)) << "a button has no edit field";
  EXPECT_NE(error.find("no combo box"), std::string::npos) << error;
}


// ---- The style box and the size field -------------------------------------------------------


class scribe_RibbonStyles : public shell::testing::SessionTest {
 protected:
  // The text command must be running before this is used; the tests of this fixture start it
  // themselves, often after preparing a style.
  VexRibbon* Ribbon() { return VexRibbon::AwakeWith(IDC_TEXT_STYLE); }
  // Reads the text in the edit part and not the selected entry, so it also gives a name that was
  // typed and the empty text shown for mixed styles.
  std::wstring StyleText() {
    CString shown;
    Ribbon()->GetDlgItem(IDC_TEXT_STYLE)->GetWindowText(shown);
    return shown.Str();
  }
  std::vector<std::wstring> StyleList() { return RibbonComboEntries(IDC_TEXT_STYLE); }
  // A text style made from the active one, named or not, made active.
  void ActivateStyleFromActive(const wchar_t* name) {
    com::Ref<IVexStyleLibrarian> librarian;
    ASSERT_EQ(HUseStyleLibrarianOf(librarian), S_OK);
    LONG active = 0;
    // The id of the active style is passed on as the parent of the new one.
    ASSERT_EQ(librarian->GetActiveStyleId(TextStyleTypeId, &active, 1), S_OK);
    com::Ref<IUnknown> made;
    // A null name makes an unnamed style, the kind that local changes leave behind.
    ASSERT_EQ(HCreateStyleInLib(DocumentUnknown(), CLSID_VexTextStyle, name, TextStyleTypeId, active, nullptr, made.put()), S_OK);
    // Since the new style becomes active, repeated calls build a chain, each style being the child
    // of the one before.
    ASSERT_EQ(HSetActiveTextStyle(DocumentUnknown(), made.get()), S_OK);
  }
  // Going through one named interface makes it definite which IUnknown of the document is passed
  // on.
  IUnknown* DocumentUnknown() { return static_cast<IVexPersistManager*>(Doc()); }
  HRESULT HUseStyleLibrarianOf(com::Ref<IVexStyleLibrarian>& librarian) {
    com::Ref<IUnknown> holder;
    // The librarian is reached in steps: the document's named object is asked for its holder
    // interface, the holder for the librarian, and that for the style interface.
    HRESULT hr = Doc()->GetNamedObject(L"StyleLibrarian", holder.put());
    if (FAILED(hr)) return hr;
    com::Ref<IVexLibrarianHolder> libraryHolder = COM_QUERY_AS(IVexLibrarianHolder, holder.get());
    com::Ref<IUnknown> found;
    // The null test comes first, so GetLibrarian is not called on a holder that lacks the
    // interface. Either failure is returned as E_FAIL.
    if (!libraryHolder || FAILED(hr = libraryHolder->GetLibrarian(found.put()))) return E_FAIL;
    librarian = COM_QUERY_AS(IVexStyleLibrarian, found.get());
    return librarian ? S_OK : E_NOINTERFACE;
  }
  static int VarFontWidth(const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    // The width has to be taken in the font the expectation is based on. A stock font belongs to
    // the system and is not deleted here.
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }
  // The character values of the active text style (of its nearest character style).
  VexTextCharData ActiveCharacters() {
    // Zeroed, so that a chain without any character style gives empty values and not leftovers.
    VexTextCharData data{};
    com::Ref<IUnknown> active;
    EXPECT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
    com::Ref<IVexStyleLibrarian> librarian;
    EXPECT_EQ(HUseStyleLibrarianOf(librarian), S_OK);
    // Climbs from the active style towards its ancestors and stops at the first one with a
    // character part. For an unnamed style without one, the values come from its parent, or from
    // further up.
    for (com::Ref<IUnknown> style = active; style;) {
      // Declared inside the loop, so it starts out empty for each style.
      com::Ref<IUnknown> characters;
      COM_QUERY_AS(IVexTextParaPart, style.get())->GetCharPart(characters.put());
      if (characters) {
        COM_QUERY_AS(IVexTextCharPart, characters.get())->GetCharData(&data);
        break;
      }
      LONG id = 0;
      COM_QUERY_AS(IVexLibraryStyle, style.get())->GetLibraryId(&id);
      // The same variable passes the style's id in and takes the parent's id out; 0 means there is
      // no parent.
      librarian->GetParentId(id, &id);
      // Emptied before the lookup, so the loop ends when there is no parent instead of visiting
      // the same style again.
      style = com::Ref<IUnknown>();
      if (id) librarian->GetStyleByKey(id, style.put());
    }
    return data;
  }
  // The character size of the first run of the first box, after a click and a character.
  double TypedSize(const std::string& typed) {
    StartCommand("Text_Command");
    // 1062 is the size field. It is filled before the click, so the box starts with the size under
    // test.
    Type(1062, typed);
    Click(10, 40);
    // The box is not finished; its runs can be read while it is still being typed.
    session->Chars(L"x");
    return Elements("textBox")[0]["geometry"]["runs"][0]["format"]["size"];
  }
};

TEST_F(scribe_RibbonStyles, TheStyleBoxListsTheTextStylesAndShowsTheActiveOne) {
  // Made before the command starts, so the ribbon finds the style when it fills the list. The long
  // name forces the drop-down to be wider than "Normal" would need.
  ActivateStyleFromActive(L"A rather long title style");
  StartCommand("Text_Command");
  // Normal stands first although the other name comes before it in the alphabet, so the list is
  // not sorted by name.
  EXPECT_EQ(StyleList(), (std::vector<std::wstring>{L"Normal", L"A rather long title style"}));
  EXPECT_EQ(StyleText(), L"A rather long title style");
  EXPECT_GE(Ribbon()->SendDlgItemMessage(IDC_TEXT_STYLE, CB_GETDROPPEDWIDTH), VarFontWidth(L"A rather long title style") + 25)
      << "the drop-down shows the widest name whole";
}

// The style changes belong to the undo step of the box typed after them.
TEST_F(scribe_RibbonStyles, BoldAFontAndASizeFromTheRibbonChangeTheActiveTextStyle) {
  StartCommand("Text_Command");
  std::string error;
  // No box has been started, so there is no text to format and the ribbon's changes go to the
  // active style.
  ASSERT_TRUE(session->PressRibbonButton(1168, &error)) << error;
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, kVexTextBold);
  // 1135 is the font combo. The font must be added to the bold set before, not replace it.
  ASSERT_TRUE(session->ChooseInRibbon(1135, "DejaVu Serif", &error)) << error;
  EXPECT_STREQ(ActiveCharacters().fontName, L"DejaVu Serif");
  Type(1062, "7 m");
  EXPECT_DOUBLE_EQ(ActiveCharacters().size, 7.0);
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, kVexTextBold) << "each change builds on the one before";
  Click(10, 40);
  session->Chars(L"x");
  // Finishes the box and closes its step, which takes in the three style changes made before the
  // click.
  RightClick(10, 40);
  nlohmann::json format = Elements("textBox")[0]["geometry"]["runs"][0]["format"];
  EXPECT_TRUE(format["bold"]);
  EXPECT_EQ(format["font"], "DejaVu Serif");
  // A second start shows that the changes live in the document's active style and not in the
  // ribbon that made them.
  StartCommand("Text_Command");
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, kVexTextBold) << "kept with the box";
  EXPECT_EQ(Ribbon()->IsDlgButtonChecked(1168), static_cast<UINT>(BST_CHECKED)) << "the next command starts from it";
  EXPECT_EQ(StyleText(), L"Normal") << "the changed style has no name: its named parent shows";
  // A single undo must be enough, because the style changes made no steps of their own.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, 0) << "undo takes the box and the style changes back";
}

TEST_F(scribe_RibbonStyles, ANewNameInTheStyleBoxMakesAStyleOfThatNameAndAKnownNameNothing) {
  StartCommand("Text_Command");
  std::string error;
  // The name is not in the list, so leaving the box with it creates the style and makes it active.
  ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, "Heading", &error)) << error;
  EXPECT_EQ(StyleList(), (std::vector<std::wstring>{L"Normal", L"Heading"}));
  EXPECT_EQ(StyleText(), L"Heading");
  com::Ref<IUnknown> heading, chars, active;
  ASSERT_EQ(HGetTextStyle(DocumentUnknown(), L"Heading", heading.put()), S_OK);
  ASSERT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
  EXPECT_EQ(active.get(), heading.get()) << "the new style is the active one";
  // A text style has a paragraph part and a character part that are separate objects, so the name
  // is checked on both.
  COM_QUERY_AS(IVexTextParaPart, heading.get())->GetCharPart(chars.put());
  ASSERT_TRUE(chars);
  BSTR name = nullptr;
  COM_QUERY_AS(IVexTextCharStyle, chars.get())->GetName(&name);
  EXPECT_STREQ(name, L"Heading") << "its character style bears the name too";
  // The string was allocated for the caller, who has to free it.
  SysFreeString(name);
  // Normal is listed already, so the list must stay at two entries.
  ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, "Normal", &error)) << error;
  EXPECT_EQ(StyleList().size(), 2u) << "a known name makes nothing";
}

TEST_F(scribe_RibbonStyles, PickingTheActiveNameWithLocalChangesAsksAndCancellingStillActivatesIt) {
  StartCommand("Text_Command");
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(1168, &error)) << error;  // a local change: bold
  // The answer is queued beforehand, because the dialog opens and has to be answered inside the
  // ChooseInRibbon call.
  session->QueueAnswer(
      {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {}, .button = IDCANCEL, .steps = {}});
  ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, "Normal", &error)) << error;
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u) << "the reapply question";
  com::Ref<IUnknown> normal, active;
  ASSERT_EQ(HGetTextStyle(DocumentUnknown(), L"Normal", normal.put()), S_OK);
  ASSERT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
  // Cancelling refuses the question, not the pick: the named style replaces the unnamed one that
  // held bold, and the local change is dropped.
  EXPECT_EQ(active.get(), normal.get());
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, 0) << "the named style as it is";
  EXPECT_EQ(Ribbon()->IsDlgButtonChecked(1168), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(scribe_RibbonStyles, AnsweringRedefineGivesTheNamedStyleTheLocalChanges) {
  StartCommand("Text_Command");
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(1168, &error)) << error;
  // This time the dialog is closed with OK and with control 1002 set to 1, which sends the local
  // changes into Normal.
  session->QueueAnswer(
      {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {{1002, L"1"}}, .button = IDOK, .steps = {}});
  ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, "Normal", &error)) << error;
  com::Ref<IUnknown> normal, active;
  ASSERT_EQ(HGetTextStyle(DocumentUnknown(), L"Normal", normal.put()), S_OK);
  ASSERT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
  // The active style is the named object itself, so the bold found next comes from Normal and not
  // from a local style that stayed active.
  EXPECT_EQ(active.get(), normal.get());
  EXPECT_EQ(ActiveCharacters().flags & kVexTextBold, kVexTextBold) << "redefined with bold";
}

TEST_F(scribe_RibbonStyles, AnUnnamedActiveStyleShowsItsNearestNamedParent) {
  // Builds Normal, Title, unnamed, unnamed. Two unnamed levels make sure the search climbs further
  // than one parent.
  ActivateStyleFromActive(L"Title");
  ActivateStyleFromActive(nullptr);
  ActivateStyleFromActive(nullptr);
  StartCommand("Text_Command");
  EXPECT_EQ(StyleText(), L"Title");
  EXPECT_EQ(StyleList(), (std::vector<std::wstring>{L"Normal", L"Title"})) << "unnamed styles are not listed";
}

TEST_F(scribe_RibbonStyles, EnterAfterANewNameInTheStyleBoxMakesTheStyle) {
  StartCommand("Text_Command");
  CWnd* combo = Ribbon()->GetDlgItem(IDC_TEXT_STYLE);
  ::SetFocus(combo->GetSafeHwnd());
  combo->SetWindowText(L"Caption");  // typed into the box, which keeps the focus
  // The key goes to the window with the focus, so the combo must have it by now. Here Enter takes
  // the name, without the focus leaving the box.
  session->Key(VK_RETURN);
  EXPECT_EQ(StyleList(), (std::vector<std::wstring>{L"Normal", L"Caption"}));
  com::Ref<IUnknown> caption, active;
  ASSERT_EQ(HGetTextStyle(DocumentUnknown(), L"Caption", caption.put()), S_OK);
  ASSERT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
  EXPECT_EQ(active.get(), caption.get());
  // The box still holds "Caption", which the first Enter has put into the list.
  session->Key(VK_RETURN);
  EXPECT_EQ(StyleList().size(), 2u) << "Enter on a listed name makes nothing";
}

// The style box follows the style of the text at the caret: each run's own, and nothing
// for a selection of two styles.
TEST_F(scribe_RibbonStyles, TheStyleBoxShowsTheStyleAtTheCaretAndNothingForMixedStyles) {
  StartCommand("Text_Command");
  Type(1062, "5 m");
  std::string error;
  Click(10, 40);
  // The space that ends "ab " keeps the two runs apart as words as well as styles.
  for (const auto& [style, text] : {std::pair{"Plain", L"ab "}, std::pair{"Bold", L"cd"}}) {
    // The edit creates the style; the pick after it then finds a listed name and gives it to the
    // text typed next.
    ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, style, &error)) << error;
    ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, style, &error)) << error;
    session->Chars(text);
  }
  nlohmann::json runs = Elements("textBox")[0]["geometry"]["runs"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["format"]["style"], "Plain");
  // Home puts the caret in the "Plain" run while "Bold" stays the style picked last, so the box
  // must follow the text and not the active style.
  session->Key(VK_HOME);
  EXPECT_EQ(StyleText(), L"Plain") << "the caret in the first run; the active style is Bold";
  session->Key(VK_END);
  EXPECT_EQ(StyleText(), L"Bold");
  // Three quick presses take the paragraph, where two would take one word and so one style. The
  // point lies half a unit inside the box's top-left corner.
  for (int press = 0; press < 3; ++press) Click(10.5, 40 - 0.5);  // the whole paragraph
  EXPECT_EQ(StyleText(), L"") << "two styles selected";
}

// Without text to ask, a picked font takes the keyboard's language when it covers it.
TEST_F(scribe_RibbonStyles, AFontPickedWithoutTextTakesTheKeyboardsLanguageWhenTheFontCoversIt) {
  StartCommand("Text_Command");
  // Noted before any pick, to show that a font without the needed characters leaves the language
  // alone.
  const WORD before = ActiveCharacters().language;
  std::string error;
  win::SetKeyboardLanguage(0x0411);  // Japanese: no packaged face covers it
  ASSERT_TRUE(session->ChooseInRibbon(1135, "DejaVu Serif", &error)) << error;
  EXPECT_EQ(ActiveCharacters().language, before);
  win::SetKeyboardLanguage(0x0408);  // Greek
  // A different font from the one before, now under a language it covers, so both the language and
  // the name must change.
  ASSERT_TRUE(session->ChooseInRibbon(1135, "DejaVu Sans Mono", &error)) << error;
  EXPECT_EQ(ActiveCharacters().language, 0x0408);
  EXPECT_STREQ(ActiveCharacters().fontName, L"DejaVu Sans Mono");
}

TEST_F(scribe_RibbonStyles, TheSizeFieldReadsAndShowsPaperUnitsByThePreference) {
  struct Case {
    const char* preference;  // null: none set
    // The length in metres that a typed "1" should give: an inch is 0.0254, a millimetre 0.001, a
    // centimetre 0.01. Unset and "7" both mean inches.
    double oneUnit;
  } cases[] = {{nullptr, 0.0254}, {"7", 0.0254}, {"1", 0.001}, {"2", 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preference ? c.preference : "unset");
    // A session for each case, so that the preference is in place before the command and its
    // ribbon start.
    NewSession();
    if (c.preference) {
      ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", c.preference), S_OK);
    }
    EXPECT_NEAR(TypedSize("1"), c.oneUnit, 1e-12);
    GUserText shown;
    // The exact comparison of doubles holds here, because oneUnit is copied from the same literals
    // in the table.
    int unit = c.oneUnit == 0.0254 ? UOM_INCH : c.oneUnit == 0.001 ? UOM_MILLIMETRE : UOM_CENTIMETRE;
    ASSERT_TRUE(FormatUnit(UOM_TYPE_LENGTH, c.oneUnit, shown, nullptr, unit));
    // The field is compared with the text the unit formatter gives for this length, so what it
    // reads and what it shows are tested together.
    EXPECT_EQ(Ribbon()->FieldText(1062), shown.c_str());
  }
}

// The box's height and width follow the text style's size kind: paper sizes in the paper
// unit, model sizes in the document's.
TEST_F(scribe_RibbonStyles, TheBoxSizesShowInPaperUnitsWhenTheStyleSizesOnPaper) {
  ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", "1"), S_OK);
  StartCommand("Text_Command");
  // 1384 and 1390 are the two box size fields. A bare 20 in millimetres is 0.02 metres.
  Type(1384, "20");
  EXPECT_NEAR(Field(1384), 0.02, 1e-12) << "millimetres by the preference";
  // The second half needs a new session, as the style's unit kind has to be changed before the
  // command starts.
  NewSession();
  com::Ref<IUnknown> active;
  ASSERT_EQ(HGetActiveTextStyle(DocumentUnknown(), active.put()), S_OK);
  ASSERT_EQ(COM_QUERY_AS(IVexTextParaStyle, active.get())->SetUnitKind(kVexTextModelUnits), S_OK);
  StartCommand("Text_Command");
  Type(1390, "20");
  // The expected value comes from the unit parser itself, so the test does not depend on which
  // unit the document displays.
  double inDocumentUnits = 0.0;
  ASSERT_TRUE(ParseUnit(UOM_TYPE_LENGTH, 0, L"20", &inDocumentUnits));
  EXPECT_NEAR(Field(1390), inDocumentUnits, 1e-12) << "model sizes in the document's display unit";
  // Twenty inches would be 0.508, the result if the field still read paper units without a
  // preference. This shows that the two ways of reading really differ.
  EXPECT_NE(Field(1390), 0.0254 * 20);
}

}  // namespace
}  // namespace scribe_testing
