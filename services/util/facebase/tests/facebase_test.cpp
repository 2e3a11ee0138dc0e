// The face base: the outer object it keeps, the live object count, and the way to the
// engine's own implementation of an interface through the outer object's face manager.
#include <gtest/gtest.h>

#include "com/query_among.h"
#include "com/ref.h"
#include "core/uclsfact.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "facebase/facebase.h"
#include "win/host.h"

namespace {

class TestFace final : public FaceBase {
 public:
  using FaceBase::FaceBase;
  // Answers IUnknown alone, so a TestFace that is its own outer has no face manager to offer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IUnknown>(this, iid, out, {IID_IUnknown});
  }
  IUnknown* Outer() const { return m_pOuter; }
};

class facebase_FaceBase : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
    G2dLine record{{0, 0}, {1, 0}, 0, 10};
    line = drawcore::Line::Create(record);
    ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  }
  void TearDown() override {
    // Gives up the test's own reference to the line before Reset drops the application. Refs local
    // to a test body are already gone by now, so a count other than zero means a face was leaked.
    line->Release();
    drawcore::Application::Reset();
    EXPECT_EQ(GetObjectCount(), 0);
  }
  size_t Errors() { return win::Host::Current().Events().OfType("error").size(); }

  drawcore::Document* document = nullptr;
  drawcore::Line* line = nullptr;
};

TEST_F(facebase_FaceBase, AFaceWithoutOuterIsItsOwnOuterAndCountsAsLive) {
  auto* face = new TestFace(nullptr);
  // A new face starts with no references; this one makes the Release below destroy it.
  face->AddRef();
  EXPECT_EQ(face->Outer(), static_cast<IUnknown*>(face));
  // The count is 1 although the fixture's document and line are alive, so those two are not part
  // of it.
  EXPECT_EQ(GetObjectCount(), 1);
  face->Release();
  EXPECT_EQ(GetObjectCount(), 0);
}

TEST_F(facebase_FaceBase, BaseFaceIsTheEnginesOwnImplementationForTheOuterObject) {
  com::Ref<TestFace> face(new TestFace(line->Identity()));
  com::Ref<IUnknown> base;
  ASSERT_EQ(face->GetBaseFace(&IID_IVexClassInfo, base.put_void()), S_OK);
  // Pointers to different interfaces of one object may differ, so the identities are compared,
  // which COM keeps the same for an object.
  EXPECT_EQ(com::IdentityOf(base.get()).get(), line->Identity());

  size_t errors = Errors();
  EXPECT_EQ(face->GetBaseFace(&IID_IVexClassInfo, nullptr), E_INVALIDARG);
  EXPECT_EQ(Errors(), errors) << "a null out is refused without a report";
}

TEST_F(facebase_FaceBase, AnOuterObjectWithoutFaceManagerIsReported) {
  com::Ref<TestFace> face(new TestFace(nullptr));
  // A non-null start value proves that GetBaseFace clears the result before it asks the outer
  // object.
  void* base = reinterpret_cast<void*>(0x1);
  size_t errors = Errors();
  // The face is its own outer here, so the query for the face manager fails and that code comes
  // back after one error event.
  EXPECT_EQ(face->GetBaseFace(&IID_IVexClassInfo, &base), E_NOINTERFACE);
  EXPECT_EQ(base, nullptr);
  EXPECT_EQ(Errors(), errors + 1);
}

}  // namespace
