/*
 * Exercises the preference classes, the public names of GetPreference and SetPreference, and the
 * raw registry values beneath them. A value written by one route is read by another, which shows
 * that all three meet in the same registry keys. Other tests cover defaults, ranges, refused
 * arguments, a restart of the host, and command associations, where a stored entry takes the place
 * of a built-in one. The fixture resets the host before each test, so each starts from an empty
 * registry.
 */
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "com/guid.h"
#include "prefkeeper/prefkeeper.h"
#include "win/windows.h"

namespace {

// The registry-style text of this id, used further down in a preference name, is
// {2D4E13C0-D3D1-11CD-8AEA-08003601B44A}: the first two bytes of the array form the fourth group
// and the other six the last.
constexpr GUID kLineClass = {0x2D4E13C0, 0xD3D1, 0x11CD, {0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A}};
constexpr GUID kModifyLine = {0x756C10D0, 0xFCD1, 0x11CD, {0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A}};
constexpr GUID kDeleteCommand = {0x02ABCDD0, 0x2F25, 0x11CE, {0x83, 0xC5, 0x08, 0x00, 0x36, 0x01, 0xA7, 0x4E}};
constexpr GUID kRightClickKey = {0xC7A308CC, 0x428A, 0x11CE, {0x84, 0xA7, 0x08, 0x00, 0x36, 0x01, 0xC5, 0xF3}};
// A made-up id with a simple text form, {11111111-2222-3333-4444-555555555555}, so that a test can
// store it as text and compare the parsed result with this constant.
constexpr GUID kSomeCommand = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

const wchar_t kTesselKey[] = L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\Tessel";

class Prefkeeper : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }

  // Writes a DWORD straight to the registry, past the range checks of the classes and of
  // SetPreference. That lets a test plant a value which the setters would refuse.
  static void WriteRaw(const wchar_t* path, const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
  }

  // Gives nullopt when the key or the value is missing or the value is no REG_DWORD, so a test can
  // tell "never written" from a stored 0.
  static std::optional<DWORD> ReadRaw(const wchar_t* path, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
  }
};

TEST_F(Prefkeeper, DefaultsWithAnEmptyRegistry) {
  // The defaults differ within one family: ShowRelationship1 and 8 start on while 0, 2, 4, 6 and 7
  // start off, so each number has to be looked up by itself.
  const std::pair<const char*, const char*> expected[] = {
      {"ShowRelationship0", "0"},     {"ShowRelationship1", "1"},     {"ShowRelationship2", "0"},
      {"ShowRelationship4", "0"},     {"ShowRelationship6", "0"},     {"ShowRelationship7", "0"},
      {"ShowRelationship8", "1"},     {"RememberRelationship1", "1"}, {"RememberRelationship18", "1"},
      {"ToleranceZone", "4"},         {"IntentZone", "8"},            {"DrivingDimensions", "0"},
      {"ConstraintDisplay", "1"},     {"ShowRelationshipOnPause", "0"}, {"LocateTopDown", "1"},
      {"FenceInside", "1"},           {"Color0", "#FFFFFF"},          {"Color1", "#FF8000"},
      {"UseSystemColor0", "0"},       {"CommandAssociation0.Default", "{8F536CA0-28E2-11CE-8AEA-08003601B44A}"},
      {"CopySetting", "0"},           {"DraftingMachineShown", "0"},
      {"GridOn", "0"},                {"GridSpacing", "25400"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(prefkeeper::GetPreference(name), value) << name;

  KalPrefsTessel tessel;
  // Starting from a value other than the expected one shows that the getter filled it in.
  int show = -1;
  EXPECT_EQ(tessel.GetShowRelationship(8, &show), S_OK);
  EXPECT_EQ(show, 1);
  int zone = 0;
  EXPECT_EQ(tessel.GetToleranceZone(&zone), S_OK);
  EXPECT_EQ(zone, 4);
  int driving = -1;
  EXPECT_EQ(tessel.GetDrivingDimensions(&driving), S_OK);
  EXPECT_EQ(driving, 0);
  // Reading a default writes nothing.
  EXPECT_FALSE(ReadRaw(kTesselKey, L"ToleranceZone"));
}

TEST_F(Prefkeeper, ClassSettersWriteTheDocumentedRegistryValues) {
  KalPrefsTessel tessel;
  EXPECT_EQ(tessel.SetShowRelationship(8, 0), S_OK);
  EXPECT_EQ(tessel.SetRememberRelationship(18, 0), S_OK);
  // 9 lies inside the accepted range, so it is stored unchanged, whereas the on/off setter below
  // turns 5 into 1.
  EXPECT_EQ(tessel.SetToleranceZone(9), S_OK);
  EXPECT_EQ(tessel.SetDrivingDimensions(5), S_OK);  // stored as 1
  EXPECT_EQ(ReadRaw(kTesselKey, L"ShowRelationship8"), 0u);
  EXPECT_EQ(ReadRaw(kTesselKey, L"RememberRelationship18"), 0u);
  EXPECT_EQ(ReadRaw(kTesselKey, L"ToleranceZone"), 9u);
  EXPECT_EQ(ReadRaw(kTesselKey, L"DrivingDimensions"), 1u);

  KalPrefsLocate locate;
  EXPECT_EQ(locate.SetFenceInside(0), S_OK);
  EXPECT_EQ(ReadRaw(L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\Locate", L"FenceInside"), 0u);

  EXPECT_EQ(KalPrefsChange().SetCopySetting(7), S_OK);  // stored as 1
  EXPECT_EQ(ReadRaw(L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\Change", L"CopySetting"), 1u);
  // The public name and the class name the state differently, yet GetShowState reads what
  // "DraftingMachineShown" stored.
  ASSERT_EQ(prefkeeper::SetPreference("DraftingMachineShown", "1"), S_OK);
  int shown = 0, copy = 0;
  EXPECT_EQ(KalPrefsPrecision().GetShowState(&shown), S_OK);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(KalPrefsChange().GetCopySetting(&copy), S_OK);
  EXPECT_EQ(copy, 1);
  EXPECT_EQ(KalPrefsChange().GetCopySetting(nullptr), E_POINTER);
  ASSERT_EQ(prefkeeper::SetPreference("GridOn", "1"), S_OK);
  // The stored spacing is a whole number of millionths of what GetGrid returns: 2500000 / 1000000
  // = 2.5, and the default 25400 would give 0.0254.
  ASSERT_EQ(prefkeeper::SetPreference("GridSpacing", "2500000"), S_OK);
  double spacing = 0;
  EXPECT_EQ(KalPrefsPrecision().GetGrid(&shown, &spacing), S_OK);
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(spacing, 2.5);
  // GetGrid needs both pointers; one null is enough for E_POINTER.
  EXPECT_EQ(KalPrefsPrecision().GetGrid(&shown, nullptr), E_POINTER);
  EXPECT_NE(prefkeeper::SetPreference("GridSpacing", "0"), S_OK) << "a grid has a spacing";

  KalPrefsColor colors;
  // RGB puts red in the lowest byte, so the registry holds 0x00030201 while the public text lists
  // red first, "#010203".
  EXPECT_EQ(colors.SetColor(4, RGB(1, 2, 3)), S_OK);
  EXPECT_EQ(ReadRaw(L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\Color", L"Color4"), RGB(1, 2, 3));
  EXPECT_EQ(prefkeeper::GetPreference("Color4"), "#010203");
}

TEST_F(Prefkeeper, ValuesWrittenByScriptsReachTheClasses) {
  WriteRaw(kTesselKey, L"ShowRelationship1", 0);
  ASSERT_EQ(prefkeeper::SetPreference("ShowRelationship2", "1"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("LocateTopDown", "0"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("Color1", "#102030"), S_OK);
  // A colour may also be given as a plain number, which is taken as a COLORREF: 255 fills the
  // lowest byte and so reads back as pure red, RGB(255, 0, 0).
  ASSERT_EQ(prefkeeper::SetPreference("Color3", "255"), S_OK);

  KalPrefsTessel tessel;
  int show = -1;
  // The 0 planted by WriteRaw has to win over the default, which is 1 for this relationship;
  // relationship 2 goes the other way, from 0 to 1.
  tessel.GetShowRelationship(1, &show);
  EXPECT_EQ(show, 0);
  tessel.GetShowRelationship(2, &show);
  EXPECT_EQ(show, 1);
  int topDown = -1;
  KalPrefsLocate().GetLocateTopDown(&topDown);
  EXPECT_EQ(topDown, 0);
  COLORREF color = 0;
  KalPrefsColor().GetColor(1, &color);
  EXPECT_EQ(color, RGB(0x10, 0x20, 0x30));
  KalPrefsColor().GetColor(3, &color);
  EXPECT_EQ(color, RGB(255, 0, 0));
}

TEST_F(Prefkeeper, PreferencesSurviveARestartOfTheSession) {
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's registry files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("prefkeeper_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  win::HostOptions options;
  options.registryFolder = folder;
  win::Host::Reset(options);
  ASSERT_EQ(prefkeeper::SetPreference("ToleranceZone", "11"), S_OK);
  // A second reset with the same folder stands for a new session: the 11 can only come back from
  // what was kept there, since the default is 4.
  win::Host::Reset(options);
  int zone = 0;
  EXPECT_EQ(KalPrefsTessel().GetToleranceZone(&zone), S_OK);
  EXPECT_EQ(zone, 11);
  // Moves the host off the folder before the folder is deleted.
  win::Host::Reset({});
  std::filesystem::remove_all(folder);
}

TEST_F(Prefkeeper, ToleranceZoneOutsideItsRange) {
  KalPrefsTessel tessel;
  // 2 and 13 are both refused, while 9 and 11 are accepted in other tests. The public name obeys
  // the same limits, and the missing raw value shows that no refused call wrote anything.
  EXPECT_EQ(tessel.SetToleranceZone(2), E_INVALIDARG);
  EXPECT_EQ(tessel.SetToleranceZone(13), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("ToleranceZone", "20"), E_INVALIDARG);
  EXPECT_FALSE(ReadRaw(kTesselKey, L"ToleranceZone"));

  WriteRaw(kTesselKey, L"ToleranceZone", 40);  // written by someone else
  int zone = 0;
  // An out-of-range stored value is reported as E_FAIL, but the caller still receives the usable
  // default: zone starts at 0 and ends at 4.
  EXPECT_EQ(tessel.GetToleranceZone(&zone), E_FAIL);
  EXPECT_EQ(zone, 4);
}

TEST_F(Prefkeeper, BadArgumentsAreRefused) {
  KalPrefsTessel tessel;
  int value = 0;
  // Both ends of the index are checked: 20 and -1 fall outside, and the public name
  // "ShowRelationship20" is refused in the same way.
  EXPECT_EQ(tessel.GetShowRelationship(20, &value), E_INVALIDARG);
  EXPECT_EQ(tessel.GetShowRelationship(-1, &value), E_INVALIDARG);
  EXPECT_EQ(tessel.GetRememberRelationship(1, nullptr), E_POINTER);
  EXPECT_EQ(tessel.GetToleranceZone(nullptr), E_POINTER);
  COLORREF color = 0;
  EXPECT_EQ(KalPrefsColor().GetColor(6, &color), E_INVALIDARG);
  EXPECT_EQ(KalPrefsLocate().GetFenceInside(nullptr), E_POINTER);

  EXPECT_EQ(prefkeeper::SetPreference("NoSuchPreference", "1"), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("ShowRelationship20", "1"), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("ShowRelationship8", "yes"), E_INVALIDARG);
  // Text is held to a stricter rule than the class setters: "2" is refused for an on/off
  // preference, where SetDrivingDimensions(5) is accepted and stored as 1.
  EXPECT_EQ(prefkeeper::SetPreference("ShowRelationship8", "2"), E_INVALIDARG);
  // Reading an unknown name gives nullopt, so it cannot be mistaken for a preference whose text is
  // empty.
  EXPECT_EQ(prefkeeper::GetPreference("NoSuchPreference"), std::nullopt);
}

TEST_F(Prefkeeper, BuiltInAssociationsNameTheSystemsCommands) {
  KalCmdAssocPrefs assoc;
  int kind = -5;
  CLSID clsid = {};
  // The strings start as "x" so that the empty library and macro below prove that the call cleared
  // them.
  std::wstring library = L"x", macro = L"x", arguments = L"x";
  ASSERT_EQ(assoc.FindAssociation(0, kLineClass, &kind, &clsid, &library, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, KalCmdAssocPrefs::CommandClass);
  EXPECT_EQ(clsid, kModifyLine);
  EXPECT_EQ(library, L"");
  EXPECT_EQ(macro, L"");

  // The three string outputs may be null when the caller does not want them; the last check of
  // this test shows that kind may not.
  ASSERT_EQ(assoc.FindDefaultAssociation(4, &kind, &clsid, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kDeleteCommand);

  constexpr GUID kDimension = {0x1D1928C0, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  constexpr GUID kModifyDimension = {0xA389EF00, 0x2EE5, 0x11CE, {0x9C, 0x0B, 0x08, 0x00, 0x36, 0x25, 0x33, 0x02}};
  ASSERT_EQ(assoc.FindAssociation(0, kDimension, &kind, &clsid, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kModifyDimension) << "selected dimensions go to the dimension modify command";

  constexpr GUID kTextBox = {0x777A6860, 0x3C8F, 0x11B9, {0xC0, 0x00, 0x4E, 0xCA, 0xE2, 0x74, 0x19, 0x99}};
  constexpr GUID kModifyText = {0x43DAAFD0, 0xB535, 0x11CE, {0x91, 0x64, 0x08, 0x00, 0x36, 0x25, 0x33, 0x02}};
  ASSERT_EQ(assoc.FindAssociation(0, kTextBox, &kind, &clsid, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kModifyText) << "selected text boxes go to the modify text command";

  // The associations are separate for each event number: the line class has a built-in command
  // under 0 but none under 3.
  EXPECT_EQ(assoc.FindAssociation(1, kRightClickKey, &kind, &clsid, nullptr, nullptr, nullptr),
            KalCmdAssocPrefs::kNoAssociation);
  EXPECT_EQ(assoc.FindAssociation(3, kLineClass, &kind, &clsid, nullptr, nullptr, nullptr),
            KalCmdAssocPrefs::kNoAssociation);
  constexpr GUID kDefaultModify = {0x8F536CA0, 0x28E2, 0x11CE, {0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A}};
  // The default lookup takes no class id. Event 0 has a built-in default and event 1 has none, so
  // a caller has to handle kNoAssociation here too.
  ASSERT_EQ(assoc.FindDefaultAssociation(0, &kind, &clsid, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kDefaultModify) << "elements without a modify command go to the default modify command";
  EXPECT_EQ(assoc.FindDefaultAssociation(1, &kind, &clsid, nullptr, nullptr, nullptr),
            KalCmdAssocPrefs::kNoAssociation)
      << "the right click has no built-in default";
  EXPECT_EQ(assoc.FindAssociation(0, kLineClass, nullptr, &clsid, nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(Prefkeeper, StoredAssociationsReplaceBuiltInOnes) {
  // The part before the dot carries the event number, and the part after it is the class id in
  // braces or the word "Default".
  const std::string lineName = "CommandAssociation0." + std::string("{2D4E13C0-D3D1-11CD-8AEA-08003601B44A}");
  // The first space ends the macro name and the rest becomes the arguments with the quotes kept,
  // so this splits into "Reshape" and "fast "yes"". GetPreference then gives the original text
  // back.
  ASSERT_EQ(prefkeeper::SetPreference(lineName, "macro:Reshape fast \"yes\""), S_OK);
  KalCmdAssocPrefs assoc;
  int kind = -5;
  CLSID clsid = {};
  std::wstring macro, arguments;
  ASSERT_EQ(assoc.FindAssociation(0, kLineClass, &kind, &clsid, nullptr, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, KalCmdAssocPrefs::CommandMacro);
  EXPECT_EQ(macro, L"Reshape");
  EXPECT_EQ(arguments, L"fast \"yes\"");
  EXPECT_EQ(prefkeeper::GetPreference(lineName), "macro:Reshape fast \"yes\"");

  // "none" is a stored answer of its own: it hides the built-in modify command for lines instead
  // of bringing it back.
  ASSERT_EQ(prefkeeper::SetPreference(lineName, "none"), S_OK);
  EXPECT_EQ(assoc.FindAssociation(0, kLineClass, &kind, &clsid, nullptr, nullptr, nullptr),
            KalCmdAssocPrefs::kNoAssociation);

  // Set through the class this time, with a library, for a key that has no built-in association;
  // the library name has to come back with the class id.
  KalCmdAssocPrefs::Association rightClick;
  rightClick.kind = KalCmdAssocPrefs::CommandClass;
  rightClick.clsid = kSomeCommand;
  rightClick.library = L"extra.dcx";
  ASSERT_EQ(assoc.SetAssociation(1, kRightClickKey, rightClick), S_OK);
  std::wstring library;
  ASSERT_EQ(assoc.FindAssociation(1, kRightClickKey, &kind, &clsid, &library, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kSomeCommand);
  EXPECT_EQ(library, L"extra.dcx");

  // A bare class id in braces, without a "macro:" prefix, is stored as a command class.
  ASSERT_EQ(prefkeeper::SetPreference("CommandAssociation5.Default", "{11111111-2222-3333-4444-555555555555}"),
            S_OK);
  ASSERT_EQ(assoc.FindDefaultAssociation(5, &kind, &clsid, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(clsid, kSomeCommand);
  // Both halves are checked: the value has to parse as a class id, and after the dot "Other" is
  // refused even with the otherwise valid value "none".
  EXPECT_EQ(prefkeeper::SetPreference("CommandAssociation5.Default", "{not a class id}"), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("CommandAssociation5.Other", "none"), E_INVALIDARG);
}

}  // namespace
