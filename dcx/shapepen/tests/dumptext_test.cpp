// The dump's text, byte for byte: a session that leaves every kind of element (with
// attribute sets, a hidden one, a dimension on a rectangle's side), the relationships the
// line command makes, a step undone, a selection, a refused ribbon entry (its beep) and a
// placement still running must write exactly the text that readers of the dump have
// always been given (data/dump_golden.json).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/sheet.h"
#include "picturex/picturex.h"
#include "planar/ellipses.h"
#include "shapepenfixture.h"
#include "shell/scriptplayer.h"

namespace shapepen_testing {
namespace {

constexpr const char* kScript = R"(view 800 600 0.1 0 0
start Line_Command
click 10 10
click 30 10
type 1008 15
click 30 20
key ESCAPE
start Circle_Command CENTER
click 45 15
click 49 15
start {B01E13B2-E9BD-11CD-BFE5-08003601C5EA} 3PT
click 10 40
click 20 40
click 15 45
start Ellipse_Command CENTER
click 50 40
click 50 44
click 56 40
start Rectangle_Command
click 60 10
click 70 10
click 70 18
start Point_Command
click 75 50
start BspCurve_Command
click 10 25
click 20 30
click 30 25
rclick 40 30
start Point_Command
click 76 52
undo 1
start KALNWArrow_Command
click 20 10
start Line_Command
click 5 55
type 1008 abc
move 12 57
)";

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class shapepen_DumpText : public LineSession {
 protected:
  void SetUp() override { NewSession(); }

  // What no command places: an elliptical arc, a hidden one with attribute sets, and a
  // dimension on a side of the rectangle.
  void AddByProgram() {
    G2dArc arc{};
    tagGPosition2d centre{40, 45};
    int status = 0;
    G2dEllipseFromCenterAxes(&centre, 6, 3, 0.5, &arc.ellipse, &status);
    arc.start = 0.1;
    arc.end = 0.6;
    com::Ref<IUnknown> element;
    ASSERT_EQ(PixCreateEllipticalArc(nullptr, &arc, 0, element.put(), 0), S_OK);
    ASSERT_EQ(PixCreateEllipticalArc(nullptr, &arc, 0, element.put(), 0), S_OK);
    drawcore::Element* hidden = drawcore::Element::From(element.get());
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 4;
    ASSERT_EQ(hidden->SetAttributes({drawcore::AttributeSet{L"_Tag \"one\"\n", {drawcore::AttributeValue(L"n", number)}}}),
              S_OK);
    ASSERT_EQ(hidden->SetDisplayFlags(kVexDisplayHidden, 1), S_OK);
  }

  void AddDimension() {
    drawcore::Element* rectangle = nullptr;
    for (drawcore::Element* element : session->Document()->Elements())
      if (std::string(element->KindName()) == "rectangle") rectangle = element;
    ASSERT_NE(rectangle, nullptr);
    tagVexSTRING name{};
    EngStringInitA(&name, "l0");
    com::Ref<IUnknown> side;
    auto members = COM_QUERY_AS(IVexNamedMembers, rectangle->Identity());
    ASSERT_TRUE(members);
    ASSERT_EQ(members->GetNamedMember(&name, side.put()), S_OK);
    members.reset();
    EngStringFree(&name);
    com::Ref<IUnknown> dimension;
    ASSERT_EQ(PixPlaceLineLengthDimension(session->Document()->RootSheet()->Identity(), side.get(), 0, 0, 0, 0, 1,
                                          dimension.put(), 0),
              S_OK);
    auto driving = COM_QUERY_AS(IVexDimension, dimension.get());  // a locked value: the dimension drives
    ASSERT_TRUE(driving);
    ASSERT_EQ(driving->SetDriving(VARIANT_TRUE), S_OK);
  }

  void Play(const std::string& script) {
    std::istringstream text(script);
    std::ostringstream errors;
    ASSERT_EQ(shell::ScriptPlayer(*session, "dump", errors).PlayText(text), shell::ScriptPlayer::kDone) << errors.str();
  }
};

TEST_F(shapepen_DumpText, TheDumpIsWrittenAsItHasAlwaysBeen) {
  AddByProgram();
  const std::string script = kScript;
  const size_t secondPoint = script.find("start Point_Command\nclick 76 52");
  Play(script.substr(0, secondPoint));
  session->StopActiveCommand();
  session->Document()->Undo().BeginGroup(1, L"Dimension");
  AddDimension();
  session->Document()->Undo().EndGroup(false);
  // The refused text is typed as the user types it; a script would stop there.
  const std::string refused = "type 1008 abc\n";
  const size_t typed = script.find(refused);
  Play(script.substr(secondPoint, typed - secondPoint));
  TypeRefused(1008, "abc");
  Play(script.substr(typed + refused.size()));

  const std::string text = session->DumpText();
  const std::filesystem::path golden = SHAPEPEN_DUMP_GOLDEN;
  const std::string expected = Read(golden);
  ASSERT_FALSE(expected.empty()) << golden;
  if (text != expected) {
    const std::filesystem::path written = std::filesystem::temp_directory_path() / "dump_written.json";
    std::ofstream(written, std::ios::binary) << text;
    FAIL() << "the dump differs from " << golden << "; the text written is in " << written;
  }
}

}  // namespace
}  // namespace shapepen_testing
