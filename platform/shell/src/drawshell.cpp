// drawshell [--modules DIR] [--registry DIR] SCRIPT
// Registers the modules, plays the session script and reports what went wrong by line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "resfile/utf8.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"

namespace {

std::filesystem::path DefaultModulesFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("modules") : exe.parent_path().parent_path() / "modules";
}

std::filesystem::path DefaultRegistryFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "drawshell";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "drawshell";
  return std::filesystem::current_path() / ".drawshell";
}

int Usage() {
  std::cerr << "usage: drawshell [--modules DIR] [--registry DIR] SCRIPT\n";
  return 2;
}

std::string Narrow(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

}  // namespace

int main(int argc, char** argv) {
  shell::SessionOptions options{DefaultModulesFolder(), DefaultRegistryFolder()};
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--modules" || arg == "--registry") && i + 1 < argc) {
      (arg == "--modules" ? options.modulesFolder : options.registryFolder) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();
  std::ifstream in(script);
  if (!in) {
    std::cerr << "drawshell: cannot read '" << script << "'\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.registryFolder, ec);

  shell::Session session(options);
  for (const auto& c : session.RegisterModules()) {
    wchar_t id[40] = {};
    StringFromGUID2(c.clsid, id, 40);
    std::cout << "registered " << Narrow(c.moduleFile) << " " << Narrow(id) << " " << Narrow(c.progId) << "\n";
  }
  return shell::ScriptPlayer(session, script, std::cerr).PlayText(in);
}
