// The translator options page over the translators' configuration files: what it reads, how
// it switches between .DGN and .DWG, what OK writes, and its options buttons.
#include <fstream>

#include "appverbsfixture.h"
#include "shell/moduletest.h"

namespace appverbs_testing {
namespace {

constexpr int IDC_FORMAT = 13020, IDC_UNITS = 13023, IDC_VIEW = 13024, IDC_READING = 13018;
constexpr int kTranslatorIndex = 6;
constexpr char kClsidDgnRead[] = "{11111111-2222-3333-4444-555555555501}";

// Each test gets its own temporary folder with two configured paths in it, and neither file exists
// until the test calls Write. A test that skips Write therefore shows what the page does with a
// missing file.
class appverbs_Translator : public AppverbsSession {
 protected:
  void SetUp() override {
    AppverbsSession::SetUp();
    Configure(Dgn(), Dwg());
  }
  std::filesystem::path Dgn() const { return folder_.Path() / "dgn.ini"; }
  std::filesystem::path Dwg() const { return folder_.Path() / "dwg.ini"; }
  // Points each format at its file and, with classIds, gives both directions of .DGN and .DWG an
  // Options class. Passing false only skips that last step and removes nothing, so a test that
  // wants the ids absent must start a new session first, since SetUp has already set them.
  void Configure(const std::filesystem::path& dgn, const std::filesystem::path& dwg, bool classIds = true) {
    const std::string formats = "FileTypes\\Draft2D\\FileFormats\\";
    SetSetting("HKLM", formats + ".DGN", "Configfile", dgn.string());
    SetSetting("HKLM", formats + ".DWG", "Configfile", dwg.string());
    SetSetting("HKLM", formats + ".DXF", "Configfile", "dxf.ini");
    if (!classIds) return;
    for (const char* direction : {"FormatToDoc", "DocToFormat"})
      for (const char* format : {".DGN", ".DWG"})
        SetSetting("HKLM", formats + format + "\\" + direction, "Options", kClsidDgnRead);
  }
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
  static std::string Read(const std::filesystem::path& file) { return shell::testing::ReadFileText(file); }
  // What combo box id showed at the last look of it: its selected entry's index.
  long Selected(int id) {
    long index = -2;
    for (const win::Event& event : Recorded("sheetControl"))
      if (event.textId == id) index = event.y;
    return index;
  }
  // Keeps the looks in the order they happened, so comparing with a whole vector checks the number
  // of looks as well as each index. A Choose step adds no entry of its own.
  std::vector<long> SelectedAtEachLook(int id) {
    std::vector<long> indexes;
    for (const win::Event& event : Recorded("sheetControl"))
      if (event.textId == id) indexes.push_back(event.y);
    return indexes;
  }
  static Step LookAt(int id) { return {Action::Look, id, {}}; }

  shell::testing::TempFolder folder_{"appverbs-translators"};
};

TEST_F(appverbs_Translator, ReadsTheUnitsAndViewOfEachFile) {
  // Type and name are in another case than the page itself writes ("Standard"), so index 2 also
  // shows that case does not matter. Units 59 select index 2 and, in the .DWG file, 65 selects
  // index 5.
  Write(Dgn(), "[Options]\nRead Default Units=59\n[Read Default View]\nType=standard\nName=FRONT\n");
  Write(Dwg(), "[Options]\nRead Default Units=65\n[Read Default View]\nType=Active\n");
  Run("KalOptions", {Page(kTranslatorIndex), LookAt(IDC_UNITS), LookAt(IDC_VIEW), Choose(IDC_FORMAT, L".DWG"),
                     LookAt(IDC_UNITS), LookAt(IDC_VIEW), Press(IDCANCEL)});
  EXPECT_EQ(SelectedAtEachLook(IDC_UNITS), (std::vector<long>{2, 5}));
  EXPECT_EQ(SelectedAtEachLook(IDC_VIEW), (std::vector<long>{2, 0}));
}

TEST_F(appverbs_Translator, AMissingFileReadsAsTheKeyTablesDefaultsAndOkCreatesIt) {
  // With no file the page falls back on the key table: units 0 from row 5 and the type
  // "Transformation Matrix" from row 40. Only the units are changed before OK.
  Run("KalOptions", {Page(kTranslatorIndex), LookAt(IDC_UNITS), LookAt(IDC_VIEW), Choose(IDC_UNITS, L"Millimeters"),
                     Press(IDOK)});
  EXPECT_EQ(SelectedAtEachLook(IDC_UNITS), (std::vector<long>{4})) << "units 0: the fifth entry";
  EXPECT_EQ(SelectedAtEachLook(IDC_VIEW), (std::vector<long>{-1})) << "a transformation matrix selects no view";
  const std::string written = Read(Dgn());
  // With no view selected, OK still writes the type Standard and leaves the name empty; the
  // table's default name Top is not used.
  EXPECT_NE(written.find("Type=Standard"), std::string::npos) << written;
  EXPECT_NE(written.find("Name=\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Read Default Units=61"), std::string::npos) << written;
  EXPECT_FALSE(std::filesystem::exists(Dwg())) << "only the file of the format shown is written";
}

TEST_F(appverbs_Translator, SwitchingToDwgAndBackRestoresTheDgnSelectionsAndOkWritesTheShownFile) {
  Write(Dgn(), "[Options]\nRead Default Units=61\n");
  Write(Dwg(), "[Options]\nRead Default Units=61\n");
  // Both formats get unsaved choices before the page returns to .DGN. Feet (index 5) and view 3
  // (index 10) must come back from the page's memory, because the .DGN file still says 61. The
  // last switch makes .DWG the shown format, so OK writes Yards as 66 there.
  Run("KalOptions", {Page(kTranslatorIndex), Choose(IDC_UNITS, L"Feet"), Choose(IDC_VIEW, L"3"),
                     Choose(IDC_FORMAT, L".DWG"), Choose(IDC_UNITS, L"Yards"), Choose(IDC_VIEW, L"NW Isometric"),
                     Choose(IDC_FORMAT, L".DGN"), LookAt(IDC_UNITS), LookAt(IDC_VIEW), Choose(IDC_FORMAT, L".DWG"),
                     Press(IDOK)});
  EXPECT_EQ(SelectedAtEachLook(IDC_UNITS), (std::vector<long>{5}));
  EXPECT_EQ(SelectedAtEachLook(IDC_VIEW), (std::vector<long>{10}));
  EXPECT_EQ(Read(Dgn()), "[Options]\nRead Default Units=61\n") << "the .DGN file is left alone";
  const std::string dwg = Read(Dwg());
  EXPECT_NE(dwg.find("Read Default Units=66"), std::string::npos) << dwg;
  EXPECT_NE(dwg.find("Type=Standard"), std::string::npos) << dwg;
  EXPECT_NE(dwg.find("Name=NW Isometric"), std::string::npos) << dwg;
}

TEST_F(appverbs_Translator, ADgnActiveViewIsWrittenWithItsNumber) {
  // A numbered view is stored as Type=Active plus its number, where a named one such as NW
  // Isometric is stored as Type=Standard plus its name.
  Run("KalOptions", {Page(kTranslatorIndex), Choose(IDC_VIEW, L"5"), Press(IDOK)});
  const std::string dgn = Read(Dgn());
  EXPECT_NE(dgn.find("Type=Active"), std::string::npos) << dgn;
  EXPECT_NE(dgn.find("Active View=5"), std::string::npos) << dgn;
}

TEST_F(appverbs_Translator, OneFileForBothFormatsMakesTheSwitchDoNothing) {
  // Both formats now share one path. No file exists, so reading it again on the switch would show
  // index 4 (units 0); index 5 proves that the unsaved Feet survived.
  Configure(Dgn(), Dgn());
  Run("KalOptions", {Page(kTranslatorIndex), Choose(IDC_UNITS, L"Feet"), Choose(IDC_FORMAT, L".DWG"),
                     LookAt(IDC_UNITS), LookAt(IDC_VIEW), Press(IDCANCEL)});
  EXPECT_EQ(SelectedAtEachLook(IDC_UNITS), (std::vector<long>{5}));
  // The event's x carries the number of entries in the box, and the loop keeps the value of the
  // last look.
  long entries = 0;
  for (const win::Event& event : Recorded("sheetControl"))
    if (event.textId == IDC_VIEW) entries = event.x;
  EXPECT_EQ(entries, 16) << "the .DGN views stay";
}

TEST_F(appverbs_Translator, AMissingClassIdLeavesThePageLoadedAndTheButtonReportsTheFailedCreation) {
  // Drops the class ids that SetUp configured; without a new session Configure with false would
  // leave them in place.
  NewSession();
  Configure(Dgn(), Dwg(), false);
  Write(Dgn(), "[Options]\nRead Default Units=59\n");
  // Taken after the set-up, so that only errors raised by the run itself count.
  const size_t errors = Errors();
  Run("KalOptions", {Page(kTranslatorIndex), LookAt(IDC_UNITS), Press(IDC_READING), Press(IDCANCEL)});
  EXPECT_EQ(SelectedAtEachLook(IDC_UNITS), (std::vector<long>{2}));
  EXPECT_GT(Errors(), errors) << "the failed creation is reported";
}

TEST_F(appverbs_Translator, AFileThatCannotBeWrittenIsReportedAndTheOtherPagesStayWritten) {
  // The folder "missing" is never created, so the file cannot be created in it either.
  Configure(folder_.Path() / "missing" / "dgn.ini", Dwg());
  const size_t errors = Errors();
  // Page 1 is edited first and the translator page is the one that fails, so the stored 33 shows
  // that one page's failure does not hold back another's values.
  Run("KalOptions", {Page(1), TypeIn(1021, L"33"), Page(kTranslatorIndex), Press(IDOK)});
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(Pref("UndoSteps"), "33");
}

}  // namespace
}  // namespace appverbs_testing
