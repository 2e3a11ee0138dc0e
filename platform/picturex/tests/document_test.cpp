/*
 * These tests drive a document end to end: they place one element of each kind on a sheet, then
 * check what the dump, the SVG drawing, the undo history and the object copier make of them.
 * PlaceAll sets up the sheet for the tests and returns the elements in a fixed order, which later
 * code uses as an index. Changes are made through the elements' COM interfaces inside an undo
 * group, and results are read back as JSON, SVG text or raw geometry records. Several tests also
 * count references, so the order of releases and history clearing matters.
 */
#include <cmath>

#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/undo_recorder.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

// The fixture adds the B-spline to the kinds that Kinds() lists, since the curve is made by its
// own creation call and has no entry there.
class PicturexDocument : public PicturexFixture {
 protected:
  // Every kind added to the sheet, the B-spline last; the history is cleared (no references
  // for the caller: the sheet holds them).
  std::vector<drawcore::Element*> PlaceAll() {
    // The order is a contract: tests take index 0 as the line, 2 as the circle and 5 as the
    // rectangle. The pointers are borrowed and stay good only while the sheet or the history keeps
    // the element.
    std::vector<drawcore::Element*> placed;
    for (const Kind& kind : Kinds()) {
      IUnknown* element = Make(kind, 0);
      placed.push_back(drawcore::Element::From(element));
      // Drops the creation reference, leaving the sheet's as the only one; the copier test relies
      // on a count of exactly 1.
      element->Release();
    }
    G2dBspline record = cubic.Record();
    IUnknown* curve = nullptr;
    EXPECT_EQ(PixCreateBsplineCurve(Root(), &record, 0, &curve, 0), S_OK);
    placed.push_back(drawcore::Element::From(curve));
    curve->Release();
    // Placing elements must not count as a step, or the tests that count steps and changes would
    // start from the wrong number.
    document->Undo().Clear();
    return placed;
  }

  Cubic cubic;
};

TEST_F(PicturexDocument, TheDumpGivesEachKindsGeometryInItsSchema) {
  PlaceAll();
  // Entries follow PlaceAll's order. The arc is a quarter turn: from (5, 1), which is 3 to the
  // right of centre (2, 1), to (2, 4), which is 3 above it. The B-spline has 7 poles and order 4,
  // hence 7 + 4 = 11 knots.
  nlohmann::json expected = nlohmann::json::array({
      {{"start", {1, 2}}, {"end", {4, 6}}},
      {{"center", {2, 1}}, {"radius", 3}, {"start", {5, 1}}, {"end", {2, 4}}, {"sweep", kPi / 2}},
      {{"center", {-1, 4}}, {"radius", 2}},
      {{"center", {3, -2}}, {"majorAxis", {4, 0}}, {"ratio", 0.375}},
      {{"center", {0, 0}}, {"majorAxis", {0, 3}}, {"ratio", 2.0 / 3}, {"startAngle", kPi / 4}, {"sweep", kPi}},
      {{"origin", {1, 1}}, {"width", 4}, {"height", -2}, {"angle", kPi / 6}},
      {{"at", {7.5, -3.25}}},
      {{"order", 4},
       {"poles", {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, -2}, {7, -2}, {8, 0}}},
       {"knots", {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
       {"closed", false},
       {"rational", false},
       {"weights", nlohmann::json::array()}},
  });
  const char* kinds[] = {"line", "arc", "circle", "ellipse", "ellipticalArc", "rectangle", "point", "bspline"};
  nlohmann::json elements = Elements();
  ASSERT_EQ(elements.size(), 8u);
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(kinds[i]);
    EXPECT_EQ(elements[i]["kind"], kinds[i]);
    // Ids start at 1 and follow the order of placing, so index 0 has id 1.
    EXPECT_EQ(elements[i]["id"], static_cast<int>(i) + 1);
    EXPECT_EQ(elements[i]["hidden"], false);
    EXPECT_EQ(elements[i]["layer"], "Default");
    const nlohmann::json& geometry = elements[i]["geometry"];
    // The loop below visits expected keys only; equal sizes are what make an unexpected extra key
    // fail.
    ASSERT_EQ(geometry.size(), expected[i].size()) << geometry.dump();
    for (auto& [key, value] : expected[i].items()) {
      ASSERT_TRUE(geometry.contains(key)) << key;
      // Numbers and flat number arrays get a tolerance, because values such as kPi / 6 may pick up
      // rounding. The poles are an array of pairs, so their first item is no number and they fall
      // through to exact comparison, as do the booleans and the empty weights.
      if (value.is_number())
        EXPECT_NEAR(geometry[key].get<double>(), value.get<double>(), 1e-12) << key;
      else if (value.is_array() && !value.empty() && value[0].is_number()) {
        ASSERT_EQ(geometry[key].size(), value.size()) << key;
        for (size_t j = 0; j < value.size(); ++j)
          EXPECT_NEAR(geometry[key][j].get<double>(), value[j].get<double>(), 1e-12);
      } else
        EXPECT_EQ(geometry[key], value) << key;
    }
  }
}

TEST_F(PicturexDocument, TheDrawingShowsEveryKindAsAPathWithItsSymbology) {
  std::vector<drawcore::Element*> placed = PlaceAll();
  // RGB keeps red in the low byte, so this value is 0x0000FF, while SVG wants red first. The
  // expected "#ff0000" catches swapped channels.
  placed[0]->SetColor(RGB(255, 0, 0));
  std::string svg = document->SvgDrawing();
  EXPECT_NE(svg.find("<path d=\"M 1 2 L 4 6\" fill=\"none\" stroke=\"#ff0000\""), std::string::npos) << svg;
  // The circle about (-1, 4) of radius 2 as two half turns.
  EXPECT_NE(svg.find("<path d=\"M 1 4 A 2 2 0 0 1 -3 4 A 2 2 0 0 1 1 4 Z\""), std::string::npos) << svg;
  // The quarter arc about (2, 1) of radius 3, counter-clockwise from (5, 1) to (2, 4).
  EXPECT_NE(svg.find("<path d=\"M 5 1 A 3 3 0 0 1 2 4\""), std::string::npos) << svg;
  // A point is a dot: a zero-length path with round caps.
  EXPECT_NE(svg.find("<path d=\"M 7.5 -3.25 L 7.5 -3.25\" fill=\"none\" stroke-linecap=\"round\""), std::string::npos);
  // Counts path elements by searching on from one character past the last hit; eight elements must
  // give eight paths.
  size_t paths = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, 8u);
}

TEST_F(PicturexDocument, UndoOfAGeometryChangeRestoresTheRecordExactlyAndRedoRepeatsIt) {
  PlaceAll();
  nlohmann::json before = Elements();
  std::vector<Kind> kinds = Kinds();
  std::vector<std::vector<unsigned char>> changed;
  ASSERT_EQ(document->BeginUndoGroup(12493, nullptr, 0), S_OK);
  // Runs over Kinds() only, so the B-spline stays unchanged. Index i fits both lists because
  // PlaceAll placed the kinds in this order.
  for (size_t i = 0; i < kinds.size(); ++i) {
    IUnknown* element = document->Elements()[i]->Identity();
    // No kind is left unchanged by this turn. The line starts on the pivot (1, 2), but its end (4,
    // 6) still moves, so its record differs too.
    tagGTransform3d turn = NumMatrix3dFrom2d(NumMatrix2dRotationAbout(0.3, {1, 2}));
    // The notice goes out before the transform, while the element still has the state that undo
    // must bring back.
    ASSERT_EQ(EngNotifyModify(element, IID_IVexTransformable), S_OK);
    Through<IVexTransformable>(element, IID_IVexTransformable,
                               [&](IVexTransformable* t) { return t->Transform(&turn, 0); });
    changed.emplace_back(kinds[i].record.size());
    kinds[i].read(element, changed.back().data());
    EXPECT_NE(changed.back(), kinds[i].record) << kinds[i].name;
  }
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  nlohmann::json after = Elements();
  // One change for each turned element, all in the newest step, so a single undo reverts the lot.
  EXPECT_EQ(document->Undo().ChangesInStep(0), kinds.size());

  ASSERT_EQ(document->UndoSteps(1), S_OK);
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Whole records are compared byte for byte, with no tolerance. Undo by turning back through
    // -0.3 could fail here through rounding; the saved values have to return.
    std::vector<unsigned char> record(kinds[i].record.size());
    kinds[i].read(document->Elements()[i]->Identity(), record.data());
    EXPECT_EQ(record, kinds[i].record) << kinds[i].name;
  }
  EXPECT_EQ(Elements(), before);
  ASSERT_EQ(document->RedoSteps(1), S_OK);
  for (size_t i = 0; i < kinds.size(); ++i) {
    std::vector<unsigned char> record(kinds[i].record.size());
    kinds[i].read(document->Elements()[i]->Identity(), record.data());
    EXPECT_EQ(record, changed[i]) << kinds[i].name;
  }
  EXPECT_EQ(Elements(), after);
}

TEST_F(PicturexDocument, ARefusedChangeRecordsNothing) {
  std::vector<drawcore::Element*> placed = PlaceAll();
  // An ellipse whose axes differ cannot be a circle, so SetCircle has to turn the record down.
  G2dEllipse ellipse = EllipseRecord();
  ASSERT_EQ(document->BeginUndoGroup(12493, nullptr, 0), S_OK);
  EXPECT_EQ(Through<IVexCircleGeometry>(placed[2]->Identity(), IID_IVexCircleGeometry,
                                        [&](IVexCircleGeometry* c) { return c->SetCircle(&ellipse); }),
            E_INVALIDARG);
  // Checked while the group is still open, so a change left behind by the refused call would show
  // here.
  EXPECT_EQ(document->Undo().PendingChanges(), 0u);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  // Starting at -1 keeps a count that was never written from passing as 0. Closing a group without
  // changes must add no step.
  LONG steps = -1;
  document->GetUndoCount(&steps);
  EXPECT_EQ(steps, 0);
}

TEST_F(PicturexDocument, HiddenElementsLeaveTheDrawingAndShowAgainOnUndo) {
  std::vector<drawcore::Element*> placed = PlaceAll();
  // One group around the whole loop lets the single UndoSteps(1) below show all the elements
  // again.
  ASSERT_EQ(document->BeginUndoGroup(0, L"Hide", 0), S_OK);
  for (drawcore::Element* element : placed) {
    ASSERT_EQ(EngNotifyModify(element->Identity(), IID_IVexDisplayFlags), S_OK);
    ASSERT_EQ(Through<IVexDisplayFlags>(element->Identity(), IID_IVexDisplayFlags,
                                        [](IVexDisplayFlags* d) { return d->SetDisplayFlags(kVexDisplayHidden, 1); }),
              S_OK);
  }
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  for (const nlohmann::json& entry : Elements()) EXPECT_EQ(entry["hidden"], true);
  EXPECT_EQ(document->SvgDrawing(), "");
  // Hiding was done through IVexDisplayFlags; the low bit read through IVexGraphic must reflect
  // the same state.
  BYTE flags = 0;
  Through<IVexGraphic>(placed[0]->Identity(), IID_IVexGraphic,
                       [&](IVexGraphic* g) { return g->GetGraphicFlags(&flags); });
  EXPECT_EQ(flags & 1, 1);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  for (const nlohmann::json& entry : Elements()) EXPECT_EQ(entry["hidden"], false);
  EXPECT_NE(document->SvgDrawing(), "");
}

TEST_F(PicturexDocument, TheObjectCopierCopiesEveryKindWithItsGeometryAndExactReferences) {
  std::vector<drawcore::Element*> placed = PlaceAll();
  for (drawcore::Element* element : placed) EXPECT_EQ(element->RefCount(), 1u);  // the sheet's
  IVexObjectCopier* copier = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                             reinterpret_cast<void**>(&copier)),
            S_OK);
  // Document and root are mapped to themselves, so the copies land on the same sheet, which then
  // holds 8 + 8 = 16 elements.
  copier->MapTarget(document->Identity(), document->Identity(), 0);
  copier->MapTarget(Root(), Root(), 0);
  document->Selection()->Clear();
  for (drawcore::Element* element : placed) document->Selection()->Add(element->Identity());
  IEnumUnknown* sources = nullptr;
  document->Selection()->Enumerate(&sources);
  // The enumerator has to work on after the set is emptied: the copier must still receive eight
  // sources. It also keeps the selection out of the later reference counts.
  document->Selection()->Clear();
  ASSERT_EQ(EngDuplicateObjects(sources, copier, 0), S_OK);
  sources->Release();
  LONG count = 0;
  copier->GetCount(&count);
  ASSERT_EQ(count, 8);

  std::vector<drawcore::Element*> copies;
  for (drawcore::Element* source : placed) {
    IUnknown* copy = nullptr;
    DWORD flags = 0;
    ASSERT_EQ(copier->GetCopy(source->Identity(), &copy, &flags), S_OK);
    EXPECT_EQ(EngRegisterNewObject(copy), S_OK);
    drawcore::Element* made = drawcore::Element::From(copy);
    copies.push_back(made);
    nlohmann::json a, b;
    source->WriteDump(a);
    made->WriteDump(b);
    EXPECT_EQ(b["kind"], a["kind"]);
    EXPECT_EQ(b["geometry"], a["geometry"]);
    EXPECT_NE(b["id"], a["id"]);
    copy->Release();
  }
  // A result of 0 shows that the test held the last reference to the copier. It goes before the
  // counts below, as does the history, so that neither can add to them.
  EXPECT_EQ(copier->Release(), 0u);
  EXPECT_EQ(Elements().size(), 16u);
  document->Undo().Clear();
  for (drawcore::Element* copy : copies) EXPECT_EQ(copy->RefCount(), 1u);  // the sheet's alone
  for (drawcore::Element* source : placed) EXPECT_EQ(source->RefCount(), 1u);
}

TEST_F(PicturexDocument, TheRectanglesSidesAreLinesReachedByName) {
  std::vector<drawcore::Element*> placed = PlaceAll();
  IUnknown* rectangle = placed[5]->Identity();
  tagVexSTRING name{};
  EngStringInitA(&name, "l2");
  // The test owns this reference until the final Release, which lets the side outlive its
  // rectangle.
  IUnknown* side = nullptr;
  ASSERT_EQ(Through<IVexNamedMembers>(rectangle, IID_IVexNamedMembers,
                                      [&](IVexNamedMembers* n) { return n->GetNamedMember(&name, &side); }),
            S_OK);
  G2dLine line{};
  ASSERT_EQ(Through<IVexLine2d>(side, IID_IVexLine2d, [&](IVexLine2d* l) { return l->GetCurve(&line); }), S_OK);
  double length = 0;
  Through<IVexLineGeometry>(side, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetLength(&length); });
  EXPECT_NEAR(length, 4.0, 1e-12);  // "l2" runs back along the width
  EXPECT_EQ(Through<IVexLineGeometry>(side, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(1); }),
            E_ACCESSDENIED);
  // The side follows the rectangle.
  Through<IVexRectangleGeometry>(rectangle, IID_IVexRectangleGeometry,
                                 [](IVexRectangleGeometry* r) { return r->SetWidth(6); });
  Through<IVexLineGeometry>(side, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetLength(&length); });
  EXPECT_NEAR(length, 6.0, 1e-12);
  // The container view of the same sides.
  IVexGraphicContainer* sides = nullptr;
  ASSERT_EQ(rectangle->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&sides)), S_OK);
  LONG index = -1;
  EXPECT_EQ(sides->IndexOf(side, &index), S_OK);
  // The index counts from zero, in step with the digit in "l2".
  EXPECT_EQ(index, 2);
  EXPECT_EQ(sides->AddMember(side), E_ACCESSDENIED);
  sides->Release();
  EngStringFree(&name);
  EngStringInitA(&name, "l9");
  // A non-null start value proves that a failed lookup clears the output instead of leaving it
  // alone.
  IUnknown* none = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(Through<IVexNamedMembers>(rectangle, IID_IVexNamedMembers,
                                      [&](IVexNamedMembers* n) { return n->GetNamedMember(&name, &none); }),
            S_FALSE);
  EXPECT_EQ(none, nullptr);
  EngStringFree(&name);
  // A side held past its rectangle's end answers, but as nothing.
  ASSERT_EQ(document->RemoveMember(placed[5]), S_OK);
  // Removal can be undone, so the history may still keep the rectangle; clearing it lets the
  // element go. From here on, rectangle and placed[5] must not be used.
  document->Undo().Clear();
  EXPECT_EQ(
      Through<IVexLineGeometry>(side, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetLength(&length); }),
      E_UNEXPECTED);
  EXPECT_EQ(side->Release(), 0u);
}

}  // namespace
}  // namespace picturex::testing
