// Element kind interfaces (an elliptical arc's, with its layer), and the document standing
// for its root container to commands that name members.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

class ElementsKindInterface : public CoreFixture {};

// The id callers ask by, written out.
VEX_IID(kKindTestEllipticalArcElement, 81C8B940-1D6D-11CE-976E-08003601E26D);

TEST_F(ElementsKindInterface, AnEllipticalArcAnswersItsKindInterfaceWithItsLayer) {
  EllipticalArc* elliptical = EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25});
  Arc* arc = Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25});
  IUnknown* none = nullptr;
  EXPECT_EQ(arc->Identity()->QueryInterface(kKindTestEllipticalArcElement, reinterpret_cast<void**>(&none)),
            E_NOINTERFACE);
  IVexEllipticalArcElement* kind = nullptr;
  ASSERT_EQ(elliptical->Identity()->QueryInterface(kKindTestEllipticalArcElement, reinterpret_cast<void**>(&kind)),
            S_OK);
  ASSERT_EQ(kind->SetLayer(L"Walls"), S_OK);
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

// The document answers the root container: a member named through it is found through it,
// and undo takes the naming back.
TEST_F(ElementsKindInterface, TheDocumentNamesMembersOfItsRootContainer) {
  Segment* line = Place(0, 0, 10, 0);
  IVexGraphicContainer* root = nullptr;
  ASSERT_EQ(document->Identity()->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&root)), S_OK);
  tagVexSTRING name{};
  EngStringInitW(&name, L"SymmetricAxis");
  ASSERT_EQ(document->BeginUndoGroup(12609, L"Symmetry Axis", 0), S_OK);
  EngNotifyModify(root, IID_IVexGraphicContainer);
  ASSERT_EQ(root->SetMemberName(line->Identity(), &name), S_OK);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  IUnknown* named = nullptr;
  ASSERT_EQ(root->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&named)), S_OK);
  EXPECT_EQ(named, line->Identity());
  if (named) named->Release();
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  named = nullptr;
  root->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&named));
  EXPECT_EQ(named, nullptr);
  EngStringFree(&name);
  root->Release();
}

}  // namespace
}  // namespace drawcore::testing
