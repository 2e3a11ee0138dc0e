/*
 * Declares a small class family and checks the runtime records the macros build for it: names,
 * sizes, links to the base class, kind tests, creation by record and checked downcasts. CShape can
 * be identified but not created, CCircle is created by the macro's function, and CSquare supplies
 * a function of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "afx/afx.h"

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

// A class whose creation function is its own, as classes that must set up more than the
// object (a state to make current) have.
class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
 public:
  // Counts the calls of the hand-written creation function, not the constructions; a CSquare on
  // the stack leaves it unchanged.
  static int created;
};
int CSquare::created = 0;
CObject* CSquare::CreateObject() {
  ++created;
  return new CSquare;
}
// This macro only builds the record and points it at the given function. IMPLEMENT_DYNCREATE would
// define CreateObject a second time.
IMPLEMENT_RUNTIMECLASS(CSquare, CShape, 0xFFFF, CSquare::CreateObject)

TEST(afx_RuntimeClass, RecordsNameSizeAndBaseChain) {
  const CRuntimeClass* circle = RUNTIME_CLASS(CCircle);
  EXPECT_STREQ(circle->m_lpszClassName, "CCircle");
  EXPECT_EQ(circle->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
  EXPECT_EQ(circle->m_pBaseClass, RUNTIME_CLASS(CShape));
  EXPECT_EQ(circle->m_pBaseClass->m_pBaseClass, RUNTIME_CLASS(CObject));
  // The root has no base, and this null is what ends a walk up the chain.
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(afx_RuntimeClass, IsKindOfFollowsDerivationOnly) {
  CCircle circle;
  CSquare square;
  const CObject& asObject = circle;
  EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  // The pairs cover the class itself, its bases, a sibling in each direction, an unrelated class
  // and a null class, which is answered with false.
  struct Case {
    const CObject* object;
    const CRuntimeClass* cls;
    bool expected;
  } cases[] = {
      {&circle, RUNTIME_CLASS(CCircle), true}, {&circle, RUNTIME_CLASS(CShape), true},
      {&circle, RUNTIME_CLASS(CObject), true}, {&circle, RUNTIME_CLASS(CSquare), false},
      {&square, RUNTIME_CLASS(CCircle), false}, {&circle, RUNTIME_CLASS(CCmdTarget), false},
      {&circle, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected) << (c.cls ? c.cls->m_lpszClassName : "null");
}

TEST(afx_RuntimeClass, CreatesDynamicallyThroughTheClassCreationFunction) {
  // The caller owns the created object, hence the unique_ptr.
  std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(static_cast<CCircle*>(circle.get())->radius, 7);

  // The counter is static and may already have been raised by another test, so only the difference
  // is checked.
  int before = CSquare::created;
  std::unique_ptr<CObject> square(RUNTIME_CLASS(CSquare)->CreateObject());
  EXPECT_EQ(CSquare::created, before + 1);
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CSquare)));

  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);  // not creatable
}

TEST(afx_RuntimeClass, DynamicDowncastAnswersNullForOtherClasses) {
  CCircle circle;
  CObject* object = &circle;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, object), &circle);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, object), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
}

}  // namespace
