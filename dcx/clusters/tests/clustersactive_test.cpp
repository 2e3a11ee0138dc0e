#include <gtest/gtest.h>

#include <array>

#include "clustersfixture.h"

namespace clusters_testing {
namespace {

using drawcore::Element;

class clusters_Enablement : public ClustersTest {};

// Per selection the states of create, add, drop from, drop group and the four order
// commands (1 enabled, 0 disabled); never checked.
TEST_F(clusters_Enablement, EachCommandFollowsTheSelection) {
  struct Case {
    const char* what;
    std::vector<int> selection;  // 0, 1 plain lines; 2, 3 groups; 4 a member of group 2
    std::array<LONG, 5> states;   // create, add, drop from, drop, order
  };
  const Case cases[] = {
      {"nothing selected", {}, {0, 0, 0, 0, 0}},
      {"one plain element", {0}, {1, 0, 0, 0, 1}},
      {"one group", {2}, {0, 0, 0, 1, 1}},
      {"a plain element and one group", {0, 2}, {1, 1, 0, 1, 1}},
      {"a group first, then another group", {3, 2}, {1, 1, 0, 1, 1}},
      {"a plain element first, then two groups", {0, 2, 3}, {1, 0, 0, 1, 1}},
      {"a member of a group", {4}, {1, 0, 1, 1, 1}},
      {"two plain elements", {0, 1}, {1, 0, 0, 0, 1}},
  };
  const CLSID* order[] = {&CLSID_BringForwardCmd, &CLSID_BringToFrontCmd, &CLSID_SendBackwardCmd, &CLSID_SendToBackCmd};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewSession();
    std::vector<Element*> lines = Lines(5);
    std::vector<Element*> pick = {lines[0], lines[1], Group({lines[2], lines[4]}), Group({lines[3]}), lines[4]};
    std::vector<Element*> selection;
    for (int i : c.selection) selection.push_back(pick[i]);
    Select(selection);
    EXPECT_EQ(State(CLSID_CreateGG), c.states[0]) << "create";
    EXPECT_EQ(State(CLSID_AddToGG), c.states[1]) << "add";
    EXPECT_EQ(State(CLSID_DropFrGG), c.states[2]) << "drop from";
    EXPECT_EQ(State(CLSID_DropGG), c.states[3]) << "drop";
    for (const CLSID* clsid : order) EXPECT_EQ(State(*clsid), c.states[4]) << "order";
  }
}

}  // namespace
}  // namespace clusters_testing
