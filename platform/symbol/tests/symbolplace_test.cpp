/*
 * Tests the range and origin recorded in a symbol file, and dissolving a placed symbol into the
 * elements of its file. The fixture writes a file with one line and records its position, then
 * opens a separate drawing; Place puts a symbol that refers to a file into that drawing.
 */
#include "symbol/symbolplace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/symbol.h"
#include "planar/lines.h"
#include "symbolfile.h"
#include "win/host.h"

namespace {

// A symbol file of one line from (10, 10) to (20, 10), its origin recorded at (10, 10).
class SymbolPlace : public symbol_testing::SymbolFileTest {
 protected:
  SymbolPlace() : SymbolFileTest("symbolplace_") {}
  void SetUp() override {
    SymbolFileTest::SetUp();
    G2dLine record{};
    tagGPosition2d a{10, 10}, b{20, 10};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    WriteSymbolFile(drawcore::Line::Create(record));
    // A fatal assertion inside WriteSymbolFile only leaves that helper, so setup has to stop here
    // itself before using the file.
    ASSERT_FALSE(HasFatalFailure());
    const tagGBox2d range{10, 10, 20, 10};
    const tagGPosition2d origin{10, 10};
    ASSERT_EQ(SetSymbolPositionOnSheet(file.c_str(), &range, &origin, 0), S_OK);
    drawing = drawcore::Application::Get().NewDocument(L"Drawing");
  }
  // Returns a borrowed pointer: the reference from Create is released once the drawing holds the
  // symbol, so the result is good only while it stays there.
  drawcore::Symbol* Place(const std::wstring& path, double x, double y, double scale) {
    drawcore::Symbol* symbol = drawcore::Symbol::Create({x, y}, {}, 1.0);
    drawcore::Symbol::Settings settings = symbol->GetSettings();
    settings.path = path;
    settings.scale = scale;
    EXPECT_EQ(symbol->SetSettings(settings), S_OK);
    EXPECT_EQ(drawing->AddMember(drawing->Root(), symbol), S_OK);
    symbol->Release();
    return symbol;
  }

  drawcore::Document* drawing = nullptr;
};

TEST_F(SymbolPlace, RecordsAndReadsTheRangeAndOrigin) {
  tagGBox2d range{};
  tagGPosition2d origin{};
  ASSERT_EQ(GetSymbolPositionOnSheet(file.c_str(), &range, &origin), S_OK);
  EXPECT_EQ(range.x2, 20);
  EXPECT_EQ(origin.x, 10);
  // Inverted because x2 and y2, both 1, lie below x1 and y1, both 5.
  const tagGBox2d inverted{5, 5, 1, 1};
  EXPECT_EQ(SetSymbolPositionOnSheet(file.c_str(), &inverted, &origin, 0), E_INVALIDARG);
  const tagGPosition2d endless{INFINITY, 0};
  EXPECT_EQ(SetSymbolPositionOnSheet(file.c_str(), &range, &endless, 0), E_INVALIDARG);
  EXPECT_EQ(SetSymbolPositionOnSheet(nullptr, &range, &origin, 0), E_POINTER);
  ASSERT_EQ(GetSymbolPositionOnSheet(file.c_str(), &range, &origin), S_OK) << "a refused record changes nothing";
  EXPECT_EQ(origin.x, 10);
  EXPECT_TRUE(FAILED(GetSymbolPositionOnSheet((folder / "none.sym").wstring().c_str(), &range, &origin)));
}

TEST_F(SymbolPlace, DissolvingPlacesTheFilesElementsAtTheSymbolsOriginAndScaleInOneStep) {
  drawcore::Symbol* symbol = Place(file, 100, 50, 2.0);
  // Forgets the step that Place recorded, so the single undo entry counted below belongs to the
  // dissolve.
  drawing->Undo().Clear();
  com::Ref<IUnknown> copies;
  ASSERT_EQ(VexDissolveSymbol(symbol->Identity(), 1, copies.put()), S_OK);
  ASSERT_EQ(drawing->Elements().size(), 1u) << "the symbol left, its line came";
  nlohmann::json dump;
  drawing->WriteDump(dump);
  // Each point is taken relative to the recorded origin, scaled, then moved to the symbol. The end
  // (20, 10) less (10, 10) is (10, 0), doubled (20, 0), and at (100, 50) it becomes (120, 50).
  EXPECT_EQ(dump["elements"][0]["geometry"]["start"], nlohmann::json({100.0, 50.0}));
  EXPECT_EQ(dump["elements"][0]["geometry"]["end"], nlohmann::json({120.0, 50.0}));
  EXPECT_EQ(dump["undo"].size(), 1u);
}

TEST_F(SymbolPlace, ASymbolThatCannotBeDissolvedLeavesTheDrawingAsItWas) {
  drawcore::Symbol* lost = Place((folder / "none.sym").wstring(), 0, 0, 1.0);
  drawcore::Symbol* unnamed = Place(L"", 5, 0, 1.0);
  EXPECT_EQ(VexDissolveSymbol(nullptr, 1, nullptr), E_POINTER);
  EXPECT_EQ(VexDissolveSymbol(unnamed->Identity(), 1, nullptr), STG_E_FILENOTFOUND);
  EXPECT_TRUE(FAILED(VexDissolveSymbol(lost->Identity(), 1, nullptr)));
  // This symbol is never added to a drawing, so the test owns its only known reference and
  // releases it below.
  drawcore::Symbol* free = drawcore::Symbol::Create({0, 0}, {}, 1.0);
  EXPECT_EQ(VexDissolveSymbol(free->Identity(), 1, nullptr), STG_E_FILENOTFOUND);
  free->Release();
  // The two placed symbols remain after the failed calls; free was never among them.
  EXPECT_EQ(drawing->Elements().size(), 2u);
}

}  // namespace
