// Leaders and balloons as the annotation commands make them: attached ends that follow
// their elements through moves and undo, the attachment rules, vertices, the balloon's
// values, the dump and the picture.
#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/leader_interfaces.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

// Asks object for the interface iid and returns it as an owning reference. The result is empty for
// a null object or an interface the object does not answer, and the attachment target test relies
// on that to ask for ids that may be refused.
template <class I>
com::Ref<I> LeaderFace(IUnknown* object, REFIID iid) {
  com::Ref<I> face;
  if (object) object->QueryInterface(iid, reinterpret_cast<void**>(face.put()));
  return face;
}

class PicturexLeader : public PicturexFixture {
 protected:
  void SetUp() override {
    PicturexFixture::SetUp();
    G2dLine record = LineRecord();  // (1, 2) to (4, 6)
    // The 0 adds the line to the document, so it has an entry and an id that a leader's dump can
    // name.
    ASSERT_EQ(PixCreateLine(nullptr, &record, 0, line.put(), 0), S_OK);
    tagGPosition origin{20.0, 20.0, 0.0};
    ASSERT_EQ(PixCreateTextBox(nullptr, &origin, 0, box.put(), 0), S_OK);
  }
  void TearDown() override {
    leader = nullptr;
    line = nullptr;
    box = nullptr;
    PicturexFixture::TearDown();
  }
  // A leader from (2.5, 4) on the line to (10, 10), its start attached to the line.
  void MakeLeader() {
    // The start (2.5, 4) is the midpoint of the line from (1, 2) to (4, 6), so it lies on the
    // element it is attached to.
    tagGPosition start{2.5, 4.0, 0.0}, end{10.0, 10.0, 0.0};
    // The null before the end point is the element of the connect end, which therefore starts out
    // free at (10, 10).
    ASSERT_EQ(PixCreateLeader(nullptr, line.get(), &start, 0, nullptr, &end, 0, leader.put()), S_OK);
    face = LeaderFace<IVexLeader>(leader.get(), IID_IVexLeader);
    ASSERT_TRUE(face);
  }
  // Gives the first leader or balloon in the dump, or a null value if there is none. It is a
  // snapshot, so a test has to fetch it again after each change.
  nlohmann::json LeaderEntry() {
    for (const auto& e : Elements())
      if (e["kind"] == "leader" || e["kind"] == "balloon") return e;
    return {};
  }
  // The owning reference is kept in dispatches, so the plain pointer returned stays valid until
  // the fixture goes. Growth of the vector moves the references, not the objects they point to.
  IDispatch* Dispatch(IUnknown* object) {
    dispatches.push_back(LeaderFace<IDispatch>(object, IID_IDispatch));
    return dispatches.back().get();
  }
  LONG IdOf(IUnknown* object) { return drawcore::Element::From(object)->Id(); }
  static std::pair<double, double> At(const nlohmann::json& vertex) { return {vertex[0], vertex[1]}; }

  com::Ref<IUnknown> line, box, leader;
  com::Ref<IVexLeader> face;
  std::vector<com::Ref<IDispatch>> dispatches;
};

TEST_F(PicturexLeader, AttachedEndsFollowTheirElementsThroughMovesAndUndo) {
  MakeLeader();
  ASSERT_EQ(face->AttachConnect(Dispatch(box.get())), S_OK);
  nlohmann::json entry = LeaderEntry();
  EXPECT_EQ(entry["geometry"]["start"]["element"], IdOf(line.get()));
  EXPECT_EQ(entry["geometry"]["connect"]["element"], IdOf(box.get()));
  // Vertex 0 is the start end and vertex 1 the connect end, as this leader has no vertex in
  // between.
  const auto startBefore = At(entry["geometry"]["vertices"][0]);
  const auto connectBefore = At(entry["geometry"]["vertices"][1]);
  EXPECT_EQ(startBefore, std::make_pair(2.5, 4.0));

  // The line moves by (3, -1) as one undo step: the start end goes with it, the other stays.
  document->Undo().BeginGroup(1, L"Move");
  tagGPosition2d from{0, 0}, to{3, -1};
  // The move is the difference between the two points, (3, -1), so the attached start goes from
  // (2.5, 4) to (5.5, 3). The connect end belongs to the box, which did not move.
  ASSERT_EQ(LeaderFace<IVexElementUpdate>(line.get(), IID_IVexElementUpdate)->MoveByPoints(&from, &to), S_OK);
  document->Undo().EndGroup(false);
  entry = LeaderEntry();
  EXPECT_EQ(At(entry["geometry"]["vertices"][0]), std::make_pair(5.5, 3.0));
  EXPECT_EQ(At(entry["geometry"]["vertices"][1]), connectBefore);

  // One step restores the leader's start along with the line, with no undo of the leader's own.
  // The attachment must survive too, or the next move would leave the leader behind.
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  entry = LeaderEntry();
  EXPECT_EQ(At(entry["geometry"]["vertices"][0]), startBefore);
  EXPECT_EQ(entry["geometry"]["start"]["element"], IdOf(line.get()));
}

TEST_F(PicturexLeader, APointPlacesAnEndFreeUnlessItFollowsTheAttachOrTheEndIsLocked) {
  MakeLeader();
  // Straight after the attach call the point moves the attachment point.
  ASSERT_EQ(face->AttachStart(Dispatch(line.get())), S_OK);
  // This point uses up the attach call. The one that follows has no attach call right before it
  // and so sets the element to 0, which stands for a free end in the dump.
  ASSERT_EQ(face->SetStartPoint({3.0, 4.0}), S_OK);
  EXPECT_EQ(LeaderEntry()["geometry"]["start"]["element"], IdOf(line.get()));
  // Any later point places it free.
  ASSERT_EQ(face->SetStartPoint({0.0, 0.0}), S_OK);
  EXPECT_EQ(LeaderEntry()["geometry"]["start"]["element"], 0);
  // A locked end keeps its element.
  ASSERT_EQ(face->AttachStart(Dispatch(line.get())), S_OK);
  ASSERT_EQ(face->SetStartFlags(kLeaderAttachmentLock), S_OK);
  ASSERT_EQ(face->SetStartPoint({3.0, 4.0}), S_OK);
  EXPECT_EQ(LeaderEntry()["geometry"]["start"]["element"], IdOf(line.get()));
  // A leader is never attached to itself; null is no element.
  EXPECT_EQ(face->AttachConnect(Dispatch(leader.get())), E_INVALIDARG);
  EXPECT_EQ(face->AttachConnect(nullptr), E_POINTER);
}

TEST_F(PicturexLeader, KeyPointsAreTheVerticesAndIndex500KeepsTheStartObject) {
  MakeLeader();
  // The new vertex comes between the two ends, so it takes index 1 and the connect end moves on to
  // index 2.
  ASSERT_EQ(face->InsertVertex(6.0, 7.5, 0.0), S_OK);
  LONG count = 0;
  ASSERT_EQ(LeaderFace<IVexKeypointEdit>(leader.get(), IID_IVexKeypointEdit)->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  LONG index = -1;
  EXPECT_EQ(face->VertexAt(6.0, 7.5, 0.01, &index), S_OK);
  EXPECT_EQ(index, 1);
  // Finding no vertex within the tolerance is not an error: the call answers S_FALSE and
  // overwrites the 1 from the previous search with -1.
  EXPECT_EQ(face->VertexAt(50.0, 50.0, 0.01, &index), S_FALSE);
  EXPECT_EQ(index, -1);

  auto keys = LeaderFace<IVexKeypoints>(leader.get(), IID_IVexKeypoints);
  // Indexes 500 and 0 both move the start end. The first slides it along the line, to that line's
  // end (4, 6), and keeps the attachment, while the second puts it at a place of its own.
  ASSERT_EQ(keys->SetKeyPoint(500, 4.0, 6.0, 0.0), S_OK);  // along its object: stays attached
  EXPECT_EQ(LeaderEntry()["geometry"]["start"]["element"], IdOf(line.get()));
  EXPECT_EQ(At(LeaderEntry()["geometry"]["vertices"][0]), std::make_pair(4.0, 6.0));
  ASSERT_EQ(keys->SetKeyPoint(0, -1.0, -1.0, 0.0), S_OK);  // placed: free
  EXPECT_EQ(LeaderEntry()["geometry"]["start"]["element"], 0);

  // The point is 0.1 away from the vertex at (6, 7.5) and still removes it. The same call then
  // fails, because only the two ends are left and they cannot be removed.
  ASSERT_EQ(face->RemoveVertex(6.0, 7.4, 0.0), S_OK);
  EXPECT_EQ(LeaderEntry()["geometry"]["vertices"].size(), 2u);
  EXPECT_EQ(face->RemoveVertex(6.0, 7.4, 0.0), E_INVALIDARG);  // the ends stay
}

TEST_F(PicturexLeader, TheAutoShapeConnectionMeetsTheObjectsOutline) {
  MakeLeader();
  ASSERT_EQ(face->AttachConnect(Dispatch(box.get())), S_OK);
  ASSERT_EQ(LeaderFace<IVexLeaderSupport>(leader.get(), IID_IVexLeaderSupport)->SetAutoShapeConnection(1), S_OK);
  LONG flags = 0;
  face->GetConnectFlags(&flags);
  // The connect end had no flags before, so the switch on the support interface shows up as
  // exactly this one flag.
  EXPECT_EQ(flags, kLeaderAutoShapeConnection);
  const drawcore::Extent2d range = drawcore::Element::From(box.get())->Range();
  const auto end = At(LeaderEntry()["geometry"]["vertices"][1]);
  // The end must share a coordinate with one of the four borders of the box's range. The tolerance
  // of 1e-9 allows for rounding in working out the meeting point.
  const bool onOutline = std::abs(end.first - range.minX) < 1e-9 || std::abs(end.first - range.maxX) < 1e-9 ||
                         std::abs(end.second - range.minY) < 1e-9 || std::abs(end.second - range.maxY) < 1e-9;
  EXPECT_TRUE(onOutline) << end.first << ", " << end.second;
}

TEST_F(PicturexLeader, AttachmentTargetsAndFacesByKind) {
  MakeLeader();
  tagGPosition at{30.0, 5.0, 0.0};
  com::Ref<IUnknown> balloon;
  ASSERT_EQ(PixCreateBalloon(nullptr, nullptr, &at, 0, balloon.put()), S_OK);
  struct Case {
    IUnknown* element;
    const IID* answered;  // the one target id it answers, or null
  } cases[] = {{box.get(), &IID_VexTextTarget}, {leader.get(), &IID_VexLeaderTarget},
               {balloon.get(), &IID_VexBalloonTarget}, {line.get(), nullptr}};
  const IID* targets[] = {&IID_VexTextTarget,  &IID_VexLeaderTarget, &IID_VexDimensionTarget, &IID_VexBalloonTarget,
                          &IID_VexTargetE, &IID_VexTargetF, &IID_VexTargetG, &IID_VexTargetH};
  // Each of the four elements is asked for each of the eight ids. Comparing addresses is enough to
  // find the expected one, because answered and targets point at the same id objects, and the
  // line's null matches none.
  for (const Case& c : cases)
    for (const IID* target : targets)
      EXPECT_EQ(static_cast<bool>(LeaderFace<IUnknown>(c.element, *target)), c.answered == target)
          << drawcore::Element::From(c.element)->KindName();
  // The face manager gives the element's own faces.
  auto manager = LeaderFace<IVexFaceManager>(leader.get(), IID_IVexFaceManager);
  ASSERT_TRUE(manager);
  com::Ref<IVexClassInfo> info;
  ASSERT_EQ(manager->GetFace(IID_IVexClassInfo, reinterpret_cast<void**>(info.put())), S_OK);
  CLSID kind{};
  info->GetClassId(&kind);
  EXPECT_EQ(kind, CLSID_Leader);
}

TEST_F(PicturexLeader, ALeaderShowsItsTerminatorThroughTheDimensionFormat) {
  MakeLeader();
  auto format = LeaderFace<IVexDimensionFormat>(leader.get(), IID_IVexDimensionFormat);
  ASSERT_TRUE(format);
  unsigned char type = 0;
  ASSERT_EQ(format->GetTerminatorType(&type), S_OK);
  // This document has no style library: the default record.
  EXPECT_EQ(type, DimensionStyleDefault().terminatorType);
  EXPECT_EQ(LeaderEntry()["geometry"]["terminator"], type);
  // The value set on the leader replaces what it took from the default record, and the dump shows
  // it at once.
  ASSERT_EQ(format->SetTerminatorType(3), S_OK);
  EXPECT_EQ(LeaderEntry()["geometry"]["terminator"], 3);
  // Open arrow (3): a closed triangle at the start end.
  const std::string picture = drawcore::Element::From(leader.get())->SvgShape("stroke=\"#000000\"");
  EXPECT_NE(picture.find("Z"), std::string::npos) << picture;
}

TEST_F(PicturexLeader, ABalloonKeepsItsValuesInRangeAndDrawsItsShapeAndText) {
  tagGPosition at{30.0, 5.0, 0.0};
  com::Ref<IUnknown> balloon;
  ASSERT_EQ(PixCreateBalloon(nullptr, line.get(), &at, 0, balloon.put()), S_OK);
  auto values = LeaderFace<IVexBalloon>(balloon.get(), IID_IVexBalloon);
  ASSERT_TRUE(values);
  // Values out of range are refused and leave the old ones in place: the dump below still has
  // shape 1 and 3 sides. For sides, 2 is too few and 19 too many.
  EXPECT_EQ(values->SetHeight(0.0), E_INVALIDARG);
  EXPECT_EQ(values->SetSides(2), E_INVALIDARG);
  EXPECT_EQ(values->SetSides(19), E_INVALIDARG);
  EXPECT_EQ(values->SetShape(13), E_INVALIDARG);
  ASSERT_EQ(values->SetHeight(1.5), S_OK);
  BSTR text = SysAllocString(L"7");
  ASSERT_EQ(values->SetText(text), S_OK);
  // The string is freed before the balloon is looked at, so the "7" in the dump and the picture
  // comes from the balloon's own copy.
  SysFreeString(text);
  // Its leader's open end is where the balloon goes.
  ASSERT_EQ(LeaderFace<IVexLeader>(balloon.get(), IID_IVexLeader)->MoveOpenEnd(40.0, 20.0, 0.0, 0), S_OK);

  nlohmann::json entry = LeaderEntry();
  EXPECT_EQ(entry["kind"], "balloon");
  EXPECT_EQ(entry["geometry"]["height"], 1.5);
  EXPECT_EQ(entry["geometry"]["shape"], 1);
  EXPECT_EQ(entry["geometry"]["sides"], 3);
  EXPECT_EQ(entry["geometry"]["text"], "7");
  EXPECT_EQ(entry["geometry"]["start"]["element"], IdOf(line.get()));
  EXPECT_EQ(At(entry["geometry"]["vertices"][1]), std::make_pair(40.0, 20.0));
  std::string picture = drawcore::Element::From(balloon.get())->SvgShape("stroke=\"#000000\"");
  // The circle's centre is the open end just moved to (40, 20) and its radius is the height of
  // 1.5.
  EXPECT_NE(picture.find("<circle class=\"balloon-shape\" cx=\"40\" cy=\"20\" r=\"1.5\""), std::string::npos) << picture;
  EXPECT_NE(picture.find(">7</text>"), std::string::npos);
  ASSERT_EQ(values->SetShape(2), S_OK);
  // Shape 2 is no longer drawn as a circle, so no circle tag may remain in the picture.
  ASSERT_EQ(values->SetSides(5), S_OK);
  picture = drawcore::Element::From(balloon.get())->SvgShape("stroke=\"#000000\"");
  EXPECT_EQ(picture.find("<circle"), std::string::npos);
  IUnknown* anchor = nullptr;
  ASSERT_EQ(values->GetAnchor(&anchor), S_OK);
  EXPECT_EQ(anchor, line.get());
  // GetAnchor hands out a reference of its own, which the caller must release. The fixture's hold
  // on the line is separate.
  anchor->Release();
}

}  // namespace
}  // namespace picturex::testing
