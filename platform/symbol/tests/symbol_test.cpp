/*
 * Checks that running the insertion action on a placed element records one host event carrying
 * that element's id, and that a null element is refused.
 */
#include "symbol/symbol.h"

#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/point.h"
#include "win/host.h"

namespace {

TEST(Symbol, AnActionAtInsertionIsRecordedWithTheElementsId) {
  win::Host::Reset({});
  drawcore::Application::Reset();
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Draft1");
  drawcore::Point* point = drawcore::Point::Create({1, 2});
  ASSERT_EQ(document->AddMember(document->Root(), point), S_OK);
  EXPECT_EQ(RunActionAtInsertion(point->Identity()), S_OK);
  EXPECT_EQ(RunActionAtInsertion(nullptr), E_POINTER);
  std::vector<win::Event> actions = win::Host::Current().Events().OfType("actionAtInsertion");
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].textId, point->Id());
  // Rules out the comparison above passing on two unset ids.
  EXPECT_NE(point->Id(), 0);
  // Drops the reference from Create, which AddMember did not take over.
  point->Release();
  drawcore::Application::Reset();
}

}  // namespace
