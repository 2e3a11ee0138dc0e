/*
 * Keeps popup menus as lists of entries behind numeric handles and plays through their use without
 * drawing them. A menu comes from a module's resources, from an entry of another menu, or is built
 * entry by entry. A submenu handle holds its own copy of the entries and remembers its parent, so
 * that destroying the parent destroys it too. Tracking a menu takes one queued answer, checks it
 * against the entries, records an event with the host and then returns the command or sends it to
 * the owner.
 */
#include "win/menu.h"

#include <map>
#include <string>
#include <vector>

#include "answer_queue.h"
#include "lasterror.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using win::detail::Fail;

struct LoadedMenu {
  // Stays 0 for a menu from CreatePopupMenu; a submenu carries the id of the menu it was taken
  // from.
  int resourceId = 0;
  std::vector<resfile::MenuItem> items;
  HMENU parent = nullptr;
  std::vector<int> grayed;  // commands shown but not to be chosen
};

bool IsGrayed(const LoadedMenu& menu, int command) {
  for (int id : menu.grayed)
    if (id == command) return true;
  return false;
}

std::wstring GrayedShown(const LoadedMenu& menu) {
  std::wstring shown;
  for (const resfile::MenuItem& item : menu.items)
    if (!item.separator && IsGrayed(menu, item.id)) shown += (shown.empty() ? L"" : L"\n") + item.text;
  return shown;
}

std::map<HMENU, LoadedMenu>& LoadedMenus() {
  static std::map<HMENU, LoadedMenu> menus;
  return menus;
}

win::detail::AnswerQueue<int>& QueuedMenuAnswers() {
  static win::detail::AnswerQueue<int> answers;
  return answers;
}

// Handles count up in steps of 4, the first being 0x4D004, and are not handed out again, so a
// destroyed menu's handle fails the lookup instead of reaching a newer menu.
HMENU NewMenu(LoadedMenu menu) {
  static std::uintptr_t next = 0x4D000;
  auto handle = reinterpret_cast<HMENU>(next += 4);
  LoadedMenus()[handle] = std::move(menu);
  return handle;
}

// The pointer leads into the map. Adding or erasing other menus leaves it good; erasing this menu
// ends it.
LoadedMenu* MenuOf(HMENU menu) {
  auto found = LoadedMenus().find(menu);
  return found == LoadedMenus().end() ? nullptr : &found->second;
}

// Only entries without children can match. One with children is searched instead, so its own id is
// not a command.
bool HoldsCommand(const std::vector<resfile::MenuItem>& items, int command) {
  for (const resfile::MenuItem& item : items)
    if (item.children.empty() ? !item.separator && item.id == command : HoldsCommand(item.children, command))
      return true;
  return false;
}

std::wstring EntriesShown(const std::vector<resfile::MenuItem>& items) {
  std::wstring shown;
  for (const resfile::MenuItem& item : items)
    if (!item.separator) shown += (shown.empty() ? L"" : L"\n") + item.text;
  return shown;
}

}  // namespace

HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) {
  // Menus are looked up by number; a name given as text becomes -1.
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : -1;
  const resfile::Menu* menu = win::FindMenu(instance, id);
  if (!menu) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HMENU{});
  return NewMenu({menu->id, menu->items, nullptr, {}});
}

HMENU GetSubMenu(HMENU menu, int position) {
  LoadedMenu* loaded = MenuOf(menu);
  if (!loaded) return Fail(ERROR_INVALID_MENU_HANDLE, HMENU{});
  if (position < 0 || position >= static_cast<int>(loaded->items.size())) return nullptr;
  const resfile::MenuItem& item = loaded->items[static_cast<size_t>(position)];
  if (item.children.empty()) return nullptr;
  // Each call makes a new handle with a copy of the children, so later changes to one menu do not
  // show in the other.
  return NewMenu({loaded->resourceId, item.children, menu, {}});
}

int GetMenuItemCount(HMENU menu) {
  LoadedMenu* loaded = MenuOf(menu);
  return loaded ? static_cast<int>(loaded->items.size()) : Fail(ERROR_INVALID_MENU_HANDLE, -1);
}

BOOL DestroyMenu(HMENU menu) {
  if (!MenuOf(menu)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  // The children are collected first, because destroying them erases from the map that is being
  // walked. The recursion takes their own submenus along.
  std::vector<HMENU> children;
  for (const auto& [handle, loaded] : LoadedMenus())
    if (loaded.parent == menu) children.push_back(handle);
  for (HMENU child : children) DestroyMenu(child);
  LoadedMenus().erase(menu);
  return TRUE;
}

HMENU CreatePopupMenu() { return NewMenu({}); }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  LoadedMenu* loaded = MenuOf(menu);
  if (!loaded) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  resfile::MenuItem item;
  item.id = static_cast<int>(id);
  item.text = text ? text : L"";
  item.separator = (flags & MF_SEPARATOR) != 0;
  loaded->items.push_back(std::move(item));
  // Graying goes by command id, not by position, so entries that share an id are grayed together.
  if (flags & (MF_GRAYED | MF_DISABLED)) loaded->grayed.push_back(static_cast<int>(id));
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  const LoadedMenu* loaded = MenuOf(menu);
  if (!loaded) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (!IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Taken only after both handles were checked, so a failing call leaves the queue as it was. No
  // answer counts as 0, nothing chosen.
  int chosen = win::TakeMenuAnswer().value_or(0);
  // A command that the menu does not hold, or that is grayed, becomes 0; the queued answer is used
  // up all the same.
  if (!HoldsCommand(loaded->items, chosen) || IsGrayed(*loaded, chosen)) chosen = 0;
  win::Event shown;
  shown.type = "popupMenu";
  shown.textId = loaded->resourceId;
  shown.text = EntriesShown(loaded->items);
  shown.caption = GrayedShown(*loaded);
  shown.x = x;
  shown.y = y;
  shown.flags = flags;
  shown.answer = chosen;
  // Recorded before the owner hears of the command, so this event precedes those its handling
  // adds. The owner may destroy the menu in SendMessage, so loaded must not be used after that.
  win::Host::Current().Events().Append(std::move(shown));
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen && !(flags & TPM_NONOTIFY)) SendMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

namespace win {

void QueueMenuAnswer(int command) { QueuedMenuAnswers().Queue(command); }

std::optional<int> TakeMenuAnswer() { return QueuedMenuAnswers().Take(); }

void ClearMenuAnswers() { QueuedMenuAnswers().Clear(); }

}  // namespace win
