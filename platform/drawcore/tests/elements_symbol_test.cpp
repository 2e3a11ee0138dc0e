#include <gtest/gtest.h>

#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/elements/symbol.h"

namespace drawcore::testing {
namespace {

// A symbol at (10, 10) with connection points (20, 10) and (10, 20), in the document.
class ElementsSymbol : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    symbol = Symbol::Create({10, 10}, {{20, 10}, {10, 20}}, 1.0);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(document->AddMember(document->Root(), symbol), S_OK);
    symbol->Release();
  }
  Symbol* symbol = nullptr;
};

// The origin takes the symbol along; a connection point moves alone; both undo.
TEST_F(ElementsSymbol, ItsOriginMovesTheSymbolAndAConnectionPointMovesAloneUndoably) {
  LONG count = 0;
  ASSERT_EQ(symbol->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  EXPECT_EQ(symbol->SetKeyPoint(0, 0, 0, 0), S_OK);
  EXPECT_EQ(symbol->SetKeyPoint(2, 5, 30, 0), S_OK);
  EXPECT_EQ(symbol->SetKeyPoint(3, 1, 1, 0), E_INVALIDARG) << "no fourth key point";
  Undo().EndGroup(false);
  EXPECT_EQ(symbol->PointAt(0).x, 10) << "moved with the origin";
  EXPECT_EQ(symbol->PointAt(1).x, 5);
  EXPECT_EQ(symbol->PointAt(1).y, 30);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(symbol->Origin().x, 10);
  EXPECT_EQ(symbol->PointAt(1).y, 20);
}

TEST_F(ElementsSymbol, TransformsCopiesAndDumpsItsPoints) {
  tagGTransform3d turn{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}, {0, 0}};  // a quarter turn
  ASSERT_EQ(symbol->Transform(&turn, 0), S_OK);
  EXPECT_NEAR(symbol->Origin().x, -10, 1e-12);
  EXPECT_NEAR(symbol->PointAt(0).x, -10, 1e-12);
  EXPECT_NEAR(symbol->PointAt(0).y, 20, 1e-12);
  nlohmann::json drawing = Drawing();
  ASSERT_EQ(drawing["elements"].size(), 1u);
  EXPECT_EQ(drawing["elements"][0]["kind"], "symbol");
  EXPECT_EQ(drawing["elements"][0]["geometry"]["points"].size(), 2u);
  Element* copy = symbol->Clone();
  KeyPoint k;
  ASSERT_TRUE(copy->KeyPointAt(2, k));
  EXPECT_NEAR(k.x, -20, 1e-12);
  copy->Release();
}

// What tells an element placed inside a symbol from a free one: the symbol answers IVexSymbol,
// other elements do not.
TEST_F(ElementsSymbol, AnswersTheSymbolInterfaceThatOwnersAreAskedFor) {
  IUnknown* answered = nullptr;
  ASSERT_EQ(symbol->Identity()->QueryInterface(IID_IVexSymbol, reinterpret_cast<void**>(&answered)), S_OK);
  EXPECT_NE(answered, nullptr);
  answered->Release();
  Element* line = Place(0, 0, 1, 0);
  answered = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(line->Identity()->QueryInterface(IID_IVexSymbol, reinterpret_cast<void**>(&answered)), E_NOINTERFACE);
  EXPECT_EQ(answered, nullptr);
}

// Usage 2 gives the right-click command with task-allocated texts; other usages give none.
TEST_F(ElementsSymbol, AnswersItsRightClickCommandOnly) {
  IVexCommandInfo* info = nullptr;
  ASSERT_EQ(symbol->QueryInterface(IID_IVexCommandInfo, reinterpret_cast<void**>(&info)), S_OK);
  LONG kind = 0;
  CLSID clsid{};
  LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
  ASSERT_EQ(info->GetCommand(2, &kind, &clsid, &library, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, -1) << "none named yet";
  EXPECT_EQ(macro, nullptr);
  Symbol::Command command;
  command.kind = 1;
  command.macro = L"valve";
  command.arguments = L"open";
  symbol->SetRightClickCommand(command);
  ASSERT_EQ(info->GetCommand(2, &kind, &clsid, &library, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(library, nullptr);
  ASSERT_NE(macro, nullptr);
  EXPECT_STREQ(macro, L"valve");
  ASSERT_NE(arguments, nullptr);
  EXPECT_STREQ(arguments, L"open");
  CoTaskMemFree(macro);
  CoTaskMemFree(arguments);
  EXPECT_EQ(info->GetCommand(0, &kind, &clsid, &library, &macro, &arguments), E_FAIL);
  EXPECT_EQ(kind, -1);
  info->Release();
}

}  // namespace
}  // namespace drawcore::testing
