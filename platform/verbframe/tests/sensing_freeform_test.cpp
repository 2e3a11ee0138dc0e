/*
 * Drives KalFFHelper through whole strokes and checks what it makes of them. Recognition is
 * scripted: ScriptStroke queues a kind with its geometry, and ending a stroke takes the next entry
 * and compares its kind with those asked for. The queue belongs to the class and not to the helper
 * object, so it outlives a test unless it is cleared. The last test ties a recognised line to
 * nearby key points through a KalSMHelper.
 */
#include <gmock/gmock.h>

#include "planar/ellipses.h"
#include "planar/lines.h"
#include "sensing_fixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/kalsmhelper.h"

namespace verbframe_testing {
namespace {

class verbframe_FreeForm : public SensingFixture {
 protected:
  void TearDown() override {
    KalFFHelper::ClearScriptedStrokes();
    sensing.Initialize();
    SensingFixture::TearDown();
  }
  // Runs one stroke of three points and returns the result of its end; the helper must be active
  // between start and end, and no longer after it.
  HRESULT Stroke(LONG kinds, tagGCurve2d* record, LONG* kind) {
    EXPECT_EQ(ff.OnStart(0, POINT{10, 10}, View(), Document()), S_OK);
    EXPECT_EQ(ff.OnPoint(0, POINT{20, 12}), S_OK);
    EXPECT_TRUE(ff.IsActive());
    HRESULT hr = ff.OnEnd(0, POINT{30, 15}, kinds, record, kind);
    EXPECT_FALSE(ff.IsActive());
    return hr;
  }
  static tagGCurve2d Line(double x0, double y0, double x1, double y1) {
    tagGCurve2d record{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&record.line, &a, &b, &status);
    return record;
  }

  KalFFHelper ff;
  KalSMHelper sensing;
};

TEST_F(verbframe_FreeForm, RecognisesNothingUnlessScripted) {
  tagGCurve2d record{};
  LONG kind = -1;
  // Without a script the end gives S_FALSE and leaves kind as the caller set it.
  EXPECT_EQ(Stroke(kVexStrokeLine | kVexStrokeArc, &record, &kind), S_FALSE);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(ff.Stroke().size(), 3u);
  EXPECT_EQ(ff.OnPoint(0, POINT{1, 1}), S_FALSE);  // the stroke is over
}

TEST_F(verbframe_FreeForm, AScriptedStrokeIsRecognisedOnlyAsAKindAskedFor) {
  const tagGCurve2d line = Line(0, 0, 10, 0);
  tagGCurve2d circle{};
  tagGPosition2d centre{5, 5};
  int status = 0;
  G2dEllipseFromCenterAxes(&centre, 4, 4, 0, &circle.ellipse, &status);
  ASSERT_EQ(KalFFHelper::ScriptStroke(kVexStrokeLine, line), S_OK);
  ASSERT_EQ(KalFFHelper::ScriptStroke(kVexStrokeCircle, circle), S_OK);
  // A line's record is not accepted as a B-spline, and the refused entry does not enter the queue.
  EXPECT_EQ(KalFFHelper::ScriptStroke(kVexStrokeBspline, line), E_INVALIDARG);
  ASSERT_EQ(KalFFHelper::ScriptedStrokes(), 2u);

  tagGCurve2d record{};
  LONG kind = 0;
  ASSERT_EQ(Stroke(kVexStrokeLine, &record, &kind), S_OK);
  EXPECT_EQ(kind, kVexStrokeLine);
  EXPECT_EQ(record.line.t1, line.line.t1);
  // The circle comes next but a line is asked for: not recognised, and used up.
  EXPECT_EQ(Stroke(kVexStrokeLine, &record, &kind), S_FALSE);
  EXPECT_EQ(KalFFHelper::ScriptedStrokes(), 0u);
}

TEST_F(verbframe_FreeForm, ARecognisedLineConnectsItsEndsToKeyPointsNearby) {
  PlaceLine(0, 0, 20, 0);
  PlaceLine(20, 0, 20, 20);
  // The ends are 0.71 from (0, 0) and 0.56 from (20, 20), both within the tolerance of 1, so each
  // gets a temporary relationship that pulls it there.
  const tagGCurve2d recognised = Line(0.5, 0.5, 19.5, 19.75);
  drawcore::Line* line = drawcore::Line::Create(recognised.line);
  ASSERT_EQ(ff.CreateFFConstr(line->Identity(), &recognised, Document(), View(), &sensing), S_OK);
  EXPECT_EQ(sensing.TempConstraintCount(), 2u);
  tagGPosition2d s{}, e{};
  line->GetStartPoint(&s.x, &s.y);
  line->GetEndPoint(&e.x, &e.y);
  EXPECT_NEAR(s.x, 0, 1e-6);
  EXPECT_NEAR(s.y, 0, 1e-6);
  EXPECT_NEAR(e.x, 20, 1e-6);
  EXPECT_NEAR(e.y, 20, 1e-6);
  sensing.Clear();
  line->Release();

  drawcore::Line* far = FreeLine(50, 50, 60, 60);
  // The record passed is still the first one, whose ends are near key points; S_FALSE shows that
  // the element's own ends decide.
  EXPECT_EQ(ff.CreateFFConstr(far->Identity(), &recognised, Document(), View(), &sensing), S_FALSE);
  sensing.Clear();
  far->Release();
}

}  // namespace
}  // namespace verbframe_testing
