// Dragging a balloon's anchor end: the modify balloon command reads the anchor at the drag's
// start and attaches the end at the drop through the first face the balloon answers of
// IVexLeaderSupport, the four leader-owner faces and IVexBalloon, in that order. Each case is a
// balloon that answers one of them (and IVexBalloon, which every balloon answers).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawcore/elements/balloon.h"
#include "drawcore/leader_interfaces.h"
#include "prefkeeper/preferences.h"
#include "shell/sessiontest.h"

namespace {

using Calls = std::vector<std::string>;

// One leader-owner face of a balloon, recording its calls by name; it attaches the start end
// as the balloon's own leader face does.
template <class Face>
class RecordingOwnerFace : public Face {
 public:
  RecordingOwnerFace(drawcore::Balloon* outer, std::string name, Calls* calls)
      : outer_(outer), name_(std::move(name)), calls_(calls) {}
  HRESULT QueryInterface(REFIID iid, void** out) override { return outer_->QueryInterface(iid, out); }
  ULONG AddRef() override { return outer_->AddRef(); }
  ULONG Release() override { return outer_->Release(); }
  HRESULT AttachTo(IUnknown* element, double x, double y, double, LONG) override {
    calls_->push_back(name_ + " attach");
    auto dispatch = COM_QUERY_AS(IDispatch, element);
    return dispatch ? outer_->drawcore::Leader::AttachStartTo(dispatch.get(), x, y) : E_NOINTERFACE;
  }
  HRESULT GetAnchor(IUnknown** element) override {
    calls_->push_back(name_ + " read");
    return outer_->GetStartObject(element);
  }

 private:
  drawcore::Balloon* outer_;
  std::string name_;
  Calls* calls_;
};

enum class OwnerFace { LeaderSupport, A, B, C, D, BalloonOnly };

class OneFaceBalloon : public drawcore::Balloon {
 public:
  OneFaceBalloon(const tagGPosition2d& at, OwnerFace face, Calls* calls)
      : Balloon(at), face_(face), calls_(calls), a_(this, "A", calls), b_(this, "B", calls), c_(this, "C", calls),
        d_(this, "D", calls) {}
  // IVexBalloon's (and IVexLeaderSupport's, which reads the same anchor).
  HRESULT GetAnchor(IUnknown** element) override {
    calls_->push_back("anchor read");
    return Balloon::GetAnchor(element);
  }
  HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) override {
    calls_->push_back("balloon attach");
    return Balloon::AttachTo(element, x, y, z, flag);
  }

 protected:
  void* KindInterface(REFIID iid) override {
    if (iid == IID_IVexLeaderSupport && face_ != OwnerFace::LeaderSupport) return nullptr;
    if (iid == IID_IVexLeaderOwnerA) return face_ == OwnerFace::A ? static_cast<IVexLeaderOwnerA*>(&a_) : nullptr;
    if (iid == IID_IVexLeaderOwnerB) return face_ == OwnerFace::B ? static_cast<IVexLeaderOwnerB*>(&b_) : nullptr;
    if (iid == IID_IVexLeaderOwnerC) return face_ == OwnerFace::C ? static_cast<IVexLeaderOwnerC*>(&c_) : nullptr;
    if (iid == IID_IVexLeaderOwnerD) return face_ == OwnerFace::D ? static_cast<IVexLeaderOwnerD*>(&d_) : nullptr;
    return Balloon::KindInterface(iid);
  }

 private:
  OwnerFace face_;
  Calls* calls_;
  RecordingOwnerFace<IVexLeaderOwnerA> a_;
  RecordingOwnerFace<IVexLeaderOwnerB> b_;
  RecordingOwnerFace<IVexLeaderOwnerC> c_;
  RecordingOwnerFace<IVexLeaderOwnerD> d_;
};

class callout_BalloonLeaderOwner : public shell::testing::SessionTest {};

TEST_F(callout_BalloonLeaderOwner, TheAnchorEndIsReadAndAttachedThroughTheFirstFaceAnswered) {
  struct Case {
    OwnerFace face;
    const char* read;
    const char* attach;  // null: IVexLeaderSupport's own attach, which records nothing
  };
  const Case cases[] = {{OwnerFace::LeaderSupport, "anchor read", nullptr},
                        {OwnerFace::A, "A read", "A attach"},
                        {OwnerFace::B, "B read", "B attach"},
                        {OwnerFace::C, "C read", "C attach"},
                        {OwnerFace::D, "D read", "D attach"},
                        {OwnerFace::BalloonOnly, "anchor read", "balloon attach"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read + std::string(" / ") + (c.attach ? c.attach : "leader support"));
    NewSession();
    ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "1"), S_OK);
    drawcore::Line* first = AddLine(0, 10, 20, 10);
    drawcore::Line* second = AddLine(0, 40, 20, 40);
    Calls calls;
    auto* balloon = PutDirectly(new OneFaceBalloon({40, 25}, c.face, &calls));
    auto dispatch = COM_QUERY_AS(IDispatch, first->Identity());
    ASSERT_EQ(balloon->drawcore::Leader::AttachStartTo(dispatch.get(), 10, 10), S_OK);
    std::string error;
    ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
    Click(40, 25);
    calls.clear();

    session->Drag(10, 10, 10, 40, 4);

    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), c.read) << "the anchor is read through the face at the drag's start";
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i], c.attach ? c.attach : "") << i;
    if (c.attach) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), c.attach), calls.end());
    }
    com::Ref<IUnknown> anchor;
    ASSERT_EQ(balloon->GetStartObject(anchor.put()), S_OK);
    EXPECT_EQ(com::IdentityOf(anchor.get()).get(), com::IdentityOf(second->Identity()).get())
        << "the end is attached to the element dropped on";
    EXPECT_EQ(Errors(), 0u);
  }
}

}  // namespace
