// "KalDimPropCmd" as the user runs it over selected dimensions: a value shows only where
// every dimension agrees, only what the user changed is written (with the selector and the
// three precision modes always), in one "Dimension Properties" step; Cancel writes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "gaugestylefixture.h"
#include "prefkeeper/preferences.h"

namespace gaugestyle_testing {
namespace {

// Pages are numbered from zero, so page 7 in the tests below is the eighth. The other constant is
// the id of a control on the gaps page.
constexpr int kPropGapsPage = 5;
constexpr int kPropGapA = 1078;
constexpr int kPropTerminatorsPage = 6;

class gaugestyle_Properties : public DimStyleSession {
 protected:
  // A failed read records a test failure and returns 0 rather than stopping the test, as it does
  // in the other readers here.
  static double TextHeight(IUnknown* dimension) {
    double value = 0;
    EXPECT_EQ(Format(dimension)->GetTextHeight(&value), S_OK);
    return value;
  }
  static double GapA(IUnknown* dimension) {
    double value = 0;
    EXPECT_EQ(Format(dimension)->GetGapA(&value), S_OK);
    return value;
  }
  // The name is copied into a wstring before its BSTR is freed. A null name reads as an empty
  // string, and SysFreeString accepts null.
  static std::wstring Font(IUnknown* dimension) {
    BSTR name = nullptr;
    EXPECT_EQ(Format(dimension)->GetFontName(&name), S_OK);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
  }
  // Taking the getter as a member pointer lets one helper read any byte property. The reference
  // Format returns is a temporary that lives to the end of the full expression, so the raw pointer
  // stays valid for the call.
  static unsigned char Byte(IUnknown* dimension, HRESULT (IVexDimensionFormat::*get)(unsigned char*)) {
    unsigned char value = 0;
    EXPECT_EQ((Format(dimension).get()->*get)(&value), S_OK);
    return value;
  }
};

TEST_F(gaugestyle_Properties, WithNothingSelectedNothingHappensAndNoStepOpens) {
  // The scripted OK is left unused here, since no sheet opens to take it.
  RunWithSheet("KalDimPropCmd", {PressStep(IDOK)});
  EXPECT_TRUE(Sheets().empty()) << "no sheet";
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(gaugestyle_Properties, OnlyTheChangedValueIsWrittenToEveryDimensionInOneStep) {
  IUnknown* a = LinearDimension(10);
  IUnknown* b = LinearDimension(30);
  // nextafter gives the very next double above the first height, so the two disagree by the
  // smallest possible amount. A comparison with any tolerance would treat them as equal and show
  // the height.
  const double tiny = std::nextafter(TextHeight(a), 1.0);
  ASSERT_EQ(Format(b)->SetTextHeight(tiny), S_OK);
  BSTR serif = SysAllocString(L"DejaVu Serif");
  ASSERT_EQ(Format(b)->SetFontName(serif), S_OK);
  SysFreeString(serif);
  // The selectors start as 1 on a and 0 on b, and the user touches neither. Finding 1 on b
  // afterwards therefore shows that a's value was written, and this relies on a being selected
  // first.
  ASSERT_EQ(Format(a)->SetCarriedFlag(1), S_OK);
  ASSERT_EQ(Format(b)->SetCarriedFlag(0), S_OK);
  const double heightA = TextHeight(a);
  const std::wstring fontA = Font(a);
  Select({a, b});

  // Gap A takes the typed number as it is, so 7 is stored as 7.0. The text height typed in the
  // next test is converted from paper units instead.
  RunWithSheet("KalDimPropCmd", {PageStep(kPropGapsPage), TypeStep(kPropGapA, L"7"), PressStep(IDOK)});
  EXPECT_DOUBLE_EQ(GapA(a), 7.0);
  EXPECT_DOUBLE_EQ(GapA(b), 7.0);
  EXPECT_EQ(TextHeight(a), heightA) << "a height differing by the least amount is hidden and kept";
  EXPECT_EQ(TextHeight(b), tiny);
  EXPECT_EQ(Font(a), fontA) << "different fonts are not shown and not written";
  EXPECT_EQ(Font(b), L"DejaVu Serif");
  EXPECT_EQ(Byte(b, &IVexDimensionFormat::GetCarriedFlag), 1) << "the first dimension's selector goes to all";
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Dimension Properties"});
  ASSERT_TRUE(Undo());
  EXPECT_NE(GapA(a), 7.0) << "one step takes it all back";
}

TEST_F(gaugestyle_Properties, AHiddenValueTheUserTypesIsShownAndWrittenToEveryDimension) {
  // With this preference at 1, paper lengths are typed in millimetres and stored in metres, so the
  // 5 typed below becomes 0.005.
  ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", "1"), S_OK);
  IUnknown* a = LinearDimension(10);
  IUnknown* b = LinearDimension(30);
  // This makes the two heights disagree, which leaves the control empty until the user types in
  // it.
  ASSERT_EQ(Format(b)->SetTextHeight(0.0041), S_OK);
  Select({a, b});
  RunWithSheet("KalDimPropCmd", {PageStep(3), TypeStep(1496, L"5"), PressStep(IDOK)});
  EXPECT_DOUBLE_EQ(TextHeight(a), 0.005);
  EXPECT_DOUBLE_EQ(TextHeight(b), 0.005);
}

TEST_F(gaugestyle_Properties, DifferentPrecisionModesHideThePrecisionAndKindsHideTheirUnits) {
  IUnknown* a = LinearDimension(10);
  IUnknown* b = LinearDimension(30);
  IUnknown* angle = AngularDimension(50);
  // Both dimensions have 3 decimals and differ in mode, 1 against 2. After OK the mode of a
  // reaches b, while b's alternative precision of 4 must survive because the user never chose one.
  ASSERT_EQ(Format(a)->SetPrimaryPrecisionMode(1), S_OK);
  ASSERT_EQ(Format(a)->SetPrimaryDecimals(3), S_OK);
  ASSERT_EQ(Format(b)->SetPrimaryPrecisionMode(2), S_OK);
  ASSERT_EQ(Format(b)->SetPrimaryDecimals(3), S_OK);
  ASSERT_EQ(Format(b)->SetPrimaryAltPrecision(4), S_OK);
  ASSERT_EQ(Format(a)->SetPrimaryUnits(2), S_OK);
  ASSERT_EQ(Format(angle)->SetPrimaryUnits(3), S_OK);
  ASSERT_EQ(Format(angle)->SetAngleFormat(2), S_OK);
  ASSERT_EQ(Format(a)->SetAngleFormat(3), S_OK);
  Select({a, b});
  // The precision list is hidden: choosing in it marks it shown and changed.
  RunWithSheet("KalDimPropCmd", {PageStep(1), PressStep(IDOK)});
  EXPECT_EQ(Byte(b, &IVexDimensionFormat::GetPrimaryPrecisionMode), 1) << "the first one's mode goes to all";
  EXPECT_EQ(Byte(b, &IVexDimensionFormat::GetPrimaryAltPrecision), 4) << "the hidden precision is not written";

  // Select only adds to the selection, so it has to be cleared or b would still be part of the
  // second run.
  Doc()->Selection()->Clear();
  Select({a, angle});
  // Both pages are opened but nothing on them is changed, so a unit or angle format copied between
  // the two could only come from the sheet itself. The linear has units 2 and angle format 3, the
  // angular 3 and 2, and each must keep its own.
  RunWithSheet("KalDimPropCmd", {PageStep(1), PageStep(0), PressStep(IDOK)});
  EXPECT_EQ(Byte(angle, &IVexDimensionFormat::GetPrimaryUnits), 3) << "a linear with an angular: no units";
  EXPECT_EQ(Byte(a, &IVexDimensionFormat::GetAngleFormat), 3) << "and no angle format";
}

TEST_F(gaugestyle_Properties, CancelWritesNothingAndThePageLeftOpenIsTheParameterSheetsFirst) {
  IUnknown* a = LinearDimension(10);
  IUnknown* b = LinearDimension(30);
  Select({a, b});
  // The 7 is typed on the gaps page and the sheet is cancelled from the terminators page, so
  // leaving a page must not write its values either.
  RunWithSheet("KalDimPropCmd", {PageStep(kPropGapsPage), TypeStep(kPropGapA, L"7"), PageStep(kPropTerminatorsPage),
                                 PressStep(IDCANCEL)});
  EXPECT_NE(GapA(a), 7.0);
  EXPECT_EQ(UndoSteps(), 0u);
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets().back().flags, static_cast<UINT>(kPropTerminatorsPage));
  // This script turns no page, so the page reported for the second sheet can only be the one it
  // opened on.
  RunWithSheet("Dimension_Parameter", {PressStep(IDCANCEL)});
  ASSERT_EQ(Sheets().size(), 2u);
  EXPECT_EQ(Sheets().back().flags, static_cast<UINT>(kPropTerminatorsPage)) << "opened on the page left open";
}

TEST_F(gaugestyle_Properties, OneDimensionGetsTheUserAttributePageLast) {
  Select({LinearDimension(10)});
  RunWithSheet("KalDimPropCmd", {PageStep(7), PressStep(IDCANCEL)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets().back().flags, 7u) << "the eighth page";
}

TEST_F(gaugestyle_Properties, TwoDimensionsGiveSevenPagesAndNoUserAttributePage) {
  Select({LinearDimension(10), LinearDimension(30)});
  // The same page step that reached page 7 for one dimension finds no such page here, and the
  // sheet stays on page 0.
  RunWithSheet("KalDimPropCmd", {PageStep(7), PressStep(IDCANCEL)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets().back().flags, 0u) << "there is no eighth page to open";
}

TEST_F(gaugestyle_Properties, AnApplyThatFailsPartWayIsTakenBackAndFailsTheCommand) {
  IUnknown* a = LinearDimension(10);
  IUnknown* line = AddLine(0, 60, 30, 60)->Identity();
  // The order matters: a is written first and the plain line then fails, so there is already a
  // change to take back.
  Select({a, line});
  const double before = GapA(a);
  Doc()->Undo().Clear();
  AnswerSheet({PageStep(kPropGapsPage), TypeStep(kPropGapA, L"7"), PressStep(IDOK)});
  std::string error;
  // Start is called directly because its false result is what is being checked.
  EXPECT_FALSE(session->Start("KalDimPropCmd", "", &error)) << "an element without dimension values fails";
  session->Pump();
  EXPECT_EQ(GapA(a), before) << "the dimension written before the failure is taken back";
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_GE(Errors(), 1u);
}

}  // namespace
}  // namespace gaugestyle_testing
