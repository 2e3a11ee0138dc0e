/*
 * Checks the name rules through a table of names and expected message ids, then the message box
 * through the win host, whose recorded events show what the user would be told. The second test
 * loads 2D.DRX and so needs VEX_MODULES_DIR to be set.
 */
#include "dimstyle/dimstylename.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win/api.h"
#include "win/host.h"

namespace {

TEST(dimstyle_Name, RefusesEmptyTooLongAndReservedCharactersSoNeverTheScratchName) {
  struct Case {
    std::wstring name;
    UINT fault;
  } cases[] = {{L"", IDS_DIMSTYLE_NAME_EMPTY},
               {L"Metric", 0},
               {L"ISO 129; copy", IDS_DIMSTYLE_NAME_CHARACTERS},
               {L"a\\b", IDS_DIMSTYLE_NAME_CHARACTERS},
               {L"{mine", IDS_DIMSTYLE_NAME_CHARACTERS},
               {L"mine}", IDS_DIMSTYLE_NAME_CHARACTERS},
               {kDimWorkingStyleName, IDS_DIMSTYLE_NAME_CHARACTERS},
               {L"{workingdimstyle}", IDS_DIMSTYLE_NAME_CHARACTERS},
               {std::wstring(253, L'x'), 0},
               {std::wstring(254, L'x'), IDS_DIMSTYLE_NAME_TOO_LONG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(DimStyleNameFault(c.name.c_str()), c.fault);
  }
  // A null name stands outside the table because a std::wstring cannot be built from one.
  EXPECT_EQ(DimStyleNameFault(nullptr), IDS_DIMSTYLE_NAME_EMPTY);
}

TEST(dimstyle_Name, ARefusedNameIsToldInAWarningNamingTheCharacters) {
  win::HostOptions options;
  const char* modules = std::getenv("VEX_MODULES_DIR");
  ASSERT_NE(modules, nullptr);
  options.modulesFolder = modules;
  // The host takes the modules folder here, ahead of the LoadLibrary call below.
  win::Host::Reset(options);
  HINSTANCE resources = LoadLibrary(L"2D.DRX");
  ASSERT_NE(resources, nullptr);
  EXPECT_TRUE(CheckDimStyleName(nullptr, resources, L"Metric"));
  // The allowed name goes first, so the single box counted further down can only come from the
  // refused one.
  EXPECT_TRUE(win::Host::Current().Events().OfType("messageBox").empty()) << "an allowed name says nothing";
  EXPECT_FALSE(CheckDimStyleName(nullptr, resources, kDimWorkingStyleName));
  auto boxes = win::Host::Current().Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textId, static_cast<long>(IDS_DIMSTYLE_NAME_CHARACTERS));
  EXPECT_EQ(boxes[0].text, L"A style name can not hold the characters \"\\\", \";\", \"{\" or \"}\".");
  FreeLibrary(resources);
  // Default options go back in so that later tests do not inherit the modules folder.
  win::Host::Reset(win::HostOptions{});
}

}  // namespace
