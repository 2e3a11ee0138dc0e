// A session for the offset commands (the view of SessionTest: 800 x 600 pixels, 0.1 model
// units per pixel): elements put into the document directly, the command started by program
// id, and what the user sees of the selection, the highlights and the dynamics.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "shell/drawingsessiontest.h"
#include "shell/sessiontest.h"

namespace contourer_testing {

// Ribbon controls and texts of the offset commands.

class ContourerSession : public shell::testing::RibbonSessionTest<shell::testing::DrawingSessionTest> {
 protected:
  nlohmann::json Cursor() { return Display()["cursor"]; }
  // The ids shown by the highlights of a look ("highlighted", "selected").
  std::vector<long> Shown(const std::string& look) {
    std::vector<long> ids;
    const nlohmann::json display = Display();
    for (const auto& h : display["highlights"])
      if (h["look"] == look)
        for (long id : h["elements"]) ids.push_back(id);
    return ids;
  }
  // The kinds of the curves the dynamics show (empty when none).
  nlohmann::json Dynamics() { return Display()["dynamics"]; }
  // The chain setting of the offset command's ribbon (the preference is on at first).
  void ChainSetting(bool on) {
    if (Display()["buttons"][std::to_string(IDC_OFFSET_CHAIN)]["checked"] != on) Press(IDC_OFFSET_CHAIN);
  }
  // A closed outline of four lines through the corners in turn (the lines in that order).
  std::vector<drawcore::Line*> Square(double x0, double y0, double x1, double y1) {
    return {AddLine(x0, y0, x1, y0), AddLine(x1, y0, x1, y1), AddLine(x1, y1, x0, y1), AddLine(x0, y1, x0, y0)};
  }
  static std::vector<long> Ids(const std::vector<drawcore::Line*>& lines) {
    std::vector<long> ids;
    for (auto* line : lines) ids.push_back(line->Id());
    return ids;
  }
  static std::vector<long> Sorted(std::vector<long> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

}  // namespace contourer_testing
