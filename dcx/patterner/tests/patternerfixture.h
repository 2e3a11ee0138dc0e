// A session with elements put into the document and selected as the select tool leaves
// them, the module's commands started by name, their ribbon buttons pressed and their
// option dialogs answered.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "win/host.h"

namespace patterner_testing {

using namespace shell::testing::session_words;
using Point = std::pair<double, double>;

class PatternSession : public shell::testing::RibbonSessionTest<> {
 protected:
  void TearDown() override {
    SessionTest::TearDown();
    win::Host::Reset(win::HostOptions{});
  }
  // A permanent relationship of the kind over the whole elements, or over key points.
  static HRESULT Relate(solvekit::RelKind kind, std::vector<solvekit::RelationshipMember> members) {
    solvekit::RelationshipSpec spec;
    spec.kind = kind;
    spec.members = std::move(members);
    return solvekit::CreateRelationship(spec, nullptr);
  }
  static solvekit::RelationshipMember Whole(drawcore::Element* element) { return {element->Identity(), -1}; }
  // The next dialog of template id answered: the controls entered, then the button.
  void AnswerDialog(int id, std::vector<std::pair<int, std::wstring>> controls, int button = IDOK) {
    shell::testing::AnswerDialog(*session, id, {}, button, std::move(controls));
  }
  std::vector<win::Event> MessageBoxes() { return session->Events().OfType("messageBox"); }
  std::vector<const VexDisplayGType2d::Curve*> Shown() {
    return VexDisplayGType2d::ShownIn(session->DocumentView()->Identity());
  }
  std::vector<const VexDisplayGType2d::Curve*> ShownOfKind(unsigned char kind) {
    std::vector<const VexDisplayGType2d::Curve*> curves;
    for (const auto* curve : Shown())
      if (curve->kind == kind) curves.push_back(curve);
    return curves;
  }
  bool Running() { return !session->ActiveCommandName().empty(); }
  // The document as the dump shows it, without what a command's run adds beside it.
  nlohmann::json Drawing() {
    nlohmann::json dump = Dump();
    return {{"elements", dump["elements"]}, {"relationships", dump["relationships"]}, {"selectSet", dump["selectSet"]}};
  }
};

}  // namespace patterner_testing
