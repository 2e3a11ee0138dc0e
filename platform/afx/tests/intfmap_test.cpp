/*
 * Checks that an object built on CCmdTarget answers QueryInterface from its interface map and
 * counts references exactly, both alone and inside an aggregating object. CShapeObject maps two
 * interfaces whose parts return fixed numbers, and g_alive follows how many such objects exist.
 * The tests trace m_dwRef, or the outer object's count, through queries and releases, so the order
 * of calls matters: the final release must reach zero, and only then may g_alive have dropped.
 */
#include <gtest/gtest.h>

#include "afx/afx.h"
#include "com/com.h"

namespace {

VEX_DEFINE_GUID(IID_IShapeTest, 0x6D1C0A10, 0x1111, 0x4C2B, 0x9A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
VEX_DEFINE_GUID(IID_IStyleTest, 0x6D1C0A10, 0x1111, 0x4C2B, 0x9A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
VEX_DEFINE_GUID(IID_IOtherTest, 0x6D1C0A10, 0x1111, 0x4C2B, 0x9A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);

class IShapeTest : public IUnknown {
 public:
  virtual int STDMETHODCALLTYPE Sides() = 0;
};
class IStyleTest : public IUnknown {
 public:
  virtual int STDMETHODCALLTYPE Weight() = 0;
};

// Both constructors raise this and the destructor lowers it, so 0 at the end of a test proves that
// the object was destroyed, not just that a count reached zero.
int g_alive = 0;

class CShapeObject : public CCmdTarget {
 public:
  CShapeObject() { ++g_alive; }
  explicit CShapeObject(IUnknown* outer) : CCmdTarget(outer) { ++g_alive; }
  ~CShapeObject() override { --g_alive; }

  BEGIN_INTERFACE_PART(Shape, IShapeTest)
    int STDMETHODCALLTYPE Sides() override;
  END_INTERFACE_PART(Shape)
  BEGIN_INTERFACE_PART(Style, IStyleTest)
    int STDMETHODCALLTYPE Weight() override;
  END_INTERFACE_PART(Style)
  DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(CShapeObject, CCmdTarget)
  INTERFACE_PART(CShapeObject, IID_IShapeTest, Shape)
  INTERFACE_PART(CShapeObject, IID_IStyleTest, Style)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PART(CShapeObject, Shape)
int CShapeObject::XShape::Sides() { return 4; }

IMPLEMENT_IUNKNOWN_PART(CShapeObject, Style)
int CShapeObject::XStyle::Weight() { return 2; }

template <class I>
I* Query(IUnknown* from, const IID& iid) {
  void* out = nullptr;
  return SUCCEEDED(from->QueryInterface(iid, &out)) ? static_cast<I*>(out) : nullptr;
}

TEST(afx_InterfaceMap, AnswersMappedInterfacesWithExactCounts) {
  auto* object = new CShapeObject;
  // GetInterface adds no reference: m_dwRef is still the 1 from construction, and the last Release
  // through this pointer gives that one back.
  auto* unknown = static_cast<IUnknown*>(object->GetInterface(&IID_IUnknown));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(object->m_dwRef, 1u);

  IShapeTest* shape = Query<IShapeTest>(unknown, IID_IShapeTest);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Sides(), 4);
  EXPECT_EQ(object->m_dwRef, 2u);
  // Asked through the shape part, so one part must reach its sibling by way of the object's shared
  // map.
  IStyleTest* style = Query<IStyleTest>(shape, IID_IStyleTest);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Weight(), 2);
  EXPECT_EQ(object->m_dwRef, 3u);

  // One identity whichever interface is asked.
  IUnknown* fromShape = Query<IUnknown>(shape, IID_IUnknown);
  IUnknown* fromStyle = Query<IUnknown>(style, IID_IUnknown);
  EXPECT_EQ(fromShape, fromStyle);
  EXPECT_EQ(fromShape, unknown);
  EXPECT_EQ(object->m_dwRef, 5u);

  // Starts non-null, so the null check below proves that a failed query clears the pointer.
  void* none = &none;
  EXPECT_EQ(style->QueryInterface(IID_IOtherTest, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(style->QueryInterface(IID_IShapeTest, nullptr), E_POINTER);
  EXPECT_EQ(style->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);  // automation is off
  EXPECT_EQ(object->m_dwRef, 5u);

  EXPECT_EQ(fromShape->Release(), 4u);
  EXPECT_EQ(fromStyle->Release(), 3u);
  EXPECT_EQ(style->Release(), 2u);
  EXPECT_EQ(shape->Release(), 1u);
  EXPECT_EQ(g_alive, 1);
  EXPECT_EQ(unknown->Release(), 0u);  // the creator's reference: OnFinalRelease deletes
  EXPECT_EQ(g_alive, 0);
}

// A hand-written controlling object that aggregates a CShapeObject and exposes its
// interfaces as its own.
class Outer final : public IUnknown {
 public:
  virtual ~Outer() = default;
  // Giving this object to the inner one makes the inner's parts delegate here. The pointer kept in
  // inner is the non-delegating IUnknown instead, and it stands for the inner object's single
  // reference.
  Outer() {
    inner_object = new CShapeObject(this);
    inner = static_cast<IUnknown*>(inner_object->GetInterface(&IID_IUnknown));
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // IUnknown has to be answered here, or clients would see two identities. Other ids go to the
    // inner object, whose parts then count their reference on this object.
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--count == 0) {
      // Gives up the one reference held on the inner object, which destroys it while this outer
      // object still exists.
      inner->Release();
      delete this;
      return 0;
    }
    return count;
  }
  ULONG count = 1;
  CShapeObject* inner_object;
  IUnknown* inner;
};

TEST(afx_InterfaceMap, AggregatedObjectDelegatesToItsOuterObject) {
  auto* outer = new Outer;
  EXPECT_EQ(outer->inner_object->GetControllingUnknown(), outer);
  EXPECT_NE(outer->inner, static_cast<IUnknown*>(outer));
  EXPECT_EQ(outer->inner_object->m_dwRef, 1u);

  IShapeTest* shape = Query<IShapeTest>(outer, IID_IShapeTest);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(outer->count, 2u);  // the reference counts on the outer object
  EXPECT_EQ(outer->inner_object->m_dwRef, 1u);

  // The part's IUnknown is the outer one.
  IUnknown* identity = Query<IUnknown>(shape, IID_IUnknown);
  EXPECT_EQ(identity, static_cast<IUnknown*>(outer));
  EXPECT_EQ(outer->count, 3u);
  // The count so far is 1 from construction, 2 with shape and 3 with identity, so an AddRef
  // through the part gives 4.
  EXPECT_EQ(shape->AddRef(), 4u);
  EXPECT_EQ(shape->Release(), 3u);
  identity->Release();

  // The non-delegating IUnknown counts on the inner object.
  IUnknown* inner = Query<IUnknown>(outer->inner, IID_IUnknown);
  EXPECT_EQ(inner, outer->inner);
  EXPECT_EQ(outer->inner_object->m_dwRef, 2u);
  EXPECT_EQ(inner->Release(), 1u);

  EXPECT_EQ(g_alive, 1);
  // Takes the outer count from 2 to 1, so the next Release reaches 0 and destroys both objects.
  shape->Release();
  EXPECT_EQ(outer->Release(), 0u);
  EXPECT_EQ(g_alive, 0);
}

TEST(afx_InterfaceMap, APlainTargetHasAStableIdentity) {
  auto* target = new CCmdTarget;
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(target->ExternalQueryInterface(&IID_IUnknown, &first), S_OK);
  ASSERT_EQ(target->ExternalQueryInterface(&IID_IUnknown, &second), S_OK);
  EXPECT_EQ(first, second);
  // One reference from construction and two from the queries; the two releases leave 1 for
  // ExternalRelease to drop.
  EXPECT_EQ(target->m_dwRef, 3u);
  static_cast<IUnknown*>(first)->Release();
  static_cast<IUnknown*>(second)->Release();
  EXPECT_EQ(target->ExternalRelease(), 0u);
}

}  // namespace
