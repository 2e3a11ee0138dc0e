// drawshell [--verbose] [--modules DIR] [--registry DIR] [--open FILE] SCRIPT
// Registers the modules, plays the session script and reports what went wrong by line.
// Registration is told on stdout only where it changed the registry, unless --verbose asks
// for every class registered and every module opened in a probe process.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resfile/utf8.h"
#include "shell/script.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"
#include "win/load_probes.h"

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
  std::cerr << "usage: drawshell [--verbose] [--modules DIR] [--registry DIR] [--open FILE] SCRIPT\n";
  return 2;
}

std::string Narrow(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

// The session's error records (a module that did not load and why, a damaged registry file
// replaced, a resource library that failed its check): a failure's reason is often there.
void PrintErrorEvents(shell::Session& session) {
  for (const win::Event& e : session.Events().OfType("error")) {
    std::cerr << "drawshell: error";
    if (e.hr != S_OK) {
      char hr[16];
      std::snprintf(hr, sizeof hr, "0x%08X", static_cast<unsigned>(e.hr));
      std::cerr << " " << hr;
    }
    if (!e.text.empty()) std::cerr << ": " << shell::ShownWord(Narrow(e.text), 1000);
    if (!e.source.empty()) std::cerr << " (" << std::filesystem::path(e.source).filename().string() << ":" << e.line << ")";
    std::cerr << "\n";
  }
}

// The classes registered (those the registry lacked, or all when verbose) and, when verbose,
// the modules opened in a probe process; a module whose verdict the registry kept is not.
void PrintRegistration(const std::vector<shell::RegisteredClass>& classes, bool verbose) {
  for (const auto& c : classes) {
    if (!c.changed && !verbose) continue;
    wchar_t id[40] = {};
    StringFromGUID2(c.clsid, id, 40);
    std::cout << "registered " << Narrow(c.moduleFile) << " " << Narrow(id) << " " << Narrow(c.progId) << "\n";
  }
  if (!verbose) return;
  for (const win::LoadProbeRun& probe : win::LoadProbesRun())
    std::cout << "probed " << probe.file.filename().string() << (probe.survived ? ": opens" : ": refused") << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  shell::SessionOptions options{DefaultModulesFolder(), DefaultRegistryFolder()};
  std::string script;
  std::filesystem::path start;  // the document file the session starts from
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--verbose") {
      verbose = true;
    } else if ((arg == "--modules" || arg == "--registry") && i + 1 < argc) {
      (arg == "--modules" ? options.modulesFolder : options.registryFolder) = argv[++i];
    } else if (arg == "--open" && i + 1 < argc && start.empty()) {
      start = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();
  std::error_code ec;
  if (std::filesystem::is_directory(script, ec)) {
    std::cerr << "drawshell: '" << shell::ShownWord(script) << "' is a folder, not a script\n";
    return 2;
  }
  std::ifstream in(script);
  if (!in) {
    std::cerr << "drawshell: cannot read '" << shell::ShownWord(script) << "'\n";
    return 2;
  }
  // Resolved once: the modules are looked up and the registry written from other folders.
  options.modulesFolder = std::filesystem::absolute(options.modulesFolder, ec);
  options.registryFolder = std::filesystem::absolute(options.registryFolder, ec);
  std::filesystem::create_directories(options.registryFolder, ec);

  shell::Session session(options);
  PrintRegistration(session.RegisterModules(), verbose);
  if (std::string error; !start.empty() && !session.OpenDocumentFile(start, &error)) {
    std::cerr << "drawshell: " << shell::ShownWord(error, 1000) << "\n";
    PrintErrorEvents(session);
    return 1;
  }
  int code = shell::ScriptPlayer(session, script, std::cerr).PlayText(in);
  PrintErrorEvents(session);
  return code;
}
