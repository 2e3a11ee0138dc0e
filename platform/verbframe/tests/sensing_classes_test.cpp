// The relationship classes a sensing helper senses, chosen through its relationship-class
// service, and the sensed relationship read back as an enumeration of its elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawcore/relation_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "sensing_fixture.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"

using verbframe_testing::SensingFixture;

namespace {

struct SensedMember {
  IUnknown* element;
  LONG keyPoint;
  bool operator==(const SensedMember&) const = default;
};

}  // namespace

class verbframe_SensingClasses : public SensingFixture {
 protected:
  void TearDown() override {
    sensing.Initialize();
    SensingFixture::TearDown();
  }
  IVexSensingClasses* Classes() { return sensing.SensingClasses(); }
  // The type of the first relationship sensed at (x, y) by the classes given, or 17.
  LONG SensedType(std::initializer_list<const GUID*> classes, double x, double y) {
    Classes()->ForgetClasses();
    for (const GUID* c : classes) EXPECT_EQ(Classes()->AddClass(*c), S_OK);
    tagGPosition2d point{x, y};
    holder.Release();
    sensing.Evaluate(View(), Document(), &point, &holder, 1);
    LONG first = -1, second = -1;
    holder.GetConstraintsType(&first, &second);
    return first;
  }
  // The elements of the first sensed relationship, through slot 12's enumeration.
  std::vector<SensedMember> SensedMembers() {
    IUnknown* relationship = nullptr;
    EXPECT_EQ(holder.GetConstraints(&relationship, nullptr), S_OK);
    std::vector<SensedMember> members;
    if (!relationship) return members;
    IVexRelationshipElements* tied = nullptr;
    EXPECT_EQ(relationship->QueryInterface(IID_IVexRelationshipElements, reinterpret_cast<void**>(&tied)), S_OK);
    IEnumVexParticipants* each = nullptr;
    if (tied && SUCCEEDED(tied->EnumElements(&each))) {
      tagVexRELPARTICIPANT item{};
      ULONG fetched = 0;
      while (each->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        members.push_back({item.element, item.keyPoint});
        item.element->Release();
      }
      each->Release();
    }
    if (tied) tied->Release();
    relationship->Release();
    return members;
  }

  KalSMHelper sensing;
  KalConstraintHelper holder;
};

// Class 0 senses where two elements meet, class 4 a point on one element, the tangent class
// a line's end touching a circle; each only when added.
TEST_F(verbframe_SensingClasses, EachClassSensesItsOwnSituation) {
  PlaceLine(0, 0, 20, 0);
  PlaceLine(10, -10, 10, 10);
  PlaceCircle(40, 0, 5);
  drawcore::Line* line = FreeLine(20, 5.5, 41, 5.5);  // its end is input, coming from (20, 5.5)
  ASSERT_EQ(sensing.SetTarget(line->Identity()), S_OK);
  // Where a line from (20, 5.5) touches the circle on its upper side.
  const double d = std::hypot(-20.0, 5.5), angle = std::atan2(5.5, -20.0) - std::acos(5 / d);
  const double tx = 40 + 5 * std::cos(angle) + 0.25, ty = 5 * std::sin(angle) + 0.25;
  const GUID* const zero = &solvekit::CLSID_SensedRelation0;
  const GUID* const four = &solvekit::CLSID_SensedRelation4;
  const GUID* const tangent = &solvekit::CLSID_TangentRelation;
  struct Case {
    std::initializer_list<const GUID*> classes;
    double x, y;
    LONG type;
  } cases[] = {
      {{zero}, 10.25, 0.25, kVexSensedOnTwoElements},
      {{four}, 10.25, 0.25, kVexSensedOnElement},
      {{zero, four}, 10.25, 0.25, kVexSensedOnTwoElements},
      {{zero}, 5.0, 0.25, kVexSensedNothing},
      {{four}, 5.0, 0.25, kVexSensedOnElement},
      {{tangent}, 5.0, 0.25, kVexSensedNothing},
      {{four}, tx, ty, kVexSensedOnElement},
      {{tangent}, tx, ty, kVexSensedTangent},
      {{zero}, tx, ty, kVexSensedNothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SensedType(c.classes, c.x, c.y), c.type) << c.x << ", " << c.y << " with " << c.classes.size();
  sensing.SetTarget(nullptr);
  line->Release();
}

// The preferences choose the default classes: kind 0 where two meet, kind 4 a point on one
// element, kind 18 tangency.
TEST_F(verbframe_SensingClasses, DefaultClassesFollowThePreferenceKinds) {
  KalPrefsTessel prefs;
  for (int kind : {0, 4, 18}) ASSERT_EQ(prefs.SetShowRelationship(kind, 1), S_OK);
  ASSERT_EQ(sensing.DefaultConstraintClasses(), S_OK);
  EXPECT_THAT(sensing.ConstraintClasses(),
              ::testing::ElementsAre(solvekit::CLSID_ConnectRelation, solvekit::CLSID_SensedRelation0,
                                     solvekit::CLSID_SensedRelation4, solvekit::CLSID_TangentRelation));
  ASSERT_EQ(prefs.SetShowRelationship(0, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(18, 0), S_OK);
  ASSERT_EQ(sensing.DefaultConstraintClasses(), S_OK);
  EXPECT_THAT(sensing.ConstraintClasses(),
              ::testing::ElementsAre(solvekit::CLSID_ConnectRelation, solvekit::CLSID_SensedRelation4));
}

// Slots 3, 4, 12 and 13 of the service: forget, add, the recorded mode, the zone.
TEST_F(verbframe_SensingClasses, TheServiceForgetsAddsAndSetsTheZone) {
  PlaceLine(0, 0, 20, 0);
  IVexSensingClasses* classes = Classes();
  ASSERT_NE(classes, nullptr);
  IVexSensingClasses* asked = nullptr;
  ASSERT_EQ(classes->QueryInterface(IID_IVexSensingClasses, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, classes);
  asked->Release();

  EXPECT_EQ(classes->SetClassMode(1), S_OK);
  EXPECT_EQ(sensing.ClassMode(), 1);
  EXPECT_EQ(classes->ForgetClasses(), S_OK);
  EXPECT_TRUE(sensing.ConstraintClasses().empty());
  EXPECT_EQ(classes->AddClass(solvekit::CLSID_HorizontalRelation), E_INVALIDARG);
  EXPECT_EQ(classes->AddClass(solvekit::CLSID_ConnectRelation), S_OK);
  EXPECT_THAT(sensing.ConstraintClasses(), ::testing::ElementsAre(solvekit::CLSID_ConnectRelation));

  // The line's end at 1.5 model units = 6 pixels: outside zone 4, inside zone 8.
  auto sensesTheEnd = [&](int zone) {
    EXPECT_EQ(classes->SetTolerance(&zone), S_OK);
    tagGPosition2d point{-1.5, 0};
    return sensing.Evaluate(View(), Document(), &point, &holder, 0) == S_OK;
  };
  EXPECT_FALSE(sensesTheEnd(4));
  EXPECT_TRUE(sensesTheEnd(8));
  int outside = 13;
  EXPECT_EQ(classes->SetTolerance(&outside), E_INVALIDARG);
  EXPECT_EQ(classes->SetTolerance(nullptr), E_POINTER);
}

// Slot 8: alignment lines points up with the key points of an element handed over, until
// the classes are forgotten.
TEST_F(verbframe_SensingClasses, AnElementHandedOverIsLinedUpWithUntilForgotten) {
  drawcore::Line* made = PlaceLine(0, 0, 0, 40);
  sensing.SetPlacementMode(0);  // no key points remembered on the way
  auto alignedAt = [&] {
    Classes()->AddClass(solvekit::CLSID_AlignRelation6);
    tagGPosition2d point{30, 40.5};
    holder.Release();
    sensing.Evaluate(View(), Document(), &point, &holder, 0);
    LONG first = -1;
    holder.GetConstraintsType(&first, nullptr);
    return first == kVexSensedHorizontal && point.y == 40.0;
  };
  Classes()->ForgetClasses();
  EXPECT_FALSE(alignedAt());
  ASSERT_EQ(Classes()->ConsiderElement(made->Identity()), S_OK);
  EXPECT_EQ(Classes()->ConsiderElement(made->Identity()), S_FALSE);
  EXPECT_TRUE(alignedAt());
  Classes()->ForgetClasses();
  EXPECT_TRUE(sensing.Considered().empty());
  EXPECT_FALSE(alignedAt());
  EXPECT_EQ(Classes()->ConsiderElement(nullptr), E_POINTER);
}

// The sensed relationship enumerates its elements with their key points (slot 12).
TEST_F(verbframe_SensingClasses, TheSensedRelationshipEnumeratesItsElements) {
  drawcore::Line* a = PlaceLine(0, 0, 20, 0);
  drawcore::Line* b = PlaceLine(10, -10, 10, 10);
  ASSERT_EQ(SensedType({&solvekit::CLSID_SensedRelation0}, 10.25, 0.25), kVexSensedOnTwoElements);
  EXPECT_THAT(SensedMembers(), ::testing::UnorderedElementsAre(SensedMember{a->Identity(), -1},
                                                               SensedMember{b->Identity(), -1}));
  ASSERT_EQ(SensedType({&solvekit::CLSID_ConnectRelation}, 20.25, 0.25), kVexSensedKeyPoint);
  EXPECT_THAT(SensedMembers(), ::testing::ElementsAre(SensedMember{a->Identity(), 1}));
  ASSERT_EQ(SensedType({&solvekit::CLSID_ConnectRelation}, 5, 5), kVexSensedNothing);
  EXPECT_TRUE(SensedMembers().empty());
}
