// Finds files of the modules folder by name, the way the loader does: names match without
// regard to case, and nothing outside the folder is ever handed out.
#pragma once

#include <filesystem>
#include <string_view>

namespace basekit {

class ModuleFolder {
 public:
  enum class Result { Found, Missing, Outside };

  explicit ModuleFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // name: a file name or a relative path below the folder (an absolute path is taken as
  // it stands). Found gives the file's full path with its symbolic links resolved; Outside
  // when that path does not lie in the folder (through "..", a link or an absolute path).
  Result Find(std::wstring_view name, std::filesystem::path& found) const;

 private:
  static bool FindEntry(const std::filesystem::path& dir, const std::filesystem::path& name,
                        std::filesystem::path& entry);

  std::filesystem::path folder_;
};

}  // namespace basekit
