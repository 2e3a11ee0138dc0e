/*
 * Exercises the Symbol element: an origin with connection points that follow it, plus settings, a
 * right-click command and typed parameters. Most tests change the one symbol that the fixture puts
 * into a document, then read it back through its accessors, the drawing dump or an undo. Others
 * write the symbol's content and read it into a second symbol, which must have equal settings.
 * Changes meant to be undone together are made between BeginGroup and EndGroup, after the undo
 * list has been cleared of the fixture's own steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/parameter_contents.h"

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
    // From here on the document's reference keeps the symbol alive. The tests use the bare pointer
    // and must not release it again.
    symbol->Release();
  }
  Symbol* symbol = nullptr;
};

// The origin takes the symbol along; a connection point moves alone; both undo.
TEST_F(ElementsSymbol, ItsOriginMovesTheSymbolAndAConnectionPointMovesAloneUndoably) {
  LONG count = 0;
  ASSERT_EQ(symbol->GetKeyPointCount(&count), S_OK);
  // The origin is key point 0 and the connection points follow, so key point 2 is PointAt(1).
  EXPECT_EQ(count, 3);
  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  // The origin goes from (10, 10) to (0, 0), which shifts the first connection point from (20, 10)
  // to (10, 0). The second is then placed at (5, 30) by itself.
  EXPECT_EQ(symbol->SetKeyPoint(0, 0, 0, 0), S_OK);
  EXPECT_EQ(symbol->SetKeyPoint(2, 5, 30, 0), S_OK);
  EXPECT_EQ(symbol->SetKeyPoint(3, 1, 1, 0), E_INVALIDARG) << "no fourth key point";
  Undo().EndGroup(false);
  EXPECT_EQ(symbol->PointAt(0).x, 10) << "moved with the origin";
  EXPECT_EQ(symbol->PointAt(1).x, 5);
  EXPECT_EQ(symbol->PointAt(1).y, 30);
  // One undo takes back both moves, since they were made in one group.
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(symbol->Origin().x, 10);
  EXPECT_EQ(symbol->PointAt(1).y, 20);
}

TEST_F(ElementsSymbol, TransformsCopiesAndDumpsItsPoints) {
  // The rows are the images of the axes, so (x, y) goes to (-y, x): the origin (10, 10) lands on
  // (-10, 10) and the first point (20, 10) on (-10, 20). Reading the matrix by columns would turn
  // the other way and fail the checks.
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
  // The second point (10, 20) was turned to (-20, 10), so the copy must hold the turned points.
  // The copy is not in the document and is released here.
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
  // A value other than null is set beforehand, so the check below proves that the failed query
  // itself cleared the pointer, as COM requires.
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
  // A symbol without a command still answers S_OK. The kind of -1 and the null texts are what tell
  // the caller that there is none.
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
  // The command set above names no library, and a text left empty comes back as null, not as an
  // empty string.
  EXPECT_EQ(library, nullptr);
  ASSERT_NE(macro, nullptr);
  EXPECT_STREQ(macro, L"valve");
  ASSERT_NE(arguments, nullptr);
  EXPECT_STREQ(arguments, L"open");
  // The caller owns the returned texts and frees them with the task allocator, as is usual for COM
  // out parameters.
  CoTaskMemFree(macro);
  CoTaskMemFree(arguments);
  EXPECT_EQ(info->GetCommand(0, &kind, &clsid, &library, &macro, &arguments), E_FAIL);
  // The kind was 1 after the call before, so a failing call resets it instead of leaving the old
  // value.
  EXPECT_EQ(kind, -1);
  info->Release();
}

// The settings change as recorded changes: a locked scale refuses a new one, values out of
// range are refused, undo restores them, and the scale draws the marker and points about the
// origin.
TEST_F(ElementsSymbol, ItsSettingsAreCheckedScaledAndUndoable) {
  Undo().Clear();
  Undo().BeginGroup(1, L"Settings");
  EXPECT_EQ(symbol->SetScale(2.0), S_OK);
  // The lock must come after the scale of 2 has been set, because from here on SetScale is
  // refused.
  EXPECT_EQ(symbol->SetScaleLock(VARIANT_TRUE), S_OK);
  EXPECT_EQ(symbol->SetScale(3.0), E_ACCESSDENIED) << "locked";
  EXPECT_EQ(symbol->SetLinkKind(2), E_INVALIDARG);
  EXPECT_EQ(symbol->SetUpdateChoice(3), E_INVALIDARG);
  EXPECT_EQ(symbol->SetPlacementValue(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(symbol->SetLinkKind(4), S_OK);
  Undo().EndGroup(false);
  // PointAt gives the drawn place, not the stored one: 10 + (20 - 10) * 2 = 30.
  EXPECT_EQ(symbol->PointAt(0).x, 30.0) << "the connection point drawn at twice its distance";
  LONG kind = 0;
  symbol->GetLinkKind(&kind);
  EXPECT_EQ(kind, 4);
  BYTE flags = 0;
  ASSERT_EQ(symbol->GetGraphicFlags(&flags), S_OK);
  EXPECT_EQ(flags, 4) << "a plain placed symbol";
  double origin[3] = {};
  ASSERT_EQ(symbol->GetOrigin(origin), S_OK);
  EXPECT_EQ(origin[0], 10.0);
  nlohmann::json geometry = Drawing()["elements"][0]["geometry"];
  EXPECT_EQ(geometry["scale"], 2.0);
  EXPECT_EQ(geometry["scaleLocked"], true);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  // One undo restores scale, lock and link kind together. The lock stops SetScale but does not
  // keep undo from restoring the scale.
  EXPECT_EQ(symbol->GetSettings(), Symbol::Settings{});
  EXPECT_EQ(symbol->PointAt(0).x, 20.0);
}

TEST_F(ElementsSymbol, ItsSettingsTravelInItsContentAndOlderContentReadsWithout) {
  Symbol::Settings settings;
  settings.kindFlags = 1;
  settings.path = L"C:\\Symbols\\Door.sym";
  settings.scale = 0.5;
  settings.representation = 3;
  ASSERT_EQ(symbol->SetSettings(settings), S_OK);
  ContentWriter out;
  ASSERT_TRUE(symbol->WriteContent(out));
  ContentReader in(out.Bytes());
  Symbol* read = Symbol::ReadContent(in);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetSettings(), settings);
  read->Release();
  // The values must be written in exactly the order in which ReadContent takes them. The content
  // ends before any settings, and the reader must then fall back to default settings instead of
  // failing.
  ContentWriter older;  // a symbol as files held it before it had settings
  older.Point({1, 2});
  older.Points({{3, 4}});
  older.F64(1.5);
  older.I32(-1);
  older.Record(CLSID{});
  for (int i = 0; i < 3; ++i) older.Text(L"");
  ContentReader oldIn(older.Bytes());
  Symbol* old = Symbol::ReadContent(oldIn);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetSettings(), Symbol::Settings{});
  old->Release();
}

// A parametric symbol: Width (a length) and Label (a text), representations 1 and 2.
Symbol::Settings ParametricSettings() {
  Symbol::Settings settings;
  // The number after the name is the kind of value: 1 for Width, the same number the test below
  // passes to SetUomValue, and -1 for a text.
  settings.parameters = {{L"Width", 1, 0.5, L"", true, false}, {L"Label", -1, 0, L"A", false, true}};
  settings.representations = {{1, L"Plan"}, {2, L"Side"}};
  settings.representation = 1;
  return settings;
}

com::Ref<IVexEnumParameterContent> ContentsOf(std::vector<VexParameterContent> contents) {
  com::Ref<IVexEnumParameterContent> made;
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(CInputParameterContents::Create(static_cast<LONG>(contents.size()), contents.data(), made.put(), 0), S_OK);
  return made;
}

TEST_F(ElementsSymbol, AParametricSymbolTakesOnlyContentsOfItsOwnKindsAndKeepsThemInItsContent) {
  ASSERT_EQ(symbol->SetSettings(ParametricSettings()), S_OK);
  VexParameterContent width, label, wrong;
  width.SetUomValue(1, 0.75);
  label.SetString(L"B");
  // The text spells a number that would suit Width, but it is still refused: the kind of a content
  // counts, not whether it could be converted.
  wrong.SetString(L"0.75");
  struct Case {
    const char* what;
    com::Ref<IVexEnumParameterContent> contents;
    USHORT representation;
  } refused[] = {
      {"one content too few", ContentsOf({width}), 1},
      {"a text for a length", ContentsOf({wrong, label}), 1},
      {"a representation the symbol lacks", ContentsOf({width, label}), 3},
  };
  for (Case& c : refused) {
    EXPECT_EQ(symbol->Apply(c.contents.get(), c.representation, nullptr), E_INVALIDARG) << c.what;
    // A refused Apply must change nothing, not even the parameters whose contents would have
    // fitted.
    EXPECT_EQ(symbol->GetSettings(), ParametricSettings()) << c.what;
  }
  // Contents carry no names here and are matched by position, width to the first parameter and
  // label to the second. The temporary reference lives until the call has ended, so the bare
  // pointer stays valid.
  ASSERT_EQ(symbol->Apply(ContentsOf({width, label}).get(), 2, nullptr), S_OK);
  EXPECT_EQ(symbol->GetSettings().parameters[0].value, 0.75);
  EXPECT_EQ(symbol->GetSettings().parameters[1].text, L"B");
  EXPECT_EQ(symbol->GetSettings().representation, 2);
  // S_FALSE is a success code, so the exact value has to be compared.
  EXPECT_EQ(symbol->IsShown(1), S_FALSE);
  USHORT driven = 0;
  EXPECT_EQ(symbol->GetCount(&driven), S_OK);
  // Both parameters took a content, but only one of them is counted here.
  EXPECT_EQ(driven, 1);

  ContentWriter out;
  ASSERT_TRUE(symbol->WriteContent(out));
  ContentReader in(out.Bytes());
  Symbol* read = Symbol::ReadContent(in);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetSettings(), symbol->GetSettings());
  read->Release();
}

}  // namespace
}  // namespace drawcore::testing
