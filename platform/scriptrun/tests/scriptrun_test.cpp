/*
 * Tests the macro runtime through its exported calls against a fresh host. The fixture resets the
 * host and declares two macros, a control with a codebase and help, and a program with a zero
 * class id. Tests queue user answers on the host, call through the Choose helper, then read the
 * outputs from the fixture's fields and the recorded events from the host.
 */
#include "scriptrun/scriptrun.h"

#include <gtest/gtest.h>

#include "win/host.h"

namespace {

constexpr CLSID kTidy = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

class scriptrun_Choice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the declarations, since a reset empties the macro table.
    win::Host::Reset({});
    scriptrun::DeclareMacro({.name = L"Tidy", .path = L"/macros/tidy ctl.ocx", .clsid = kTidy, .flags = 0x45,
                             .codebase = "http://example.invalid/tidy.cab", .helpFile = L"tidy.hlp",
                             .helpContext = 7, .title = L"Tidy the drawing"});
    scriptrun::DeclareMacro({.name = L"Report", .path = L"/macros/report", .clsid = {}, .flags = 0});
  }
  HRESULT Choose(const wchar_t* text, bool withCodebase = true) {
    // Set again for each call, because the runtime writes the needed size back into it.
    codebaseSize = sizeof codebase;
    return ScrChooseMacro(nullptr, nullptr, text, &cancelled, path, &clsid, &flags,
                          withCodebase ? codebase : nullptr, withCodebase ? &codebaseSize : nullptr, 4, 1);
  }
  static void Answer(const wchar_t* name) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Macro;
    answer.text = name;
    win::Host::Current().User().Queue(answer);
  }

  // The -1 values are ones no declared macro or outcome produces, so an output left unwritten
  // shows up.
  LONG cancelled = -1, flags = -1, codebaseSize = 0;
  wchar_t path[scriptrun::kMacroPathSize] = {};
  CLSID clsid{};
  char codebase[1000] = {};
};

TEST_F(scriptrun_Choice, AnArgumentNamingAMacroResolvesWithoutAsking) {
  Answer(L"Report");  // stays queued
  // The double quote ends the name, so only tidy is looked up, and it matches Tidy despite the
  // case.
  ASSERT_EQ(Choose(L"tidy\"\"all of it"), S_OK);
  EXPECT_EQ(cancelled, 0);
  EXPECT_STREQ(path, L"/macros/tidy ctl.ocx");
  EXPECT_EQ(clsid, kTidy);
  EXPECT_EQ(flags, 0x45);
  EXPECT_STREQ(codebase, "http://example.invalid/tidy.cab");
  // The answer is still pending, which proves the user was not asked.
  EXPECT_EQ(win::Host::Current().User().Pending(), 1u);
  auto choices = win::Host::Current().Events().OfType("macroChoice");
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].caption, L"Tidy");
  EXPECT_EQ(choices[0].x, 4);
  EXPECT_EQ(choices[0].y, 1);
}

TEST_F(scriptrun_Choice, OtherwiseTheUserChoosesOrCancels) {
  Answer(L"REPORT");
  ASSERT_EQ(Choose(L"", false), S_OK);
  EXPECT_EQ(cancelled, 0);
  EXPECT_STREQ(path, L"/macros/report");
  EXPECT_EQ(clsid, GUID_NULL);

  Answer(L"");  // answer macro cancel
  // Unknown matches no macro, so this call consumes the empty answer and the next one finds the
  // queue empty.
  ASSERT_EQ(Choose(L"Unknown"), S_OK);
  EXPECT_EQ(cancelled, 1);
  ASSERT_EQ(Choose(L"Unknown"), S_OK) << "no answer queued: cancelled";
  EXPECT_EQ(cancelled, 1);

  Answer(L"Nothing");
  // Null text counts as empty, so the queued name is taken, and no macro has it.
  EXPECT_EQ(Choose(nullptr), E_INVALIDARG);
  EXPECT_EQ(ScrChooseMacro(nullptr, nullptr, L"Tidy", nullptr, path, &clsid, &flags, nullptr, nullptr, 4, 1), E_POINTER);
}

TEST_F(scriptrun_Choice, ACodebaseThatDoesNotFitAsksForItsSize) {
  codebaseSize = 5;
  // Called directly because Choose would put the size back to 1000.
  EXPECT_EQ(ScrChooseMacro(nullptr, nullptr, L"Tidy", &cancelled, path, &clsid, &flags, codebase, &codebaseSize, 4, 1),
            E_OUTOFMEMORY);
  // The codebase has 31 characters, plus one for the terminator.
  EXPECT_EQ(codebaseSize, 32);
}

TEST_F(scriptrun_Choice, MacroInfoGivesTitleAndHelpByClass) {
  wchar_t help[260] = {}, name[120] = {};
  LONG context = 0;
  ASSERT_EQ(ScrGetMacroInfo(0, &kTidy, &context, help, 120, name, 0, 0, 0, 0), S_OK);
  EXPECT_STREQ(help, L"tidy.hlp");
  EXPECT_EQ(context, 7);
  EXPECT_STREQ(name, L"Tidy the drawing");
  // The title's 16 characters cannot fit in 4; the null help outputs are skipped before that.
  EXPECT_EQ(ScrGetMacroInfo(0, &kTidy, nullptr, nullptr, 4, name, 0, 0, 0, 0), E_OUTOFMEMORY);
  CLSID unknown = kTidy;
  unknown.Data1 = 9;
  EXPECT_EQ(ScrGetMacroInfo(0, &unknown, &context, help, 120, name, 0, 0, 0, 0), E_INVALIDARG);
}

TEST_F(scriptrun_Choice, AFreshHostKnowsNoMacros) {
  EXPECT_EQ(scriptrun::DeclaredMacros().size(), 2u);
  win::Host::Reset({});
  EXPECT_TRUE(scriptrun::DeclaredMacros().empty());
}

}  // namespace
