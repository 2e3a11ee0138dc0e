// Loading modules, finding their exports and their resources.
#include <algorithm>
#include <string>

#include "lasterror.h"
#include "resfile/resfile.h"
#include "state.h"
#include "text.h"
#include "win/resource_search.h"
#include "win/textapi.h"

using namespace win::detail;

namespace {
// One value per thread, so a failure on one thread does not overwrite another's. It stays until
// the next SetLastError; a call that succeeds need not clear it.
thread_local DWORD lastError = 0;

// A numeric name is searched as its decimal text, so id 101 looks for the key "101". An exact
// match wins; only when there is none does a walk through the table take the first key that
// differs just in case. The result points into the table.
const resfile::Image* FindImage(const std::map<std::wstring, resfile::Image>& images, LPCWSTR name) {
  if (!name) return nullptr;
  const std::wstring key = IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<std::uintptr_t>(name))
                                                : std::wstring(name);
  auto at = images.find(key);
  if (at != images.end()) return &at->second;
  auto same = std::find_if(images.begin(), images.end(), [&](const auto& entry) { return EqualNoCase(entry.first, key); });
  return same == images.end() ? nullptr : &same->second;
}

template <typename Table>
const typename Table::mapped_type* FindById(const Table& table, int id) {
  auto at = table.find(id);
  return at == table.end() ? nullptr : &at->second;
}

// The resource of a kind (a member table of the library) with that id.
template <typename Table>
const typename Table::mapped_type* FindIn(HINSTANCE instance, Table resfile::ResourceTable::*kind, int id) {
  // Null covers a module without a table as well as an id that is absent, so callers cannot tell
  // the two apart.
  const resfile::ResourceTable* table = win::ResourcesOf(instance);
  return table ? FindById(table->*kind, id) : nullptr;
}
}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

HMODULE LoadLibrary(LPCWSTR fileName) {
  return Session().modules.Load(View(fileName), win::Host::Current().Options().modulesFolder);
}

// Loads exactly as LoadLibrary does; reserved and flags have no influence.
HMODULE LoadLibraryEx(LPCWSTR fileName, HANDLE reserved, DWORD flags) { return LoadLibrary(fileName); }

HMODULE LoadLibraryA(LPCSTR fileName) {
  // Null is passed on before the conversion, because a std::string cannot be built from a null
  // pointer.
  if (!fileName) return LoadLibrary(nullptr);
  // Module names are ASCII file names; each byte stands for its own character.
  const std::string narrow(fileName);
  return LoadLibrary(std::wstring(narrow.begin(), narrow.end()).c_str());
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags) { return LoadLibraryA(fileName); }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) { return Session().modules.Proc(module, procName); }

BOOL FreeLibrary(HMODULE module) { return Session().modules.Free(module); }

HMODULE GetModuleHandle(LPCWSTR moduleName) {
  // Without a name the answer is the program itself, and no search takes place.
  if (!moduleName) return Session().modules.Executable();
  HMODULE found = Session().modules.FindByName(View(moduleName));
  return found ? found : Fail(ERROR_MOD_NOT_FOUND, HMODULE{});
}

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  const Module* found = Session().modules.Find(module ? module : Session().modules.Executable());
  if (!found) return Fail(ERROR_MOD_NOT_FOUND, DWORD{0});
  if (!buffer || size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, DWORD{0});
  const std::filesystem::path& program = win::Host::Current().Options().programPath;
  // The host's programPath replaces the path only for the executable, and only when it is set;
  // other modules answer their own path.
  const bool namedProgram = found->executable && !program.empty();
  const std::wstring path = FromUtf8((namedProgram ? program : found->path).string());
  const int copied = CopyOut(path, buffer, static_cast<int>(size));
  // The terminator needs a place too, so a path of 10 characters takes a size of 11. A path that
  // does not fit answers size with an error set, and the success branch resets the error so that a
  // caller can tell the two outcomes apart by GetLastError.
  if (path.size() >= size) return Fail(ERROR_INSUFFICIENT_BUFFER, size);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(copied);
}

int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
  const std::wstring* text = FindIn(instance, &resfile::ResourceTable::strings, static_cast<int>(id));
  if (!text) {
    // Leaves an empty text behind, so that a caller who ignores the result does not read the
    // buffer's old content.
    if (buffer && maxCount > 0) buffer[0] = L'\0';
    return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, 0);
  }
  // In this mode buffer is the address of a pointer variable, not room for text. The text still
  // belongs to the module's resources: the caller must neither change nor free it, and the result
  // is its full length.
  if (buffer && maxCount == 0) {  // a read-only pointer to the resource itself
    *reinterpret_cast<const wchar_t**>(buffer) = text->c_str();
    return static_cast<int>(text->size());
  }
  return CopyOut(*text, buffer, maxCount);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  const resfile::Image* image = win::FindBitmap(instance, name);
  // Adds the image to the session's table under a handle of its own, which DeleteObject takes out
  // again.
  return image ? Session().gdi.AddBitmap(*image) : Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HBITMAP{});
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // A numeric id is no address of characters, so it must go through unconverted, as null does;
  // only real text is read as UTF-8.
  if (!name || IS_INTRESOURCE(name)) return LoadBitmap(instance, reinterpret_cast<LPCWSTR>(name));
  return LoadBitmap(instance, FromUtf8(name).c_str());
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) { return GetObject(object, size, buffer); }

HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const resfile::ResourceTable* table = win::ResourcesOf(module);
  // Menus, dialogs and accelerators are found by number only, and a text name becomes -1 for them.
  // Bitmaps and cursors take either form.
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : -1;
  const void* found = nullptr;
  // The types are compared as pointer values, so the caller has to pass the RT_ constants
  // themselves and not a text of the same content.
  if (type == RT_BITMAP) found = table ? FindImage(table->bitmaps, name) : nullptr;
  else if (type == RT_CURSOR) found = table ? FindImage(table->cursors, name) : nullptr;
  else if (type == RT_MENU) found = table ? FindById(table->menus, id) : nullptr;
  else if (type == RT_DIALOG) found = table ? FindById(table->dialogs, id) : nullptr;
  else if (type == RT_ACCELERATOR) found = table ? FindById(table->accelerators, id) : nullptr;
  else return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND, HRSRC{});
  // The handle is the address of the entry in the module's table, so it must not outlive that
  // table and is nothing to free.
  return found ? reinterpret_cast<HRSRC>(const_cast<void*>(found)) : Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HRSRC{});
}

// Describes images only: any other handle fails as invalid. A null buffer asks for the size
// needed, and a buffer smaller than a BITMAP is refused before anything is written.
int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  const resfile::Image* image = Session().gdi.Find(object);
  if (!image) return Fail(ERROR_INVALID_HANDLE, 0);
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  // A mask has one bit per pixel, with rows rounded up to whole 16-bit words: a width of 17 gives
  // (17 + 15) / 16 * 2 = 4 bytes. Other images have 32 bits per pixel, so the same width gives 68
  // bytes. The pointer to the bits stays null.
  const bool mask = image->kind == "mask";
  *static_cast<BITMAP*>(buffer) = BITMAP{0, image->width, image->height, mask ? (image->width + 15) / 16 * 2 : image->width * 4,
                                         1, static_cast<WORD>(mask ? 1 : 32), nullptr};
  return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ object) {
  // The tables are asked in turn until one deletes the object; the later ones are then not
  // touched. FALSE means that none of them did.
  return Session().gdi.DeleteBitmap(object) || Session().drawn.DeletePen(object) ||
         Session().drawn.DeleteBrush(object) || win::DeleteMadeFont(object);
}

namespace win {

// The pointer is borrowed from the module, which keeps the ownership. Null means an unknown module
// or one without a resource table.
const resfile::ResourceTable* ResourcesOf(HINSTANCE instance) {
  const Module* module = Session().modules.Find(instance);
  return module ? module->resources.get() : nullptr;
}

const resfile::Dialog* FindDialogTemplate(HINSTANCE instance, int id) {
  return FindIn(instance, &resfile::ResourceTable::dialogs, id);
}

const resfile::Menu* FindMenu(HINSTANCE instance, int id) { return FindIn(instance, &resfile::ResourceTable::menus, id); }

const resfile::AcceleratorTable* FindAccelerators(HINSTANCE instance, int id) {
  return FindIn(instance, &resfile::ResourceTable::accelerators, id);
}

// Sets no last error when nothing is found; LoadBitmap does that for its own callers.
const resfile::Image* FindBitmap(HINSTANCE instance, LPCWSTR name) {
  const resfile::ResourceTable* table = ResourcesOf(instance);
  return table ? FindImage(table->bitmaps, name) : nullptr;
}

const resfile::Image* FindCursor(HINSTANCE instance, LPCWSTR name) {
  const resfile::ResourceTable* table = ResourcesOf(instance);
  return table ? FindImage(table->cursors, name) : nullptr;
}

// The same lookup that GetObject uses, but an unknown handle gives null and leaves the last error
// to the caller.
const resfile::Image* ImageOf(HGDIOBJ object) { return Session().gdi.Find(object); }

std::string LastLoadError() { return Session().modules.LastLoadError(); }

}  // namespace win
