// The class-object exports of a server module opened in the test's own process, for the tests
// of a module that serves its classes itself: its DllGetClassObject and DllCanUnloadNow, held
// open while the object lives.
#pragma once

#include <dlfcn.h>

#include <string>

#include "com/unknown.h"
#include "shell/sessiontest.h"

namespace shell::testing {

class ServerModuleExports {
 public:
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  // Whether the module is opened only when the engine has already loaded it, or loaded here
  // when it has not.
  enum class Open { IfLoaded, LoadingIt };

  ServerModuleExports(const std::string& moduleFile, Open open) {
    const std::string path = (ModulesFolder() / moduleFile).string();
    module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module_ && open == Open::LoadingIt) module_ = ::dlopen(path.c_str(), RTLD_NOW);
    if (!module_) return;
    getClassObject = reinterpret_cast<GetClassObject>(::dlsym(module_, "DllGetClassObject"));
    canUnload = reinterpret_cast<CanUnloadNow>(::dlsym(module_, "DllCanUnloadNow"));
  }
  ~ServerModuleExports() {
    if (module_) ::dlclose(module_);
  }
  ServerModuleExports(const ServerModuleExports&) = delete;
  ServerModuleExports& operator=(const ServerModuleExports&) = delete;

  bool Found() const { return getClassObject && canUnload; }

  GetClassObject getClassObject = nullptr;
  CanUnloadNow canUnload = nullptr;

 private:
  void* module_ = nullptr;
};

}  // namespace shell::testing
