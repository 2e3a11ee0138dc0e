// The modify dimension command as the select tool runs it for selected dimensions: the
// ribbon shows what the selected dimensions share, each ribbon change is written to all of
// them as one undo step, a typed value drives the geometry or becomes an override, and a
// drag near a single dimension moves the part under the pointer.
#include <gtest/gtest.h>

#include <functional>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/select_set.h"
#include "gaugingfixture.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefsdimension.h"
#include "prefkeeper/prefstessel.h"
#include "resfile/utf8.h"
#include "win/host.h"

namespace gauging_testing {
namespace {

// Builds small drawings through the engine's placement calls, runs the modify command on selected
// dimensions and compares ribbon, geometry and undo list before and after a change. The fixture
// passes elements round as plain IUnknown pointers that hold no reference of their own, so they
// are good while the document keeps the element. StartFor clears the undo list, adds to the
// selection and starts the command directly; UseSelectTool clears the list too but leaves the
// start to a later click. Changes go in through ribbon controls or a drag, and many tests then
// undo them and compare the result with the earlier state.
constexpr int kModDimDriving = 1228;
constexpr int kModDimLineFlag = 1215;
constexpr int kModDimJog = 1248;
constexpr int kModDimHalfFull = 20290;
constexpr UINT kModDimOverrideOff = 0x800F;
constexpr const char* kModDimProgId = "ModDim_Command";

// The table tests call these members from lambdas that take the fixture by reference. A test body
// belongs to a class derived from this one, and C++ does not let it reach protected members
// through a reference to the base, so the members used that way must be public here.
class gauging_ModifyDimension : public DimensionSession {
 public:
  using DimensionSession::Choose;
  using DimensionSession::Geometry;
  using DimensionSession::Press;
  // Elements of the drawing as the engine hands them round.
  IUnknown* LineAt(double x0, double y0, double x1, double y1) { return AddLine(x0, y0, x1, y1)->Identity(); }
  IUnknown* ArcAt(double x, double y, double r, double start, double sweep) { return AddArc(x, y, r, start, sweep)->Identity(); }
  IUnknown* CircleAt(double x, double y, double r) { return AddCircle(x, y, r)->Identity(); }
  IUnknown* CurveThrough(tagGPosition2d a, tagGPosition2d b, tagGPosition2d c) { return AddCurve(a, b, c)->Identity(); }
  // A dimension of a line's length whose dimension line goes through (x, y).
  IUnknown* LengthOf(IUnknown* line, double x, double y, bool driving = false) {
    IUnknown* dimension = nullptr;
    EXPECT_EQ(PixPlaceLineLengthDimension(nullptr, line, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
    // Hands over the reference received from the placement call, and Placed releases it. If the
    // call failed, the pointer is still null and the caller gets null back.
    return Placed(dimension, x, y, driving);
  }
  // Leaves the dimension where the engine puts it: with the last argument false, Placed ignores
  // the coordinates.
  IUnknown* AngleOf(IUnknown* line) {
    IUnknown* dimension = nullptr;
    EXPECT_EQ(PixPlaceLineAngleDimension(nullptr, line, 0, 0, 0, 0, &dimension, 0), S_OK);
    return Placed(dimension, 0, 0, false, false);
  }
  // Takes over the caller's reference and returns the same pointer without one. Callers must not
  // release the result, nor use it once the document has dropped the dimension. Position is set
  // before driving, and null is passed through.
  IUnknown* Placed(IUnknown* dimension, double x, double y, bool driving, bool place = true) {
    if (!dimension) return nullptr;
    auto d = COM_QUERY_AS(IVexDimension, dimension);
    if (place) {
      EXPECT_EQ(d->PlaceAt(nullptr, x, y, 0, 0, 0), S_OK);
    }
    if (driving) {
      EXPECT_EQ(d->SetDriving(VARIANT_TRUE), S_OK);
    }
    dimension->Release();  // the document holds it
    return dimension;
  }
  // The command started for the elements selected, the drawing so far no undo step.
  void StartFor(const std::vector<IUnknown*>& elements) {
    // The elements made by the test would otherwise count as steps; after this, UndoSteps() counts
    // from the start of the command.
    Doc()->Undo().Clear();
    // Adds to what is already selected and clears nothing. A test that wants a different selection
    // for a second start calls Selection()->Clear() first.
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    StartCommand(kModDimProgId);
  }
  // The ASSERT in here returns from this helper and not from the test, so callers check
  // ModifyRibbonUp() after their click before they go on.
  void UseSelectTool() {
    Doc()->Undo().Clear();
    session->StopActiveCommand();
    std::string error;
    ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  }
  // Measures the line from its own end points and not from the dimension's value, which lets a
  // test tell moved geometry from an override that changes the shown number alone.
  double LengthOfLine(IUnknown* line) {
    const nlohmann::json g = Geometry(line);
    return std::hypot(g["end"][0].get<double>() - g["start"][0].get<double>(),
                      g["end"][1].get<double>() - g["start"][1].get<double>());
  }
  // CB_GETCURSEL returns -1 when the list has no selection, and the tests on mixed selections rely
  // on that value.
  int Selection(int list) { return static_cast<int>(SendMessage(Control(list), CB_GETCURSEL, 0, 0)); }
  // The elements each highlight of the view shows (the selection's own among them).
  std::vector<std::vector<long>> Highlights() {
    std::vector<std::vector<long>> shown;
    const nlohmann::json display = Display();
    for (const auto& h : display["highlights"]) {
      std::vector<long> ids = h["elements"].get<std::vector<long>>();
      // Sorted so that the order in which the view lists the elements does not matter when sets
      // are compared.
      std::sort(ids.begin(), ids.end());
      shown.push_back(ids);
    }
    return shown;
  }
  // Needs one highlight with exactly these elements: asked for {1, 2}, a highlight of {1, 2, 3}
  // does not match, nor do two separate highlights of 1 and 2.
  bool HighlightedTogether(std::vector<long> ids) {
    std::sort(ids.begin(), ids.end());
    for (const auto& shown : Highlights())
      if (shown == ids) return true;
    return false;
  }
  // The looser question: the element may stand in a highlight together with others. Suited to
  // showing that something is not highlighted at all.
  bool AnyHighlighted(long id) {
    for (const auto& shown : Highlights())
      if (std::find(shown.begin(), shown.end(), id) != shown.end()) return true;
    return false;
  }
  // The command runs inside the select tool: its ribbon is up.
  bool ModifyRibbonUp() { return Shown(IDC_DIM_VALUE) && Shown(kModDimDriving); }
  // Uses the result of From without a check, so the argument must be an element of the drawing.
  static long IdOf(IUnknown* element) { return drawcore::Element::From(element)->Id(); }
  int OpenUndoGroups() { return Doc()->Undo().GroupDepth(); }
  // How far the dimension line lies from a model point.
  static double DistanceTo(IUnknown* dimension, double x, double y) {
    const tagGPosition2d point{x, y};
    // Starts at -1 so that a failing call cannot pass for a distance of 0, which is the value
    // expected when the dimension line goes through the point.
    double distance = -1.0;
    EXPECT_EQ(PixDimensionDistance(nullptr, dimension, &point, &distance), S_OK);
    return distance;
  }
  IUnknown* RadiusOf(IUnknown* circle) {
    IUnknown* radius = nullptr;
    EXPECT_EQ(PixPlaceRadiusDimension(nullptr, circle, 0, 0, 0, 0, &radius), S_OK);
    return Placed(radius, 0, 0, false, false);
  }
  // The symmetric diameter of two parallel lines 20 apart, the lower at height y.
  IUnknown* SymmetricAt(double y) {
    IUnknown* a = LineAt(10, y, 40, y);
    IUnknown* b = LineAt(10, y + 20, 40, y + 20);
    // The two points lie on the two lines, 20 apart in height. The dimension doubles that
    // distance: the same arrangement in the selection table reads 40.
    const tagGPosition on{20, y, 0}, end{40, y + 20, 0};
    IUnknown* symmetric = nullptr;
    EXPECT_EQ(PixPlaceSymmetricDiameterDimension(nullptr, a, &on, 0, b, &end, 1, 0, 0, 0, 0, 1, nullptr, &symmetric), S_OK);
    return Placed(symmetric, 0, 0, false, false);
  }
  static bool LineFlagOf(IUnknown* dimension) {
    auto format = COM_QUERY_AS(IVexDimensionFormat, dimension);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(format->GetLineFlagC(&flag), S_OK);
    // Compared with VARIANT_FALSE because a true VARIANT_BOOL is -1 and not 1.
    return flag != VARIANT_FALSE;
  }
  // The ribbon's command that switches a value override off, as its menu sends it.
  void OverrideOff() {
    // The ribbon is found as the parent of the value field. The identifier fits the low word and
    // the high word and last argument stay 0, which is the form WM_COMMAND has when it comes from
    // a menu.
    SendMessage(::GetParent(Control(IDC_DIM_VALUE)), WM_COMMAND, kModDimOverrideOff, 0);
    session->Pump();
  }
};

// ---- Reading the selection ---------------------------------------------------------------------

TEST_F(gauging_ModifyDimension, TheSelectToolStartsItForADimensionAndTheRibbonShowsTheDimension) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  // The dimension line goes through (25, 20), the point clicked below, while the measured line
  // lies 10 lower, so the click meets the dimension and not the line.
  IUnknown* dimension = LengthOf(line, 25, 20, true);
  UseSelectTool();
  Click(25, 20);
  ASSERT_EQ(Selected(), std::vector<long>{IdOf(dimension)});
  ASSERT_TRUE(ModifyRibbonUp()) << "the select tool started the modify command";
  EXPECT_DOUBLE_EQ(Field(IDC_DIM_VALUE), 30.0);
  EXPECT_TRUE(Enabled(IDC_DIM_VALUE));
  EXPECT_TRUE(Checked(kModDimDriving));
  EXPECT_TRUE(HighlightedTogether({IdOf(line)})) << "what the single dimension measures";
}

TEST_F(gauging_ModifyDimension, ASelectionIsReadIntoTheRibbonAsTheDimensionsShareIt) {
  struct Case {
    const char* what;
    std::function<std::vector<IUnknown*>(gauging_ModifyDimension&)> make;
    double value;
    bool valueEnabled;
    bool jog;
    bool halfFull;
  };
  // The value field is enabled when the selected dimensions can take a common value, and shows it
  // when they agree. A row with 0.0 and true means the field can be typed into although the values
  // differ; 0.0 and false means there is nothing to type a value for.
  const Case cases[] = {
      {"a line alone", [](gauging_ModifyDimension& t) { return std::vector<IUnknown*>{t.LineAt(10, 10, 40, 10)}; },
       0.0, false, false, false},
      {"a line with two dimensions of one value",
       [](gauging_ModifyDimension& t) {
         IUnknown* a = t.LineAt(10, 10, 40, 10);
         IUnknown* b = t.LineAt(10, 50, 40, 50);
         // The line itself is selected along with the two dimensions and must not disturb the
         // reading: both dimensions measure 30.
         return std::vector<IUnknown*>{a, t.LengthOf(a, 25, 20), t.LengthOf(b, 25, 60)};
       },
       30.0, true, false, false},
      {"values within the zero tolerance",
       [](gauging_ModifyDimension& t) {
         IUnknown* a = t.LineAt(10, 10, 40, 10);
         // Longer than the first by about 1e-12, which must still count as the same value and show
         // 30 instead of 0.
         IUnknown* b = t.LineAt(10, 50, 40 + 1e-12, 50);
         return std::vector<IUnknown*>{t.LengthOf(a, 25, 20), t.LengthOf(b, 25, 60)};
       },
       30.0, true, false, false},
      {"two values",
       [](gauging_ModifyDimension& t) {
         IUnknown* a = t.LineAt(10, 10, 40, 10);
         // This line is 20 long against 30 for the first: the kind agrees, the values do not.
         IUnknown* b = t.LineAt(10, 50, 30, 50);
         return std::vector<IUnknown*>{t.LengthOf(a, 25, 20), t.LengthOf(b, 25, 60)};
       },
       0.0, true, false, false},
      {"a linear and an angular dimension",
       [](gauging_ModifyDimension& t) {
         IUnknown* a = t.LineAt(10, 10, 40, 10);
         // Its angle is 45 degrees, while the other dimension is a length. No typed number could
         // suit both, so the field is disabled.
         IUnknown* b = t.LineAt(60, 10, 80, 30);
         return std::vector<IUnknown*>{t.LengthOf(a, 25, 20), t.AngleOf(b)};
       },
       0.0, false, false, false},
      {"two angular kinds",
       [](gauging_ModifyDimension& t) {
         IUnknown* b = t.LineAt(60, 10, 80, 30);
         // A line's angle and an arc's sweep are different kinds of dimension but both angular,
         // which is enough to keep the field enabled.
         IUnknown* arc = t.ArcAt(20, 60, 10, 0, 1.0);
         IUnknown* sweep = nullptr;
         EXPECT_EQ(PixPlaceSweepDimension(nullptr, arc, 0, 0, 0, 0, &sweep, 0), S_OK);
         return std::vector<IUnknown*>{t.AngleOf(b), t.Placed(sweep, 0, 0, false, false)};
       },
       0.0, true, false, false},
      {"a radius: jog",
       [](gauging_ModifyDimension& t) {
         IUnknown* circle = t.CircleAt(20, 60, 10);
         IUnknown* radius = nullptr;
         EXPECT_EQ(PixPlaceRadiusDimension(nullptr, circle, 0, 0, 0, 0, &radius), S_OK);
         return std::vector<IUnknown*>{t.Placed(radius, 0, 0, false, false)};
       },
       10.0, true, true, false},
      {"a symmetric diameter: half/full",
       [](gauging_ModifyDimension& t) {
         IUnknown* a = t.LineAt(10, 10, 40, 10);
         IUnknown* b = t.LineAt(10, 30, 40, 30);
         const tagGPosition on{20, 10, 0}, end{40, 30, 0};
         IUnknown* symmetric = nullptr;
         EXPECT_EQ(PixPlaceSymmetricDiameterDimension(nullptr, a, &on, 0, b, &end, 1, 0, 0, 0, 0, 1, nullptr, &symmetric),
                   S_OK);
         return std::vector<IUnknown*>{t.Placed(symmetric, 0, 0, false, false)};
       },
       40.0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The elements are made while the argument is evaluated, before StartFor clears the undo list,
    // so making them leaves no steps behind.
    StartFor(c.make(*this));
    EXPECT_NEAR(Field(IDC_DIM_VALUE), c.value, 1e-9);
    EXPECT_EQ(Enabled(IDC_DIM_VALUE), c.valueEnabled);
    EXPECT_EQ(Enabled(IDC_DIM_PRECISION), c.valueEnabled);
    EXPECT_EQ(Enabled(kModDimJog), c.jog);
    EXPECT_EQ(Enabled(kModDimHalfFull), c.halfFull);
  }
}

// Gives the first dimension another style and precision through the ribbon, then selects both. The
// second one is never written to and must end with the style it started with.
TEST_F(gauging_ModifyDimension, DifferentStylesOrPrecisionModesLeaveTheirListWithoutASelection) {
  IUnknown* a = LineAt(10, 10, 40, 10);
  IUnknown* b = LineAt(10, 50, 40, 50);
  IUnknown* first = LengthOf(a, 25, 20);
  IUnknown* second = LengthOf(b, 25, 60);
  StartFor({first});
  const std::wstring style = Text(IDC_DIM_STYLE);
  ASSERT_FALSE(style.empty());
  Edit(IDC_DIM_STYLE, "Narrow");
  const int precision = Selection(IDC_DIM_PRECISION);
  // Also rules out an empty list, for which the modulo below would divide by zero.
  ASSERT_GE(precision, 0);
  const size_t precisions = Entries(IDC_DIM_PRECISION).size();
  // Takes the next entry and wraps at the end: in a list of five, index 4 becomes 0. The choice
  // differs from the current one as long as the list has at least two entries.
  Choose(IDC_DIM_PRECISION, "#" + std::to_string((precision + 1) % precisions));
  session->StopActiveCommand();
  StartFor({first, second});
  EXPECT_EQ(Selection(IDC_DIM_STYLE), -1) << "two styles";
  EXPECT_EQ(Selection(IDC_DIM_PRECISION), -1) << "two precisions";
  session->StopActiveCommand();
  // StartFor only adds, so without this the first dimension would still be selected and the style
  // list would stay without a selection.
  Doc()->Selection()->Clear();
  StartFor({second});
  EXPECT_EQ(Entries(IDC_DIM_STYLE)[Selection(IDC_DIM_STYLE)], style);
}

// A selection the command reads nothing from (a line alone) shows no handles, and neither
// does a dimension, which has no key points in this engine: it is dragged by its parts.
TEST_F(gauging_ModifyDimension, NoHandlesAreShownForALineAloneNorForADimension) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  IUnknown* dimension = LengthOf(line, 25, 20);
  StartFor({line});
  EXPECT_TRUE(Dump()["handles"].empty()) << "a line alone";
  session->StopActiveCommand();
  Doc()->Selection()->Clear();
  StartFor({dimension});
  // Shows that the command is running on the dimension; otherwise the empty handle list would say
  // nothing.
  EXPECT_TRUE(ModifyRibbonUp());
  EXPECT_TRUE(Dump()["handles"].empty()) << "a dimension";
}

// A dimension shown in fractions (precision mode 2) and one in decimals share no precision:
// the list shows none; each alone shows its own.
TEST_F(gauging_ModifyDimension, DimensionsInDifferentPrecisionModesLeaveThePrecisionListWithoutASelection) {
  IUnknown* decimal = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  IUnknown* fraction = LengthOf(LineAt(10, 50, 40, 50), 25, 60);
  auto format = COM_QUERY_AS(IVexDimensionFormat, fraction);
  ASSERT_EQ(format->SetPrimaryPrecisionMode(2), S_OK);
  // The stored 4 is an exponent: 1/2^4 is a sixteenth. The list starts at 1/2, so the sixteenth is
  // entry 3.
  ASSERT_EQ(format->SetPrimaryAltPrecision(4), S_OK);  // sixteenths
  unsigned char decimals = 0;
  ASSERT_EQ(COM_QUERY_AS(IVexDimensionFormat, decimal)->GetPrimaryDecimals(&decimals), S_OK);
  StartFor({decimal});
  // The decimal list starts at one decimal place, so three decimals, for example, would be entry
  // 2.
  EXPECT_EQ(Selection(IDC_DIM_PRECISION), decimals - 1);
  const std::vector<std::wstring> decimalEntries = Entries(IDC_DIM_PRECISION);
  session->StopActiveCommand();
  Doc()->Selection()->Clear();
  StartFor({fraction});
  EXPECT_EQ(Selection(IDC_DIM_PRECISION), 3) << "its own precision, 1/2^4";
  EXPECT_NE(Entries(IDC_DIM_PRECISION), decimalEntries) << "the list offers that mode's precisions";
  session->StopActiveCommand();
  StartFor({decimal, fraction});
  EXPECT_EQ(Selection(IDC_DIM_PRECISION), -1) << "two precision modes";
  EXPECT_TRUE(Enabled(IDC_DIM_PRECISION)) << "a precision can still be given to both";
}

// Uses one way to place a length twice, with the preference on and off, so that the two results
// differ through the preference alone. The remaining rows keep it on and vary what is measured.
TEST_F(gauging_ModifyDimension, TheDrivingButtonIsDisabledWhereNoDimensionCanDrive) {
  struct Case {
    const char* what;
    bool remember;
    std::function<IUnknown*(gauging_ModifyDimension&)> make;
    bool enabled;
  };
  const Case cases[] = {
      {"a line's length", true, [](gauging_ModifyDimension& t) { return t.LengthOf(t.LineAt(10, 10, 40, 10), 25, 20); }, true},
      {"not remembered", false, [](gauging_ModifyDimension& t) { return t.LengthOf(t.LineAt(10, 10, 40, 10), 25, 20); }, false},
      {"measuring nothing", true,
       [](gauging_ModifyDimension& t) {
         IUnknown* line = t.LineAt(10, 10, 40, 10);
         IUnknown* length = t.LengthOf(line, 25, 20);
         // Deletes the measured line but keeps the dimension, which is then left with nothing it
         // could drive.
         EXPECT_EQ(EngDeleteObject(line), S_OK);
         return length;
       },
       false},
      {"one B-spline curve", true,
       [](gauging_ModifyDimension& t) {
         IUnknown* curve = t.CurveThrough({10, 10}, {25, 30}, {40, 10});
         IUnknown* length = nullptr;
         EXPECT_EQ(PixPlaceCurveDimension(nullptr, curve, 0, 0, 0, 0, &length), S_OK);
         return t.Placed(length, 0, 0, false, false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Set before the command starts, since the button is read right after the start and the
    // preference is not changed while the command runs.
    ASSERT_EQ(KalPrefsTessel().SetRememberRelationship(18, c.remember ? 1 : 0), S_OK);
    StartFor({c.make(*this)});
    EXPECT_EQ(Enabled(kModDimDriving), c.enabled);
  }
  ASSERT_EQ(KalPrefsTessel().SetRememberRelationship(18, 1), S_OK);
}

TEST_F(gauging_ModifyDimension, TheReferencesAndTheExplicitAxisOfASingleDimensionAreHighlighted) {
  IUnknown* a = LineAt(0, 0, 30, 0);
  IUnknown* b = LineAt(0, 40, 30, 40);
  IUnknown* axis = LineAt(50, -10, 50, 10);
  const tagGPosition aStart{0, 0, 0}, bEnd{30, 40, 0};
  IUnknown* distance = nullptr;
  // Measures from the start of a to the end of b along the third line, which is passed as the axis
  // element.
  ASSERT_EQ(PixPlaceDistanceDimension(nullptr, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 3, axis, &distance), S_OK);
  Placed(distance, 0, 0, false, false);
  IUnknown* other = LengthOf(LineAt(60, 0, 90, 0), 75, 10);
  StartFor({distance});
  // All three must stand in a single highlight, with the axis beside the two measured lines.
  EXPECT_TRUE(HighlightedTogether({IdOf(a), IdOf(b), IdOf(axis)}));
  session->StopActiveCommand();
  // The first dimension is still referenced here and the second joins it, which makes the
  // selection a multiple one.
  StartFor({distance, other});
  EXPECT_FALSE(AnyHighlighted(IdOf(a))) << "only a single dimension's references";
}

// ---- Writing --------------------------------------------------------------------------------

TEST_F(gauging_ModifyDimension, ATypedValueMovesTheGeometryOfADrivingDimensionInsideOneStep) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  IUnknown* dimension = LengthOf(line, 25, 20, true);
  StartFor({dimension});
  const size_t steps = UndoSteps();
  Type(IDC_DIM_VALUE, "45");
  EXPECT_NEAR(LengthOfLine(line), 45.0, 1e-9) << "the solver moved the line";
  EXPECT_NEAR(Geometry(dimension)["value"].get<double>(), 45.0, 1e-9);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames()[0], L"Modify Dimension");
  ASSERT_EQ(session->Events().OfType("cursor").size(), 1u);
  EXPECT_EQ(session->Events().OfType("cursor")[0].flags, 32514u) << "the wait cursor while the value is applied";
  // One undo must take back the typed value and the moved geometry together, since both went into
  // the same step.
  ASSERT_TRUE(Undo());
  EXPECT_NEAR(LengthOfLine(line), 30.0, 1e-9);
}

TEST_F(gauging_ModifyDimension, ATypedValueOfADrivenDimensionIsAnOverrideThatTheRibbonCommandSwitchesOff) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  IUnknown* dimension = LengthOf(line, 25, 20);
  StartFor({dimension});
  Type(IDC_DIM_VALUE, "45");
  // The line keeps its length of 30 while the dimension reads 45: an override changes what is
  // shown and not what is measured.
  EXPECT_NEAR(LengthOfLine(line), 30.0, 1e-9) << "a driven dimension moves nothing";
  EXPECT_NEAR(Geometry(dimension)["value"].get<double>(), 45.0, 1e-9) << "the override is shown";
  EXPECT_NEAR(Field(IDC_DIM_VALUE), 45.0, 1e-9);
  OverrideOff();
  EXPECT_NEAR(Geometry(dimension)["value"].get<double>(), 30.0, 1e-9);
  EXPECT_NEAR(Field(IDC_DIM_VALUE), 30.0, 1e-9) << "the measured value again";
}

TEST_F(gauging_ModifyDimension, CheckingDrivingClearsTheOverride) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  IUnknown* dimension = LengthOf(line, 25, 20);
  StartFor({dimension});
  Type(IDC_DIM_VALUE, "45");
  ASSERT_NEAR(Field(IDC_DIM_VALUE), 45.0, 1e-9);
  // At this point the dimension shows 45 over a line of 30. Turning driving on must drop the
  // override and return to 30, not stretch the line to the typed number.
  Press(kModDimDriving);
  EXPECT_TRUE(Geometry(dimension)["driving"]);
  EXPECT_NEAR(Geometry(dimension)["value"].get<double>(), 30.0, 1e-9);
  EXPECT_NEAR(Field(IDC_DIM_VALUE), 30.0, 1e-9);
}

TEST_F(gauging_ModifyDimension, BadInputLosesNothing) {
  struct Case {
    const char* what;
    bool angular;
    const char* typed;
    bool beeps;
  };
  // Retyping the current value is no error, so it passes without a beep, but it must not make an
  // undo step either. The other three are refused with one beep each.
  const Case cases[] = {{"the same value", false, "30", false},
                        {"zero", false, "0", true},
                        {"a negative length", false, "-5", true},
                        {"a full turn", true, "360 deg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    IUnknown* line = LineAt(10, 10, 40, 10);
    // The length is driving, so a value wrongly accepted would move the line and show up in the
    // comparison of the elements.
    IUnknown* dimension = c.angular ? AngleOf(LineAt(60, 10, 80, 30)) : LengthOf(line, 25, 20, true);
    StartFor({dimension});
    const nlohmann::json before = Dump()["elements"];
    const double shown = Field(IDC_DIM_VALUE);
    const size_t beeps = Beeps();
    Type(IDC_DIM_VALUE, c.typed);
    EXPECT_EQ(Beeps(), beeps + (c.beeps ? 1 : 0));
    EXPECT_EQ(Dump()["elements"], before);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_NEAR(Field(IDC_DIM_VALUE), shown, 1e-9) << "the field shows the old value";
  }
}

// The engine's recompute is made to fail during a write to two dimensions. The failure must be
// reported, and the undo group must still be closed so that a later undo finds what was written as
// a step of its own.
TEST_F(gauging_ModifyDimension, AFailingWriteIsReportedAndLeavesNoUndoGroupOpen) {
  IUnknown* a = LineAt(10, 10, 40, 10);
  IUnknown* first = LengthOf(a, 25, 20);
  IUnknown* second = LengthOf(LineAt(10, 50, 40, 50), 25, 60);
  StartFor({first, second});
  const size_t errors = Errors();
  FailEngineCall("EngRecompute", kInjectedFailure, 1);
  // Entry 4 is stored as display type 5, because the types count from 1 while the list counts from
  // 0.
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#4");
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("EngRecompute"), 1u) << "reported with the failing call's own result";
  // An undo group left open would still be collecting changes at this point, so the depth must be
  // back at 0 before anything is undone.
  EXPECT_EQ(OpenUndoGroups(), 0);
  EXPECT_EQ(Geometry(first)["displayType"], 5) << "what was written stays written";
  ASSERT_TRUE(Undo()) << "and is one step";
  EXPECT_EQ(Geometry(first)["displayType"], 1);
}

// Four changes make four steps: two display types, one tolerance text, then the inspection entry.
// The number does not double although two dimensions are written.
TEST_F(gauging_ModifyDimension, EachRibbonChangeIsOneStepOverEverySelectedDimensionAndUndoRestoresThem) {
  IUnknown* first = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  IUnknown* second = LengthOf(LineAt(10, 50, 40, 50), 25, 60);
  StartFor({first, second});
  const nlohmann::json before = Dump()["elements"];
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#1");
  EXPECT_TRUE(Shown(IDC_DIM_UPPER_TOLERANCE)) << "the tolerance ribbon follows the display type";
  Edit(IDC_DIM_UPPER_TOLERANCE, "+0.2");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#2");
  EXPECT_FALSE(Shown(IDC_DIM_UPPER_TOLERANCE));
  EXPECT_TRUE(Shown(IDC_DIM_TOLERANCE_CLASS));
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#6");
  for (IUnknown* dimension : {first, second}) {
    const nlohmann::json g = Geometry(dimension);
    // Entry 6 would count as type 7, but it is stored as type 1 plus the inspection flag.
    EXPECT_EQ(g["displayType"], 1);
    EXPECT_EQ(g["inspection"], true);
    // The text written under "#1" stays on the dimension although the type has changed twice
    // since.
    EXPECT_EQ(g["upperTolerance"], "+0.2");
  }
  EXPECT_FALSE(Shown(IDC_DIM_TOLERANCE_CLASS));
  EXPECT_EQ(UndoSteps(), 4u);
  for (const std::wstring& name : UndoNames()) EXPECT_EQ(name, L"Modify Dimension");
  session->StopActiveCommand();
  // Starts the command again on the selection that is still there. StartFor would clear the undo
  // list, and the four undos below need it.
  StartCommand(kModDimProgId);
  EXPECT_EQ(Text(IDC_DIM_DISPLAY_TYPE), L"IDB_INSPC_SM") << "type 1 with inspection reads as 7";
  // Takes back the four steps one by one; after the last, the elements must equal the dump made
  // before the first change.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before);
}

// The line flag, jog and half/full buttons and the precision list, each written to every
// selected dimension as one step that undo takes back exactly.
TEST_F(gauging_ModifyDimension, EachButtonAndThePrecisionListWriteTheirFieldToEverySelectedDimension) {
  struct Case {
    const char* what;
    std::function<std::vector<IUnknown*>(gauging_ModifyDimension&)> make;
    std::function<void(gauging_ModifyDimension&)> act;
    std::function<nlohmann::json(gauging_ModifyDimension&, IUnknown*)> read;
  };
  // Both lines are 30 long, so the two dimensions show the same text and the precision row can
  // compare the texts directly.
  auto lengths = [](gauging_ModifyDimension& t) {
    return std::vector<IUnknown*>{t.LengthOf(t.LineAt(10, 10, 40, 10), 25, 20), t.LengthOf(t.LineAt(10, 50, 40, 50), 25, 60)};
  };
  const Case cases[] = {
      {"line flag", lengths, [](gauging_ModifyDimension& t) { t.Press(kModDimLineFlag); },
       [](gauging_ModifyDimension&, IUnknown* d) { return nlohmann::json(LineFlagOf(d)); }},
      {"jog",
       [](gauging_ModifyDimension& t) {
         return std::vector<IUnknown*>{t.RadiusOf(t.CircleAt(20, 60, 10)), t.RadiusOf(t.CircleAt(60, 60, 5))};
       },
       [](gauging_ModifyDimension& t) { t.Press(kModDimJog); },
       [](gauging_ModifyDimension& t, IUnknown* d) { return t.Geometry(d)["jog"]; }},
      {"half/full", [](gauging_ModifyDimension& t) { return std::vector<IUnknown*>{t.SymmetricAt(10), t.SymmetricAt(60)}; },
       [](gauging_ModifyDimension& t) { t.Press(kModDimHalfFull); },
       [](gauging_ModifyDimension& t, IUnknown* d) { return t.Geometry(d)["halfFull"]; }},
      {"precision", lengths, [](gauging_ModifyDimension& t) { t.Choose(IDC_DIM_PRECISION, "#3"); },
       [](gauging_ModifyDimension& t, IUnknown* d) { return t.Geometry(d)["text"]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const std::vector<IUnknown*> dimensions = c.make(*this);
    StartFor(dimensions);
    const nlohmann::json before = Dump()["elements"];
    // Read before the act so that the change itself is proved; agreement between the two
    // dimensions alone would also hold if nothing had been written.
    const nlohmann::json was = c.read(*this, dimensions[0]);
    c.act(*this);
    const nlohmann::json now = c.read(*this, dimensions[0]);
    EXPECT_NE(now, was) << "written";
    // Compares the second dimension with the first and not with a fixed value, so the table needs
    // no expected result for each button.
    EXPECT_EQ(c.read(*this, dimensions[1]), now) << "to every selected dimension";
    EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Modify Dimension"}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Dump()["elements"], before);
  }
}

// Text typed into a tolerance field is written when Enter or Tab is pressed, while the field
// still has the focus (the select tool hands the key to the command first).
TEST_F(gauging_ModifyDimension, EnterOrTabWritesTheToleranceTextTyped) {
  IUnknown* dimension = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  // The select tool has to be in place here, because the keys below reach the command through it.
  UseSelectTool();
  Click(25, 20);
  ASSERT_TRUE(ModifyRibbonUp()) << "the select tool started the modify command";
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#1");
  ASSERT_TRUE(Shown(IDC_DIM_UPPER_TOLERANCE));
  struct Case {
    int field;
    int key;
    const char* dumped;
    const wchar_t* typed;
  } cases[] = {{IDC_DIM_UPPER_TOLERANCE, VK_RETURN, "upperTolerance", L"+0.3"}, {IDC_DIM_LOWER_TOLERANCE, VK_TAB, "lowerTolerance", L"-0.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dumped);
    HWND field = Control(c.field);
    ASSERT_NE(field, nullptr);
    ::SetFocus(field);
    ::SetWindowText(field, c.typed);
    session->Pump();
    // The dump leaves the field out until a text is stored. Checking that first shows that the
    // write comes from the key and not from the typing.
    EXPECT_FALSE(Geometry(dimension).contains(c.dumped)) << "not yet written";
    const size_t steps = UndoSteps();
    // Enter is tried on the upper field and Tab on the lower one, and either has to add exactly
    // one step.
    session->Key(c.key);
    EXPECT_EQ(Geometry(dimension)[c.dumped], resfile::WideToUtf8Lossy(c.typed));
    EXPECT_EQ(UndoSteps(), steps + 1);
  }
}

TEST_F(gauging_ModifyDimension, ATypedStyleNameMakesOneStyleForTheSelectionAndAnExistingNameNone) {
  IUnknown* first = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  IUnknown* second = LengthOf(LineAt(10, 50, 40, 50), 25, 60);
  StartFor({first, second});
  const size_t styles = Entries(IDC_DIM_STYLE).size();
  // The name is new, so a style is made and both dimensions take it: two steps, one for the style
  // and one for the selection.
  Edit(IDC_DIM_STYLE, "Narrow");
  EXPECT_EQ(Entries(IDC_DIM_STYLE).size(), styles + 1);
  EXPECT_EQ(Text(IDC_DIM_STYLE), L"Narrow");
  EXPECT_EQ(Geometry(first)["style"], "Narrow");
  EXPECT_EQ(Geometry(second)["style"], "Narrow");
  EXPECT_EQ(UndoSteps(), 2u) << "the style in its own step, then the selection takes it";
  // The name now exists and the selection already carries it, so neither a style nor an undo step
  // may be added.
  Edit(IDC_DIM_STYLE, "Narrow");
  EXPECT_EQ(Entries(IDC_DIM_STYLE).size(), styles + 1) << "an existing name makes nothing";
  EXPECT_EQ(UndoSteps(), 2u);
  // Counted beforehand, because the test asks for a new message box and not for a fixed number of
  // them.
  const size_t boxes = session->Events().OfType("messageBox").size();
  Edit(IDC_DIM_STYLE, "Bad;Name");
  EXPECT_GT(session->Events().OfType("messageBox").size(), boxes) << "the name rules refuse it";
  EXPECT_EQ(Entries(IDC_DIM_STYLE).size(), styles + 1);
  EXPECT_EQ(UndoSteps(), 2u);
}

// A dimension placed after a ribbon change carries its style's name on a changed copy of
// that style: picking the name asks first whether the named style takes the changes.
TEST_F(gauging_ModifyDimension, PickingTheNameTheDimensionCarriesOnAnotherStyleAsksThroughTheReapplyDialog) {
  LineAt(10, 10, 40, 10);
  Begin("Dim_Smart_Command");
  const std::wstring name = Text(IDC_DIM_STYLE);
  // The precision is changed before the dimension is placed, which is what gives the dimension a
  // changed copy of the named style.
  Choose(IDC_DIM_PRECISION, "#4");
  Click(25, 10);
  Click(25, 15);
  // Remembers the text with the changed precision, so that it can be compared after the named
  // style has been picked.
  const std::string placedText = OnlyDimension()["geometry"]["text"];
  UseSelectTool();
  Click(25, 15);
  ASSERT_TRUE(ModifyRibbonUp()) << "the select tool started the modify command";
  // The answer must be queued before the style is chosen, since the dialog opens while that choice
  // is handled. It sets control 1002 to 1 and leaves with OK.
  session->QueueAnswer(
      {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {{1002, L"1"}}, .button = IDOK, .steps = {}});
  Choose(IDC_DIM_STYLE, resfile::WideToUtf8Lossy(name));
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u) << "the reapply question";
  EXPECT_EQ(OnlyDimension()["geometry"]["text"], placedText) << "the named style took the dimension's settings";
  // UseSelectTool cleared the list after the placement, so this single step belongs to the style
  // choice.
  EXPECT_EQ(UndoSteps(), 1u);
}

// The four fields are written in two halves, the first by Apply and the second by OK, which gives
// two steps. The checks alternate between the two dimensions to show that both are written.
TEST_F(gauging_ModifyDimension, ThePrefixDialogWritesTheFourTextsToEverySelectedDimensionAndKeepsThem) {
  IUnknown* first = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  IUnknown* second = LengthOf(LineAt(10, 50, 40, 50), 25, 60);
  StartFor({first, second});
  Press(IDC_DIM_PREFIX);
  ASSERT_NE(Control(1519), nullptr) << "the dialog is open";
  Edit(1519, "A");
  Edit(1522, "B");
  Press(1007);  // Apply
  EXPECT_EQ(Geometry(first)["prefix"], "A");
  EXPECT_EQ(Geometry(second)["suffix"], "B");
  EXPECT_NE(Control(1519), nullptr) << "Apply keeps it open";
  Edit(1521, "C");
  Edit(1523, "D");
  Press(IDOK);
  EXPECT_EQ(Control(1519), nullptr) << "OK closes it";
  EXPECT_EQ(Geometry(second)["superfix"], "C");
  EXPECT_EQ(Geometry(second)["subfix"], "D");
  EXPECT_EQ(UndoSteps(), 2u);
  // The texts go to the preferences when the command stops, so it is stopped before they are read.
  session->StopActiveCommand();
  char* kept = nullptr;
  ASSERT_EQ(KalPrefsDimension().GetSuperfix(&kept), S_OK);
  EXPECT_STREQ(kept, "C") << "kept in the preferences when the command sleeps";
  // The string returned by GetSuperfix belongs to the caller and comes from the COM allocator, so
  // it is freed with CoTaskMemFree.
  CoTaskMemFree(kept);
}

// ---- Locate and drag ------------------------------------------------------------------------

TEST_F(gauging_ModifyDimension, APressNearTheDimensionTakesItAndADragMovesItsDimensionLine) {
  IUnknown* line = LineAt(10, 10, 40, 10);
  IUnknown* dimension = LengthOf(line, 25, 20);
  LineAt(60, 10, 90, 10);
  UseSelectTool();
  Click(25, 20);
  ASSERT_TRUE(ModifyRibbonUp()) << "the select tool started the modify command";
  // The dimension line starts at height 20, 10 below the target. After the drag the two distances
  // must have changed places: 0 to the target and 10 to the old position.
  ASSERT_NEAR(DistanceTo(dimension, 25, 30), 10.0, 1e-9);
  session->Drag(25, 20, 25, 30, 4);
  EXPECT_NEAR(DistanceTo(dimension, 25, 30), 0.0, 1e-9) << "the dimension line follows";
  EXPECT_NEAR(DistanceTo(dimension, 25, 20), 10.0, 1e-9);
  // The drag moves the dimension line alone; the measured line stays 30 long.
  EXPECT_NEAR(LengthOfLine(line), 30.0, 1e-9);
}

TEST_F(gauging_ModifyDimension, ADragStartedOnAnotherElementIsRefusedAndChangesNothing) {
  IUnknown* dimension = LengthOf(LineAt(10, 10, 40, 10), 25, 20);
  IUnknown* other = LineAt(60, 10, 90, 10);
  StartFor({dimension});
  IVexModifyHandles* handles = nullptr;
  // QueryInterface adds a reference, and the Release at the end of the test gives it back.
  ASSERT_EQ(session->ActiveCommand()->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(&handles)), S_OK);
  const nlohmann::json before = Dump()["elements"];
  IVexGraphic* graphic = nullptr;
  ASSERT_EQ(other->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(&graphic)), S_OK);
  // The middle of the unselected line, well away from the selected dimension.
  POINT press = session->ToDevice(75, 10);
  // S_FALSE is a success code, so SUCCEEDED() would not tell this refusal from a drag that was
  // done; the exact value is compared.
  EXPECT_EQ(handles->DragHandle(1, &graphic, 0, 0, press.x, press.y, nullptr), S_FALSE);
  EXPECT_EQ(Dump()["elements"], before);
  graphic->Release();
  handles->Release();
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

// The jog button shows whether the dimension shows a jog: placed with its point, or turned on
// and not placed yet; a dimension without one leaves it unchecked.
TEST_F(gauging_ModifyDimension, TheJogButtonIsCheckedForADimensionShowingAJog) {
  struct Case {
    const char* what;
    bool jogOn;
    bool jogPlaced;
  };
  // The three states in which a jog can be met. A point placed without the jog being on is not
  // among them.
  const Case cases[] = {{"no jog", false, false}, {"a jog still to place", true, false}, {"a placed jog", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    IUnknown* radius = RadiusOf(CircleAt(20, 30, 10));
    auto dimension = COM_QUERY_AS(IVexDimension, radius);
    ASSERT_EQ(dimension->SetJog(c.jogOn ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    if (c.jogPlaced) {
      ASSERT_EQ(dimension->PlaceJog(nullptr, 35, 45, 0, 0, 0), S_OK);
    }
    short needed = 0;
    ASSERT_EQ(dimension->GetJogPointNeeded(&needed), S_OK);
    // Of the three rows only the jog still to place needs a point. A placed jog needs none and yet
    // must show a checked button, so the button cannot be derived from this answer alone.
    EXPECT_EQ(needed != 0, c.jogOn && !c.jogPlaced) << "the engine still tells when a jog point is needed";
    // The jog is set up directly on the dimension beforehand, so the button shows what the command
    // reads at its start and not the effect of a press.
    StartFor({radius});
    EXPECT_EQ(Checked(kModDimJog), c.jogOn);
  }
}

}  // namespace
}  // namespace gauging_testing
