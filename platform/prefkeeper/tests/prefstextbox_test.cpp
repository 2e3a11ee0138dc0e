/*
 * Checks the text box preferences: the defaults read from an empty registry, then values written
 * through KalPrefsTextBox or by name and read back by the other route or the same one. Flags,
 * lengths, colours and the line style each have their own form as text, and values out of range,
 * text that is no number and unknown names are refused.
 */
#include "prefkeeper/prefstextbox.h"

#include <gtest/gtest.h>

#include "com/bstr.h"
#include "prefkeeper/preferences.h"
#include "win/host.h"

namespace {

class PrefkeeperTextBox : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }
  KalPrefsTextBox prefs;
};

TEST_F(PrefkeeperTextBox, AnEmptyRegistryGivesTheDefaultsOfANewBox) {
  int value = -1;
  // Nine getters share one signature, so a table of member pointers lets a single loop check them,
  // each against its own default.
  struct IntCase {
    HRESULT (KalPrefsTextBox::*get)(int*) const;
    int expected;
  } ints[] = {{&KalPrefsTextBox::GetHorizontalJustification, 0}, {&KalPrefsTextBox::GetVerticalJustification, 1},
              {&KalPrefsTextBox::GetTextBoxAlignment, 0},         {&KalPrefsTextBox::GetFlowOri, 0},
              {&KalPrefsTextBox::GetBorder, 0},                   {&KalPrefsTextBox::GetShadow, 0},
              {&KalPrefsTextBox::GetFill, 0},                     {&KalPrefsTextBox::GetParagraphSeparators, 0},
              {&KalPrefsTextBox::GetBorderType, 1}};
  for (const IntCase& c : ints) {
    // The inner parentheses are needed because a call binds tighter than the .* operator.
    ASSERT_EQ((prefs.*c.get)(&value), S_OK);
    EXPECT_EQ(value, c.expected);
  }
  double length = -1;
  ASSERT_EQ(prefs.GetLeftMargin(&length), S_OK);
  EXPECT_EQ(length, 0.0);
  COLORREF color = 0;
  ASSERT_EQ(prefs.GetFillColor(&color), S_OK);
  EXPECT_EQ(color, RGB(255, 255, 255));
  BSTR style = nullptr;
  ASSERT_EQ(prefs.GetBorderLineStyle(&style), S_OK);
  EXPECT_STREQ(style, L"Solid");
  // The string handed out belongs to the caller, who has to free it.
  SysFreeString(style);
  EXPECT_EQ(prefs.GetBorder(nullptr), E_POINTER);
}

TEST_F(PrefkeeperTextBox, ValuesWrittenByTheCommandOrAScriptAreReadBack) {
  ASSERT_EQ(prefs.SetBorder(5), S_OK);
  ASSERT_EQ(prefs.SetTopMargin(0.0025), S_OK);
  ASSERT_EQ(prefs.SetBorderLineStyle(L"Dashed"), S_OK);
  EXPECT_EQ(prefkeeper::GetPreference("TextBoxBorder"), "1") << "a flag is stored as 1";
  double length = 0;
  prefs.GetTopMargin(&length);
  EXPECT_DOUBLE_EQ(length, 0.0025);
  ASSERT_EQ(prefkeeper::SetPreference("TextBoxLeftMargin", "0.002"), S_OK);
  // The text gives red first, whereas a COLORREF holds red in its lowest byte, so #FF0000 is
  // stored colour 0x0000FF when read as a number.
  ASSERT_EQ(prefkeeper::SetPreference("TextBoxBorderColor", "#FF0000"), S_OK);
  // Writes 0 because the default is 1; the read below could not otherwise tell this write from no
  // write.
  ASSERT_EQ(prefkeeper::SetPreference("TextBoxVerticalJustification", "0"), S_OK);
  prefs.GetLeftMargin(&length);
  EXPECT_DOUBLE_EQ(length, 0.002);
  COLORREF color = 0;
  prefs.GetBorderColor(&color);
  EXPECT_EQ(color, RGB(255, 0, 0));
  int value = -1;
  prefs.GetVerticalJustification(&value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(prefkeeper::GetPreference("TextBoxBorderLineStyle"), "Dashed");
  for (const char* refused : {"-0.001", "wide"})
    EXPECT_EQ(prefkeeper::SetPreference("TextBoxShadowOffset", refused), E_INVALIDARG) << refused;
  EXPECT_EQ(prefkeeper::SetPreference("TextBoxBorderType", "25"), E_INVALIDARG);
  EXPECT_EQ(prefs.SetLeftMargin(-1.0), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("TextBoxNoSuchValue", "1"), E_INVALIDARG);
}

}  // namespace
