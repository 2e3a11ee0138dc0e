// A session for the dimension style module: dimensions placed directly through the engine,
// the sheet answered by the scripted user (page by page: type, choose, tick, press), and
// the records of the active style and of placed dimensions read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/guid.h"
#include "drawcore/select_set.h"
#include "picturex/picturex.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/host.h"

namespace gaugestyle_testing {

// The document's dimension style catalogue, where named styles are made.
VEX_IID(kDimStyleCatalogueClass, AB92F4E0-3526-11CE-93F4-080036373002);

using namespace shell::testing::steps;

class DimStyleSession : public shell::testing::SessionTest {
 protected:
  // A dimension of a new line's length (a linear dimension); the document holds it.
  IUnknown* LinearDimension(double y) {
    IUnknown* line = AddLine(10, y, 40, y)->Identity();
    IUnknown* dimension = nullptr;
    EXPECT_EQ(PixPlaceLineLengthDimension(nullptr, line, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
    if (dimension) {
      auto placed = COM_QUERY_AS(IVexDimension, dimension);
      EXPECT_EQ(placed->PlaceAt(nullptr, 25, y + 5, 0, 0, 0), S_OK);
      dimension->Release();
    }
    return dimension;
  }
  // A dimension of a new line's angle (an angular dimension).
  IUnknown* AngularDimension(double y) {
    IUnknown* line = AddLine(50, y, 80, y + 20)->Identity();
    IUnknown* dimension = nullptr;
    EXPECT_EQ(PixPlaceLineAngleDimension(nullptr, line, 0, 0, 0, 0, &dimension, 0), S_OK);
    if (dimension) dimension->Release();
    return dimension;
  }
  static com::Ref<IVexDimensionFormat> Format(IUnknown* dimension) {
    return COM_QUERY_AS(IVexDimensionFormat, dimension);
  }
  void Select(const std::vector<IUnknown*>& elements) {
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
  }

  // The scripted user's next sheet.
  void AnswerSheet(std::vector<Step> steps) { shell::testing::AnswerSheet(*session, std::move(steps)); }
  void AnswerMessageBox(int button) { shell::testing::AnswerMessageBox(*session, button); }
  // Starts a command whose sheet the user answers with steps; the drawing so far is no step.
  void RunWithSheet(const std::string& command, std::vector<Step> steps) {
    Doc()->Undo().Clear();
    AnswerSheet(std::move(steps));
    StartCommand(command);
    session->Pump();
  }

  LONG ActiveStyleId() {
    LONG id = 0;
    EXPECT_EQ(Librarian()->GetActiveStyleId(DimensionStyleTypeId, &id, 1), S_OK);
    return id;
  }
  com::Ref<IUnknown> StyleById(LONG id) {
    com::Ref<IUnknown> style;
    EXPECT_EQ(Librarian()->GetStyleByKey(id, style.put()), S_OK);
    return style;
  }
  static DimensionStyleData RecordOf(IUnknown* style) {
    DimensionStyleData record{};
    auto data = COM_QUERY_AS(IVexDimensionStyleData, style);
    EXPECT_TRUE(data);
    if (data) {
      EXPECT_EQ(data->GetData(&record), S_OK);
    }
    return record;
  }
  DimensionStyleData ActiveRecord() { return RecordOf(StyleById(ActiveStyleId()).get()); }
  // A named style made from the active one through the document's style catalogue, changed as given.
  com::Ref<IUnknown> MakeStyle(const std::wstring& name, const std::function<void(DimensionStyleData&)>& change) {
    com::Ref<IVexDimensionStyleCatalog> catalogue;
    EXPECT_EQ(EngCreateDocumentObject(Doc()->Identity(), kDimStyleCatalogueClass, IID_IVexDimensionStyleCatalog,
                                      catalogue.put_void()),
              S_OK);
    com::Ref<IUnknown> style;
    BSTR text = SysAllocString(name.c_str());
    EXPECT_EQ(catalogue->GetStyle(text, 0, style.put()), S_OK);
    SysFreeString(text);
    DimensionStyleData record = RecordOf(style.get());
    change(record);
    EXPECT_EQ(COM_QUERY_AS(IVexDimensionStyleData, style.get())->SetData(&record), S_OK);
    return style;
  }
  static std::wstring NameOf(IUnknown* style) {
    auto named = COM_QUERY_AS(IVexDimensionStyle, style);
    BSTR name = nullptr;
    if (named) named->GetName(&name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
  }
  // The style of a name in the document's library; null when there is none.
  com::Ref<IUnknown> StyleNamed(const std::wstring& name) {
    LONG id = 0;
    BSTR text = SysAllocString(name.c_str());
    HRESULT hr = Librarian()->FindStyleId(text, DimensionStyleTypeId, &id);
    SysFreeString(text);
    if (FAILED(hr) || id == 0) return {};
    return StyleById(id);
  }

};

}  // namespace gaugestyle_testing
