/*
 * Checks when a permanent ribbon command counts a view's WM_DESTROY as its end and when it stays.
 * A small command derived from the class under test passes each message to the base and then asks
 * whether the destroy was kept, counting those that were not. The tests send WM_DESTROY straight
 * to the command interface, so the view itself lives on and the message can be repeated. The
 * interface the command answers for point releases and its fixed properties are checked as well.
 */
#include <gtest/gtest.h>

#include "commandfixture.h"
#include "verbframe/vexpermribbonmsgtrg.h"

namespace verbframe_testing {
namespace {

// A permanent bar command that notes, at each view WM_DESTROY, whether it would stay.
class BarCommand : public VexPermRibbonMsgTrg {
 public:
  int removals = 0;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override {
    // The base handles the message first, since IsViewDestroyKept() is asked about the destroy
    // just handled.
    HRESULT hr = VexPermRibbonMsgTrg::WindowProc(document, view, message, wParam, lParam, result);
    if (message == WM_DESTROY && !IsViewDestroyKept()) ++removals;
    return hr;
  }
  void TearDownBars(IVexCommand* command) {
    // The guard has to live until WindowProc returns; it marks the destroy as the command's own
    // teardown, so removals stays unchanged.
    BarTeardown teardown(*this);
    LRESULT result = 0;
    command->WindowProc(nullptr, nullptr, WM_DESTROY, 0, 0, &result);
  }
};

class verbframe_PermRibbonMsgTrg : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    target = new BarCommand;
    ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  }
  void TearDown() override {
    // Drops the reference the command was created with, while the fixture's document and view
    // still exist.
    Command()->Release();
    CommandFixture::TearDown();
  }
  IVexCommand* Command() { return target->GetCommandInterface(); }
  void DestroyView() {
    LRESULT result = 0;
    Command()->WindowProc(nullptr, nullptr, WM_DESTROY, 0, 0, &result);
  }
  BarCommand* target = nullptr;
};

TEST_F(verbframe_PermRibbonMsgTrg, AViewDestroyEndsTheCommandUnlessItMovesOnOrTearsDownItsOwnBars) {
  DestroyView();
  EXPECT_EQ(target->removals, 1) << "the last view went";
  EXPECT_FALSE(target->IsViewDestroyKept());

  target->TearDownBars(Command());
  EXPECT_EQ(target->removals, 1) << "its own teardown";
  EXPECT_TRUE(target->IsViewDestroyKept());

  // A next view keeps the command through the destroy; setting it back to null makes the following
  // destroy count again, from 1 to 2.
  ASSERT_EQ(target->SetNextView(view->Identity()), S_OK);
  DestroyView();
  EXPECT_EQ(target->removals, 1) << "the command goes on in the next view";
  ASSERT_EQ(target->SetNextView(nullptr), S_OK);
  DestroyView();
  EXPECT_EQ(target->removals, 2);
}

TEST_F(verbframe_PermRibbonMsgTrg, AsksToHearPointReleasesThroughItsCommandInterface) {
  IUnknown* asked = nullptr;
  ASSERT_EQ(Command()->QueryInterface(IID_IVexHearsPointReleases, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, static_cast<IUnknown*>(Command()));
  // QueryInterface added a reference, which is given back here.
  asked->Release();
}

TEST_F(verbframe_PermRibbonMsgTrg, AnswersThePermanentKindAndRefusesMissingOutputs) {
  LONG first = -1, second = -1;
  EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(target->GetProperties(nullptr, &second), E_INVALIDARG);
}

}  // namespace
}  // namespace verbframe_testing
