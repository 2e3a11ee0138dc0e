// A session in which the user runs the sheet setup command and acts in its sheet; what the
// sheet showed is read from the records of its Look steps, what it wrote from the dump's
// sheets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx/propertysheet.h"
#include "pagesetupids.h"
#include "prefkeeper/prefhelper.h"
#include "prefkeeper/preferences.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/host.h"

namespace pagesetup_testing {

using namespace shell::testing::steps;

constexpr double kInch = 0.0254;

using namespace shell::testing::sheet_words;

class PageSetupSession : public shell::testing::SessionTest {
 protected:
  // Queues the user's steps in the sheet (and the answers of message boxes it raises), then
  // runs the command; whether it started and answered success.
  bool Run(std::vector<Step> steps, int messageBoxes = 0) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
    for (int i = 0; i < messageBoxes; ++i) QueueMessageBoxAnswer();
    std::string error;
    const bool started = session->Start("SheetSetup_Command", "", &error);
    session->Pump();
    return started;
  }
  void AddSheet(const std::wstring& name, bool background) {
    std::string error;
    ASSERT_TRUE(session->AddSheet(name, background, &error)) << error;
  }
  void ShowSheet(const std::wstring& name) {
    std::string error;
    ASSERT_TRUE(session->ShowSheet(name, &error)) << error;
  }
  void SetPrinter(const std::wstring& name, double width, double height) {
    auto& input = win::Host::Current().Input();
    input.printerName = name;
    input.printerWidthInches = width;
    input.printerHeightInches = height;
  }
  // The dump's record of the sheet named, null when there is none.
  nlohmann::json Sheet(const std::string& name) {
    const nlohmann::json dump = Dump();
    for (const auto& sheet : dump["sheets"])
      if (sheet["name"] == name) return sheet;
    return nullptr;
  }
  nlohmann::json FirstSheet() { return Dump()["sheets"][0]; }
  static std::string Pref(const std::string& name) { return prefkeeper::GetPreference(name).value_or("?"); }
  // A value the sheet saved as a default through the preference helper ("?" for none).
  static std::string Stored(const char* key) {
    KalPrefHelper prefs;
    prefs.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
    long number = 0;
    if (SUCCEEDED(prefs.GetPrefLong(nullptr, key, &number))) return std::to_string(number);
    std::wstring text;
    if (SUCCEEDED(prefs.GetPrefString(nullptr, key, &text))) return resfile::WideToUtf8Lossy(text);
    return "?";
  }

  std::vector<win::Event> Recorded(const std::string& type) { return session->Events().OfType(type); }
  // What a `look CONTROL` step recorded last for the control.
  win::Event Looked(int control) {
    win::Event found;
    for (const win::Event& event : Recorded("sheetControl"))
      if (event.textId == control) found = event;
    return found;
  }
};

}  // namespace pagesetup_testing
