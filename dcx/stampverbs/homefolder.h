// The symbol browser's home folder from the "Browse-Home" preference: lowercased; a value
// that holds the marker "<application.path>" stands for the folder of the running program,
// each "..\" after the marker climbing one folder ("/" counts as "\").
#pragma once

#include <optional>
#include <string>

inline constexpr wchar_t kApplicationPathMarker[] = L"<application.path>";

// The text with every letter lowercased, as folders are compared.
std::wstring Lowercase(std::wstring text);
// The home folder for the preference's value and the program's file.
std::wstring ResolveHomeFolder(const std::wstring& value, const std::wstring& programFile);
// The home folder the preferences name; none when "Browse-Home" cannot be read.
std::optional<std::wstring> ReadHomeFolder();
