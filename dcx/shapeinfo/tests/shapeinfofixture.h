// A session in which the user selects elements and runs a geometry properties command, doing
// steps in its sheet; what the sheet showed is read from the steps `Look` records.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "shell/drawingsessiontest.h"
#include "shell/sheetsteps.h"
#include "win/host.h"

namespace shapeinfo_testing {

using namespace shell::testing::steps;

// The user attribute page: its template, set combo box and attribute editor.
constexpr unsigned kAttrPage = 6054;
constexpr int IDC_ATTR_SET_COMBO = 20333;
constexpr int IDC_ATTR_NAME_COMBO = 20335;
constexpr int IDC_ATTR_TYPE_COMBO = 20336;
constexpr int IDC_ATTR_VALUE_EDIT = 20337;
constexpr int IDC_ATTR_ADD = 20338;
constexpr int IDC_ATTR_STORE_SET = 20343;

using namespace shell::testing::sheet_words;

class ShapeInfoSession : public shell::testing::DrawingSessionTest {
 protected:
  void Select(drawcore::Element* element) { Doc()->Selection()->Add(element->Identity()); }

  // How many elements carry an attribute set of the name.
  size_t SetsNamed(const std::string& name) {
    size_t count = 0;
    const nlohmann::json elements = Dump()["elements"];
    for (const auto& element : elements)
      for (const auto& set : element.value("attributeSets", nlohmann::json::array()))
        if (set["name"] == name) ++count;
    return count;
  }
  // A text of the drafting resource library.
  static std::wstring ResourceText(UINT id) {
    HMODULE resources = LoadLibrary((shell::testing::ModulesFolder() / "2D.DRX").wstring().c_str());
    wchar_t text[256] = {};
    LoadString(resources, id, text, 256);
    FreeLibrary(resources);
    return text;
  }
};

}  // namespace shapeinfo_testing
