/*
 * Runs a property sheet's information pages through scripted user steps and checks what the fields
 * show, what OK writes to the drawing and what stays untouched. A test puts an element in the
 * document, selects it, usually takes a dump as the baseline, and then runs the sheet. What the
 * page showed comes back through the session's events, and what was written through the geometry
 * interfaces or a second dump. Where the order of writes matters, an element that records its
 * setter calls replaces a real one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/point.h"
#include "drawcore/json_writer.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "picturex/picturex.h"

#include "propsptfixture.h"

namespace {

// The text a unit edit shows for value.
std::wstring InfoShown(int unit, double value) {
  GUserText text;
  EXPECT_TRUE(FormatUnit(unit, value, text));
  return text.c_str();
}
std::wstring InfoLength(double value) { return InfoShown(UOM_TYPE_LENGTH, value); }
std::wstring InfoAngle(double value) { return InfoShown(UOM_TYPE_ANGLE, value); }

struct InfoControl {
  std::wstring text;
  bool readOnly = false;
};

// Scripts a sheet and reads it back: steps go in through the two functions that run a page, and
// recorded control states come out through Shown. Template ids such as 6032 choose the page,
// control ids such as 1361 the field.
class propspt_InfoPage : public PropsptSession {
 protected:
  // Shows the information page of the template over the select set, does the user's steps
  // on it and presses OK (a snapping test page, made active last, records what the page
  // shows at that moment).
  void OkOnInfoPage(UINT templateId, std::vector<Step> steps) {
    // Pages count from 0 in the order the sheet text names them, so 1 is page 6061. Both steps go
    // after the caller's: switching earlier would record the fields before they were edited.
    steps.push_back({Action::Page, 1, {}});
    steps.push_back({Action::Press, IDOK, {}});
    ShowSheet("info:" + std::to_string(templateId) + " snap 6061", std::move(steps));
  }
  void CancelOnInfoPage(UINT templateId, std::vector<Step> steps) {
    steps.push_back({Action::Press, IDCANCEL, {}});
    ShowSheet("info:" + std::to_string(templateId), std::move(steps));
  }
  // What the information page of the template showed at OK, by control id.
  std::map<int, InfoControl> Shown(UINT templateId) {
    std::map<int, InfoControl> shown;
    // A later event overwrites an earlier one for the same control id, so after two sheets of one
    // template the map holds the later state. A control without an event is absent, and operator[]
    // then gives an empty, editable one.
    for (const win::Event& event : session->Events().OfType("propsptTestControl"))
      if (event.caption == std::to_wstring(templateId)) shown[event.textId] = {event.text, event.answer == 1};
    return shown;
  }
  void Select(drawcore::Element* element) { Doc()->Selection()->Add(element->Identity()); }
  static Step Type(int id, const std::wstring& text) { return {Action::Type, id, text}; }
  static Step Choose(int id, const std::wstring& entry) { return {Action::Choose, id, entry}; }
  // The element each template's table case shows.
  drawcore::Element* AddShownElement(UINT templateId) {
    // The table test's expected values are worked out from these numbers, so a change here needs
    // one there. The default case is the rectangle of template 6030: origin (1, 2), width 4,
    // height 3, angle 0.
    switch (templateId) {
      case 6032: return AddLine(1, 2, 4, 6);
      case 6020: return AddArc(1, 1, 2, 0, std::acos(-1.0) / 2);
      case 6051: return AddCircle(5, 6, 2);
      case 6053: return AddEllipse(1, 2, 3, 1);
      // The last number is a fraction of a full turn: 0.25 is shown as a sweep of pi / 2. With
      // centre (1, 2) and axes (3, 0) and (0, 1) the arc runs from (4, 2) to (1, 3).
      case 6052: return PutDirectly(drawcore::EllipticalArc::Create({{{1, 2}, {3, 0}, {0, 1}}, 0.0, 0.25}));
      case 6029: return PutDirectly(drawcore::Point::Create({7, 8}));
      default: return PutDirectly(drawcore::Rectangle::Create(G2dRect{{1, 2}, 4, 3, 0}));
    }
  }
};

struct InfoShownCase {
  UINT templateId;
  std::map<int, std::wstring> expected;
  std::vector<int> readOnly;
};

TEST_F(propspt_InfoPage, ShowsTheElementsValuesInTheTemplatesFields) {
  const double pi = std::acos(-1.0);
  // Derived fields follow from the numbers in AddShownElement: the line from (1, 2) to (4, 6)
  // spans 3 by 4, so its length is 5 and its angle atan2(4, 3). For the circle of radius 2,
  // circumference and area are both 4 * pi and differ just in the unit they are formatted with.
  const InfoShownCase cases[] = {
      {6032,
       {{1361, InfoLength(1)}, {1366, InfoLength(2)}, {1375, InfoLength(4)}, {1381, InfoLength(6)},
        {1344, InfoLength(5)}, {1427, InfoAngle(std::atan2(4.0, 3.0))}}, {}},
      {6020,
       {{1387, InfoLength(1)}, {1392, InfoLength(1)}, {1361, InfoLength(3)}, {1366, InfoLength(1)},
        {1375, InfoLength(1)}, {1381, InfoLength(3)}, {1423, InfoLength(2)}, {1398, InfoAngle(0)},
        {1424, InfoAngle(pi / 2)}}, {}},
      {6051,
       {{1387, InfoLength(5)}, {1392, InfoLength(6)}, {1423, InfoLength(2)}, {1426, InfoLength(4)},
        {1431, InfoLength(4 * pi)}, {1432, InfoShown(UOM_TYPE_AREA, 4 * pi)}}, {1431, 1432}},
      {6053,
       {{1387, InfoLength(1)}, {1392, InfoLength(2)}, {1434, InfoLength(3)}, {1436, InfoLength(1)},
        {1427, InfoAngle(0)}, {1432, InfoShown(UOM_TYPE_AREA, 3 * pi)}}, {1431, 1432}},
      {6052,
       {{1361, InfoLength(4)}, {1366, InfoLength(2)}, {1375, InfoLength(1)}, {1381, InfoLength(3)},
        {1387, InfoLength(1)}, {1392, InfoLength(2)}, {1427, InfoAngle(0)}, {1398, InfoAngle(0)},
        {1424, InfoAngle(pi / 2)}, {1434, InfoLength(3)}, {1436, InfoLength(1)}}, {}},
      {6029,
       {{1361, InfoLength(7)}, {1366, InfoLength(8)}}, {}},
      {6030,
       {{1439, InfoLength(4)}, {1437, InfoLength(3)}, {1427, InfoAngle(0)}, {1387, InfoLength(1)},
        {1392, InfoLength(2)}, {1431, InfoLength(14)}, {1432, InfoShown(UOM_TYPE_AREA, 12)}}, {1431, 1432}},
  };
  for (const InfoShownCase& c : cases) {
    SCOPED_TRACE(c.templateId);
    NewSession();
    AddLine(-50, -50, -40, -40);  // not selected
    Select(AddShownElement(c.templateId));
    auto before = Dump();
    OkOnInfoPage(c.templateId, {});
    auto shown = Shown(c.templateId);
    for (const auto& [id, text] : c.expected) EXPECT_EQ(shown[id].text, text) << id;
    // An id that was not recorded reads as editable, so this also fails when the control is
    // missing.
    for (int id : c.readOnly) EXPECT_TRUE(shown[id].readOnly) << id;
    EXPECT_FALSE(shown[1361].readOnly);
    EXPECT_EQ(shown[1239].text, L"Default") << "the element's layer";
    EXPECT_EQ(Dump()["elements"], before["elements"]) << "OK without changes writes nothing";
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(propspt_InfoPage, WritesOnlyWhatDiffersAndAPointWhole) {
  drawcore::Line* line = AddLine(1, 2, 4, 6);
  Select(line);
  auto before = Dump();
  OkOnInfoPage(6032, {Type(1375, L"9"), Type(1375, InfoLength(4))});
  EXPECT_EQ(Dump()["elements"], before["elements"]) << "a value typed and typed back writes nothing";
  EXPECT_EQ(UndoSteps(), before["undo"].size());

  OkOnInfoPage(6032, {Type(1381, L"10")});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  double x = 0, y = 0;
  auto geometry = COM_QUERY_AS(IVexLineGeometry, line->Identity());
  geometry->GetEndPoint(&x, &y);
  EXPECT_DOUBLE_EQ(x, 4);
  EXPECT_DOUBLE_EQ(y, 10) << "changing only y writes the point";
  geometry->GetStartPoint(&x, &y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_EQ(UndoSteps(), before["undo"].size() + 1) << "OK after changes is one undo step";
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Dump()["elements"], before["elements"]) << "undo restores the document exactly";
}

TEST_F(propspt_InfoPage, TheEllipticalArcPageEditsItsAnglesAndPoints) {
  const double pi = std::acos(-1.0);
  auto* arc = PutDirectly(drawcore::EllipticalArc::Create({{{1, 2}, {3, 0}, {0, 1}}, 0.0, 0.25}));
  Select(arc);
  auto geometry = COM_QUERY_AS(IVexEllipticalArcGeometry, arc->Identity());
  double value = 0, x = 0, y = 0;

  // Centre and start angle change in one OK. The centre becomes (1, 5), and at angle pi / 2 the
  // arc is one minor axis (0, 1) away from it, so the start lies at (1, 6).
  OkOnInfoPage(6052, {Type(1398, InfoAngle(pi / 2)), Type(1392, L"5")});
  geometry->GetStartAngle(&value);
  // An angle that went through the field's text may be rounded, hence the wide tolerance; the
  // sweep was not typed and is held to 1e-12.
  EXPECT_NEAR(value, pi / 2, 1e-6);
  geometry->GetSweepAngle(&value);
  EXPECT_NEAR(value, pi / 2, 1e-12) << "the sweep stays";
  geometry->GetCenter(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 5);
  geometry->GetStartPoint(&x, &y);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 6, 1e-6) << "the start moved to the top of the ellipse";

  // With the start at pi / 2, a sweep of pi ends at 3 * pi / 2, on the far side of the centre: (1,
  // 5) minus (0, 1) is (1, 4).
  OkOnInfoPage(6052, {Type(1424, InfoAngle(pi))});
  geometry->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 4, 1e-6) << "a half turn from the start";

  // (4, 5) is the centre plus the major axis (3, 0), so it already lies on the ellipse. The sweep
  // has to change to reach it, while the start angle does not.
  OkOnInfoPage(6052, {Type(1375, L"4"), Type(1381, L"5")});
  geometry->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 4, 1e-6);
  EXPECT_NEAR(y, 5, 1e-6) << "the end moved along the ellipse; the start stays";
  geometry->GetStartPoint(&x, &y);
  EXPECT_NEAR(y, 6, 1e-6);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(propspt_InfoPage, CancelAndUnreadableTextWriteNothing) {
  Select(AddCircle(5, 6, 2));
  auto before = Dump();
  CancelOnInfoPage(6051, {Type(1423, L"7"), Type(1387, L"1")});
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["undo"], before["undo"]) << "Cancel leaves no step";
  // Text that is not a number gives way to the old value before the snapping page records the
  // fields, so OK finds nothing changed.
  OkOnInfoPage(6051, {Type(1423, L"seven")});
  EXPECT_EQ(Shown(6051)[1423].text, InfoLength(2)) << "the field shows its value again";
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["undo"], before["undo"]);
}

TEST_F(propspt_InfoPage, AVetoKeepsTheSheetOpenWithNothingWritten) {
  Select(AddCircle(5, 6, 2));
  auto before = Dump();
  // Page 6061 is opened once and left again before the edit, so that it exists and can refuse when
  // OK is pressed on page 0.
  ShowSheet("info:6051 veto 6061",
            {{Action::Page, 1, {}}, {Action::Page, 0, {}}, Type(1423, L"7"), {Action::Press, IDOK, {}}});
  EXPECT_EQ(SheetResult(), IDCANCEL);
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["undo"], before["undo"]);
}

class propspt_InfoLayer : public propspt_InfoPage {
 protected:
  drawcore::Line* LineOn(const std::wstring& layer) {
    drawcore::Line* line = AddLine(0, 0, 3, 4);
    EXPECT_NE(Doc()->AddLayer(layer), E_INVALIDARG);
    EXPECT_EQ(line->SetLayerName(layer), S_OK);
    Select(line);
    return line;
  }
};

TEST_F(propspt_InfoLayer, OkWithoutTouchingTheComboKeepsTheLayer) {
  struct Case {
    std::vector<std::wstring> listed;
    std::wstring layer;
    std::wstring shown;
  };
  const Case cases[] = {
      {{L"Layer10", L"Layer1"}, L"Layer1", L"Layer1"},  // a longer name with the same beginning listed first
      {{L"LAYER1", L"Layer1"}, L"Layer1", L"Layer1"},   // names differing only in case: the one equal in case
      {{L"Layer10", L"Walls"}, L"Layer1", L""},          // the element's layer is not listed
  };
  for (const Case& c : cases) {
    NewSession();
    drawcore::Line* line = LineOn(c.layer);
    // The list is replaced after the line got its layer, which is how the line can be on an
    // unlisted one. In the first two rows a wrong candidate comes first: a search by prefix or
    // without regard to case would select it, and OK would then move the line.
    Doc()->RestoreLayers(c.listed, c.listed.front());
    auto before = Dump();
    OkOnInfoPage(6032, {});
    EXPECT_EQ(Shown(6032)[1239].text, c.shown);
    EXPECT_EQ(line->LayerName(), c.layer);
    EXPECT_EQ(Dump()["undo"], before["undo"]);
  }
}

TEST_F(propspt_InfoLayer, ChoosingAnotherLayerWritesItWhole) {
  // Longer than the 260 characters of MAX_PATH, so a name copied through a buffer of that size
  // would arrive cut.
  const std::wstring longName(300, L'w');
  drawcore::Line* line = LineOn(L"Default");
  Doc()->AddLayer(longName);
  OkOnInfoPage(6032, {Choose(1239, L"#1")});
  EXPECT_EQ(line->LayerName(), longName) << "a name of 300 characters passes whole";
  EXPECT_EQ(Shown(6032)[1239].text, longName);
  OkOnInfoPage(6032, {Choose(1239, L"Default")});
  EXPECT_EQ(line->LayerName(), L"Default");
}

TEST_F(propspt_InfoLayer, WithoutLayersTheComboAndItsLabelGo) {
  drawcore::Line* line = LineOn(L"Default");
  Doc()->RestoreLayers({}, L"");
  auto before = Dump();
  OkOnInfoPage(6032, {Type(1344, L"10")});
  auto shown = Shown(6032);
  EXPECT_EQ(shown.count(1239), 0u) << "the combo is gone";
  // Shows that the page was recorded at all; otherwise the missing combo could just mean that
  // there were no events.
  EXPECT_EQ(shown.count(1344), 1u);
  EXPECT_EQ(line->LayerName(), L"Default") << "the layer stays";
  double length = 0;
  COM_QUERY_AS(IVexLineGeometry, line->Identity())->GetLength(&length);
  EXPECT_DOUBLE_EQ(length, 10) << "the other values are still written";
}

TEST_F(propspt_InfoLayer, TheSheetsNameIsShownBesideTheCombo) {
  LineOn(L"Default");
  OkOnInfoPage(6032, {});
  BSTR name = nullptr;
  ASSERT_EQ(Doc()->RootSheet()->GetSheetName(&name), S_OK);
  EXPECT_EQ(Shown(6032)[1441].text, std::wstring(name));
  SysFreeString(name);
}

// An element kind of the tests: a rectangle geometry that records its setters' calls, and a
// group whose page fields and description are fixed.
VEX_IID(CLSID_InfoRecordingShape, 4C1B7E90-2A64-4F0D-8E35-9A1D6C2B7F10);
// Names of the setters called, in call order. All shapes write to this one list and nothing
// empties it between tests, so a test clears it before use.
std::vector<std::string> infoShapeCalls;

// Answers with fixed values and stores nothing: a setter adds its name to infoShapeCalls and
// succeeds, while the getters go on returning the same numbers. A sheet therefore opens with the
// starting values even after an OK that wrote. Offering both sets of interfaces lets it serve the
// rectangle page and the group page.
class InfoRecordingShape : public drawcore::Element,
                           public IVexRectangleGeometry,
                           public IVexRectangleElement,
                           public IVexGroup {
 public:
  DRAWCORE_ELEMENT_IUNKNOWN
  DRAWCORE_KIND_LAYER

  const char* KindName() const override { return "infoshape"; }
  const CLSID& ClassId() const override { return CLSID_InfoRecordingShape; }
  drawcore::Extent2d ComputeRange() const override {
    drawcore::Extent2d range;
    range.minX = range.minY = 0;
    range.maxX = range.maxY = 1;
    return range;
  }
  HRESULT TransformGeometry(const void*) override { return S_OK; }
  std::any SaveGeometry() const override { return {}; }
  void RestoreGeometry(const std::any&) override {}
  void WriteGeometry(drawcore::JsonWriter&) const override {}
  std::string SvgShape(const std::string&) const override { return {}; }
  drawcore::Element* Clone() const override { return new InfoRecordingShape(); }
  // Each interface is a separate base with its own place inside the object, so the cast to that
  // base must come before the conversion to void*; returning plain this would hand out the wrong
  // address.
  void* KindInterface(REFIID iid) override {
    if (iid == IID_IVexRectangleGeometry) return static_cast<IVexRectangleGeometry*>(this);
    if (iid == IID_IVexRectangleElement) return static_cast<IVexRectangleElement*>(this);
    if (iid == IID_IVexGroup) return static_cast<IVexGroup*>(this);
    return nullptr;
  }

  HRESULT GetWidth(double* v) override { return *v = 4, S_OK; }
  HRESULT SetWidth(double) override { return Call("width"); }
  HRESULT GetHeight(double* v) override { return *v = 3, S_OK; }
  HRESULT SetHeight(double) override { return Call("height"); }
  HRESULT SetAngle(double) override { return Call("angle"); }
  HRESULT GetAngle(double* v) override { return *v = 0, S_OK; }
  HRESULT GetPerimeter(double* v) override { return *v = 14, S_OK; }
  HRESULT GetArea(double* v) override { return *v = 12, S_OK; }
  HRESULT GetOrigin(double* x, double* y) override { return *x = 1, *y = 2, S_OK; }
  HRESULT SetOrigin(double, double) override { return Call("origin"); }
  HRESULT GetRectangle(void*) override { return E_NOTIMPL; }
  HRESULT SetRectangle(const void*) override { return Call("rectangle"); }

  HRESULT GetDescription(VARIANT, BSTR* text) override { return (*text = SysAllocString(L"two doors")) ? S_OK : E_OUTOFMEMORY; }
  HRESULT GetMemberCount(LONG* count) override { return *count = 3, S_OK; }
  HRESULT IsNested(SHORT* nested) override { return *nested = 1, S_OK; }
  HRESULT HoldsGroups(SHORT* holds) override { return *holds = 0, S_OK; }
  // With any at 0 and all at 7 the two fields must differ on the page, which catches them being
  // swapped, and 7 checks that a value other than 1 counts as yes.
  HRESULT GetHiddenMembers(SHORT* any, SHORT* all) override { return *any = 0, *all = 7, S_OK; }

 private:
  static HRESULT Call(const char* what) {
    infoShapeCalls.push_back(what);
    return S_OK;
  }
};

TEST_F(propspt_InfoPage, TheRectanglePageWritesItsFieldsInItsOwnOrder) {
  infoShapeCalls.clear();
  Select(PutDirectly(new InfoRecordingShape()));
  // The typing order is origin, angle, width, height, the reverse of the expected calls, so the
  // order of writing cannot come from it. The values differ from the getters' 2, 0, 4 and 3, since
  // an equal one would not be written.
  OkOnInfoPage(6030, {Type(1392, L"9"), Type(1427, L"30"), Type(1439, L"5"), Type(1437, L"2")});
  EXPECT_EQ(infoShapeCalls, (std::vector<std::string>{"height", "width", "angle", "origin"}));
  infoShapeCalls.clear();
  // The shape kept nothing from the first OK, so this sheet opens with the same starting values
  // and the origin's x is the one difference.
  OkOnInfoPage(6030, {Type(1387, L"8")});
  EXPECT_EQ(infoShapeCalls, (std::vector<std::string>{"origin"})) << "only what changed";
}

TEST_F(propspt_InfoPage, TheGroupPageShowsItsFieldsAndWritesNothing) {
  infoShapeCalls.clear();
  Doc()->AddLayer(L"Walls");
  auto* shape = PutDirectly(new InfoRecordingShape());
  Select(shape);
  auto before = Dump();
  OkOnInfoPage(6097, {Choose(1239, L"Walls")});
  auto shown = Shown(6097);
  EXPECT_EQ(shown[1629].text, L"two doors");
  EXPECT_EQ(shown[1630].text, L"3");
  EXPECT_EQ(shown[1631].text, L"yes");
  EXPECT_EQ(shown[1640].text, L"no");
  EXPECT_EQ(shown[1633].text, L"no");
  EXPECT_EQ(shown[1632].text, L"yes");
  EXPECT_TRUE(infoShapeCalls.empty());
  EXPECT_EQ(shape->LayerName(), L"Default") << "not even the layer is written";
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(propspt_InfoPage, TheGroupPageOverAnyElementShowsItsDescription) {
  AddLine(0, 0, 1, 1);
  AddLine(1, 1, 2, 0);
  drawcore::Line* line = AddLine(5, 5, 6, 6);
  Select(line);
  OkOnInfoPage(6097, {});
  EXPECT_EQ(Shown(6097)[1629].text, L"line") << "the first selected element's description";
  EXPECT_EQ(Shown(6097)[1630].text, L"") << "no group fields without IVexGroup";
}

TEST_F(propspt_InfoPage, TheGroupPageShowsARealGroupsFields) {
  Doc()->AddLayer(L"Walls");
  auto* group = PutDirectly(drawcore::Group::Create(Doc()));
  for (double x : {1.0, 5.0}) {
    drawcore::Point* point = drawcore::Point::Create({x, 2});
    // Create gives the test a reference of its own, released once the group holds the point. The
    // pointer stays usable below because the point is still a member.
    ASSERT_EQ(Doc()->AddMember(group->Members(), point), S_OK);
    point->Release();
    // One of the two points is hidden, so the group has a hidden member without being all hidden:
    // yes for 1633, no for 1632.
    if (x == 5.0) {
      ASSERT_EQ(point->SetDisplayFlags(kVexDisplayHidden, kVexDisplayHidden), S_OK);
    }
  }
  Select(group);
  auto before = Dump();
  OkOnInfoPage(6097, {Choose(1239, L"Walls")});
  auto shown = Shown(6097);
  EXPECT_EQ(shown[1629].text, L"group");
  EXPECT_EQ(shown[1630].text, L"2");
  EXPECT_EQ(shown[1631].text, L"no") << "not nested";
  EXPECT_EQ(shown[1640].text, L"no") << "holds no group";
  EXPECT_EQ(shown[1633].text, L"yes") << "a member is hidden";
  EXPECT_EQ(shown[1632].text, L"no") << "not every member";
  EXPECT_EQ(Dump()["elements"], before["elements"]) << "nothing written, not even the layer";
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_EQ(Errors(), 0u);
}

// A chamfer placed as the chamfer command places it: the two lines of a corner trimmed to it
// and related to it. The chamfer runs from (10, 0) on the floor to (0, 20) on the wall.
TEST_F(propspt_InfoPage, TheChamferPageShowsItsEndsAndNeverWritesThem) {
  drawcore::Line* floor = AddLine(0, 0, 100, 0);
  drawcore::Line* wall = AddLine(0, 100, 0, 0);
  IUnknown* chamfer = nullptr;
  ASSERT_EQ(PixCreateChamferAB(nullptr, floor->Identity(), wall->Identity(), 30, 30, 10, 20, 0, &chamfer), S_OK);
  // Placing the chamfer is one undo group, closed before the dump is taken, so the comparison
  // below sees just what the page does.
  Doc()->Undo().BeginGroup(1, L"Chamfer");
  ASSERT_EQ(PixUpdateChamferAB(Doc()->RootSheet()->Identity(), floor->Identity(), wall->Identity(), 30, 30, 10, 20,
                               0, &chamfer, 1),
            S_OK);
  Doc()->Undo().EndGroup(false);
  Doc()->Selection()->Add(chamfer);
  auto before = Dump();

  OkOnInfoPage(6060, {});
  auto shown = Shown(6060);
  // The corner lies at (0, 0), so the setbacks 10 and 20 are also the distances of the two ends
  // (10, 0) and (0, 20) from it.
  EXPECT_EQ(shown[1361].text, InfoLength(10));
  EXPECT_EQ(shown[1366].text, InfoLength(0));
  EXPECT_EQ(shown[1375].text, InfoLength(0));
  EXPECT_EQ(shown[1381].text, InfoLength(20));
  EXPECT_EQ(shown[1428].text, InfoLength(10)) << "the first setback";
  EXPECT_EQ(shown[1430].text, InfoLength(20)) << "the second setback";
  OkOnInfoPage(6060, {Type(1361, L"50"), Type(1381, L"70")});
  EXPECT_EQ(Shown(6060)[1361].text, L"50") << "the typed text stood when OK was pressed";
  EXPECT_EQ(Dump()["elements"], before["elements"]) << "points typed over are never written";
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_EQ(Errors(), 0u);
  chamfer->Release();
}

}  // namespace
