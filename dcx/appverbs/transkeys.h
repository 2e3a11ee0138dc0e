// The translators' key table: the sections and keys of their configuration (INI) files,
// each with its default text and number. A row without a key names a whole section.
#pragma once

#include <array>
#include <cstddef>

struct TranslatorKey {
  const wchar_t* section;
  const wchar_t* key;  // null: the whole section
  const wchar_t* text;
  int number;
};

inline constexpr size_t kTranslatorKeyCount = 65;
const std::array<TranslatorKey, kTranslatorKeyCount>& TranslatorKeys();

// The rows the translator page edits.
constexpr size_t kReadDefaultUnitsRow = 5;
constexpr size_t kReadViewTypeRow = 40;
constexpr size_t kReadViewNameRow = 41;
constexpr size_t kReadActiveViewRow = 45;
