// A session (the view of SessionTest) with lines put into the document and selected as the
// select tool leaves them, and the module's commands started by name.
#pragma once

#include <initializer_list>

#include "drawcore/select_set.h"
#include "moverids.h"
#include "shell/freshhostsessiontest.h"
#include "shell/sessiontest.h"
#include "solvekit/solvekit.h"
#include "win/host.h"

namespace mover_testing {

// The copy box of the manipulation ribbons, the rotate ribbon's angle, and the prompt of gathering.
constexpr int kCopyBox = 1208;
constexpr wchar_t kGatherPrompt[] = L"Click the elements to manipulate, or drag a fence around them.";

using namespace shell::testing::session_words;

class MoverSession : public shell::testing::FreshHostSessionTest {
 protected:
  // A permanent relationship of the kind over the whole elements.
  static HRESULT Relate(solvekit::RelKind kind, std::initializer_list<drawcore::Element*> elements) {
    solvekit::RelationshipSpec spec;
    spec.kind = kind;
    for (drawcore::Element* element : elements) spec.members.push_back({element->Identity(), -1});
    return solvekit::CreateRelationship(spec, nullptr);
  }
  // The dump without what a command's run adds beside the document: the events and the
  // display.
  nlohmann::json Drawing() {
    nlohmann::json dump = Dump();
    return {{"elements", dump["elements"]}, {"relationships", dump["relationships"]}, {"selectSet", dump["selectSet"]}};
  }
  std::vector<win::Event> MessageBoxes() { return session->Events().OfType("messageBox"); }
};

}  // namespace mover_testing
