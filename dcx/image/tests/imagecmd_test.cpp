#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawcore/testing/picturefiles.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "imagefixture.h"
#include "prefkeeper/prefsplacement.h"

namespace image_testing {
namespace {

using shell::testing::ClassRows;

class image_Module : public shell::testing::ModuleTest {};

TEST_F(image_Module, RegistersItsCommandAndNeedsItsResourceLibrary) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"image.dcx"),
            (ClassRows{{L"Image_Command", L"{5C1B0BA0-7AE3-11D0-AFDD-080036F4FC01}"}}));
  shell::testing::ExpectNoLoadWithoutResourceLibrary("image.dcx", "Image_Command");
}

class image_Command : public ImageSession {
 protected:
  LONG State() { return session->Commands()->CommandState(CLSID_ImageCmd, nullptr, 0); }
  size_t Steps() { return UndoSteps(); }
};

// Enabled only where the picture component is registered.
TEST_F(image_Command, IsEnabledOnlyWhereThePictureLibraryIsRegistered) {
  EXPECT_EQ(State(), kVexCommandEnabled);
  ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, kInsertImageKey), ERROR_SUCCESS);
  EXPECT_EQ(State(), kVexCommandDisabled);
}

// A key without a default value names "picinsert.dll"; one naming no library is a missing
// library: nothing is inserted and nothing said.
TEST_F(image_Command, FindsThePictureLibraryByTheKeysDefaultValue) {
  for (const wchar_t* value : {L"", L"nosuchlibrary.dll"}) {
    Fresh();
    if (value[0] == L'\0') {
      ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, kInsertImageKey), ERROR_SUCCESS);
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kInsertImageKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    } else {
      RegisterPictureLibrary(value);
    }
    StartWith(picture);
    const bool found = value[0] == L'\0';
    EXPECT_EQ(Frames().size(), found ? 1u : 0u) << resfile::WideToUtf8Lossy(value);
    EXPECT_EQ(session->Events().OfType("dialog").size(), found ? 1u : 0u);
    EXPECT_EQ(CommandRuns(), found);
    EXPECT_EQ(Errors(), 0u);
  }
}

// "IsActive" is "0" after the creation, also when it failed; the reference-file preferences
// are as they were.
TEST_F(image_Command, LeavesIsActiveOffAndTheReferencePreferencesAsTheyWere) {
  KalPrefsReferenceFiles prefs;
  prefs.SetLocationScale(2);
  prefs.SetCustomScaleX(3.5);
  for (bool fails : {false, true}) {
    if (setMode) setMode(fails ? EmbedrtTestMode::kNegativeResult : EmbedrtTestMode::kNormal, 0);
    StartWith(picture);
    EXPECT_EQ(IsActive(), L"0") << fails;
    EXPECT_EQ(session->Events().OfType("oleCreate").size(), fails ? 2u : 1u);
    int scale = 0;
    double custom = 0;
    prefs.GetLocationScale(&scale);
    prefs.GetCustomScaleX(&custom);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(custom, 3.5);
    EXPECT_EQ(Errors(), fails ? 1u : 0u) << "a failed creation is reported";
    session->Key(VK_ESCAPE);
  }
}

// One table over the placements: where the frame's lower-left corner ends and at which scale,
// each one step named "Insert Image" that ends the command and undoes to nothing.
TEST_F(image_Command, PlacesByClickBoxEscapeAndSheetScale) {
  enum class Gesture { Click, Drag, Escape, RightClick, CtrlRightClick };
  struct Case {
    const char* name;
    Gesture gesture;
    double x1, y1, x2, y2;
    bool placed;
    double x, y, scale;
  };
  const double h = 0.5 * kInch, boxScale = 0.05 / kInch;
  const Case cases[] = {
      {"click: upper-left corner at the click", Gesture::Click, 0.05, 0.25, 0, 0, true, 0.05, 0.25 - h, 1.0},
      {"drag: into the box, proportions kept", Gesture::Drag, 0.05, 0.05, 0.1, 0.2, true, 0.05, 0.05, boxScale},
      {"drag right to left: the box's lower-left corner", Gesture::Drag, 0.1, 0.1, 0.05, 0.2, true, 0.05, 0.1, boxScale},
      {"straight drag: a click at the press point", Gesture::Drag, 0.05, 0.1, 0.15, 0.1, true, 0.05, 0.1 - h, 1.0},
      {"escape: where it was made", Gesture::Escape, 0, 0, 0, 0, true, 0.2, 0.15, 1.0},
      {"right click: removed", Gesture::RightClick, 0.1, 0.1, 0, 0, false, 0, 0, 0},
      {"ctrl right click: the sheet's scale", Gesture::CtrlRightClick, 0.1, 0.1, 0, 0, true, 0.2, 0.15, 4.0},
  };
  for (const Case& c : cases) {
    Fresh();
    if (c.gesture == Gesture::CtrlRightClick) Sheet().SetScale(0.25);
    const size_t before = Steps();
    StartWith(picture);
    ASSERT_TRUE(CommandRuns()) << c.name;
    switch (c.gesture) {
      case Gesture::Click: Click(c.x1, c.y1); break;
      case Gesture::Drag: session->Drag(c.x1, c.y1, c.x2, c.y2, 4); break;
      case Gesture::Escape: session->Key(VK_ESCAPE); break;
      case Gesture::RightClick: RightClick(c.x1, c.y1); break;
      case Gesture::CtrlRightClick:
        session->KeyDown(VK_CONTROL);
        RightClick(c.x1, c.y1);
        session->KeyUp(VK_CONTROL);
        break;
    }
    EXPECT_FALSE(CommandRuns()) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    ASSERT_EQ(Frames().size(), c.placed ? 1u : 0u) << c.name;
    ASSERT_EQ(Steps(), before + (c.placed ? 1u : 0u)) << c.name;
    if (!c.placed) continue;
    EXPECT_EQ(UndoNames().front(), L"Insert Image") << c.name;
    const nlohmann::json frame = Frame();
    EXPECT_NEAR(frame["origin"][0].get<double>(), c.x, 1e-9) << c.name;
    EXPECT_NEAR(frame["origin"][1].get<double>(), c.y, 1e-9) << c.name;
    EXPECT_NEAR(frame["scale"].get<double>(), c.scale, 1e-9) << c.name;
    ASSERT_TRUE(Undo()) << c.name;
    EXPECT_TRUE(Frames().empty()) << c.name << ": undo restores the document";
  }
}

// After a left-button placement the sheet is fitted around the picture (the location-scale
// preference is 1 by default).
TEST_F(image_Command, FitsTheSheetAroundThePicture) {
  const std::string wide = WriteFile("wide.png", Png(96 * 20, 48));  // 0.508 wide: 2.35 sheets
  struct Case {
    const char* name;
    std::string file;
    double clickX, clickY;
    bool readOnly;
    double sheetScale, scale, originX, originY;
    size_t changed;
  };
  const double h = 0.5 * kInch;
  const Case cases[] = {
      {"larger: 1:3 and the origin at its corner", wide, 0.0, 0.1, false, 1.0, 1.0 / 3, 0.0, 0.1 - h, 1},
      {"larger in a read-only document: not marked changed", wide, 0.0, 0.1, true, 1.0, 1.0 / 3, 0.0, 0.1 - h, 0},
      {"smaller, outside: the origin moves", picture, 0.5, 0.5, false, 1.0, 1.0, 0.5, 0.5 - h, 0},
      {"smaller, inside: nothing changes", picture, 0.05, 0.1, false, 1.0, 1.0, 0.0, 0.0, 0},
      // At 1:2 the sheet spans twice the paper in the model; the picture is measured against the
      // paper, which it fits at full size.
      {"1:2, beyond the paper's width: the origin moves", picture, 0.3, 0.2, false, 0.5, 0.5, 0.3, 0.2 - h, 0},
      {"1:2, on the paper: nothing changes", picture, 0.05, 0.1, false, 0.5, 0.5, 0.0, 0.0, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    Doc()->SetReadOnly(c.readOnly);
    Sheet().SetScale(c.sheetScale);
    StartWith(c.file);
    Click(c.clickX, c.clickY);
    double scale = 0, x = 0, y = 0;
    Sheet().GetScale(&scale);
    Sheet().GetOrigin(&x, &y);
    EXPECT_NEAR(scale, c.scale, 1e-12) << c.name;
    EXPECT_NEAR(x, c.originX, 1e-12) << c.name;
    EXPECT_NEAR(y, c.originY, 1e-12) << c.name;
    EXPECT_EQ(session->Events().OfType("documentChanged").size(), c.changed) << c.name;
    EXPECT_EQ(Steps(), 1u) << c.name << ": the fit is part of the placement's step";
    ASSERT_TRUE(Undo());
    Sheet().GetScale(&scale);
    EXPECT_EQ(scale, c.sheetScale) << c.name << ": undone with the placement";
  }
}

// A sheet with a background sheet: the picture is measured with the background detached
// (updates released, flushed and held again meanwhile), and the background and its flag are
// back afterwards, also after the command.
TEST_F(image_Command, MeasuresThePictureWithTheBackgroundSheetDetached) {
  drawcore::Sheet* border = nullptr;
  for (bool withBackground : {true, false}) {
    Fresh();
    if (withBackground) {
      ASSERT_EQ(Doc()->AddSheet(L"Border", true, &border), S_OK);
      ASSERT_EQ(Sheet().SetBackgroundSheet(static_cast<IDispatch*>(border)), S_OK);
      ASSERT_EQ(Sheet().SetBackgroundVisible(-1), S_OK);
    }
    StartWith(picture);
    drawcore::EngineCallLog().clear();
    Click(0.05, 0.25);
    size_t flushes = 0;
    for (const auto& call : drawcore::EngineCallLog()) flushes += call.name == "EngFlushUpdates";
    EXPECT_EQ(flushes > 0, withBackground);
    EXPECT_EQ(Sheet().Background(), withBackground ? border : nullptr);
    if (withBackground) {
      EXPECT_TRUE(Sheet().BackgroundVisible()) << "the flag as it was";
    }
    EXPECT_EQ(Errors(), 0u);
  }
}

// Bad input loses nothing: a file that is no picture is refused in the dialog (the scripted
// user then cancels), and a failing engine call in a placement is reported and leaves no
// half-placed frame.
TEST_F(image_Command, BadInputLosesNothing) {
  const std::string text = WriteFile("notes.txt", "not a picture");
  AnswerPicture(text);
  session->QueueAnswer({.kind = win::UserAnswer::Kind::MessageBox, .id = IDOK, .controls = {}, .button = IDOK, .steps = {}});
  StartCommand("Image_Command");
  EXPECT_EQ(session->Events().OfType("messageBox").size(), 1u);
  EXPECT_TRUE(Frames().empty());
  EXPECT_FALSE(CommandRuns());
  EXPECT_EQ(Steps(), 0u);
  const std::pair<const char*, std::function<void()>> placements[] = {
      {"click", [&] { Click(0.05, 0.25); }},
      {"box", [&] { session->Drag(0.05, 0.05, 0.1, 0.2, 4); }},
      {"escape", [&] { session->Key(VK_ESCAPE); }},
  };
  for (const auto& [name, place] : placements) {
    Fresh();
    StartWith(picture);
    FailEngineCall("EngNotifyModify");
    place();
    EXPECT_GE(Errors(), 1u) << name;
    EXPECT_FALSE(CommandRuns()) << name;
    EXPECT_TRUE(Frames().empty()) << name << ": no half-placed frame";
    EXPECT_EQ(Steps(), 0u) << name;
  }
}

// A picture whose header claims more than a drawing holds is refused in the dialog at once,
// undecoded, with a message that names the file and the limit; nothing is placed.
TEST_F(image_Command, AHugePictureIsRefusedNamingTheFileAndTheLimit) {
  const std::pair<const char*, std::string> files[] = {
      {"wide.bmp", drawcore::testing::Bitmap(16000, 16000, false)},
      {"huge.bmp", drawcore::testing::Bitmap(20000, 20000, false)},
      {"huge.gif", drawcore::testing::Gif(20000, 20000)},
  };
  for (const auto& [name, bytes] : files) {
    Fresh();
    const std::string path = WriteFile(name, bytes);
    AnswerPicture(path);
    StartCommand("Image_Command");
    const std::vector<win::Event> boxes = session->Events().OfType("messageBox");
    ASSERT_EQ(boxes.size(), 1u) << name;
    const std::wstring text = boxes[0].text;
    EXPECT_EQ(text.find(L"\"" + resfile::Utf8ToWideLossy(path) + L"\" claims"), 0u) << text;
    EXPECT_NE(text.find(L"at most 64 megapixels (256 MB decoded)"), std::wstring::npos) << text;
    EXPECT_TRUE(Frames().empty()) << name;
    EXPECT_FALSE(CommandRuns()) << name;
    EXPECT_EQ(Steps(), 0u) << name;
  }
}

// Only a regular file that decodes whole is a picture: a folder, a pipe, a device and each kind
// of damaged picture are refused in the dialog at once, with a message that names the file and
// what is wrong with it; nothing is placed.
TEST_F(image_Command, AFileThatIsNoWholePictureIsRefusedNamingIt) {
  for (const auto& [file, says] : drawcore::testing::RefusedPictures(folder->Path())) {
    const std::string path = file.string();
    Fresh();
    AnswerPicture(path);
    StartCommand("Image_Command");
    const std::vector<win::Event> boxes = session->Events().OfType("messageBox");
    ASSERT_EQ(boxes.size(), 1u) << path;
    EXPECT_EQ(boxes[0].text.find(L"\"" + resfile::Utf8ToWideLossy(path) + L"\"" + says), 0u) << boxes[0].text;
    EXPECT_TRUE(Frames().empty()) << path;
    EXPECT_FALSE(CommandRuns()) << path;
    EXPECT_EQ(Steps(), 0u) << path;
  }
}

}  // namespace
}  // namespace image_testing
