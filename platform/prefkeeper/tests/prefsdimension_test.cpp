/*
 * Checks KalPrefsDimension and the dimension preferences around it: ranged numbers, texts with
 * four remembered entries each, the axis element and the DisableGroupCreation switch. Texts are
 * returned in memory the caller frees, and S_FALSE with a null pointer means that none is stored.
 * The axis element is kept as an id in the active document, so its test needs a document and an
 * element added to it. The switch lives in a registry key built from the application's program id.
 */
#include "prefkeeper/prefsdimension.h"

#include <gtest/gtest.h>

#include <string>

#include "com/runtime.h"
#include "drawcore/testing/freshapplication.h"
#include "drawcore/document.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace {

// The same path that FormatDimensionBehaviorPath builds from the program id "Draft2D".
const wchar_t kDimensionBehaviorKey[] = L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\DimensionBehavior";

class PrefsDimension : public drawcore::testing::FreshApplicationTest {
 protected:
  // The text a getter gives ("<none>" for S_FALSE), freed.
  static std::string Text(HRESULT (KalPrefsDimension::*getter)(char**) const) {
    KalPrefsDimension prefs;
    char* text = nullptr;
    HRESULT hr = (prefs.*getter)(&text);
    // S_FALSE has to come with a null pointer: a caller who takes it as "none" would not free a
    // text handed over with it.
    if (hr == S_FALSE) return text ? "<leak>" : "<none>";
    std::string copy = SUCCEEDED(hr) && text ? text : "<failed>";
    CoTaskMemFree(text);
    return copy;
  }
};

TEST_F(PrefsDimension, NumbersHaveTheirDefaultsAndRanges) {
  KalPrefsDimension prefs;
  // No expected default is -1, so a getter that does nothing is noticed.
  int driving = -1, jog = -1, halfFull = -1, axis = -1, type = -1;
  ASSERT_EQ(prefs.GetDriving(&driving), S_OK);
  prefs.GetJog(&jog);
  prefs.GetHalfFull(&halfFull);
  prefs.GetAxis(&axis);
  prefs.GetDisplayType(&type);
  EXPECT_EQ(driving, 1);
  EXPECT_EQ(jog, 0);
  EXPECT_EQ(halfFull, 0);
  EXPECT_EQ(axis, 1);
  EXPECT_EQ(type, 1);

  // The axis takes 1, 2 and 3 across these tests and refuses 0 and 4; the display type refuses 0.
  EXPECT_EQ(prefs.SetAxis(4), E_INVALIDARG);
  EXPECT_EQ(prefs.SetDisplayType(0), E_INVALIDARG);
  ASSERT_EQ(prefs.SetDisplayType(7), S_OK);
  // Driving is an on/off value, so 5 is accepted and reads back as 1.
  ASSERT_EQ(prefs.SetDriving(5), S_OK);
  ASSERT_EQ(prefs.SetAxis(3), S_OK);
  prefs.GetDisplayType(&type);
  prefs.GetDriving(&driving);
  prefs.GetAxis(&axis);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(driving, 1);
  EXPECT_EQ(axis, 3);
  EXPECT_EQ(prefs.GetAxis(nullptr), E_POINTER);
}

TEST_F(PrefsDimension, TextsAreKeptWithTheirRememberedEntriesAndUnsetOnesLeaveTheCallersValue) {
  EXPECT_EQ(Text(&KalPrefsDimension::GetPrefix), "<none>");
  EXPECT_EQ(Text(&KalPrefsDimension::GetUpperTolerance), "<none>");
  KalPrefsDimension prefs;
  // The sign is three bytes in UTF-8 and is followed by a space; both have to survive being stored
  // and read again.
  ASSERT_EQ(prefs.SetPrefix("\xE2\x8C\x80 "), S_OK);  // the diameter sign
  // A tolerance is free text, not a parsed number, so the decimal comma stays.
  ASSERT_EQ(prefs.SetUpperTolerance("+0,1"), S_OK);
  ASSERT_EQ(prefs.SetSubfix(nullptr), S_OK);
  EXPECT_EQ(Text(&KalPrefsDimension::GetPrefix), "\xE2\x8C\x80 ");
  EXPECT_EQ(Text(&KalPrefsDimension::GetUpperTolerance), "+0,1");
  EXPECT_EQ(Text(&KalPrefsDimension::GetSubfix), "") << "a null text is stored as empty";

  // Remembered entries are numbered 1 to 4, so 0 and 5 are refused. Filling only 1 and 4 leaves 2
  // as a valid but unset entry for the check below.
  ASSERT_EQ(prefs.SetSuffix("mm", 1), S_OK);
  ASSERT_EQ(prefs.SetSuffix("in", 4), S_OK);
  EXPECT_EQ(prefs.SetSuffix("x", 0), E_INVALIDARG);
  EXPECT_EQ(prefs.SetSuffix("x", 5), E_INVALIDARG);
  char* text = nullptr;
  ASSERT_EQ(prefs.GetSuffix(&text, 4), S_OK);
  EXPECT_STREQ(text, "in");
  CoTaskMemFree(text);
  // text still holds the pointer freed just above, so the null check proves that the getter clears
  // it when nothing is stored. For the bad index 9 the answer is E_INVALIDARG, not S_FALSE.
  EXPECT_EQ(prefs.GetSuffix(&text, 2), S_FALSE);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(prefs.GetSuffix(&text, 9), E_INVALIDARG);
  EXPECT_EQ(Text(&KalPrefsDimension::GetSuffix), "<none>") << "entries are apart from the current text";
}

TEST_F(PrefsDimension, EveryValueIsSettableByName) {
  // Mixes numbers, texts and remembered entries, since all of them share the "Dimension" stem and
  // each has to be found by its full name. "DisableGroupCreation" has no such stem and lives in a
  // key of its own.
  const std::pair<const char*, const char*> values[] = {
      {"DimensionDriving", "0"},       {"DimensionJog", "1"},           {"DimensionHalfFull", "1"},
      {"DimensionAxis", "2"},          {"DimensionDisplayType", "4"},   {"DimensionUpperTolerance", "+0.2"},
      {"DimensionLowerTolerance", "-0.1"}, {"DimensionToleranceClass", "H7"}, {"DimensionPrefix", "M"},
      {"DimensionSuffix", "x"},        {"DimensionSuperfix", "a"},      {"DimensionSubfix", "b"},
      {"DimensionPrefix3", "R"},       {"DimensionSubfix4", "z"},       {"DimensionParameterPropertyPage", "2"},
      {"DisableGroupCreation", "1"},
  };
  for (const auto& [name, value] : values) {
    ASSERT_EQ(prefkeeper::SetPreference(name, value), S_OK) << name;
    EXPECT_EQ(prefkeeper::GetPreference(name), value) << name;
  }
  EXPECT_EQ(prefkeeper::SetPreference("DimensionAxis", "0"), E_INVALIDARG);
  // "Prefix5" is one past the last remembered entry, so the name as a whole is unknown.
  EXPECT_EQ(prefkeeper::SetPreference("DimensionPrefix5", "x"), E_INVALIDARG);
  EXPECT_EQ(Text(&KalPrefsDimension::GetToleranceClass), "H7");
  int disabled = 0;
  ASSERT_EQ(prefkeeper::ReadDisableGroupCreation(&disabled), S_OK);
  EXPECT_EQ(disabled, 1);
}

TEST_F(PrefsDimension, GroupCreationIsReadBesideThePreferencesUnderTheApplicationsProgramId) {
  // The program id is looked up from the class id, which ties ApplicationKey to the name the
  // application is registered under. ProgIDFromCLSID allocates the string, and the caller frees
  // it.
  LPOLESTR programId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_VexApplication, &programId), S_OK);
  EXPECT_EQ(prefkeeper::ApplicationKey(), std::wstring(programId));
  CoTaskMemFree(programId);

  int disabled = -1;
  ASSERT_EQ(prefkeeper::ReadDisableGroupCreation(&disabled), S_OK);
  EXPECT_EQ(disabled, 0) << "no key: group creation stays on";
  HKEY key = nullptr;
  // The key is created by hand so that the reader is tested against raw registry values and not
  // against what SetPreference would store.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDimensionBehaviorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_SUCCESS);
  // A stored 0 has to read as off: the mere presence of the value must not disable group creation.
  const DWORD off = 0;
  RegSetValueEx(key, L"DisableGroupCreation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
  ASSERT_EQ(prefkeeper::ReadDisableGroupCreation(&disabled), S_OK);
  EXPECT_EQ(disabled, 0);
  const DWORD on = 1;
  RegSetValueEx(key, L"DisableGroupCreation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
  RegCloseKey(key);
  ASSERT_EQ(prefkeeper::ReadDisableGroupCreation(&disabled), S_OK);
  EXPECT_EQ(disabled, 1);
}

TEST_F(PrefsDimension, TheBehaviorKeyPathIsNeverCutShort) {
  char path[260];
  ASSERT_EQ(prefkeeper::FormatDimensionBehaviorPath("Draft2D", path, sizeof(path)), S_OK);
  EXPECT_STREQ(path, "Software\\Norvel\\Applications\\Draft2D\\PrefSets\\DimensionBehavior");
  // The id alone fills all 260 bytes of the buffer, which leaves no room for the rest of the path
  // or the terminating null.
  const std::string longId(260, 'A');
  EXPECT_EQ(prefkeeper::FormatDimensionBehaviorPath(longId.c_str(), path, sizeof(path)),
            HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(path, "") << "no truncated path that could name another key";
  EXPECT_EQ(prefkeeper::FormatDimensionBehaviorPath(nullptr, path, sizeof(path)), E_POINTER);
}

TEST_F(PrefsDimension, TheAxisElementIsKeptByIdInTheActiveDocument) {
  // SetAxisElement stores an id of the active document, so a document has to exist before the
  // element gets one.
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Draft1");
  IUnknown* line = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Line2d, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&line)),
            S_OK);
  KalPrefsDimension prefs;
  // Created but not yet added to a document, the line is refused; the same call succeeds once
  // AddObject has run.
  EXPECT_EQ(prefs.SetAxisElement(line), E_INVALIDARG) << "a free element has no id";
  ASSERT_EQ(document->AddObject(line, 0, nullptr, 0), S_OK);
  ASSERT_EQ(prefs.SetAxisElement(line), S_OK);

  IUnknown* found = nullptr;
  ASSERT_EQ(prefs.GetAxisElement(&found), S_OK);
  // COM promises equal pointers for one object only between results of QueryInterface for
  // IID_IUnknown, so the identity is asked for before it is compared with found.
  IUnknown* identity = nullptr;
  line->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  EXPECT_EQ(found, identity);
  identity->Release();
  found->Release();

  // The test still holds a reference to the line, so the object outlives its removal from the
  // document. The getter nevertheless has to give S_FALSE and set found, which still holds the
  // released pointer, to null.
  ASSERT_EQ(EngDeleteObject(line), S_OK);
  EXPECT_EQ(prefs.GetAxisElement(&found), S_FALSE) << "a deleted element gives none";
  EXPECT_EQ(found, nullptr);
  line->Release();
  // Passing null clears the choice, and the public name then shows the id 0.
  ASSERT_EQ(prefs.SetAxisElement(nullptr), S_OK);
  EXPECT_EQ(prefkeeper::GetPreference("DimensionAxisElement"), "0");
}

}  // namespace
