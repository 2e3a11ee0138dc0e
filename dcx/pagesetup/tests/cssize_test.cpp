// The size and scale page, as one table of what the user does and what the page then shows
// and the sheet gets: the printer's paper, standard and typed sizes, units and precision, the
// full scale and the refused zero scale length.
#include "pagesetupfixture.h"

#include "drawcore/sheet.h"

namespace pagesetup_testing {
namespace {

class pagesetup_SizeScale : public PageSetupSession {};

// One table line: an optional printer, the user's steps, and what the list and the sheet must then
// hold. Lengths are in inches and are multiplied by kInch for the comparison with the stored
// values.
struct SizeCase {
  const char* name;
  const wchar_t* printer;  // null: none
  // Used only when printer is not null.
  double printerWidth, printerHeight;
  std::vector<Step> steps;  // before the look at the list and the OK
  // Counted from 0; -1 when no line is selected.
  int shownLine;            // the list's selected line at the look
  // -1 for the printer's paper, -2 for a typed size, otherwise the number of the standard line.
  int sizeOption;
  double width, height;     // inches written
};

TEST_F(pagesetup_SizeScale, PaperSizesByPrinterLineAndTypedSize) {
  const SizeCase cases[] = {
      {"no printer: the default line", nullptr, 0, 0, {Tick(IDC_SIZE_PRINTER, true)}, 12, -1, 8.5, 11},
      {"printer paper equal to a line", L"Laser", 8.5, 14, {Tick(IDC_SIZE_PRINTER, true)}, 2, -1, 8.5, 14},
      {"printer paper equal to the first line", L"Laser", 8.5, 13, {Tick(IDC_SIZE_PRINTER, true)}, 0, -1, 8.5, 13},
      // The printer's paper is written, whatever its size; no line stands for it.
      {"printer paper equal to no line", L"Plotter", 30, 20, {Tick(IDC_SIZE_PRINTER, true)}, -1, -1, 30, 20},
      {"printer paper equal to no line, then a standard size: the default line", L"Plotter", 30, 20,
       {Tick(IDC_SIZE_PRINTER, true), Tick(IDC_SIZE_STANDARD, true)}, 12, 12, 8.5, 11},
      {"a standard line", nullptr, 0, 0, {Tick(IDC_SIZE_STANDARD, true), Choose(IDC_PAPER_SIZES, L"#15")}, 15, 15, 17,
       11},
      {"typed size equal to a line",
       nullptr,
       0,
       0,
       {Tick(IDC_SIZE_CUSTOM, true), TypeIn(IDC_SHEET_WIDTH, L"11"), TypeIn(IDC_SHEET_HEIGHT, L"17")},
       14,
       -2,
       11,
       17},
      {"typed size matching none keeps the line, and a later line keeps the typed size",
       nullptr,
       0,
       0,
       {Tick(IDC_SIZE_CUSTOM, true), TypeIn(IDC_SHEET_WIDTH, L"10"), TypeIn(IDC_SHEET_HEIGHT, L"10"),
        Look(IDC_PAPER_SIZES), Tick(IDC_SIZE_STANDARD, true), Choose(IDC_PAPER_SIZES, L"#13")},
       13,
       13,
       10,
       10},
  };
  for (const SizeCase& c : cases) {
    // A new session for each case keeps the printer and the sheet values of one case out of the
    // next.
    NewSession();
    if (c.printer) SetPrinter(c.printer, c.printerWidth, c.printerHeight);
    std::vector<Step> steps = c.steps;
    // The look comes after the case's own steps and before OK, so it sees the list as the user
    // left it.
    steps.push_back(Look(IDC_PAPER_SIZES));
    steps.push_back(Press(IDOK));
    Run(steps);
    const auto looks = Recorded("sheetControl");
    ASSERT_FALSE(looks.empty()) << c.name;
    EXPECT_EQ(looks.back().y, c.shownLine) << c.name;
    if (looks.size() > 1) {
      EXPECT_EQ(looks.front().y, 12) << c.name << ": the selection before stays";
    }
    const auto sheet = FirstSheet();
    EXPECT_EQ(sheet["sizeOption"], c.sizeOption) << c.name;
    EXPECT_NEAR(sheet["width"].get<double>(), c.width * kInch, 1e-9) << c.name;
    EXPECT_NEAR(sheet["height"].get<double>(), c.height * kInch, 1e-9) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// One table line: the steps taken, the field looked at and the text expected in it.
struct ShowCase {
  const char* name;
  std::vector<Step> steps;
  int field;
  const wchar_t* shows;  // a part of the field's text
};

TEST_F(pagesetup_SizeScale, UnitsAndPrecisionChangeHowTheFieldsShowNotTheValues) {
  const ShowCase cases[] = {
      {"inches, one place", {}, IDC_SHEET_WIDTH, L"8.5"},
      {"millimetres", {Choose(IDC_PAPER_UNITS, L"#1")}, IDC_SHEET_WIDTH, L"215.9"},
      {"centimetres", {Choose(IDC_PAPER_UNITS, L"#2")}, IDC_SHEET_HEIGHT, L"27.9"},
      {"three places", {Choose(IDC_UNITS_PRECISION, L"#3")}, IDC_SHEET_WIDTH, L"8.500"},
      {"quarters", {Choose(IDC_UNITS_PRECISION, L"#6")}, IDC_SHEET_WIDTH, L"8 1/2"},
  };
  for (const ShowCase& c : cases) {
    NewSession();
    std::vector<Step> steps = c.steps;
    steps.push_back(Look(c.field));
    steps.push_back(Press(IDOK));
    Run(steps);
    // Looks for a part of the text, so anything the field shows around the number does not matter.
    EXPECT_NE(Looked(c.field).text.find(c.shows), std::wstring::npos)
        << c.name << ": " << resfile::WideToUtf8Lossy(Looked(c.field).text);
    EXPECT_NEAR(FirstSheet()["width"].get<double>(), 8.5 * kInch, 1e-12) << c.name;
    EXPECT_NEAR(FirstSheet()["height"].get<double>(), 11 * kInch, 1e-12) << c.name;
  }
}

TEST_F(pagesetup_SizeScale, APrecisionOutsideTheListShowsLineOne) {
  // One value below the list and two above it. Each is put on the sheet directly, because the page
  // itself offers only the lines of its list.
  for (LONG precision : {15L, -1L, 12L}) {
    NewSession();
    ASSERT_EQ(Doc()->RootSheet()->PutUnitsPrecision(precision), S_OK);
    Run({Look(IDC_UNITS_PRECISION), Press(IDCANCEL)});
    EXPECT_EQ(Looked(IDC_UNITS_PRECISION).y, 1) << precision;
  }
}

TEST_F(pagesetup_SizeScale, FullScaleStoresMinusOneAndOnePaperUnitAsBothLengths) {
  // Leaves a custom scale of 1 to 50 millimetres, so the lengths 0.001 and 0.050 are on the sheet
  // before full scale is chosen. The model length must then change to 0.001, which a run that left
  // the old lengths alone would not give.
  Run({Choose(IDC_PAPER_UNITS, L"#1"), Tick(IDC_SCALE_CUSTOM, true), TypeIn(IDC_PAPER_SCALE, L"1"),
       TypeIn(IDC_MODEL_SCALE, L"50"), Press(IDOK)});
  ASSERT_EQ(FirstSheet()["scaleOption"], 0);
  Run({Tick(IDC_SCALE_FULL, true), Press(IDOK)});
  const auto sheet = FirstSheet();
  EXPECT_EQ(sheet["scaleOption"], -1);
  // The paper unit chosen in the first run is still in force, so one unit is a millimetre and not
  // an inch.
  EXPECT_NEAR(sheet["paperScale"].get<double>(), 0.001, 1e-12) << "one millimetre";
  EXPECT_NEAR(sheet["modelScale"].get<double>(), 0.001, 1e-12);
}

TEST_F(pagesetup_SizeScale, AZeroScaleLengthIsRefusedByPuttingThePreviousValueBack) {
  // The paper length of 2 is accepted and the model length of 0 is not. The look after typing must
  // find the earlier 1 back in the field, and OK must store 2 inches to 1 inch under option 0, the
  // custom scale.
  Run({Tick(IDC_SCALE_CUSTOM, true), TypeIn(IDC_PAPER_SCALE, L"2"), TypeIn(IDC_MODEL_SCALE, L"0"),
       Look(IDC_MODEL_SCALE), Press(IDOK)});
  EXPECT_NE(Looked(IDC_MODEL_SCALE).text.find(L"1"), std::wstring::npos)
      << resfile::WideToUtf8Lossy(Looked(IDC_MODEL_SCALE).text);
  const auto sheet = FirstSheet();
  EXPECT_EQ(sheet["scaleOption"], 0);
  EXPECT_NEAR(sheet["paperScale"].get<double>(), 2 * kInch, 1e-12);
  EXPECT_NEAR(sheet["modelScale"].get<double>(), 1 * kInch, 1e-12) << "the model length as it was";
}

}  // namespace
}  // namespace pagesetup_testing
