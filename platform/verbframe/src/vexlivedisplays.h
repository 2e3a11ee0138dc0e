// The objects of one class alive now, kept in order of making, and what the session's dump
// says of those that show in the view it is written for.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "verbframe/displaydump.h"
#include "vexidentity.h"

// Every object of the class alive now; each adds itself when made and leaves when it goes.
template <class Object>
std::vector<const Object*>& VexLiveObjects() {
  static std::vector<const Object*> live;
  return live;
}

// One entry per display alive that shows in the dumped view, as describe writes it; a
// display describe answers null for shows nothing and has no entry.
template <class Display, class Describe>
nlohmann::json VexDumpedViewEntries(Describe describe) {
  nlohmann::json shown = nlohmann::json::array();
  auto* view = static_cast<IUnknown*>(verbframe::DisplayDumpView());
  for (const Display* display : VexLiveObjects<Display>()) {
    if (VexIdentity(display->View()) != view) continue;
    nlohmann::json entry = describe(*display);
    if (!entry.is_null()) shown.push_back(std::move(entry));
  }
  return shown;
}

// What the lists show in view (null: in any view), list by list: items names a list's shown
// items, listView the view it shows them in.
template <class List, class Item>
std::vector<Item> VexShownInView(const std::vector<List*>& lists, IUnknown* view, IUnknown* List::*listView,
                                 std::vector<Item> List::*items) {
  std::vector<Item> shown;
  view = VexIdentity(view);
  for (const List* list : lists)
    if (!view || list->*listView == view) shown.insert(shown.end(), (list->*items).begin(), (list->*items).end());
  return shown;
}
