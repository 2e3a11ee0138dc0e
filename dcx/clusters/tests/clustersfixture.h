// A session for the group and order commands: lines placed directly, groups made of them,
// the select set filled in a given order, and the commands run as the engine runs one-shot
// commands (started, then ended).
#pragma once

#include <string>
#include <vector>

#include "clustersids.h"
#include "drawcore/elements/group.h"
#include "drawcore/select_set.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "shell/sessiontest.h"

namespace clusters_testing {


using Ids = std::vector<long>;

class ClustersTest : public shell::testing::SessionTest {
 protected:
  // A horizontal line of length 1 at (x, y) (no reference for the caller), placed outside the
// undo history.
  drawcore::Element* Line(double x, double y = 0) {
    drawcore::Element* line = AddLine(x, y, x + 1, y);
    Doc()->Undo().Clear();
    return line;
  }
  std::vector<drawcore::Element*> Lines(int count, double y = 0) {
    std::vector<drawcore::Element*> lines;
    for (int i = 0; i < count; ++i) lines.push_back(Line(2.0 * i, y));
    return lines;
  }
  // A group in front of the sheet's members holding the elements (taken out of the sheet),
  // in their order, backmost first; made directly, outside the undo history.
  drawcore::Group* Group(const std::vector<drawcore::Element*>& members) {
    drawcore::Group* group = drawcore::Group::Create(Doc());
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), group), S_OK);
    for (drawcore::Element* member : members) {
      member->AddRef();
      EXPECT_EQ(Doc()->RemoveMember(member), S_OK);
      EXPECT_EQ(Doc()->AddMember(group->Members(), member), S_OK);
      member->Release();
    }
    group->Release();
    Doc()->Undo().Clear();
    return group;
  }
  void Select(const std::vector<drawcore::Element*>& elements) {
    Doc()->Selection()->Clear();
    for (drawcore::Element* element : elements) Doc()->Selection()->Add(element->Identity());
  }
  // Starts the one-shot command and ends it, as the engine does.
  void Run(const char* progId) {
    StartCommand(progId);
    session->StopActiveCommand();
  }
  LONG State(const CLSID& clsid) { return session->Commands()->CommandState(clsid, nullptr); }

  static Ids IdsOf(const std::vector<drawcore::Element*>& elements) {
    Ids ids;
    for (drawcore::Element* element : elements) ids.push_back(element->Id());
    return ids;
  }
  // The sheet's members, backmost first, and a group's.
  Ids TopLevel() { return IdsOf(Doc()->Root().Members()); }
  static Ids MembersOf(drawcore::Element* group) { return IdsOf(group->OwnMembers()->Members()); }
  // The groups among the sheet's members.
  std::vector<drawcore::Element*> TopGroups() {
    std::vector<drawcore::Element*> groups;
    for (drawcore::Element* element : Doc()->Root().Members())
      if (element->OwnMembers()) groups.push_back(element);
    return groups;
  }
  Ids SelectedIds() {
    Ids ids;
    for (long id : Selected()) ids.push_back(id);
    return ids;
  }
  nlohmann::json Drawing() { return Dump()["elements"]; }
};

}  // namespace clusters_testing
