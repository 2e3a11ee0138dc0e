/*
 * Checks KalPrefsAnnotation, the balloon and leader defaults, by reading each through its getter,
 * changing it under its public name and reading it again. Text comes back as memory the caller has
 * to free, which the fixture's BalloonText takes care of. The second test covers refused values
 * and engine failures injected by call name.
 */
#include "prefkeeper/prefsannotation.h"

#include <gtest/gtest.h>

#include <string>

#include "com/runtime.h"
#include "drawcore/testing/freshapplication.h"
#include "drawcore/eng.h"
#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace {

class PrefsAnnotation : public drawcore::testing::FreshApplicationTest {
 protected:
  // Copies the text before freeing it. The markers "<failed>" and "<null>" keep an error and a
  // missing text apart from an empty one, which is the default; CoTaskMemFree accepts null.
  static std::string BalloonText() {
    KalPrefsAnnotation prefs;
    char* text = nullptr;
    if (FAILED(prefs.GetBalloonText(&text))) return "<failed>";
    std::string copy = text ? text : "<null>";
    CoTaskMemFree(text);
    return copy;
  }
};

TEST_F(PrefsAnnotation, EveryKeyHasItsDefaultAndIsAPreferenceByItsName) {
  KalPrefsAnnotation prefs;
  // Pairs each public name with its getter. Every stored value differs from the fallback beside
  // it, so a write that went nowhere would show.
  struct Case {
    const char* name;
    HRESULT (KalPrefsAnnotation::*get)(int*) const;
    int fallback;
    const char* stored;
  } cases[] = {
      {"BalloonLeaderLine", &KalPrefsAnnotation::GetBalloonLeaderLine, 1, "0"},
      {"BalloonBreakLine", &KalPrefsAnnotation::GetBalloonBreakLine, 0, "1"},
      {"BalloonChain", &KalPrefsAnnotation::GetBalloonChain, 0, "1"},
      {"BalloonShape", &KalPrefsAnnotation::GetBalloonShape, 1, "12"},
      {"BalloonSides", &KalPrefsAnnotation::GetBalloonSides, 3, "18"},
      {"BalloonLengthRatio", &KalPrefsAnnotation::GetBalloonLengthRatio, 2, "5"},
      {"LeaderTerminatorType", &KalPrefsAnnotation::GetLeaderTerminatorType, 1, "4"},
      {"LeaderLeaderLine", &KalPrefsAnnotation::GetLeaderLeaderLine, 0, "1"},
      {"LeaderAutoShapeConnectionBehavior", &KalPrefsAnnotation::GetLeaderAutoShapeConnectionBehavior, 0, "1"},
      {"LeaderAlongBreakLineDirectionLock", &KalPrefsAnnotation::GetLeaderAlongBreakLineDirectionLock, 0, "1"},
      {"LeaderConnectObjectAttachmentLock", &KalPrefsAnnotation::GetLeaderConnectObjectAttachmentLock, 0, "1"},
      {"LeaderStartObjectAttachmentLock", &KalPrefsAnnotation::GetLeaderStartObjectAttachmentLock, 0, "1"},
  };
  for (const Case& c : cases) {
    // -1 is no fallback in the table, so a getter that leaves it untouched fails the comparison.
    int value = -1;
    ASSERT_EQ((prefs.*c.get)(&value), S_OK) << c.name;
    EXPECT_EQ(value, c.fallback) << c.name;
    ASSERT_EQ(prefkeeper::SetPreference(c.name, c.stored), S_OK) << c.name;
    ASSERT_EQ((prefs.*c.get)(&value), S_OK);
    EXPECT_EQ(value, std::stoi(c.stored)) << c.name;
  }
  // The height is a double and the balloon text a string, so neither fits the table of int
  // getters.
  double height = 0;
  ASSERT_EQ(prefs.GetBalloonHeight(&height), S_OK);
  EXPECT_EQ(height, 2.0);
  ASSERT_EQ(prefkeeper::SetPreference("BalloonHeight", "3.5"), S_OK);
  prefs.GetBalloonHeight(&height);
  EXPECT_EQ(height, 3.5);
  EXPECT_EQ(BalloonText(), "");
  ASSERT_EQ(prefs.SetBalloonText("A1"), S_OK);
  EXPECT_EQ(BalloonText(), "A1");
}

TEST_F(PrefsAnnotation, OutOfRangeValuesAreRefusedAndInjectedFailuresAnswered) {
  KalPrefsAnnotation prefs;
  // For the sides 2 and 19 are refused, while 3 and 18 are accepted in the table above. A height
  // of exactly zero is refused too.
  EXPECT_EQ(prefs.SetBalloonSides(2), E_INVALIDARG);
  EXPECT_EQ(prefs.SetBalloonSides(19), E_INVALIDARG);
  EXPECT_EQ(prefs.SetBalloonShape(13), E_INVALIDARG);
  EXPECT_EQ(prefs.SetBalloonHeight(0.0), E_INVALIDARG);
  int sides = 0;
  // The refused writes left nothing behind, so the default of 3 still reads back.
  prefs.GetBalloonSides(&sides);
  EXPECT_EQ(sides, 3);
  // The failure is armed by the method's full name and used up by one call.
  drawcore::FailEngineCall("KalPrefsAnnotation::SetBalloonChain", E_ACCESSDENIED);
  EXPECT_EQ(prefs.SetBalloonChain(1), E_ACCESSDENIED);
  EXPECT_EQ(prefs.SetBalloonChain(1), S_OK);  // only the next call
  drawcore::FailEngineCall("KalPrefsAnnotation::GetBalloonText", E_FAIL);
  EXPECT_EQ(BalloonText(), "<failed>");
}

}  // namespace
