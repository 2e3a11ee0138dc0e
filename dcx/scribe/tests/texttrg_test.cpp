// The typing target, through the text placement command: presses on the text select by
// character, word and paragraph within the double-click time; the clipboard keys are
// undo steps of their own.
#include <gtest/gtest.h>

#include "scribefixture.h"
#include "shell/script.h"
#include "win/api.h"
#include "win/keyboard.h"

namespace scribe_testing {
namespace {

class scribe_Typing : public TextSession {
 protected:
  // A box at (10, 40) holding text, being typed.
  void PlaceText(const std::wstring& text) {
    Click(10, 40);
    Chars(text);
  }
  // A model point on the first line of text, nearest to the caret before character index.
  std::pair<double, double> At(const std::wstring& text, size_t index) {
    double x = 10 + Width(text.substr(0, index)) + Width(text.substr(index, 1)) / 4;
    return {x, 40 - LineHeight() / 2};
  }
  void Press(std::pair<double, double> at) { Click(at.first, at.second); }
  std::string BoxText() { return Text(Boxes()[0]); }
  // A message of the keyboard or the input method reaches the view.
  void Post(UINT message, WPARAM wParam, LPARAM lParam = 1) {
    PostMessage(session->ViewWindow(), message, wParam, lParam);
    session->Pump();
  }
  size_t ImePlacements() { return session->Events().OfType("positionIME").size(); }
};

TEST_F(scribe_Typing, PressesWithinTheDoubleClickTimeSelectACharacterAWordAndAParagraph) {
  const std::wstring text = L"one two three";
  PlaceText(text);
  Press(At(text, 5));
  Press(At(text, 5));  // a word, with its space
  Chars(L"X");
  EXPECT_EQ(BoxText(), "one Xthree");
  session->Wait(GetDoubleClickTime() + 1);
  const std::wstring now = L"one Xthree";
  for (int press = 0; press < 3; ++press) Press(At(now, 6));  // the paragraph
  Chars(L"Z");
  EXPECT_EQ(BoxText(), "Z");
}

TEST_F(scribe_Typing, APressOnAnotherCharacterStartsAgainAtOneCharacter) {
  const std::wstring text = L"alpha beta";
  PlaceText(text);
  Press(At(text, 1));
  Press(At(text, 7));  // within the time, but elsewhere: the caret only
  Chars(L"-");
  EXPECT_EQ(BoxText(), "alpha b-eta");
}

TEST_F(scribe_Typing, ClipboardKeysAreUndoStepsOfTheirOwnAndTypingGoesOnInAFreshStep) {
  const std::wstring text = L"cut me";
  PlaceText(text);
  Press(At(text, 1));
  Press(At(text, 1));  // "cut "
  session->Key('X', shell::kCtrl);
  EXPECT_EQ(BoxText(), "me");
  session->Wait(GetDoubleClickTime() + 1);
  Press(At(L"me", 1));
  session->Key(VK_END);
  session->Key('V', shell::kCtrl);
  EXPECT_EQ(BoxText(), "mecut ");
  Chars(L"!");
  RightClick(10, 40);
  EXPECT_EQ(BoxText(), "mecut !");
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Text", L"Paste Text", L"Cut Text", L"Text"}));
  Undo();  // the typing after the paste
  EXPECT_EQ(BoxText(), "mecut ");
  Undo();  // the paste
  EXPECT_EQ(BoxText(), "me");
}

TEST_F(scribe_Typing, CtrlWithAnotherLetterTypesNothingAndKeysMoveTheCaret) {
  PlaceText(L"ab");
  session->Key('B', shell::kCtrl);
  session->Key(VK_LEFT);
  Chars(L"X");
  session->Key(VK_HOME);
  session->Key(VK_DELETE);
  session->Key(VK_RETURN);
  EXPECT_EQ(BoxText(), "\rXb");
  session->Key(VK_BACK);
  EXPECT_EQ(BoxText(), "Xb");
}

// Bytes of a double-byte code page: a lead byte and its trail byte make one character of
// the keyboard's code page.
TEST_F(scribe_Typing, ALeadByteJoinsItsTrailByteUnderADoubleByteKeyboard) {
  win::SetKeyboardLanguage(0x0411);  // Japanese: code page 932
  PlaceText(L"a");
  PostMessage(session->ViewWindow(), WM_CHAR, 0x82, 1);
  Post(WM_CHAR, 0xA0);
  EXPECT_EQ(Boxes()[0]["geometry"]["text"], "a\u3042");
  Post(WM_CHAR, 0x82);  // its trail byte never comes
  Chars(L"b");
  EXPECT_EQ(Boxes()[0]["geometry"]["text"], "a\u3042b") << "a lone lead byte types nothing";
  EXPECT_EQ(Boxes()[0]["geometry"]["runs"].back()["format"]["language"], 0x0411) << "the keyboard's language";
}

TEST_F(scribe_Typing, ASingleByteCharacterIsConvertedFromTheKeyboardsCodePage) {
  win::SetKeyboardLanguage(0x0419);  // Russian: code page 1251
  PlaceText(L"a");
  Post(WM_CHAR, 0xC4);
  EXPECT_EQ(Boxes()[0]["geometry"]["text"], "a\u0414");
}

TEST_F(scribe_Typing, AnInputMethodTypesItsCharactersAndHoldsPressesWhileItComposes) {
  win::SetKeyboardLanguage(0x0411);
  PlaceText(L"a");
  Post(WM_IME_STARTCOMPOSITION, 0);
  Post(WM_IME_COMPOSITION, 0);
  EXPECT_EQ(ImePlacements(), 1u) << "placed at the first composition message";
  Post(WM_IME_COMPOSITION, 0);
  EXPECT_EQ(ImePlacements(), 1u);
  Click(500, 500);  // off the text, but held while the input method composes
  Post(WM_IME_CHAR, 0x65E5);
  Post(WM_IME_ENDCOMPOSITION, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0]["geometry"]["text"], "a\u65e5");
  Click(500, 500);
  EXPECT_EQ(Boxes().size(), 2u) << "after the composition a press off the text finishes the box and places the next";
}

}  // namespace
}  // namespace scribe_testing
