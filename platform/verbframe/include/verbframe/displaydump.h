// The "display" section of the session's dump: what the views show beside the document
// while a command runs (cursor, highlights, the selected-element list's display transform,
// dynamics, the running command's ribbon buttons). Each entry is written by the piece that
// shows it, through one registration point:
//
//   // in the source file of the display object, at namespace scope:
//   const bool registered = verbframe::RegisterDisplayEntry("highlights", [] {
//     nlohmann::json shown = nlohmann::json::array();
//     for (const VexHiliteElement* h : Alive()) shown.push_back(...);
//     return shown;
//   });
//
// The writer is asked at every dump; the entries appear in the order of their names. A
// writer that has nothing to show answers nlohmann::json::value_t::discarded and its entry
// is left out. A
// second registration under a name replaces the first; an empty writer removes the entry. Entries built in here: "cursor"
// (the resource id of the cursor set last, the name of a system cursor such as "wait", or
// null), "dynamics" (per shown dynamics list its curves' kinds) and "buttons" (per button
// of the awake ribbons its "checked" and "pressed" state).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace verbframe {

using DisplayEntryWriter = std::function<nlohmann::json()>;

// Always true, so that it can initialise a namespace-scope constant.
bool RegisterDisplayEntry(const std::string& name, DisplayEntryWriter writer);
// The section for a view (the dynamics entries read what is shown in it).
nlohmann::json DisplayJson(void* view);
// The view the current dump is written for, for entries that need it (null outside a dump).
void* DisplayDumpView();

}  // namespace verbframe
