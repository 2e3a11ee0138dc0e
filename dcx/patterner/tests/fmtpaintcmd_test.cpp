// The format painter as the user runs it: the one selected element is the source, every
// target clicked or fenced takes its line format as one undo step, a target without a line
// format stays as it is, and the source is selected again at the end.
#include <gtest/gtest.h>

#include "drawcore/element_interfaces.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/text_box.h"
#include "patternerfixture.h"

namespace patterner_testing {
namespace {

class patterner_FormatPainter : public PatternSession {
 protected:
  // A red source line half a unit wide in style "Thick", selected, and the painter started.
  drawcore::Line* StartOnASource() {
    drawcore::Line* source = AddLine(0, 0, 10, 0);
    com::Ref<IVexLinearSymbology> symbology;
    EXPECT_EQ(source->Identity()->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()), S_OK);
    symbology->SetColor(0x0000FF);
    symbology->SetWidth(0.5);
    symbology->SetStyleName(L"Thick");
    Select({source});
    return source;
  }
  nlohmann::json SymbologyOf(size_t line) { return Lines()[line]["symbology"]; }
};

TEST_F(patterner_FormatPainter, NoneOrTwoSelectedElementsShowTheirMessageAndEndTheCommand) {
  struct Case {
    int selected;
    long message;
  };
  for (const Case& c : {Case{0, 12445}, Case{2, 12446}}) {
    Fresh();
    drawcore::Line* a = AddLine(0, 0, 10, 0);
    drawcore::Line* b = AddLine(0, 5, 10, 5);
    if (c.selected == 2) Select({a, b});
    StartCommand("Format Painter Command");
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.selected;
    EXPECT_EQ(boxes[0].textId, c.message);
    EXPECT_FALSE(Running());
  }
}

TEST_F(patterner_FormatPainter, EachClickedTargetTakesTheSourcesFormatAsOneUndoStep) {
  StartOnASource();
  AddLine(0, 5, 10, 5);
  PutDirectly(drawcore::TextBox::CreateSized({20, 20}, 6, 3, 0));
  const nlohmann::json targetBefore = SymbologyOf(1);
  const size_t steps = UndoSteps();
  StartCommand("Format Painter Command");
  EXPECT_EQ(Prompt(), L"Click the elements to take the format, or drag a fence around them.");
  EXPECT_TRUE(Selected().empty()) << "the source waits aside";

  Click(5, 5);
  EXPECT_EQ(SymbologyOf(1), SymbologyOf(0));
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Format Painter");

  Click(23, 18.5);
  EXPECT_EQ(UndoSteps(), steps + 1) << "a text box without a line format takes nothing and opens no step";

  ASSERT_TRUE(Undo());
  EXPECT_EQ(SymbologyOf(1), targetBefore) << "undo restores the target's format";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(patterner_FormatPainter, AFenceTakesOnlyTheElementsWhollyInsideIt) {
  StartOnASource();
  AddLine(0, 5, 10, 5);     // inside the fence
  AddLine(5, 6, 5, 20);     // across its border
  const nlohmann::json crossingBefore = SymbologyOf(2);
  StartCommand("Format Painter Command");
  session->Drag(-1, 3, 12, 8, 4);
  EXPECT_EQ(SymbologyOf(1), SymbologyOf(0));
  EXPECT_EQ(SymbologyOf(2), crossingBefore);
}

TEST_F(patterner_FormatPainter, TheSourceAloneIsSelectedAtTheEnd) {
  drawcore::Line* source = StartOnASource();
  AddLine(0, 5, 10, 5);
  StartCommand("Format Painter Command");
  Click(5, 5);
  RightClick(50, 50);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Selected(), std::vector<long>{source->Id()});
}

}  // namespace
}  // namespace patterner_testing
