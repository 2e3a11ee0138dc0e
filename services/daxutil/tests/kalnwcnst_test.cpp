// The test for bare relationships: a relationship that is neither a dimension nor a
// transformable element, every interface it asks for given back.
#include <gtest/gtest.h>

#include "daxutil/kalnwcnst.h"
#include "daxutil_counted.h"
#include "drawcore/element_interfaces.h"

namespace {

using daxutil_test::Counted;

TEST(DaxutilIsConstraint, OnlyARelationshipThatIsNeitherDimensionNorTransformableIsBare) {
  struct Case {
    const char* name;
    bool relationship, dimension, transformable;
    BOOL bare;
  };
  const Case cases[] = {
      {"a plain object", false, false, false, FALSE},
      {"a relationship", true, false, false, TRUE},
      {"a dimension", true, true, false, FALSE},
      {"a relationship that moves like an element", true, false, true, FALSE},
      {"a transformable element", false, false, true, FALSE},
  };
  for (const Case& c : cases) {
    auto* object = new Counted;
    if (c.relationship) object->Answer(IID_IVexRelationship, object);
    if (c.dimension) object->Answer(IID_IVexDimension, object);
    if (c.transformable) object->Answer(IID_IVexTransformable, object);
    EXPECT_EQ(IsConstraint(object), c.bare) << c.name;
    EXPECT_EQ(object->Refs(), 1u) << c.name << ": every interface asked for was released";
    object->Release();
  }
  EXPECT_EQ(IsConstraint(nullptr), FALSE);
}

}  // namespace
