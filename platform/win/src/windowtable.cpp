/*
 * Keeps a session's window classes and windows, and the lists that order them. Classes are filed
 * under their case-folded name, and several instances may each have one of the same name. The
 * table owns the windows, while parents, siblings, focus and capture refer to them by handle and
 * are resolved through Find. A window is added, then linked into one sibling list, its parent's or
 * the top-level one; Remove undoes both and clears the focus and capture that named it.
 */
#include "windowtable.h"

#include <algorithm>

#include "lasterror.h"
#include "text.h"

namespace win::detail {

namespace {
std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

struct BuiltIn {
  const wchar_t* name;
  WNDPROC proc;
};
constexpr BuiltIn kBuiltIns[] = {{L"BUTTON", ButtonProc},
                                 {L"EDIT", EditProc},
                                 {L"STATIC", StaticProc},
                                 {L"COMBOBOX", ComboBoxProc},
                                 {L"LISTBOX", ListBoxProc},
                                 {TRACKBAR_CLASS, TrackbarProc},
                                 {UPDOWN_CLASS, UpDownProc}};

// A class can be given by atom instead of by name; an atom is a small integer in the pointer's
// place and must not be read as a string.
bool Matches(const WindowClass& cls, LPCWSTR nameOrAtom) {
  if (IS_INTRESOURCE(nameOrAtom)) return cls.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
  return EqualNoCase(cls.name, nameOrAtom);
}
}  // namespace

// The seven built-in classes take the atoms 0xC000 to 0xC006, so the first class a program
// registers gets 0xC007.
WindowTable::WindowTable() {
  for (const BuiltIn& builtIn : kBuiltIns) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = builtIn.name;
    cls->wc.lpfnWndProc = builtIn.proc;
    cls->atom = nextAtom_++;
    cls->system = true;
    // std::move is only a cast, so cls is still whole when FoldCase reads its name, in whichever
    // order the arguments are evaluated.
    classes_.emplace(FoldCase(cls->name), std::move(cls));
  }
}

ATOM WindowTable::RegisterClass(const WNDCLASS& wc) {
  if (!wc.lpfnWndProc || !wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName ||
      wc.cbWndExtra < 0 || wc.cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring key = FoldCase(wc.lpszClassName);
  // Only the same name under the same instance is a duplicate. A program may reuse a built-in
  // name, and FindClass then prefers its class.
  for (auto [at, end] = classes_.equal_range(key); at != end; ++at) {
    if (!at->second->system && at->second->wc.hInstance == wc.hInstance) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->wc = wc;
  // The caller's strings may go away after the call, so the names are copied and the pointers
  // dropped. Only a menu given as an integer resource stays in wc.
  cls->wc.lpszClassName = nullptr;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
  cls->wc.lpszMenuName = IS_INTRESOURCE(wc.lpszMenuName) ? wc.lpszMenuName : nullptr;
  cls->atom = nextAtom_++;
  const ATOM atom = cls->atom;
  classes_.emplace(key, std::move(cls));
  return atom;
}

// Goes through all classes instead of looking up the key, since nameOrAtom may be an atom. A class
// with windows stays registered.
bool WindowTable::UnregisterClass(LPCWSTR nameOrAtom, HINSTANCE instance) {
  for (auto at = classes_.begin(); at != classes_.end(); ++at) {
    const auto& cls = at->second;
    if (cls->system || cls->wc.hInstance != instance || !Matches(*cls, nameOrAtom)) continue;
    const bool inUse = std::any_of(windows_.begin(), windows_.end(),
                                   [&](const auto& entry) { return entry.second->windowClass == cls; });
    if (inUse) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    classes_.erase(at);
    return true;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

std::shared_ptr<const WindowClass> WindowTable::FindClass(LPCWSTR nameOrAtom, HINSTANCE instance) const {
  if (!nameOrAtom) return nullptr;
  std::shared_ptr<const WindowClass> builtIn, any;
  for (const auto& [key, cls] : classes_) {
    if (!Matches(*cls, nameOrAtom)) continue;
    if (!cls->system && cls->wc.hInstance == instance) return cls;
    // Remembered while the search goes on, because a class of the instance itself may still follow
    // and wins over both fallbacks.
    if (cls->system) builtIn = cls;
    else if (!any) any = cls;
  }
  return builtIn ? builtIn : any;
}

Window* WindowTable::Find(HWND hwnd) const {
  auto at = windows_.find(Key(hwnd));
  return at == windows_.end() ? nullptr : at->second.get();
}

// Takes ownership and hands out the handle: the first window gets 0x10010, the next 0x10014. The
// reference stays good after the move, as only the owning pointer changes place.
Window& WindowTable::Add(std::unique_ptr<Window> window) {
  window->handle = reinterpret_cast<HWND>(nextHandle_);
  nextHandle_ += 4;
  Window& added = *window;
  windows_.emplace(Key(added.handle), std::move(window));
  return added;
}

void WindowTable::Remove(HWND hwnd) {
  Window* window = Find(hwnd);
  if (!window) return;
  // Must come before the erase, which ends the window's life; a handle left in a sibling list
  // would break OwnedBy, which uses Find's result unchecked.
  Unlink(*window);
  if (focus == hwnd) focus = nullptr;
  if (capture == hwnd) capture = nullptr;
  windows_.erase(Key(hwnd));
}

void WindowTable::Link(Window& window, HWND parent) {
  // Siblings picks the list by window.parent, so the parent has to be set first. Unlink needs the
  // reverse: it finds the list before clearing the parent.
  window.parent = parent;
  auto& siblings = Siblings(window);
  // Children line up in creation order (the order of tabbing through a dialog); a new
  // top-level window comes to the front.
  if (parent) siblings.push_back(window.handle);
  else siblings.insert(siblings.begin(), window.handle);
}

void WindowTable::Unlink(Window& window) {
  auto& siblings = Siblings(window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
  window.parent = nullptr;
}

// The list is the live one, so changes to it reorder the windows. A null parent leads to the
// top-level list.
std::vector<HWND>& WindowTable::Siblings(const Window& window) {
  if (Window* parent = Find(window.parent)) return parent->children;
  return topLevel_;
}

// Returns a list of its own, so DestroyWindow can destroy the owned windows while going through
// it.
std::vector<HWND> WindowTable::OwnedBy(HWND hwnd) const {
  std::vector<HWND> owned;
  for (HWND top : topLevel_)
    if (Find(top)->owner == hwnd) owned.push_back(top);
  return owned;
}

// A window does not count as its own ancestor, and owners are not followed, only parents.
bool WindowTable::IsAncestor(HWND ancestor, HWND hwnd) const {
  for (const Window* window = Find(hwnd); window; window = Find(window->parent))
    if (window->parent == ancestor) return true;
  return false;
}

}  // namespace win::detail
