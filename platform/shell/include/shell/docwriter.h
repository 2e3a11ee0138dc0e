// The session's document written out: the JSON dump that tests and outside checks read,
// and the SVG picture of the drawing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "win/file_target.h"

namespace shell {

class Session;

// Where text goes as it is written, a chunk at a time.
using TextSink = win::TextSink;

// The dump streams through a small buffer into write, so its size costs no memory.
void WriteDocumentJson(const Session& session, const TextSink& write);
std::string DocumentJson(const Session& session);
std::string DocumentSvg(const Session& session);

// Writes beside the target and renames over it, so a reader never sees half a file; refuses
// a target that is no regular file (win/file_target.h).
bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::string* error);
// The same for text that produce hands to its sink piece by piece.
bool WriteStreamedFile(const std::filesystem::path& file, const std::function<void(const TextSink&)>& produce,
                       std::string* error);

}  // namespace shell
