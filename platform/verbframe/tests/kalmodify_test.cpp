/*
 * Drives the shared behaviour of a modify command through a small derived command that edits the
 * length of lines. The fixture fills the document's select set and wakes the command, which reads
 * the selection into its length, its ribbon field and its handles. From there a test either types
 * into the field, which ends in SetLock, or locates a handle and drags it in numbered phases.
 * Outcomes are read from the lines, the field, the handle display and the undo steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commandfixture.h"
#include "afx/targetref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/select_set.h"
#include "planar/lines.h"
#include "verbframe/kalmodify.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace verbframe_testing {
namespace {

// A modify command of lines with one value, the length: the family's selection rule, a
// typed length applied to every selected line, and the base's key-point drag.
class LengthModify : public KalModify {
 public:
  HINSTANCE resources = nullptr;
  double length = 0.0;

  // Answers 1 only when a handle was stored. The resources member has to be set before Init, which
  // uses it to build the value ribbon; SetUp keeps that order.
  int GetResourceHandle(HINSTANCE* out) override {
    if (!out || !resources) return 0;
    *out = resources;
    return 1;
  }
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    // The base goes first and its failure is passed on before any ribbon is made, because the
    // ribbons below are built on the state it sets up.
    HRESULT hr = KalModify::Init(document, view, arguments);
    if (FAILED(hr)) return hr;
    CreateStyleRibbon(kRibbonId);
    SetValueRibbon(afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, kRibbonId, resources, nullptr)))
        ->AddEditField(kLengthField);
    return S_OK;
  }
  // Reads the whole selection afresh. The first line sets the length and later ones are compared
  // with it: 40 and 30 give 0, while 40 and 40 + 1e-9 keep 40. Elements without line geometry are
  // skipped but still counted, so a line selected together with one of them gets no active
  // handles.
  HRESULT SetupModify() override {
    LONG count = 0;
    m_pSelectSet->GetCount(&count);
    ShowSelectSetInStyleRibbon();
    bool first = true;
    for (IUnknown* element : drawcore::SelectSet::From(m_pSelectSet)->Items()) {
      IVexLineGeometry* line = nullptr;
      if (FAILED(element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&line)))) continue;
      double value = 0.0;
      line->GetLength(&value);
      line->Release();
      if (first) {
        // The earlier service object is dropped even when several elements are selected, so that
        // no element of the last selection stays located; a new one is taken only for a single
        // element.
        CleanupServiceObject();
        if (count == 1) GetServiceObjectInformation(element, nullptr);
        m_bHandlesActive = count == 1;
        length = value;
        first = false;
      } else if (std::abs(value - length) >= NumZeroTolerance()) {
        length = 0.0;
      }
    }
    // Still true when no selected element answered as a line, which includes an empty selection.
    if (first) CleanAndHideHandles();
    m_pValueRibbon->SetDoubleValue(kLengthField, length, 0);
    return S_OK;
  }
  HRESULT GetObjectClsid(CLSID* clsid) override {
    if (clsid) *clsid = CLSID_Line2d;
    return 0;
  }
  HRESULT ReleaseDragObjects() override {
    m_sensing.Clear();
    m_pHeld.reset();
    return 0;
  }
  UINT GetUndoResourceID(LONG changeType) override { return changeType == 8 ? kUndoText : 0; }
  // Takes a value typed into the length field. One within the tolerance of zero is refused before
  // any line is touched, and the current length is handed back for the field. Otherwise each
  // selected line gets the new length. Both paths answer S_FALSE, so the result does not tell
  // whether the value was taken.
  HRESULT SetLock(UINT fieldId, LONG) override {
    double typed = 0.0;
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    if (std::abs(typed) < NumZeroTolerance()) {
      RefuseTypedValue(fieldId, length, 0);
      return S_FALSE;
    }
    for (IUnknown* element : drawcore::SelectSet::From(m_pSelectSet)->Items()) {
      IVexLineGeometry* line = nullptr;
      if (FAILED(element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&line)))) continue;
      // Sent before SetLength, while the line still has its old length; afterwards the old state
      // could no longer be read from it.
      EngNotifyModify(element, IID_IVexLineGeometry);
      line->SetLength(typed);
      line->Release();
    }
    length = typed;
    return S_FALSE;
  }
  KalRibbon* StyleRibbon() const { return m_pStdRibbon.get(); }
  // The shared typed-value walk over the selected lines with the given relationships.
  HRESULT ApplyToSelection(std::function<HRESULT(IUnknown*)> relate) {
    return ApplyTypedValueToSelection({.geometry = &IID_IVexLineGeometry,
                                       .modified = &IID_IVexTransformable,
                                       .relate = std::move(relate),
                                       .source = "verbframe\\tests\\kalmodify"});
  }
};

class verbframe_KalModify : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    command = new LengthModify;
    command->resources = resources;
    ASSERT_EQ(command->Init(document->Identity(), view->Identity(), nullptr), S_OK);
    ASSERT_EQ(command->GetCommandInterface()->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(&handles)), S_OK);
  }
  void TearDown() override {
    // The extra interface is given up first, then the command is put to sleep while a reference
    // still keeps it alive, and only then is that reference released. The base fixture goes last,
    // because the command was set up with its document and view.
    handles->Release();
    command->Sleep(kVexFinalSleep);
    command->GetCommandInterface()->Release();
    CommandFixture::TearDown();
  }
  // Adds to what is already selected, so a test that loops over cases clears the select set first.
  void Select(std::initializer_list<drawcore::Line*> lines) {
    for (drawcore::Line* line : lines) document->Selection()->Add(line->Identity());
    command->WakeUp(kVexFirstWake);
  }
  // Swaps the selection under a command that is already awake; it learns of the change from the
  // kVexSelectSetShown message, not from another WakeUp.
  void Reselect(drawcore::Line* line) {
    document->Selection()->Clear();
    document->Selection()->Add(line->Identity());
    LRESULT result = 0;
    command->WindowProc(document->Identity(), view->Identity(), kVexSelectSetShown, 0, 0, &result);
  }
  POINT Device(double x, double y) {
    POINT p{};
    EXPECT_EQ(command->ModelToDC(tagGPosition2d{x, y}, &p), S_OK);
    return p;
  }
  // Names no element, so the handle to drag has to be picked beforehand with LocateAt. Phase 1
  // starts a drag and phase 5 ends it.
  HRESULT Phase(LONG phase, POINT p, LONG keys = 0) { return handles->DragHandle(phase, nullptr, keys, 0, p.x, p.y, nullptr); }
  tagVexHandleHit LocateAt(POINT p, HRESULT* hr = nullptr) {
    tagVexHandleHit hit{};
    HRESULT result = handles->LocateHandle(p.x, p.y, &hit);
    if (hr) *hr = result;
    // The reference is given back here, so callers may compare the returned element with null but
    // must not use it.
    if (hit.element) hit.element->Release();
    return hit;
  }
  void Type(const wchar_t* text) { ASSERT_EQ(command->ValueRibbon()->TypeInto(kLengthField, text), S_OK); }
  double FieldValue() {
    // Starts at -1 so that a field that was not read cannot pass for the 0 shown when lengths
    // differ.
    double value = -1.0;
    command->ValueRibbon()->GetDoubleValue(kLengthField, &value);
    return value;
  }

  LengthModify* command = nullptr;
  IVexModifyHandles* handles = nullptr;
};

TEST_F(verbframe_KalModify, OneSelectedLineShowsActiveHandlesAtItsEnds) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  Select({line});
  ASSERT_EQ(handles->ShowHandles(), S_OK);
  const auto& shown = command->HandleDisplay().Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_DOUBLE_EQ(shown[0].position.x, 10);
  EXPECT_DOUBLE_EQ(shown[1].position.x, 50);
  EXPECT_TRUE(command->HandleDisplay().ShownActive());
  EXPECT_DOUBLE_EQ(FieldValue(), 40);
  ASSERT_EQ(handles->HideHandles(), S_OK);
  EXPECT_TRUE(command->HandleDisplay().Shown().empty());
}

TEST_F(verbframe_KalModify, SeveralSelectedLinesShowNoHandlesAndAValueOnlyWhenAllShareIt) {
  struct Case {
    double secondLength;
    double shown;
  };
  // Both lines start at x = 0, so secondLength is the length of the second one. The middle case
  // differs by less than the zero tolerance and counts as shared; 30 against 40 does not, and the
  // field shows 0.
  for (Case c : {Case{40, 40}, Case{40 + 1e-9, 40}, Case{30, 0}}) {
    document->Selection()->Clear();
    drawcore::Line* a = PlaceLine(0, 0, 40, 0);
    drawcore::Line* b = PlaceLine(0, 10, c.secondLength, 10);
    Select({a, b});
    handles->ShowHandles();
    EXPECT_TRUE(command->HandleDisplay().Shown().empty()) << c.secondLength;
    EXPECT_EQ(command->LocatedElement(), nullptr);
    EXPECT_NEAR(FieldValue(), c.shown, 1e-9) << c.secondLength;
  }
}

TEST_F(verbframe_KalModify, LocatingFindsAHandleThenTheElementThenNothing) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  Select({line});
  struct Case {
    double x, y;
    HRESULT answer;
    bool element;
    LONG handle;
  };
  // A handle number of -1 comes with both a hit on the line's middle and a miss, so the answer and
  // the element are needed to tell them apart. The point at 50.5 lies half a unit past the end and
  // still finds handle 1.
  for (Case c : {Case{10, 20, S_OK, true, 0}, Case{50.5, 20, S_OK, true, 1}, Case{30, 20, S_OK, true, -1},
                 Case{30, 60, S_FALSE, false, -1}}) {
    HRESULT hr = E_FAIL;
    tagVexHandleHit hit = LocateAt(Device(c.x, c.y), &hr);
    EXPECT_EQ(hr, c.answer) << c.x << "," << c.y;
    EXPECT_EQ(hit.element != nullptr, c.element) << c.x << "," << c.y;
    EXPECT_EQ(hit.handle, c.handle) << c.x << "," << c.y;
  }
  tagVexHandleHit hit{};
  POINT middle = Device(30, 20);
  EXPECT_EQ(handles->InHandleRange(middle.x, middle.y, &hit), S_FALSE);  // on the element, not a handle
  EXPECT_EQ(hit.element, nullptr);
}

TEST_F(verbframe_KalModify, AHandleDragMovesItsKeyPointThroughThePhases) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  Select({line});
  EXPECT_EQ(command->LastDragPoint().x, -500);
  LocateAt(Device(50, 20));
  ASSERT_EQ(Phase(1, Device(50, 20)), S_OK);
  EXPECT_FALSE(command->HandlesActive());
  Phase(2, Device(60, 40));
  Phase(3, Device(60, 40));
  Phase(4, Device(60, 40));
  EXPECT_NEAR(line->End().x, 60, 1e-6);
  EXPECT_NEAR(line->End().y, 40, 1e-6);
  // The drag goes on after phase 4 has already moved the end, so phase 5 must finish from there,
  // bring the end to x = 70 and make the handles active again.
  Phase(2, Device(70, 40));
  Phase(5, Device(70, 40));
  EXPECT_NEAR(line->End().x, 70, 1e-6);
  EXPECT_NEAR(line->Start().x, 10, 1e-6);
  EXPECT_TRUE(command->HandlesActive());
}

TEST_F(verbframe_KalModify, AMoveAtTheLastDragPointChangesNothing) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  Select({line});
  LocateAt(Device(50, 20));
  POINT start = Device(50, 20);
  ASSERT_EQ(Phase(1, start), S_OK);
  EXPECT_EQ(command->LastDragPoint().x, start.x);
  line->SetEndPoint(80, 80);  // moved behind the drag's back: a move at the same point must not undo it
  // If this counted as a move, the end would go back to about (50, 20).
  Phase(3, start);
  EXPECT_NEAR(line->End().x, 80, 1e-9);
  Phase(5, Device(80, 80));
}

TEST_F(verbframe_KalModify, ADragOfAnotherElementIsRefused) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  drawcore::Line* other = PlaceLine(0, 60, 40, 60);
  Select({line});
  IVexGraphic* graphic = nullptr;
  ASSERT_EQ(other->Identity()->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(&graphic)), S_OK);
  POINT p = Device(0, 60);
  // Unlike Phase, this call names its element, and that line is not in the select set.
  EXPECT_EQ(handles->DragHandle(1, &graphic, 0, 0, p.x, p.y, nullptr), S_FALSE);
  graphic->Release();
  EXPECT_NEAR(other->Start().x, 0, 1e-9);
}

TEST_F(verbframe_KalModify, TheUndoTextOfAHandleDragIsTheCommandsGeometryChange) {
  ULONG size = 0;
  // Without a buffer the call only reports the size in bytes, terminator included: (4 + 1) *
  // sizeof(wchar_t) for "Line". The second call fills a buffer of that size, and a smaller size is
  // refused.
  ASSERT_EQ(handles->GetUndoText(nullptr, &size), S_OK);
  EXPECT_EQ(size, (std::wstring(L"Line").size() + 1) * sizeof(wchar_t));
  std::vector<wchar_t> text(size / sizeof(wchar_t));
  ASSERT_EQ(handles->GetUndoText(text.data(), &size), S_OK);
  EXPECT_EQ(std::wstring(text.data()), L"Line");
  ULONG tooSmall = 2;
  EXPECT_EQ(handles->GetUndoText(text.data(), &tooSmall), E_INVALIDARG);

  IVexMacroUndo* owner = nullptr;
  ASSERT_EQ(command->GetCommandInterface()->QueryInterface(IID_IVexMacroUndo, reinterpret_cast<void**>(&owner)), S_OK);
  LONG keeps = -1;
  EXPECT_EQ(owner->KeepsUndoStep(&keeps), S_OK);
  EXPECT_EQ(keeps, 0);  // the select tool groups handle drags
  owner->Release();
}

TEST_F(verbframe_KalModify, ATypedValueIsOneUndoStepAndARefusedOneNone) {
  drawcore::Line* a = PlaceLine(0, 0, 40, 0);
  drawcore::Line* b = PlaceLine(0, 10, 0, 30);
  Select({a, b});
  size_t steps = document->Undo().UndoSteps().size();
  Type(L"25");
  ASSERT_EQ(document->Undo().UndoSteps().size(), steps + 1);
  EXPECT_EQ(document->Undo().UndoSteps().front().textId, static_cast<LONG>(kUndoText));
  // The lines were 40 and 20 long, one level and one upright. Each keeps its start and direction,
  // so the second ends at 10 + 25 = 35.
  EXPECT_NEAR(a->End().x, 25, 1e-9);
  EXPECT_NEAR(b->End().y, 35, 1e-9);

  size_t beeps = Beeps();
  Type(L"0");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(document->Undo().UndoSteps().size(), steps + 1);
  EXPECT_DOUBLE_EQ(FieldValue(), 25);

  // Going back one step must restore both lines, which shows that the two changes share a step and
  // that the refused 0 added none.
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_NEAR(a->End().x, 40, 1e-9);
  EXPECT_NEAR(b->End().y, 30, 1e-9);
}

TEST_F(verbframe_KalModify, ATypedValueWalkAnswersItsFirstFailureAndStillVisitsEveryElement) {
  drawcore::Line* a = PlaceLine(0, 0, 40, 0);
  drawcore::Line* b = PlaceLine(0, 10, 0, 30);
  drawcore::Line* c = PlaceLine(5, 10, 5, 30);
  Select({a, b, c});
  // One answer for each selected line, taken in the order of the visits, so this list must be as
  // long as the selection.
  std::vector<HRESULT> answers{S_OK, E_ACCESSDENIED, E_OUTOFMEMORY};
  size_t visited = 0;
  auto errorCount = [] { return win::Host::Current().Events().OfType("error").size(); };
  const size_t errors = errorCount();
  HRESULT hr = command->ApplyToSelection([&](IUnknown*) { return answers[visited++]; });
  EXPECT_EQ(hr, E_ACCESSDENIED) << "the first failure, not the final clean-up's success";
  EXPECT_EQ(visited, 3u) << "a failure does not end the walk";
  EXPECT_EQ(errorCount(), errors + 2) << "each failure reported where it happens";

  visited = 0;
  answers = {S_OK, S_OK, S_OK};
  EXPECT_EQ(command->ApplyToSelection([&](IUnknown*) { return answers[visited++]; }), S_OK);
}

TEST_F(verbframe_KalModify, TheStyleRibbonIsHandedTheSelectSetWhileShown) {
  drawcore::Line* line = PlaceLine(10, 20, 50, 20);
  Select({line});
  ASSERT_NE(command->StyleRibbon(), nullptr);
  EXPECT_EQ(command->StyleRibbon()->SelectSet(), static_cast<IVexSelectSet*>(document->Selection()));
}

TEST_F(verbframe_KalModify, TheSelectSetShownAnewIsReadAgain) {
  drawcore::Line* a = PlaceLine(0, 0, 40, 0);
  Select({a});
  drawcore::Line* b = PlaceLine(0, 10, 20, 10);
  Reselect(b);
  tagVexHandleHit hit = LocateAt(Device(20, 10));
  EXPECT_EQ(hit.handle, 1);  // the new line's end
  EXPECT_DOUBLE_EQ(FieldValue(), 20);
  EXPECT_TRUE(command->HandleDisplay().Shown().empty()) << "hidden handles stay hidden";
  // The handles show from here on, so the next Reselect has to redraw them: handle 1 goes from x =
  // 20 on one line to x = 40 on the other.
  handles->ShowHandles();
  Reselect(a);
  ASSERT_EQ(command->HandleDisplay().Shown().size(), 2u);
  EXPECT_DOUBLE_EQ(command->HandleDisplay().Shown()[1].position.x, 40) << "shown handles follow the selection";
}

}  // namespace
}  // namespace verbframe_testing
