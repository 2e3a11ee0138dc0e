#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/testing/framecrop.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/picture.h"
#include "win/host.h"

namespace drawcore::testing {
namespace {

// A PNG of 2 x 1 pixels, red then blue.
const std::string kTwoPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\x3d\x7d"
    "\x8c\x49\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// A picture's own transform: halved, skewed upwards along x and mirrored in y.
const tagGTransform3d kSkew = [] {
  tagGTransform3d m{};
  m.m[0][0] = 0.5, m.m[0][1] = 0.25, m.m[1][0] = 0, m.m[1][1] = -0.5, m.m[2][2] = 1;
  return m;
}();

// An embedded picture of 4 x 2 at (10, 20), scale 1, in the document.
class ElementsOleFrame : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    OleFrame::Object object;
    object.bytes = std::make_shared<const std::string>(kTwoPixelPng);
    object.label = L"two.png";
    object.fromFile = true;
    frame = OleFrame::Create(object, 4, 2, {10, 20});
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(document->AddMember(document->Root(), frame), S_OK);
    frame->Release();
  }
  OleFrame* frame = nullptr;
};

TEST(DrawcorePicture, ReadsSizesOfPicturesAndRefusesOtherBytes) {
  std::optional<PictureInfo> info = ReadPictureInfo(kTwoPixelPng);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->format, PictureFormat::Png);
  EXPECT_EQ(info->width, 2);
  EXPECT_EQ(info->height, 1);
  EXPECT_FALSE(ReadPictureInfo("hello"));
  EXPECT_FALSE(ReadPictureInfo(kTwoPixelPng.substr(0, 12))) << "a header cut short";
  EXPECT_EQ(PictureDataUri(kTwoPixelPng).rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);
  EXPECT_EQ(PictureDataUri("BMnot a bitmap"), "");
}

// Edges clamp to the picture with left < right and bottom < top, in the frame's axes.
TEST_F(ElementsOleFrame, CropEdgesClampToThePictureAndKeepTheirOrder) {
  struct Case {
    HRESULT (OleFrame::*set)(double);
    double value;
    std::array<double, 4> expected;
  } cases[] = {
      {&OleFrame::SetCropLeft, 1.5, {1.5, 0, 4, 2}},
      {&OleFrame::SetCropLeft, -3, {0, 0, 4, 2}},
      {&OleFrame::SetCropRight, 9, {0, 0, 4, 2}},
      {&OleFrame::SetCropTop, 0.5, {0, 0, 4, 0.5}},
      {&OleFrame::SetCropBottom, 1.0, {0, 0.5 - 2e-6, 4, 0.5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((frame->*c.set)(c.value), S_OK);
    std::array<double, 4> edges = CropEdges(frame);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(edges[i], c.expected[i], 1e-9) << "edge " << i << " after " << c.value;
  }
  EXPECT_EQ(frame->SetCropLeft(std::nan("")), E_INVALIDARG);
  Extent2d range = frame->Range();
  EXPECT_NEAR(range.maxY - range.minY, 0.5 - (0.5 - 2e-6), 1e-9) << "the range is the window";
}

// A corner resizes about the opposite one and keeps the proportions; undo takes it back.
TEST_F(ElementsOleFrame, ACornerResizesProportionallyAboutTheOppositeCornerUndoably) {
  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  ASSERT_EQ(frame->SetKeyPoint(2, 18.5, 23, 0), S_OK) << "projected onto the diagonal: (18, 24)";
  Undo().EndGroup(false);
  double scale = 0;
  frame->GetScale(&scale);
  EXPECT_NEAR(scale, 2.0, 1e-9);
  Extent2d range = frame->Range();
  EXPECT_NEAR(range.minX, 10, 1e-9);
  EXPECT_NEAR(range.minY, 20, 1e-9);
  EXPECT_NEAR(range.maxX, 18, 1e-9);
  EXPECT_NEAR(range.maxY, 24, 1e-9);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  frame->GetScale(&scale);
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(frame->Range().maxX, 14);
}

// An edge key point crops its side; a crop point of a corner crops two sides.
TEST_F(ElementsOleFrame, EdgeAndCropPointsCropTheirSides) {
  ASSERT_EQ(frame->SetKeyPoint(7, 11, 0, 0), S_OK);  // left edge to x 11
  ASSERT_EQ(frame->SetKeyPoint(10, 13, 21.5, 0), S_OK);  // upper right window corner
  std::array<double, 4> edges = CropEdges(frame);
  EXPECT_NEAR(edges[0], 1, 1e-9);
  EXPECT_NEAR(edges[2], 3, 1e-9);
  EXPECT_NEAR(edges[3], 1.5, 1e-9);
  KeyPoint middle;
  ASSERT_TRUE(frame->KeyPointAt(4, middle));
  EXPECT_NEAR(middle.x, 12, 1e-9) << "bottom edge's middle";
  EXPECT_EQ(frame->SetKeyPoint(16, 0, 0, 0), E_INVALIDARG);
}

// The stored form brings back the object's bytes and every placement value.
TEST_F(ElementsOleFrame, ItsContentReadsBackWhole) {
  frame->SetCropLeft(1);
  frame->SetScale(0.5);
  frame->SetBorderColor(0x0000FF);
  ASSERT_EQ(frame->SetPictureTransform(&kSkew), S_OK);
  ContentWriter out;
  ASSERT_TRUE(frame->WriteContent(out));
  ContentReader in(out.Bytes());
  OleFrame* read = OleFrame::ReadContent(in);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(*read->HeldObject().bytes, kTwoPixelPng);
  std::string a, b;
  JsonWriter ja(a), jb(b);
  ja.BeginObject(), jb.BeginObject();
  frame->WriteGeometry(ja);
  read->WriteGeometry(jb);
  ja.EndObject(), jb.EndObject();
  EXPECT_EQ(a, b);
  read->Release();
  ContentReader cut(std::string_view(out.Bytes()).substr(0, 30));
  EXPECT_EQ(OleFrame::ReadContent(cut), nullptr);
  // Files written before pictures had their own transform end before it: upright pictures.
  ContentReader older(std::string_view(out.Bytes()).substr(0, out.Bytes().size() - 4 * sizeof(double)));
  read = OleFrame::ReadContent(older);
  ASSERT_NE(read, nullptr);
  std::string upright;
  JsonWriter ju(upright);
  ju.BeginObject();
  read->WriteGeometry(ju);
  ju.EndObject();
  EXPECT_EQ(upright.find("pictureTransform"), std::string::npos) << upright;
  read->Release();
}

// The picture's own transform draws it skewed inside the frame, the lower-left corner of what
// it covers on the frame's origin; a transform that flattens the picture or is not finite is
// refused, and setting one is undone as any change.
TEST_F(ElementsOleFrame, ItsPictureTakesItsOwnTransformUndoably) {
  Undo().Clear();
  Undo().BeginGroup(1, L"Skew");
  ASSERT_EQ(frame->SetPictureTransform(&kSkew), S_OK);
  Undo().EndGroup(false);
  const std::string svg = frame->SvgShape("");
  // The 4 x 2 picture's corners go to (0, 0), (2, 1), (2, 0), (0, -1): lifted by 1.
  EXPECT_NE(svg.find("transform=\"translate(0 1) matrix(0.5 0.25 0 -0.5 0 0) translate(0 2) scale(1 -1)\""),
            std::string::npos)
      << svg;
  tagGTransform3d flat{};
  flat.m[0][0] = 1, flat.m[0][1] = 2, flat.m[1][0] = 2, flat.m[1][1] = 4;
  tagGTransform3d endless = kSkew;
  endless.m[1][1] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(frame->SetPictureTransform(&flat), E_INVALIDARG);
  EXPECT_EQ(frame->SetPictureTransform(&endless), E_INVALIDARG);
  EXPECT_EQ(frame->SetPictureTransform(nullptr), E_POINTER);
  EXPECT_NE(frame->SvgShape("").find("matrix(0.5 0.25 0 -0.5 0 0)"), std::string::npos) << "the refused ones changed nothing";
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(frame->SvgShape("").find("matrix("), std::string::npos) << "upright again";
}

// The picture shows the stored PNG clipped to the crop window, and the border when shown.
TEST_F(ElementsOleFrame, ItsPictureIsTheImageInsideTheCropWindow) {
  frame->SetCropRight(3);
  frame->SetBorderColor(0xFF);
  std::string svg = frame->SvgShape("stroke=\"#000000\" ");
  EXPECT_NE(svg.find("<image x=\"0\" y=\"0\" width=\"4\" height=\"2\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("xlink:href=\"data:image/png;base64,"), std::string::npos);
  EXPECT_NE(svg.find("<clipPath id=\"frame-clip-" + std::to_string(frame->Id()) +
                     "\"><rect x=\"0\" y=\"0\" width=\"3\" height=\"2\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("fill=\"none\" stroke=\"#ff0000\""), std::string::npos) << "the border in its colour";
  frame->SetBorderShown(VARIANT_FALSE);
  EXPECT_EQ(frame->SvgShape("").find("fill=\"none\""), std::string::npos);
}

// Frames answer their interfaces but not IVexFaceManager; verbs are recorded.
TEST_F(ElementsOleFrame, AnswersItsInterfacesAndRecordsVerbs) {
  for (REFIID iid : {IID_IVexOleFrame, IID_IVexOleItem, IID_IVexFrame, IID_IVexRelatedTransform, IID_IVexFrameDisplay,
                     IID_IVexLinearStyleRef}) {
    IUnknown* answer = nullptr;
    EXPECT_EQ(frame->QueryInterface(iid, reinterpret_cast<void**>(&answer)), S_OK);
    if (answer) answer->Release();
  }
  IUnknown* faces = nullptr;
  EXPECT_EQ(frame->QueryInterface(IID_IVexFaceManager, reinterpret_cast<void**>(&faces)), E_NOINTERFACE);
  EXPECT_EQ(frame->DoVerb(3, 0), S_OK);
  EXPECT_EQ(frame->DoVerb(-1, 0), E_INVALIDARG);
  std::vector<win::Event> verbs = win::Host::Current().Events().OfType("oleVerb");
  ASSERT_EQ(verbs.size(), 1u);
  EXPECT_EQ(verbs[0].answer, 3);
  EXPECT_EQ(verbs[0].text, std::to_wstring(frame->Id()));
}

}  // namespace
}  // namespace drawcore::testing
