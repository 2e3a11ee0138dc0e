/*
 * Checks a group of preference classes: general options, the options sheet, the view, folders and
 * the sheet setup. Values are mostly written through one object and read through a new one or by
 * public name, which shows that they live outside the objects. One test follows a setting into the
 * drawing engine, where the undo step count becomes the limit of the history.
 */
#include "prefkeeper/prefsoptions.h"

#include <gtest/gtest.h>

#include <string>

#include "drawcore/testing/freshapplication.h"
#include "drawcore/undo_recorder.h"
#include "pagememory.h"
#include "prefkeeper/preferences.h"

namespace {

class PrefsOptions : public drawcore::testing::FreshApplicationTest {};

TEST_F(PrefsOptions, DefaultsRangesAndValuesWrittenReadBack) {
  KalPrefsGeneral general;
  int steps = -1, listed = -1, count = -1, scrolling = -1;
  ASSERT_EQ(general.GetUndoSteps(&steps), S_OK);
  ASSERT_EQ(general.GetRecentlyUsedFiles(&listed, &count), S_OK);
  ASSERT_EQ(general.GetWindowsScrolling(&scrolling), S_OK);
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(scrolling, 1);
  EXPECT_EQ(general.SetUndoSteps(101), E_INVALIDARG);
  // The count is checked even when the flag is 0. With 9 accepted on the next call, 10 is the
  // first count too large.
  EXPECT_EQ(general.SetRecentlyUsedFiles(0, 10), E_INVALIDARG);
  // The two arguments are treated differently: the flag 5 is reduced to 1, while the count 9 is
  // kept as the number it is.
  EXPECT_EQ(general.SetRecentlyUsedFiles(5, 9), S_OK);
  ASSERT_EQ(KalPrefsGeneral().GetRecentlyUsedFiles(&listed, &count), S_OK);
  EXPECT_EQ(listed, 1) << "a flag";
  EXPECT_EQ(count, 9);
  EXPECT_EQ(general.GetUndoSteps(nullptr), E_POINTER);

  KalPrefsOptions options;
  int page = -1;
  ASSERT_EQ(options.GetLastActivePage(&page), S_OK);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(options.SetLastActivePage(-1), E_INVALIDARG);
  ASSERT_EQ(options.SetLastActivePage(6), S_OK);
  EXPECT_EQ(prefkeeper::GetPreference("OptionsLastActivePage"), "6");

  KalPrefsView view;
  double slope = 0;
  ASSERT_EQ(view.GetPixelDustSlope(&slope), S_OK);
  EXPECT_EQ(slope, 2000.0);
  // A value with a fraction shows that the slope is not rounded to a whole number on its way
  // through the store.
  ASSERT_EQ(view.SetPixelDustSlope(2500.5), S_OK);
  ASSERT_EQ(KalPrefsView().GetPixelDustSlope(&slope), S_OK);
  EXPECT_EQ(slope, 2500.5);
}

TEST_F(PrefsOptions, FoldersAreKeptWithTheirCaseAndCutToTheCallersBuffer) {
  KalPrefsFileLocations folders;
  // Starts with text in it, so an unset folder passes only if the getter really writes the empty
  // string.
  wchar_t folder[KalPrefsFileLocations::kFolderChars] = L"x";
  ASSERT_EQ(folders.GetFont2(folder), S_OK);
  EXPECT_STREQ(folder, L"") << "unset";
  ASSERT_EQ(folders.SetFont2(L"/Fonts/Extra"), S_OK);
  ASSERT_EQ(KalPrefsFileLocations().GetFont2(folder), S_OK);
  EXPECT_STREQ(folder, L"/Fonts/Extra");
  EXPECT_EQ(prefkeeper::GetPreference("Font2Folder"), "/Fonts/Extra");
  // Longer than the caller's buffer. kFolderChars includes the terminating null, so kFolderChars -
  // 1 characters come back, and both the write and the read still answer S_OK.
  const std::wstring longFolder(5000, L'a');
  ASSERT_EQ(folders.SetMacros(longFolder.c_str()), S_OK);
  ASSERT_EQ(folders.GetMacros(folder), S_OK);
  EXPECT_EQ(std::wstring(folder).size(), static_cast<size_t>(KalPrefsFileLocations::kFolderChars - 1));
  EXPECT_EQ(folders.SaveFontPref(L"/nowhere", L"", L""), S_OK) << "a missing folder adds nothing";
  EXPECT_EQ(folders.SaveFontPref(nullptr, L"", L""), E_POINTER);
}

TEST_F(PrefsOptions, TheUndoStepsPreferenceIsTheHistorysLimit) {
  // Read before any step count is written, so the engine's limit has to agree with the
  // preference's default of 100.
  EXPECT_EQ(drawcore::UndoStepLimit(), 100) << "existing sessions keep their history";
  ASSERT_EQ(KalPrefsGeneral().SetUndoSteps(3), S_OK);
  EXPECT_EQ(drawcore::UndoStepLimit(), 3);
}

TEST_F(PrefsOptions, TheSheetSetupsLastActivePageIsOneOfTheThreePages) {
  KalPrefsSheetSetup prefs;
  // Pages run from 0 to 2, so this tries the highest one. It also leaves 2 stored, which the check
  // after the refused writes relies on.
  prefkeeper_test::ExpectPageKept(prefs, &KalPrefsSheetSetup::GetLastActivePage, &KalPrefsSheetSetup::SetLastActivePage, 2);
  EXPECT_EQ(prefs.SetLastActivePage(3), E_INVALIDARG);
  EXPECT_EQ(prefs.SetLastActivePage(-1), E_INVALIDARG);
  int page = -1;
  ASSERT_EQ(prefs.GetLastActivePage(&page), S_OK);
  EXPECT_EQ(page, 2) << "a refused page writes nothing";
  EXPECT_EQ(prefs.GetLastActivePage(nullptr), E_POINTER);
}

}  // namespace
