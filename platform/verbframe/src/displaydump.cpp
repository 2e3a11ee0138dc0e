/*
 * Builds a JSON object from named writer functions held in one registry. Writers are registered by
 * name, often from static initialisers, and DisplayJson calls them in name order, leaving out
 * those that answer a discarded value. The view being dumped is shared through a global that is
 * set only while the writers run.
 */
#include "verbframe/displaydump.h"

#include <algorithm>
#include <map>

#include <cwctype>

#include "resfile/resfile.h"
#include "win/api.h"

namespace verbframe {
namespace {

std::map<std::string, DisplayEntryWriter>& Entries() {
  static std::map<std::string, DisplayEntryWriter> entries;
  return entries;
}

void* g_dumpView = nullptr;

struct SystemCursor {
  WORD id;
  const char* name;
};
constexpr SystemCursor kSystemCursors[] = {
    {32512, "arrow"},  {32513, "ibeam"},    {32514, "wait"},     {32515, "cross"},   {32516, "uparrow"},
    {32642, "sizenwse"}, {32643, "sizenesw"}, {32644, "sizewe"}, {32645, "sizens"}, {32646, "sizeall"},
    {32648, "no"},     {32649, "hand"},     {32650, "appstarting"}, {32651, "help"},
};

nlohmann::json CursorJson() {
  HCURSOR cursor = GetCursor();
  if (!cursor) return nullptr;
  // System cursors are matched by handle first and answer a name; other cursors answer the number
  // their image resource is named by.
  for (const SystemCursor& system : kSystemCursors)
    if (cursor == LoadCursor(nullptr, MAKEINTRESOURCE(system.id))) return system.name;
  const resfile::Image* image = win::ImageOf(cursor);
  if (!image) return nullptr;
  const std::wstring& name = image->name;
  // Nine digits at most: 999999999 still fits a 32-bit long, so stol cannot throw.
  if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), [](wchar_t c) { return std::iswdigit(c); }))
    return nullptr;  // a named cursor resource
  return std::stol(name);
}

const bool cursorRegistered = RegisterDisplayEntry("cursor", CursorJson);

}  // namespace

bool RegisterDisplayEntry(const std::string& name, DisplayEntryWriter writer) {
  // A later writer under the same name replaces the earlier one, and an empty writer removes the
  // entry.
  if (writer) Entries()[name] = std::move(writer);
  else Entries().erase(name);
  return true;
}

nlohmann::json DisplayJson(void* view) {
  g_dumpView = view;
  nlohmann::json display = nlohmann::json::object();
  for (const auto& [name, writer] : Entries()) {
    nlohmann::json entry = writer();
    if (!entry.is_discarded()) display[name] = std::move(entry);
  }
  g_dumpView = nullptr;
  return display;
}

void* DisplayDumpView() { return g_dumpView; }

}  // namespace verbframe
