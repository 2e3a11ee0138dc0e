// Element kind interfaces (an elliptical arc's, with its layer), and the document standing
// for its root container to commands that name members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/eng.h"
#include "planar/lines.h"

namespace drawcore::testing {
namespace {

class ElementsKindInterface : public CoreFixture {};

// The id callers ask by, written out.
VEX_IID(kKindTestEllipticalArcElement, 81C8B940-1D6D-11CE-976E-08003601E26D);

TEST_F(ElementsKindInterface, AnEllipticalArcAnswersItsKindInterfaceWithItsLayer) {
  // Both elements stay outside the document, so the layer name is set and read back on free
  // elements.
  EllipticalArc* elliptical = EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25});
  Arc* arc = Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25});
  IUnknown* none = nullptr;
  // A circular arc does not answer as an elliptical one, though both are made from the same form
  // of record.
  EXPECT_EQ(arc->Identity()->QueryInterface(kKindTestEllipticalArcElement, reinterpret_cast<void**>(&none)),
            E_NOINTERFACE);
  IVexEllipticalArcElement* kind = nullptr;
  ASSERT_EQ(elliptical->Identity()->QueryInterface(kKindTestEllipticalArcElement, reinterpret_cast<void**>(&kind)),
            S_OK);
  ASSERT_EQ(kind->SetLayer(L"Walls"), S_OK);
  // GetLayer hands out a string that the caller has to free with SysFreeString.
  BSTR layer = nullptr;
  ASSERT_EQ(kind->GetLayer(&layer), S_OK);
  EXPECT_EQ(std::wstring(layer), L"Walls");
  SysFreeString(layer);
  EXPECT_EQ(kind->SetLayer(nullptr), E_POINTER);
  EXPECT_EQ(kind->GetLayer(nullptr), E_POINTER);
  kind->Release();
  arc->Release();
  elliptical->Release();
}

// A free line from (0, 0) to (5, 0), its record worked out by the planar library from the two
// ends. The caller owns the reference it returns.
Line* KindTestLine() {
  G2dLine record{};
  const tagGPosition2d a{0, 0}, b{5, 0};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  return Line::Create(record);
}

// Every curve kind answers its own kind interface and no other's; the layer goes through
// it in both directions and a change is one undo step.
template <class Kind>
HRESULT KindLayerRoundTrip(IUnknown* element, REFIID iid, std::wstring* layer) {
  // A failed query returns its own code unchanged, which lets the caller tell a kind that is not
  // answered from a layer that does not survive.
  Kind* kind = nullptr;
  HRESULT hr = element->QueryInterface(iid, reinterpret_cast<void**>(&kind));
  if (FAILED(hr)) return hr;
  if (SUCCEEDED(hr = kind->SetLayer(L"Walls"))) {
    BSTR name = nullptr;
    // The name is copied only when the read succeeds; SysFreeString accepts null, so it can run
    // either way.
    if (SUCCEEDED(hr = kind->GetLayer(&name))) *layer = name;
    SysFreeString(name);
  }
  // An empty layer name must be refused. If it is not, E_UNEXPECTED replaces an otherwise good
  // result, so the caller's check for S_OK fails.
  if (kind->SetLayer(L"") != E_INVALIDARG) hr = E_UNEXPECTED;
  kind->Release();
  return hr;
}

TEST_F(ElementsKindInterface, EachKindAnswersItsOwnKindInterfaceWhoseLayerIsUndone) {
  using RoundTrip = HRESULT (*)(IUnknown*, REFIID, std::wstring*);
  // The function pointer lets one table hold the round trips of different interface types. The id
  // is a reference, so it must name a constant that outlives the table.
  struct KindCase {
    const char* name;
    REFIID iid;
    RoundTrip roundTrip;
  };
  const KindCase kinds[] = {
      {"line", IID_IVexLineElement, KindLayerRoundTrip<IVexLineElement>},
      {"arc", IID_IVexArcElement, KindLayerRoundTrip<IVexArcElement>},
      {"circle", IID_IVexCircleElement, KindLayerRoundTrip<IVexCircleElement>},
      {"ellipse", IID_IVexEllipseElement, KindLayerRoundTrip<IVexEllipseElement>},
      {"elliptical arc", IID_IVexEllipticalArcElement, KindLayerRoundTrip<IVexEllipticalArcElement>},
      {"B-spline curve", IID_IVexBsplineCurveElement, KindLayerRoundTrip<IVexBsplineCurveElement>},
      {"point", IID_IVexPointElement, KindLayerRoundTrip<IVexPointElement>},
      {"rectangle", IID_IVexRectangleElement, KindLayerRoundTrip<IVexRectangleElement>},
  };
  // Three poles with six knots make a curve of order 3, and the triple knots at 0 and 1 make it
  // start and end on the outer poles.
  tagGPosition2d poles[] = {{1, 0}, {1, 1}, {0, 1}};
  double knots[] = {0, 0, 0, 1, 1, 1}, weights[] = {1, 1, 1};
  // This array runs parallel to the kinds above: element e must be of kind e, so a new kind needs
  // an entry at the same place in both.
  Element* elements[] = {
      KindTestLine(),
      Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25}),
      Circle::Create({{0, 0}, {2, 0}, {0, 2}}),
      Ellipse::Create({{0, 0}, {3, 0}, {0, 2}}),
      EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25}),
      BsplineCurve::Create(G2dBspline{3, 3, 1, 3, poles, knots, weights, 0, 0}),
      Point::Create({1, 1}),
      Rectangle::Create(G2dRect{{0, 0}, 4, 2, 0}),
  };
  // The layer is added before the history is cleared in the loop, so the undo steps below cannot
  // take it away.
  ASSERT_EQ(document->AddLayer(L"Walls"), S_OK);
  for (size_t e = 0; e < std::size(elements); ++e) {
    ASSERT_NE(elements[e], nullptr) << kinds[e].name;
    ASSERT_EQ(document->AddMember(document->Root(), elements[e]), S_OK);
    elements[e]->Release();
    // Each of the 8 elements is asked for all 8 kinds: 8 answers are expected and 56 refusals.
    for (size_t k = 0; k < std::size(kinds); ++k) {
      std::wstring layer;
      // Clearing on each pass leaves just this pass's undo group in the history, so one step back
      // undoes the layer change under test and nothing older.
      Undo().Clear();
      ASSERT_EQ(document->BeginUndoGroup(1, L"Layer", 0), S_OK);
      const HRESULT hr = kinds[k].roundTrip(elements[e]->Identity(), kinds[k].iid, &layer);
      ASSERT_EQ(document->EndUndoGroup(0), S_OK);
      if (k != e) {
        EXPECT_EQ(hr, E_NOINTERFACE) << kinds[e].name << " answers the kind of " << kinds[k].name;
        continue;
      }
      ASSERT_EQ(hr, S_OK) << kinds[e].name;
      EXPECT_EQ(layer, L"Walls") << kinds[e].name;
      ASSERT_EQ(document->UndoSteps(1), S_OK);
      EXPECT_NE(elements[e]->LayerName(), L"Walls") << kinds[e].name;
    }
  }
}

// A free element told its container by the extension's slot 5 joins that container when
// it is registered; a placed element keeps where it is.
TEST_F(ElementsKindInterface, AFreeElementJoinsTheContainerItsExtensionNamed) {
  Group* group = Group::Create(document);
  ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
  group->Release();
  Line* line = KindTestLine();
  // The line is given the root as its home first, so finding it in the group later shows that the
  // named container won.
  line->SetHome(&document->Root());
  IVexObjectExtension* extension = nullptr;
  ASSERT_EQ(line->Identity()->QueryInterface(IID_IVexObjectExtension, reinterpret_cast<void**>(&extension)), S_OK);
  CLSID type{};
  ASSERT_EQ(extension->GetClassId(&type), S_OK);
  EXPECT_EQ(type, line->ClassId());
  EXPECT_EQ(extension->SetContainer(line->Identity()), E_INVALIDARG) << "a line holds no members";
  ASSERT_EQ(extension->SetContainer(group->Identity()), S_OK);
  // Registering is what places the line: the container named just above decides that its owner is
  // the group's member list.
  ASSERT_EQ(EngRegisterNewObject(line->Identity()), S_OK);
  EXPECT_EQ(line->Owner(), group->OwnMembers());
  // The line is placed by now, so another container is answered with S_FALSE, a success code that
  // changes nothing, and the owner stays the group.
  EXPECT_EQ(extension->SetContainer(document->RootSheet()->Identity()), S_FALSE);
  EXPECT_EQ(line->Owner(), group->OwnMembers());
  IUnknown* back = nullptr;
  ASSERT_EQ(extension->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back, line->Identity()) << "the extension leads back to its element";
  back->Release();
  extension->Release();
  // This is the reference from KindTestLine, held until here because the line was free for the
  // first half of the test.
  line->Release();
}

// The document answers the root container: a member named through it is found through it,
// and undo takes the naming back.
TEST_F(ElementsKindInterface, TheDocumentNamesMembersOfItsRootContainer) {
  Segment* line = Place(0, 0, 10, 0);
  IVexGraphicContainer* root = nullptr;
  ASSERT_EQ(document->Identity()->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&root)), S_OK);
  tagVexSTRING name{};
  // The string is set up once and used for naming and for both lookups, so it is freed only at the
  // end.
  EngStringInitW(&name, L"SymmetricAxis");
  ASSERT_EQ(document->BeginUndoGroup(12609, L"Symmetry Axis", 0), S_OK);
  // The notice and the naming share one undo group, so the single undo step below covers both.
  EngNotifyModify(root, IID_IVexGraphicContainer);
  ASSERT_EQ(root->SetMemberName(line->Identity(), &name), S_OK);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  IUnknown* named = nullptr;
  ASSERT_EQ(root->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&named)), S_OK);
  EXPECT_EQ(named, line->Identity());
  // A found member comes with a reference of its own, which has to be given back.
  if (named) named->Release();
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  // The pointer is cleared first because the old value would still be the line. The check rests on
  // the pointer and not on the returned code.
  named = nullptr;
  root->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&named));
  EXPECT_EQ(named, nullptr);
  EngStringFree(&name);
  root->Release();
}

// The interfaces a line answers through an object made for the caller (its kind interface, its
// key-point edit, its line format) answer as the line itself: the same identity, the line's
// other interfaces, and references counted on the line while they are held.
TEST_F(ElementsKindInterface, InterfacesMadeForTheCallerAnswerAsTheLineDoes) {
  Line* line = KindTestLine();
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  line->Release();
  // The count with the document holding the line and the test's own reference gone; the checks
  // below are relative to it.
  const ULONG held = line->RefCount();
  void* geometry = nullptr;
  ASSERT_EQ(line->Identity()->QueryInterface(IID_IVexLineGeometry, &geometry), S_OK);
  // The reference goes back but the address is kept for comparison, which works because the line
  // itself stays alive in the document.
  static_cast<IUnknown*>(geometry)->Release();
  for (const IID& iid : {IID_IVexLineElement, IID_IVexKeypointEdit, IID_IVexLinearSymbology}) {
    IUnknown* answer = nullptr;
    ASSERT_EQ(line->Identity()->QueryInterface(iid, reinterpret_cast<void**>(&answer)), S_OK);
    // Holding the answer keeps the line alive: it adds one reference to the line's own count.
    EXPECT_EQ(line->RefCount(), held + 1);
    EXPECT_EQ(Element::From(answer), line);
    IUnknown* identity = nullptr;
    ASSERT_EQ(answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, line->Identity());
    identity->Release();
    void* again = nullptr;
    ASSERT_EQ(answer->QueryInterface(IID_IVexLineGeometry, &again), S_OK);
    // A query through the made object must lead to the very pointer the line gave, not to a second
    // copy of the interface.
    EXPECT_EQ(again, geometry);
    static_cast<IUnknown*>(again)->Release();
    // AddRef on the made object counts on the line too: one reference from the query and one from
    // here make held + 2. The two releases below give both back.
    EXPECT_EQ(answer->AddRef(), held + 2);
    answer->Release();
    answer->Release();
    EXPECT_EQ(line->RefCount(), held);
  }
}

}  // namespace
}  // namespace drawcore::testing
