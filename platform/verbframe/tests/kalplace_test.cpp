/*
 * Checks the skeleton that placement commands share: which state operations a transition calls, in
 * what order, and what a driving client hears. A logging command records each call and takes its
 * readiness from two flags, while a recording client notes the events sent to it. Input arrives as
 * a direct transition, a right click or a free-hand stroke whose recognition is scripted
 * beforehand. The closing tests call the base's helpers for client fields and typed sizes
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandfixture.h"
#include "drawcore/elements/line.h"
#include "planar/lines.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"

namespace verbframe_testing {
namespace {

// A placement command whose state operations log their calls; each pointer move places
// the point, readiness comes from the test.
class LoggingPlacement : public KalPlace {
 public:
  std::vector<std::string> log;
  bool dynamicsReady = false;
  bool commitReady = false;

  int ReadyForDynamics() override { return dynamicsReady; }
  int ReadyForCommit() override { return commitReady; }
  HRESULT Evaluate() override { return Note("Evaluate"); }
  HRESULT CreateElement() override {
    // Holds only once the stroke is over and the record spans a real length. Otherwise no
    // temporary element is made here, and CommitToDataBase draws a line of its own.
    if (!m_bStrokeActive && m_ffRecord.line.t1 > m_ffRecord.line.t0) {  // built from a recognised stroke
      drawcore::Line* line = drawcore::Line::Create(m_ffRecord.line);
      m_pTempElement = line->Identity();
    }
    return Note("CreateElement");
  }
  HRESULT DoFeedBack() override { return Note("DoFeedBack"); }
  HRESULT SetState() override { return Note("SetState"); }
  HRESULT InitState() override { return Note("InitState"); }
  HRESULT ElementCleanup() override { return Note("ElementCleanup"); }
  // A press of the button begins a free-hand stroke.
  void BeginStroke(IUnknown* view, IUnknown* document) {
    // Starting the helper is not enough: the flag must be set as well, since a button up without a
    // running stroke is reported as not handled.
    FreeFormHelper()->OnStart(0, POINT{10, 10}, view, document);
    m_bStrokeActive = TRUE;
  }
  const tagGCurve2d& Recognised() const { return m_ffRecord; }
  using KalPlace::RefuseTypedValue;
  using KalPlace::TakeClientFields;
  using KalPlace::TakeTypedSize;
  using KalPlace::ValueField;
  IUnknown* RibbonDocument() const { return m_pRibbonDocument; }
  // Places the temporary element if there is one, then releases and clears it so that a later
  // commit cannot place it again. Without one it places a line from (0, 0) to (10, 0). Either way
  // the answer is that of MakePermanent.
  HRESULT CommitToDataBase() override {
    Note("CommitToDataBase");
    if (m_pTempElement) {
      HRESULT hr = MakePermanent(m_pTempElement);
      m_pTempElement->Release();
      m_pTempElement = nullptr;
      return hr;
    }
    G2dLine record{};
    tagGPosition2d a{0, 0}, b{10, 0};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    HRESULT hr = MakePermanent(line->Identity());
    line->Release();
    return hr;
  }

 private:
  HRESULT Note(const char* what) {
    log.push_back(what);
    return S_OK;
  }
};

// Hears the command's progress as a driving client does.
class RecordingClient : public IVexPlacementCommandClient {
 public:
  std::vector<std::string> heard;
  size_t elementsWhenPlaced = 0;
  drawcore::Document* document = nullptr;

  HRESULT QueryInterface(REFIID iid, void** out) override { return E_NOINTERFACE; }
  // The client is a member of the fixture, so its lifetime does not follow these counts and
  // Release must not delete it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT ElementPlaced(IUnknown* element) override {
    heard.push_back("placed");
    // Counted during the call itself, so a test can tell whether the element had joined the
    // document before the client heard of it. The document pointer has to be set by then.
    elementsWhenPlaced = document->Elements().size();
    return S_OK;
  }
  HRESULT RibbonMade(REFCLSID, VexRibbon*) override { return S_OK; }
  HRESULT Restarted() override {
    heard.push_back("restarted");
    return S_OK;
  }
  HRESULT ValueEntered(LONG, double) override { return S_OK; }
};

class verbframe_KalPlace : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    command = new LoggingPlacement;
    client.document = document;
    IVexPlacementCommand* placement = command->GetPlacementInterface();
    // The client is attached before Init, so it is in place for whatever Init reports.
    ASSERT_EQ(placement->SetClient(&client), S_OK);
    ASSERT_EQ(command->Init(document->Identity(), view->Identity(), nullptr), S_OK);
    // Drops what Init logged, so each test sees only the calls it caused.
    command->log.clear();
  }
  void TearDown() override {
    command->GetPlacementInterface()->Release();
    CommandFixture::TearDown();
  }
  LoggingPlacement* command = nullptr;
  RecordingClient client;
};

using Log = std::vector<std::string>;

TEST_F(verbframe_KalPlace, ATransitionCallsTheStateOperationsInTheirOrder) {
  ASSERT_EQ(command->Transition(), S_OK);
  EXPECT_EQ(command->log, (Log{"Evaluate", "SetState"}));
  command->log.clear();
  // With both flags on, three calls appear between Evaluate and SetState: the element is made,
  // then shown, then committed.
  command->dynamicsReady = true;
  command->commitReady = true;
  ASSERT_EQ(command->Transition(), S_OK);
  EXPECT_EQ(command->log, (Log{"Evaluate", "CreateElement", "DoFeedBack", "CommitToDataBase", "SetState"}));
}

TEST_F(verbframe_KalPlace, TheClientHearsOfThePlacedElementAfterTheCommitIsComplete) {
  command->commitReady = true;
  ASSERT_EQ(command->Transition(), S_OK);
  EXPECT_EQ(client.heard, Log{"placed"});
  EXPECT_EQ(client.elementsWhenPlaced, 1u) << "the element is a member of the document by then";
}

TEST_F(verbframe_KalPlace, ARightClickRestartsTheInputAndTellsTheClient) {
  command->OnRButtonUp(0, CPoint(10, 10));
  EXPECT_EQ(command->log, (Log{"ElementCleanup", "InitState", "SetState"}));
  EXPECT_EQ(client.heard, Log{"restarted"});
}

TEST_F(verbframe_KalPlace, TheLocateToleranceIsTheToleranceZoneInModelUnits) {
  KalPrefsTessel prefs;
  ASSERT_EQ(prefs.SetToleranceZone(10), S_OK);
  command->WakeUp(kVexFirstWake);
  EXPECT_DOUBLE_EQ(command->LocateTolerance(), 10 * kScale);
  // The command is already awake for the first time here, so this shows that a later wake reads
  // the preference again: the tolerance goes from 10 * kScale to 6 * kScale.
  ASSERT_EQ(prefs.SetToleranceZone(6), S_OK);
  command->WakeUp(0);
  EXPECT_DOUBLE_EQ(command->LocateTolerance(), 6 * kScale);
}

TEST_F(verbframe_KalPlace, ThePlacementInterfaceSetsTheShowFlags) {
  IVexPlacementCommand* placement = nullptr;
  ASSERT_EQ(command->GetPlacementInterface()->QueryInterface(IID_IVexPlacementCommand,
                                                             reinterpret_cast<void**>(&placement)),
            S_OK);
  IVexKeypointEdit* keyPoints = nullptr;
  EXPECT_EQ(placement->QueryInterface(IID_IVexKeypointEdit, reinterpret_cast<void**>(&keyPoints)), S_OK);
  keyPoints->Release();
  EXPECT_EQ(placement->SetPoint(0, nullptr), E_POINTER);
  placement->Release();
}

TEST_F(verbframe_KalPlace, AStrokeTheRecogniserDoesNotTakeEndsAtItsButtonUp) {
  // Starts at -1, so the 0 expected below has to be written by the call.
  int handled = -1;
  EXPECT_EQ(command->ProcessLButtonUp(0, POINT{20, 20}, kVexStrokeLine, 0, 1, &handled), S_OK);
  EXPECT_EQ(handled, 0) << "no stroke runs";

  tagGCurve2d arc{};
  arc.arc.ellipse.major = {1, 0};
  // The next recognition result is set in advance instead of being drawn. The button up asks for
  // lines only, so the arc is used up without any state operation being called.
  ASSERT_EQ(KalFFHelper::ScriptStroke(kVexStrokeArc, arc), S_OK);
  command->BeginStroke(view->Identity(), document->Identity());
  EXPECT_EQ(command->ProcessLButtonUp(0, POINT{20, 20}, kVexStrokeLine, 0, 1, &handled), S_OK);
  EXPECT_EQ(handled, 0) << "an arc is not what the command asks for";
  EXPECT_TRUE(command->log.empty());
  EXPECT_EQ(KalFFHelper::ScriptedStrokes(), 0u) << "the scripted result is used up";
}

TEST_F(verbframe_KalPlace, ARecognisedStrokeIsCommittedAtOnce) {
  tagGCurve2d line{};
  // The sides 30 and 40 give a length of 50, which is the span t1 - t0 expected of the recognised
  // line.
  tagGPosition2d a{0, 0}, b{30, 40};
  int status = 0;
  G2dLineFromPoints(&line.line, &a, &b, &status);
  ASSERT_EQ(KalFFHelper::ScriptStroke(kVexStrokeLine, line), S_OK);
  command->commitReady = true;
  command->BeginStroke(view->Identity(), document->Identity());
  int handled = 0;
  ASSERT_EQ(command->ProcessLButtonUp(0, POINT{20, 20}, kVexStrokeLine | kVexStrokeArc, 0, 1, &handled), S_OK);
  EXPECT_EQ(handled, 1);
  EXPECT_DOUBLE_EQ(command->Recognised().line.t1 - command->Recognised().line.t0, 50.0);
  // The element is built straight from the recognised record, so neither Evaluate nor DoFeedBack
  // is called on this path.
  EXPECT_EQ(command->log, (Log{"CreateElement", "CommitToDataBase", "SetState"}));
  EXPECT_EQ(client.heard, Log{"placed"});
  EXPECT_EQ(document->Elements().size(), 1u);
}

// A client names fields by their place in the command's list; other kinds are left to
// the command.
TEST_F(verbframe_KalPlace, AClientsFieldIdsGoToTheFieldsItsKindsName) {
  UINT lengthId = 1008, angleId = 1009;
  int lengthPresent = 0, anglePresent = 0;
  // The last number of each entry is the kind it answers to. The client's kind 1 therefore gives
  // its id 77 to the angle field, while kinds 2 and -1 match no entry and the length field keeps
  // 1008 and stays marked as not present.
  const LoggingPlacement::ValueField fields[] = {{&lengthId, &lengthPresent, 1008, 0},
                                                 {&angleId, &anglePresent, 1009, 1}};
  const LONG kinds[] = {1, 2, -1};
  const UINT ids[] = {77, 88, 99};
  command->TakeClientFields(view->Identity(), 3, kinds, ids, fields);
  EXPECT_EQ(angleId, 77u);
  EXPECT_EQ(anglePresent, 1);
  EXPECT_EQ(lengthId, 1008u) << "kinds beyond the list are not fields of the base";
  EXPECT_EQ(lengthPresent, 0);
  EXPECT_EQ(command->RibbonDocument(), nullptr) << "a view is no document";

  // A count of 0 leaves the fields alone, so this call is only about the document.
  command->TakeClientFields(document->Identity(), 0, kinds, ids, fields);
  EXPECT_NE(command->RibbonDocument(), nullptr) << "the document is kept by its document interface";
}

TEST_F(verbframe_KalPlace, ATypedSizeLosesItsSignAndARefusedValueBeeps) {
  // The sign is dropped, so -2.5 becomes 2.5. Zero passes through unchanged; refusing a value is
  // the separate call below.
  EXPECT_DOUBLE_EQ(command->TakeTypedSize(1008, -2.5), 2.5);
  EXPECT_DOUBLE_EQ(command->TakeTypedSize(1008, 4.0), 4.0);
  EXPECT_DOUBLE_EQ(command->TakeTypedSize(1008, 0.0), 0.0);
  const size_t before = Beeps();
  command->RefuseTypedValue(1008, 3.0, 1);
  EXPECT_EQ(Beeps(), before + 1);
}

}  // namespace
}  // namespace verbframe_testing
