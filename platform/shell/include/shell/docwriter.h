// The session's document written out: the JSON dump that tests and outside checks read,
// and the SVG picture of the drawing.
#pragma once

#include <filesystem>
#include <string>

namespace shell {

class Session;

std::string DocumentJson(const Session& session);
std::string DocumentSvg(const Session& session);
// Writes beside the target and renames over it, so a reader never sees half a file.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::string* error);

}  // namespace shell
