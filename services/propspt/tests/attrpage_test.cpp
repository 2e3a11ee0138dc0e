// The user attribute page driven as the user drives it: a properties sheet of the library's
// test command over the select set, the page last, the scripted user typing, choosing,
// pressing and working the grid; what the page shows is recorded when OK asks the pages, and
// what it stores is read from the element's attribute sets.
#include "propspt/attrpage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/locale.h"
#include "com/olefont.h"
#include "com/safearray.h"
#include "solvekit/solvekit.h"
#include "drawcore/attributes.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "../../daxutil/tests/daxutil_values.h"
#include "propsptfixture.h"

namespace {

using daxutil_test::Long;
using daxutil_test::Text;

// What the page showed when OK asked the pages.
struct AttrShown {
  // The three maps are keyed by control id and are read with [], so an id that no event named
  // reads as an empty text, false or zero entries.
  std::map<int, std::wstring> text;
  std::map<int, bool> enabled;
  std::map<int, unsigned> entries;  // combo boxes
  std::vector<std::wstring> rows;   // "NAME|TYPE|VALUE"
  // Row indexes in the order the grid rows were recorded, so a single selected third row gives
  // {2}.
  std::vector<int> selectedRows;
};

// A test builds an element, scripts the user with the step makers, hands the script to RunPage,
// and then reads two things: Shown() for what the page displayed and SetsOf(), TypesIn() or
// FlagsIn() for what reached the element. The displayed state comes from the event log, the stored
// state from the element's dump, so a page that shows one thing and stores another is noticed.
class propspt_UserAttrPage : public PropsptSession {
 protected:
  void TearDown() override {
    // Some tests change the default locale, which outlives the session. It is put back here so
    // that number and date texts such as 2.5 and 12/31/2026 parse the same way in the next test.
    com::SetUserDefaultLCID(1033);
    PropsptSession::TearDown();
  }

  static Step Type(int id, const std::wstring& text) { return {Action::Type, id, text}; }
  static Step Choose(int id, const std::wstring& entry) { return {Action::Choose, id, entry}; }
  static Step Press(int id) { return {Action::Press, id, {}}; }
  // The step names a row but sets no column and carries no text, which tells a plain selection
  // from the typing that TypeInCell does.
  static Step ClickRow(int row) {
    Step step{Action::Grid, IDC_ATTR_GRID, {}};
    step.row = row;
    return step;
  }
  // Columns count from 0: name, type, value. TypeInCell(0, 2, L"8") therefore types 8 as the value
  // of the first row.
  static Step TypeInCell(int row, int column, const std::wstring& text) {
    Step step{Action::Grid, IDC_ATTR_GRID, text};
    step.row = row;
    step.column = column;
    return step;
  }
  // The steps that add an attribute with the editor: its name, its type (the type combo's
  // entry index), its value, and the add button.
  static std::vector<Step> AddAttribute(const std::wstring& name, int typeIndex, const std::wstring& value) {
    // The leading "#" picks the combo entry by index instead of by its text, so index 9 becomes
    // "#9". The add button comes last because it takes what the three fields before it hold.
    return {Type(IDC_ATTR_NAME_COMBO, name), Choose(IDC_ATTR_TYPE_COMBO, L"#" + std::to_wstring(typeIndex)),
            Type(IDC_ATTR_VALUE_EDIT, value), Press(IDC_ATTR_ADD)};
  }
  static void Append(std::vector<Step>& steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  }

  // The sets are stored before the line is selected and before a sheet is shown, so the page finds
  // them when it opens. The check is an EXPECT because the fatal ASSERT macros can not be used in
  // a function that returns a value.
  drawcore::Line* LineWithSets(const drawcore::AttributeSets& sets) {
    drawcore::Line* line = AddLine(0, 0, 10, 0);
    EXPECT_EQ(line->SetAttributes(sets), S_OK);
    Doc()->Selection()->Add(line->Identity());
    return line;
  }
  // Takes over the variant passed in: the string or array it points to is freed here, so a caller
  // hands over a fresh one, as Text(L"x") or LongArray({1, 2, 3}), and must not clear or use it
  // afterwards. The description follows from the variant's type, with extra flags such as the
  // read-only mark added on top.
  static drawcore::AttributeValue Value(const wchar_t* name, VARIANT value, BYTE extraFlags = 0) {
    drawcore::AttributeDescription description = drawcore::DescribeVariantType(value.vt);
    description.flags |= extraFlags;
    drawcore::AttributeValue attribute(name, value, description);
    VariantClear(&value);
    return attribute;
  }
  // Builds a zero-based one-dimensional array, so {1, 2, 3} lands at indexes 0, 1 and 2. The
  // caller owns the array; passing the result to Value() frees it.
  static VARIANT LongArray(std::vector<LONG> numbers) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_I4;
    value.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(numbers.size()));
    for (LONG i = 0; i < static_cast<LONG>(numbers.size()); ++i) SafeArrayPutElement(value.parray, &i, &numbers[i]);
    return value;
  }
  // Shows a sheet of a recording test page and the user attribute page (made active first),
  // does the steps and, unless told otherwise, presses OK; the message boxes raised meanwhile
  // take the answers given, in order.
  void RunPage(std::vector<Step> steps, const std::vector<int>& messageAnswers = {}, bool pressOk = true) {
    // Remembers the log's length before the sheet is shown, so that OfRun() skips the events of
    // earlier runs in the same session. Without it a second RunPage in a test would also see the
    // rows and messages of the first.
    runStart = session->Events().Events().size();
    // Page 0 is the recording page and page 1 the attribute page, so the switch has to come before
    // the steps of the caller, which address controls of the attribute page.
    steps.insert(steps.begin(), Step{Action::Page, 1, {}});
    // A caller that passes false has to end the sheet with a step of its own, as the Cancel case
    // does with Press(IDCANCEL).
    if (pressOk) steps.push_back(Press(IDOK));
    ShowSheet("snap 6061 attr", std::move(steps), messageAnswers);
  }
  // The events of the last run of the page.
  std::vector<win::Event> OfRun(const std::string& type) {
    const auto& all = session->Events().Events();
    std::vector<win::Event> events;
    for (size_t i = runStart; i < all.size(); ++i)
      if (all[i].type == type) events.push_back(all[i]);
    return events;
  }
  // The page as it was when OK last asked the pages.
  AttrShown Shown() {
    AttrShown shown;
    for (const win::Event& event : OfRun("propsptTestControl")) {
      // The caption holds the template id of the page a control is on, and 6054 is the attribute
      // page's. The recording page snaps its own controls too, and those must not be mixed in.
      if (event.caption != L"6054") continue;
      shown.text[event.textId] = event.text;
      // The entry count travels in the event's flags and means something for combo boxes; for
      // other controls the number is not to be relied on.
      shown.entries[event.textId] = event.flags;
    }
    for (const win::Event& event : OfRun("propsptTestEnabled"))
      if (event.caption == L"6054") shown.enabled[event.textId] = event.answer == 1;
    for (const win::Event& event : OfRun("propsptTestGridRow")) {
      if (event.caption != L"6054") continue;
      shown.rows.push_back(event.text);
      if (event.answer) shown.selectedRows.push_back(static_cast<int>(event.textId));
    }
    return shown;
  }
  // The element's sets as the dump shows them: set name -> {attribute name -> value}.
  std::map<std::string, nlohmann::json> SetsOf(drawcore::Element* element) {
    // Reads the element itself and not the page. An element without sets may have no
    // "attributeSets" key, hence the empty array as default, which gives an empty map.
    nlohmann::json entry;
    element->WriteDump(entry);
    std::map<std::string, nlohmann::json> sets;
    for (const nlohmann::json& set : entry.value("attributeSets", nlohmann::json::array()))
      sets[set["name"].get<std::string>()] = set["values"];
    return sets;
  }
  // The element's sets with each attribute's variant type, from the engine's description.
  std::map<std::string, VARTYPE> TypesIn(drawcore::Element* element, const std::string& setName) {
    // The dump holds the engine's type number, flags and an optional type text. The three are put
    // together again as a description and turned into a variant type, so a test can compare with
    // VT_I4 or VT_ARRAY | VT_R8 directly.
    nlohmann::json entry;
    element->WriteDump(entry);
    std::map<std::string, VARTYPE> types;
    for (const nlohmann::json& set : entry.value("attributeSets", nlohmann::json::array())) {
      if (set["name"] != setName) continue;
      for (const nlohmann::json& attribute : set["attributes"]) {
        drawcore::AttributeDescription description{attribute["type"].get<USHORT>(), attribute["flags"].get<BYTE>(),
                                                   {}};
        // The type text is filled in before the variant type is asked for, since the description
        // is what that answer is derived from.
        if (attribute.contains("typeText")) description.typeText = GUserText::FromUtf8(attribute["typeText"].get<std::string>()).Str();
        types[attribute["name"].get<std::string>()] = drawcore::VariantTypeOf(description);
      }
    }
    return types;
  }
  // Returns the raw flags of each attribute; a test masks them with kAttrReadOnly, because other
  // bits may be set as well.
  std::map<std::string, int> FlagsIn(drawcore::Element* element, const std::string& setName) {
    nlohmann::json entry;
    element->WriteDump(entry);
    std::map<std::string, int> flags;
    for (const nlohmann::json& set : entry.value("attributeSets", nlohmann::json::array()))
      if (set["name"] == setName)
        for (const nlohmann::json& attribute : set["attributes"]) flags[attribute["name"]] = attribute["flags"];
    return flags;
  }
  // The ids of the message boxes of the last run in the order they were raised, so comparing the
  // whole vector checks the order and that no further box appeared.
  std::vector<long> Messages() {
    std::vector<long> ids;
    for (const win::Event& event : OfRun("messageBox")) ids.push_back(event.textId);
    return ids;
  }

  // Index in the session's event log at which the last run begins; set by RunPage and used by
  // OfRun.
  size_t runStart = 0;
};

// The first half looks at a page that was never shown, the second at one in a sheet. "New Set" is
// merely the text offered for an element without sets: pressing OK with no rows must not create a
// set of that name.
TEST_F(propspt_UserAttrPage, IsBuiltWithItsTemplateAndHelpIdAndShownInASheet) {
  CKalUserAttrPage page;
  EXPECT_EQ(page.GetTemplateId(), 6054u);
  EXPECT_EQ(page.m_nIDHelp, 6054u);
  EXPECT_NE(page.m_psp.dwFlags & PSP_HASHELP, 0u);
  EXPECT_TRUE(page.IsKindOf(RUNTIME_CLASS(CKalPropertyPage)));

  drawcore::Line* line = LineWithSets({});
  RunPage({});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"New Set");
  // The type combo offers 17 types, indexes 0 to 16, which are the rows of the table in the next
  // test.
  EXPECT_EQ(shown.entries[IDC_ATTR_TYPE_COMBO], 17u);
  EXPECT_TRUE(SetsOf(line).empty());
  EXPECT_EQ(Errors(), 0u);
}


// ---- Types and values ---------------------------------------------------------------

constexpr int kAttrTestTextType = 0;
// These constants are positions in the type combo and have to agree with the comboIndex column of
// the table below. If the combo's order changes, both must change, or the tests pick another type
// without saying so.
constexpr int kAttrTestIntegerType = 1;
constexpr int kAttrTestDoubleType = 2;
constexpr int kAttrTestDoubleArrayType = 9;
constexpr int kAttrTestIntegerArrayType = 10;

// The index does double duty: it picks the combo entry, and it names the grid row on which the
// attribute is expected afterwards. The table therefore has to stay in ascending order without
// gaps.
struct AttrTypeCase {
  int comboIndex;
  const wchar_t* name;
  const wchar_t* value;
  VARTYPE stored;
};

TEST_F(propspt_UserAttrPage, EachTypeNameStoresItsTypeAndEachStoredTypeShowsItsName) {
  const AttrTypeCase cases[] = {
      {0, L"Text", L"hello", VT_BSTR},
      {1, L"Integer", L"42", VT_I4},
      {2, L"Double", L"2.5", VT_R8},
      {3, L"Currency", L"3.25", VT_CY},
      {4, L"Date", L"12/31/2026", VT_DATE},
      {5, L"Boolean", L"True", VT_BOOL},
      {6, L"Byte", L"7", VT_UI1},
      {7, L"Short Integer", L"-3", VT_I2},
      {8, L"Single", L"1.5", VT_R4},
      {9, L"Double Array", L"{1.5,2}", VT_ARRAY | VT_R8},
      {10, L"Integer Array", L"{1,2}", VT_ARRAY | VT_I4},
      {11, L"Currency Array", L"{1.25,2}", VT_ARRAY | VT_CY},
      {12, L"Date Array", L"{12/31/2026}", VT_ARRAY | VT_DATE},
      {13, L"Boolean Array", L"{True,False}", VT_ARRAY | VT_BOOL},
      {14, L"Short Integer Array", L"{1,-2}", VT_ARRAY | VT_I2},
      {15, L"Single Array", L"{0.5}", VT_ARRAY | VT_R4},
      {16, L"Byte Array", L"{1,2}", VT_ARRAY | VT_UI1},
  };
  // An unsigned long is not among the types the combo offers, so this attribute can come only from
  // outside the page. It gives the last run of the test a stored type that has no name of its own
  // to show.
  VARIANT other;
  VariantInit(&other);
  other.vt = VT_UI4;
  other.ulVal = 9;
  drawcore::Line* line = LineWithSets({{L"Other", {Value(L"u", other)}}});
  std::vector<Step> steps{Type(IDC_ATTR_SET_COMBO, L"Types")};
  // Adds the attributes a0 to a16 one after the other to the new set, all in one sheet, so the
  // single OK stores all 17 types together.
  for (const AttrTypeCase& c : cases)
    Append(steps, AddAttribute(std::wstring(L"a") + std::to_wstring(c.comboIndex), c.comboIndex, c.value));
  RunPage(steps);
  EXPECT_TRUE(Messages().empty());
  std::map<std::string, VARTYPE> types = TypesIn(line, "Types");
  ASSERT_EQ(types.size(), std::size(cases));
  for (const AttrTypeCase& c : cases)
    EXPECT_EQ(types["a" + std::to_string(c.comboIndex)], c.stored) << GUserText(c.name).Utf8();

  // The set has to be chosen here because the page opens on "Other", as the run without steps
  // further down relies on.
  RunPage({Choose(IDC_ATTR_SET_COMBO, L"Types")});
  AttrShown shown = Shown();
  ASSERT_EQ(shown.rows.size(), std::size(cases));
  for (const AttrTypeCase& c : cases) {
    // Cuts the value off at the last bar and compares name and type: "a3|Currency|3.25" becomes
    // "a3|Currency". The values themselves are left out, as their display may differ from the
    // typed text.
    std::wstring row = shown.rows[static_cast<size_t>(c.comboIndex)];
    EXPECT_EQ(row.substr(0, row.rfind(L'|')), L"a" + std::to_wstring(c.comboIndex) + L"|" + c.name);
  }
  RunPage({});
  EXPECT_EQ(Shown().rows, std::vector<std::wstring>{L"u|Other|9"}) << "a type without a name of its own";
  EXPECT_EQ(Errors(), 0u);
}

// There are two checks, and a value can fail at either. One refused at the add never becomes a
// row, so OK goes through with nothing to store: okRefused and stored are both false. One refused
// at OK is already a row and holds the sheet open: okRefused is true and stored is false.
struct AttrValueCase {
  const char* what;
  int comboIndex;
  std::wstring value;
  std::vector<long> messages;  // shown at the add and at OK
  bool okRefused;
  bool stored;
  nlohmann::json storedValue;
};

TEST_F(propspt_UserAttrPage, TypedValuesAreCheckedAtTheAddAndAtOk) {
  // Traced for an integer array: "{1,2,3}" passes both checks; "{1,x,3}" raises 61531 at the add;
  // "1,2,3" is let into the grid and raises 41008 at OK. For a number or an array the text <empty>
  // is a valid entry and is stored as null in the dump, while a text takes any characters, an
  // unmatched brace included.
  const AttrValueCase cases[] = {
      {"an array in braces whose elements all convert", kAttrTestIntegerArrayType, L"{1,2,3}", {}, false, true,
       nlohmann::json::array({1, 2, 3})},
      {"an array without braces passes the editor, not OK", kAttrTestIntegerArrayType, L"1,2,3", {41008}, true, false, {}},
      {"an element that does not convert", kAttrTestIntegerArrayType, L"{1,x,3}", {61531}, false, false, {}},
      {"an empty array", kAttrTestDoubleArrayType, L"{}", {61531}, false, false, {}},
      {"a scalar that does not convert", kAttrTestIntegerType, L"4x", {61531}, false, false, {}},
      {"any text", kAttrTestTextType, L"{not, an array", {}, false, true, "{not, an array"},
      {"the empty-value text of a number", kAttrTestIntegerType, L"<empty>", {}, false, true, nullptr},
      {"the empty-value text of an array", kAttrTestDoubleArrayType, L"<empty>", {}, false, true, nullptr},
  };
  for (const AttrValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session for each case, so that a set or message left by one value can not be taken
    // for the result of the next.
    NewSession();
    drawcore::Line* line = LineWithSets({});
    std::vector<Step> steps{Type(IDC_ATTR_SET_COMBO, L"S")};
    Append(steps, AddAttribute(L"v", c.comboIndex, c.value));
    RunPage(steps);
    EXPECT_EQ(Messages(), c.messages);
    auto sets = SetsOf(line);
    // A refused OK leaves the sheet up when the script has run out, and the run then ends with
    // IDCANCEL instead of IDOK.
    EXPECT_EQ(SheetResult(), c.okRefused ? IDCANCEL : IDOK) << "a refusing OK keeps the sheet open";
    if (!c.stored) {
      EXPECT_TRUE(sets.empty()) << "nothing is stored";
      continue;
    }
    EXPECT_EQ(sets["S"]["v"], c.storedValue);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(propspt_UserAttrPage, TypesTypedIntoTheGridTakeThePagesNamesAndValuesTheirChecks) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"a", Long(5)), Value(L"b", Text(L"x"))}}});
  // Row 0 goes from Integer 5 to Double, keeps that type when the array name is refused, rejects
  // "abc" and takes 2.5. Row 1 then turns from Text to Integer, and since "x" is no integer its
  // value becomes empty. The order matters: each step checks the state the one before it left.
  RunPage({Choose(IDC_ATTR_NAME_COMBO, L"a"), TypeInCell(0, 1, L"double"), TypeInCell(0, 1, L"Integer Array"),
           TypeInCell(0, 2, L"abc"), TypeInCell(0, 2, L"2.5"), Choose(IDC_ATTR_NAME_COMBO, L"b"),
           TypeInCell(1, 1, L"iNTEGER")});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, (std::vector<std::wstring>{L"a|Double|2.5", L"b|Integer|<empty>"}))
      << "a scalar name in another case becomes the page's; an array name is refused; a value that does not fit "
         "its new type is emptied";
  EXPECT_EQ(Messages(), std::vector<long>{61531}) << "abc is no double";
  // Row 1 was worked on last, so the editor shows its emptied value and not the 2.5 of row 0.
  EXPECT_EQ(shown.text[IDC_ATTR_VALUE_EDIT], L"<empty>");
  auto sets = SetsOf(line);
  EXPECT_EQ(sets["S"]["a"], 2.5);
  EXPECT_EQ(sets["S"]["b"], nullptr);
  // The emptied value is null, yet the attribute keeps its new type; null alone would not show
  // that.
  EXPECT_EQ(TypesIn(line, "S")["b"], VT_I4);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(propspt_UserAttrPage, InADecimalCommaLocaleAnArrayOfDoublesIsStoredAndShownBackUnchanged) {
  // Locale 1031 is German, where the comma is the decimal sign, so the elements are separated by
  // semicolons: {1,5;2,25;-3} is the three numbers 1.5, 2.25 and -3, not five.
  ASSERT_EQ(com::SetUserDefaultLCID(1031), S_OK);
  drawcore::Line* line = LineWithSets({});
  std::vector<Step> steps{Type(IDC_ATTR_SET_COMBO, L"S")};
  Append(steps, AddAttribute(L"d", kAttrTestDoubleArrayType, L"{1,5;2,25;-3}"));
  RunPage(steps);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SetsOf(line)["S"]["d"], nlohmann::json::array({1.5, 2.25, -3.0}));
  // A run without edits still sends the displayed text through OK, so this checks the way back: a
  // display that used another separator than the parser would change or refuse the array here.
  RunPage({});
  EXPECT_EQ(Shown().rows, std::vector<std::wstring>{L"d|Double Array|{1,5;2,25;-3}"});
  EXPECT_EQ(SetsOf(line)["S"]["d"], nlohmann::json::array({1.5, 2.25, -3.0})) << "stored back unchanged";
  EXPECT_EQ(Errors(), 0u);
}

// ---- The page -----------------------------------------------------------------------

TEST_F(propspt_UserAttrPage, AnElementWithOnlySystemSetsOffersANewSetAndNothingToEdit) {
  drawcore::Line* line = LineWithSets({{L"_system", {Value(L"k", Long(1))}}});
  RunPage({});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"New Set");
  // The combo shows a text but has no entries: the set whose name begins with an underscore is not
  // listed.
  EXPECT_EQ(shown.entries[IDC_ATTR_SET_COMBO], 0u);
  for (int id : {IDC_ATTR_ADD, IDC_ATTR_DELETE, IDC_ATTR_TYPE_COMBO, IDC_ATTR_VALUE_EDIT, IDC_ATTR_STORE_SET,
                 IDC_ATTR_DELETE_SET})
    EXPECT_FALSE(shown.enabled[id]) << id;
  EXPECT_TRUE(shown.rows.empty());
  EXPECT_EQ(SetsOf(line).size(), 1u) << "OK leaves the system's set alone";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(propspt_UserAttrPage, WithRelationshipsSelectedTheElementsSetsAreShownWhateverTheOrder) {
  // The selection holds a line and a relationship, added in either order, so a page that simply
  // took the first or last selected object would fail one of the two rounds.
  for (bool relationshipFirst : {true, false}) {
    SCOPED_TRACE(relationshipFirst);
    NewSession();
    drawcore::Line* line = AddLine(0, 0, 10, 1);
    ASSERT_EQ(line->SetAttributes({{L"my_set", {Value(L"a", Long(5))}}}), S_OK);
    com::Ref<IUnknown> relationship;
    ASSERT_EQ(RelAddHorizontal(line->Identity(), nullptr, relationship.put(), 0), S_OK);
    if (relationshipFirst) Doc()->Selection()->Add(relationship.get());
    Doc()->Selection()->Add(line->Identity());
    if (!relationshipFirst) Doc()->Selection()->Add(relationship.get());
    RunPage({});
    AttrShown shown = Shown();
    EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"my_set") << "a \"_\" inside a name is the user's";
    EXPECT_EQ(shown.rows, std::vector<std::wstring>{L"a|Integer|5"});
  }
}

TEST_F(propspt_UserAttrPage, TypingASetsWholeNameInAnyCaseSwitchesToItAndItsBeginningStartsANewSet) {
  drawcore::AttributeSets sets{{L"Alpha", {Value(L"a", Long(1))}}, {L"Beta", {Value(L"b", Text(L"x"))}}};
  drawcore::Line* line = LineWithSets(sets);
  // A whole name matches without regard to case, so "bETA" leads to the rows of Beta. The page
  // opened on Alpha, so the row of b proves the switch.
  RunPage({Type(IDC_ATTR_SET_COMBO, L"bETA")});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, std::vector<std::wstring>{L"b|Text|x"});
  EXPECT_TRUE(shown.enabled[IDC_ATTR_DELETE_SET]);

  // "Alp" must not be completed to Alpha. It counts as a new name, and as no row is added, OK
  // stores nothing under it: the element still has its two sets with their values.
  RunPage({Type(IDC_ATTR_SET_COMBO, L"Alp")});
  shown = Shown();
  EXPECT_TRUE(shown.rows.empty()) << "a new set";
  EXPECT_TRUE(shown.enabled[IDC_ATTR_NAME_COMBO]);
  EXPECT_FALSE(shown.enabled[IDC_ATTR_DELETE_SET]);
  EXPECT_FALSE(shown.enabled[IDC_ATTR_STORE_SET]);
  auto stored = SetsOf(line);
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored["Alpha"]["a"], 1);
  EXPECT_EQ(stored["Beta"]["b"], "x");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(propspt_UserAttrPage, SetAndAttributeNamesBeginningWithAnUnderscoreAreRefused) {
  drawcore::Line* line = LineWithSets({{L"Alpha", {Value(L"a", Long(1))}}});
  RunPage({Type(IDC_ATTR_SET_COMBO, L"_mine"), Type(IDC_ATTR_NAME_COMBO, L"_n"), Type(IDC_ATTR_VALUE_EDIT, L"2")});
  AttrShown shown = Shown();
  // The add button is not pressed, so both refusals come from the names themselves: 61567 for the
  // set and 61556 for the attribute, in the order they were typed.
  EXPECT_EQ(Messages(), (std::vector<long>{61567, 61556}));
  EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"Alpha") << "the set's name comes back";
  EXPECT_EQ(shown.text[IDC_ATTR_NAME_COMBO], L"") << "the attribute's name is emptied";
  auto stored = SetsOf(line);
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored["Alpha"]["a"], 1);
}

// A read-only row can not be deleted (its delete button is off), so the only row deleted here
// is an editable one; the read-only marks moving with the rows are the next case's.
TEST_F(propspt_UserAttrPage, DeletingTheOnlyRowAndAddingOneGivesAnEditableRow) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"a", Long(1))}}});
  // Choosing a name in the name combo selects that attribute's row, and the delete button then
  // acts on it.
  std::vector<Step> steps{Choose(IDC_ATTR_NAME_COMBO, L"a"), Press(IDC_ATTR_DELETE)};
  Append(steps, AddAttribute(L"b", kAttrTestIntegerType, L"7"));
  // Typing 8 over the added 7 is the real check: had the new row 0 inherited a lock from the
  // deleted one, the value would stay 7.
  Append(steps, {ClickRow(0), TypeInCell(0, 2, L"8")});
  RunPage(steps);
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, std::vector<std::wstring>{L"b|Integer|8"});
  EXPECT_TRUE(shown.enabled[IDC_ATTR_VALUE_EDIT]);
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"b", 8}}));
  EXPECT_EQ(FlagsIn(line, "S")["b"] & drawcore::kAttrReadOnly, 0);
}

// Deleting a row before a read-only one moves the read-only mark with its row: the read-only
// row stays locked, and a row added after it is editable.
TEST_F(propspt_UserAttrPage, DeletingARowBeforeAReadOnlyOneMovesItsMarkWithIt) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"a", Long(1)), Value(L"r", Long(2), drawcore::kAttrReadOnly)}}});
  std::vector<Step> steps{Choose(IDC_ATTR_NAME_COMBO, L"a"), Press(IDC_ATTR_DELETE)};
  Append(steps, AddAttribute(L"b", kAttrTestIntegerType, L"7"));
  // After the delete the read-only r moves from row 1 to row 0, and b is added as row 1. Typing 8
  // into row 1 must work and typing 9 into row 0 must not. Row 0 comes last so that the editor's
  // state at OK is that of the locked row.
  Append(steps, {ClickRow(1), TypeInCell(1, 2, L"8"), ClickRow(0), TypeInCell(0, 2, L"9")});
  RunPage(steps);
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, (std::vector<std::wstring>{L"r|Integer|2", L"b|Integer|8"}));
  EXPECT_FALSE(shown.enabled[IDC_ATTR_VALUE_EDIT]) << "the read-only row, selected last, is not editable";
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"r", 2}, {"b", 8}}));
  EXPECT_NE(FlagsIn(line, "S")["r"] & drawcore::kAttrReadOnly, 0);
  EXPECT_EQ(FlagsIn(line, "S")["b"] & drawcore::kAttrReadOnly, 0);
}

TEST_F(propspt_UserAttrPage, ARowIsAddedAndDeletedWithTheEditor) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"a", Long(1)), Value(L"b", Long(2)), Value(L"c", Long(3))}}});
  std::vector<Step> steps{Choose(IDC_ATTR_NAME_COMBO, L"b"), Press(IDC_ATTR_DELETE)};
  Append(steps, AddAttribute(L"d", kAttrTestDoubleType, L"0.25"));
  RunPage(steps);
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, (std::vector<std::wstring>{L"a|Integer|1", L"c|Integer|3", L"d|Double|0.25"}));
  // Without b the rows are a and c at 0 and 1, so the added d lands at index 2.
  EXPECT_EQ(shown.selectedRows, std::vector<int>{2}) << "the added row is selected";
  EXPECT_EQ(shown.entries[IDC_ATTR_NAME_COMBO], 3u);
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"a", 1}, {"c", 3}, {"d", 0.25}}));
}

TEST_F(propspt_UserAttrPage, AReadOnlyRowCanBeSelectedButNotEdited) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"r", Long(1), drawcore::kAttrReadOnly), Value(L"a", Long(2))}}});
  // Tries all three columns of the locked row: the value, the name and the type. The selection
  // itself is allowed and is followed by the name combo.
  RunPage({ClickRow(0), TypeInCell(0, 2, L"9"), TypeInCell(0, 0, L"z"), TypeInCell(0, 1, L"Text")});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.rows, (std::vector<std::wstring>{L"r|Integer|1", L"a|Integer|2"}));
  EXPECT_EQ(shown.selectedRows, std::vector<int>{0});
  EXPECT_EQ(shown.text[IDC_ATTR_NAME_COMBO], L"r");
  for (int id : {IDC_ATTR_ADD, IDC_ATTR_DELETE, IDC_ATTR_TYPE_COMBO, IDC_ATTR_VALUE_EDIT})
    EXPECT_FALSE(shown.enabled[id]) << id;
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"r", 1}, {"a", 2}}));
  EXPECT_NE(FlagsIn(line, "S")["r"] & drawcore::kAttrReadOnly, 0) << "it stays read-only";
}

TEST_F(propspt_UserAttrPage, SwitchingSetsWhileDirtyAsksWhetherToStore) {
  // The added row n makes Alpha dirty, and choosing Beta raises 61534. Yes stores a and n in
  // Alpha; No drops n and leaves the stored a. In both cases the switch goes ahead and Beta is
  // unchanged.
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    NewSession();
    drawcore::Line* line = LineWithSets({{L"Alpha", {Value(L"a", Long(1))}}, {L"Beta", {Value(L"b", Long(2))}}});
    std::vector<Step> steps = AddAttribute(L"n", kAttrTestIntegerType, L"3");
    steps.push_back(Choose(IDC_ATTR_SET_COMBO, L"Beta"));
    RunPage(steps, {answer});
    EXPECT_EQ(Messages(), std::vector<long>{61534});
    EXPECT_EQ(Shown().rows, std::vector<std::wstring>{L"b|Integer|2"});
    auto stored = SetsOf(line);
    EXPECT_EQ(stored["Alpha"], answer == IDYES ? nlohmann::json({{"a", 1}, {"n", 3}}) : nlohmann::json({{"a", 1}}));
    EXPECT_EQ(stored["Beta"], nlohmann::json({{"b", 2}}));
  }
}

TEST_F(propspt_UserAttrPage, DeletingASetAsksFirstAndRemovesItFromTheElement) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    NewSession();
    drawcore::Line* line = LineWithSets({{L"Alpha", {Value(L"a", Long(1))}}, {L"Beta", {Value(L"b", Long(2))}}});
    RunPage({Press(IDC_ATTR_DELETE_SET)}, {answer});
    EXPECT_EQ(Messages(), std::vector<long>{61533});
    auto stored = SetsOf(line);
    EXPECT_EQ(stored.count("Alpha"), answer == IDYES ? 0u : 1u);
    EXPECT_EQ(stored["Beta"], nlohmann::json({{"b", 2}}));
    if (answer == IDYES) {
      AttrShown shown = Shown();
      // After the delete the page does not move on to Beta by itself: the name is empty, Beta
      // remains as the one entry, and the OK that follows must not bring Alpha back.
      EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"");
      EXPECT_EQ(shown.entries[IDC_ATTR_SET_COMBO], 1u);
      EXPECT_TRUE(shown.rows.empty());
      EXPECT_FALSE(shown.enabled[IDC_ATTR_DELETE_SET]);
    }
  }
}

TEST_F(propspt_UserAttrPage, OkWithRowsAndANewSetNameCreatesTheSetWithEveryRow) {
  drawcore::Line* line = LineWithSets({{L"Alpha", {Value(L"a", Long(1))}}});
  std::vector<Step> steps{Type(IDC_ATTR_SET_COMBO, L"Fresh")};
  Append(steps, AddAttribute(L"x", kAttrTestTextType, L"hello"));
  Append(steps, AddAttribute(L"y", kAttrTestIntegerType, L"5"));
  // Counted after the line has been set up, so its own undo steps are excluded. Creating the set
  // and storing x and y must together add one step.
  const size_t stepsBefore = Dump()["undo"].size();
  RunPage(steps);
  auto stored = SetsOf(line);
  EXPECT_EQ(stored["Fresh"], nlohmann::json({{"x", "hello"}, {"y", 5}}));
  EXPECT_EQ(stored["Alpha"], nlohmann::json({{"a", 1}}));
  EXPECT_EQ(Dump()["undo"].size(), stepsBefore + 1) << "one undo step";
}

TEST_F(propspt_UserAttrPage, OkWithAnEmptyGridEmptiesTheNamedSetAndKeepsIt) {
  drawcore::Line* line = LineWithSets({{L"Alpha", {Value(L"a", Long(1))}}});
  RunPage({Choose(IDC_ATTR_NAME_COMBO, L"a"), Press(IDC_ATTR_DELETE)});
  auto stored = SetsOf(line);
  // The count is checked first because [] would insert a missing name with a null value, which is
  // empty too. An existing set whose rows are gone stays as an empty set, unlike a new name
  // without rows, which is not created.
  ASSERT_EQ(stored.count("Alpha"), 1u);
  EXPECT_TRUE(stored["Alpha"].empty());
}

// The store button checks every row, and shows the refusal, before anything stored is
// touched: an edited array without braces used to clear the set and leave the array out.
TEST_F(propspt_UserAttrPage, TheStoreButtonNeverLosesAStoredAttribute) {
  // The second set T gives the page somewhere to switch to, so that coming back to S loads the
  // rows from the element again.
  drawcore::Line* line =
      LineWithSets({{L"S", {Value(L"arr", LongArray({1, 2, 3})), Value(L"keep", Text(L"x"))}}, {L"T", {}}});
  std::vector<Step> steps{Choose(IDC_ATTR_NAME_COMBO, L"arr"), TypeInCell(0, 2, L"4,5,6")};
  Append(steps, AddAttribute(L"n", kAttrTestTextType, L"t"));
  Append(steps, {Press(IDC_ATTR_STORE_SET), Choose(IDC_ATTR_SET_COMBO, L"T"), Choose(IDC_ATTR_SET_COMBO, L"S")});
  // The answers match the boxes in order: OK to the refusal 41008, then No to the question 61534.
  // No discards the edited arr and the added n, so the rows loaded afterwards are the stored ones.
  RunPage(steps, {IDOK, IDNO});
  EXPECT_EQ(Messages(), (std::vector<long>{41008, 61534})) << "the refusal, then the page is still dirty";
  EXPECT_EQ(Shown().rows, (std::vector<std::wstring>{L"arr|Integer Array|{1,2,3}", L"keep|Text|x"}))
      << "the set as it was stored";
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"arr", {1, 2, 3}}, {"keep", "x"}}));
}

TEST_F(propspt_UserAttrPage, TheStoreButtonStoresAtOnceAndCancelTakesItBack) {
  drawcore::Line* line = LineWithSets({{L"S", {Value(L"a", Long(1))}}});
  std::vector<Step> steps = AddAttribute(L"n", kAttrTestIntegerType, L"3");
  Append(steps, {Press(IDC_ATTR_STORE_SET), Choose(IDC_ATTR_SET_COMBO, L"S")});
  RunPage(steps);
  EXPECT_TRUE(Messages().empty()) << "stored, so switching asks nothing";
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"a", 1}, {"n", 3}}));

  // The store button has already removed a from the element when Cancel is pressed, so finding a
  // again shows that Cancel undoes stored changes and not just the grid's. RunPage is told not to
  // press OK, since the script closes the sheet.
  RunPage({Choose(IDC_ATTR_NAME_COMBO, L"a"), Press(IDC_ATTR_DELETE), Press(IDC_ATTR_STORE_SET), Press(IDCANCEL)},
          {}, false);
  EXPECT_EQ(SetsOf(line)["S"], nlohmann::json({{"a", 1}, {"n", 3}})) << "Cancel undoes the whole run";
}

TEST_F(propspt_UserAttrPage, AFailingStoreIsReportedAndEndsOnlyThatStore) {
  drawcore::Line* line = LineWithSets({});
  std::vector<Step> steps{Type(IDC_ATTR_SET_COMBO, L"Fresh")};
  Append(steps, AddAttribute(L"x", kAttrTestTextType, L"hello"));
  steps.push_back(Press(IDC_ATTR_STORE_SET));
  // Set up after the line exists and before the sheet is shown, so the failure meets the store
  // button. The later OK has to create the set again and succeeds, which the last check relies on.
  FailEngineCall("EngAttrCreateSet", kInjectedFailure, 1);
  RunPage(steps);
  EXPECT_GE(Errors(), 1u);
  EXPECT_GE(ErrorsFrom("EngAttrCreateSet"), 1u) << "reported with the failing call's own result";
  EXPECT_EQ(SetsOf(line)["Fresh"], nlohmann::json({{"x", "hello"}})) << "OK still stores the grid";
}

// ---- The grid's font ----------------------------------------------------------------

TEST_F(propspt_UserAttrPage, TheGridTakesTheDefaultGuiFaceAtNinePointsOnlyInItsLocales) {
  // A null description asks OLE for its default font. Its size is read here and not written as a
  // number, because it is what the grid is expected to keep where the page sets no font.
  IFont* own = nullptr;
  ASSERT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, reinterpret_cast<void**>(&own)), S_OK);
  CY ownSize{};
  own->get_Size(&ownSize);
  own->Release();
  struct {
    // Sizes are in ten-thousandths of a point, so 90000 is 9 points. Locale 1041 is Japanese and
    // gets that size; 1033, US English, keeps the default one.
    LCID locale;
    LONGLONG size;
  } cases[] = {{1041, 90000}, {1033, ownSize.int64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    NewSession();
    // The locale has to be set before the sheet is shown, as the page picks the font while it is
    // being set up.
    ASSERT_EQ(com::SetUserDefaultLCID(c.locale), S_OK);
    LineWithSets({});
    RunPage({});
    auto fonts = session->Events().OfType("propsptTestGridFont");
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back().answer, c.size);
    // The face is the same in both locales here, so it is the size that tells the two cases apart.
    EXPECT_EQ(fonts.back().text, L"DejaVu Sans");
  }
}

}  // namespace
