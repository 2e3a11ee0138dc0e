/*
 * Checks that the two error reporters write to the session's event list. HRerr passes its result
 * through and records only failures, while RCfatalerr records a class id with its error and
 * returns 0.
 */
#include "basekit/errors.h"
#include "hostfixture.h"

namespace {

class BasekitErrors : public BasekitHost {};

TEST_F(BasekitErrors, HRerrRecordsFailuresAndReturnsTheResult) {
  EXPECT_EQ(HRerr(E_INVALIDARG, nullptr, "dcx/shapepen/kallincmd", 120), E_INVALIDARG);
  EXPECT_EQ(HRerr(E_FAIL, L"the solver gave up", "dcx\\mover\\kalmovecm", 7), E_FAIL);
  EXPECT_EQ(HRerr(S_OK, L"fine", "x", 1), S_OK);
  // S_FALSE is non-zero yet still a success code, so recording must depend on the failure test and
  // not on a comparison with S_OK.
  EXPECT_EQ(HRerr(S_FALSE, nullptr, "x", 2), S_FALSE);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u) << "success codes are not errors";
  EXPECT_EQ(errors[0].hr, E_INVALIDARG);
  EXPECT_EQ(errors[0].text, L"");
  EXPECT_EQ(errors[0].source, "dcx/shapepen/kallincmd");
  EXPECT_EQ(errors[0].line, 120);
  EXPECT_EQ(errors[1].text, L"the solver gave up");
  EXPECT_EQ(errors[1].source, "dcx\\mover\\kalmovecm");
  EXPECT_EQ(HRerr(E_POINTER, nullptr, nullptr, 0), E_POINTER);
  // A null source is recorded as an empty string, just as a null text is above.
  EXPECT_EQ(Errors().back().source, "");
}

TEST_F(BasekitErrors, RCfatalerrRecordsTheClassAndNeverAsksToBreak) {
  const CLSID clsid = {0xFCA365FE, 0xEC75, 0x11CE, {0xBA, 0x70, 0x08, 0x00, 0x36, 0xB6, 0x22, 0x02}};
  EXPECT_EQ(RCfatalerr(clsid, 1, REGDB_E_CLASSNOTREG, "dcx/pagesetup/sheetset", 42), 0);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].hr, REGDB_E_CLASSNOTREG);
  // The id must appear in braces with upper-case digits; the wording around it is left open.
  EXPECT_NE(errors[0].text.find(L"{FCA365FE-EC75-11CE-BA70-080036B62202}"), std::wstring::npos);
  EXPECT_EQ(errors[0].line, 42);
  EXPECT_EQ(errors[0].flags, 1u);
}

}  // namespace
