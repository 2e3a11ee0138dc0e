// A session in a folder that holds one module file alone, without the resource library it
// looks for: a module that runs without its library registers there every class it
// registers from the modules folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "shell/session.h"
#include "shell/tempfolder.h"

namespace shell::testing {

class ModuleAloneSession {
 public:
  explicit ModuleAloneSession(const std::string& moduleFile)
      : classes_(RegisteredClasses(resfile::Utf8ToWideLossy(moduleFile)).size()),
        folder_(std::filesystem::path(moduleFile).stem().string() + "-alone") {
    std::filesystem::copy_file(ModulesFolder() / moduleFile, folder_.Path() / moduleFile);
    session_.emplace(SessionOptions{folder_.Path(), {}});
    EXPECT_EQ(session_->RegisterModules().size(), classes_) << "alone it registers every class of the module";
  }
  Session& operator*() { return *session_; }

 private:
  size_t classes_;
  TempFolder folder_;
  std::optional<Session> session_;
};

}  // namespace shell::testing
