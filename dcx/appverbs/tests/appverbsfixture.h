// A session in which the user runs the application's commands and acts in their sheet and
// dialogs; what a page showed is read from the records of the sheet's Look steps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "appverbsids.h"
#include "prefkeeper/preferences.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/file_answers.h"
#include "win/host.h"

namespace appverbs_testing {

using namespace shell::testing::steps;

// The general page's undo steps edit.
constexpr int IDC_UNDO_STEPS = 1021;

using namespace shell::testing::sheet_words;

class AppverbsSession : public shell::testing::SessionTest {
 protected:
  // Queues the sheet's steps and then the answer of the file dialog it opens.
  void RunWithFileDialog(const std::string& command, std::vector<Step> steps, const std::wstring& path) {
    QueueSheet(std::move(steps));
    QueueFileDialog(path);
    StartCommand(command);
    session->Pump();
  }
  void QueueFileDialog(const std::wstring& path) { session->QueueAnswer(win::FileDialogAnswer(path)); }
  // Writes a registry value below the application's settings (root HKCU or HKLM).
  void SetSetting(const std::string& root, const std::string& key, const std::string& name, const std::string& value) {
    std::string error;
    const std::string path = root + "\\Software\\Norvel\\Applications\\Draft2D" + (key.empty() ? "" : "\\" + key);
    ASSERT_TRUE(session->SetRegistryValue(RootOf(root), path.substr(root.size() + 1), name, value, false, &error))
        << error;
  }
  static HKEY RootOf(const std::string& root) { return root == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }
  static std::string Pref(const std::string& name) { return prefkeeper::GetPreference(name).value_or("?"); }
  static void SetPref(const std::string& name, const std::string& value) {
    ASSERT_EQ(prefkeeper::SetPreference(name, value), S_OK) << name << " " << value;
  }

  std::vector<win::Event> Recorded(const std::string& type) { return session->Events().OfType(type); }
  size_t Errors() { return Recorded("error").size(); }
};

}  // namespace appverbs_testing
