/*
 * Keeps the table's settings as values under the application's registry key. A routine that needs
 * the key opens it through AppKey and returns the error if that fails. Reading fills gaps: a
 * missing window type, rectangle or filter option is replaced by a default or the caller's value,
 * which is stored at once. Recent functions are saved in rank order, so the number in the value
 * name gives the rank back on loading.
 */
#include "vtblreg.h"

#include <algorithm>
#include <cwctype>

#include "basekit/errors.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "vtblmod.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblreg"

namespace {

constexpr UINT kNameOptionText = 1161;
constexpr UINT kSourceOptionText = 1162;
constexpr UINT kKindOptionText = 1163;

// The application's key, closed when the scope ends.
class AppKey {
 public:
  // Result must be tested before Get is used. The destructor closes the key on every return path;
  // copying is barred because two owners would close the same handle twice.
  AppKey() { hr_ = Application_Get_hKey(&key_); }
  ~AppKey() {
    if (key_) RegCloseKey(key_);
  }
  AppKey(const AppKey&) = delete;
  AppKey& operator=(const AppKey&) = delete;
  HRESULT Result() const { return hr_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  HRESULT hr_ = E_FAIL;
};

// A value of another type or size counts as missing. On failure *value stays untouched, which
// VtblFilterOptionsIo needs in order to store the caller's value instead.
bool ReadDword(HKEY key, const wchar_t* name, LONG* value) {
  DWORD type = 0, data = 0, size = sizeof data;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data)
    return false;
  *value = static_cast<LONG>(data);
  return true;
}

bool WriteDword(HKEY key, const wchar_t* name, LONG value) {
  const DWORD data = static_cast<DWORD>(value);
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool WriteRect(HKEY key, const RECT& rect) {
  // In these lines ok stands after the call, so one failed write does not keep the others from
  // being tried.
  bool ok = WriteDword(key, L"FloatTop", rect.top);
  ok = WriteDword(key, L"FloatLeft", rect.left) && ok;
  ok = WriteDword(key, L"FloatBottom", rect.bottom) && ok;
  return WriteDword(key, L"FloatRight", rect.right) && ok;
}

// The default place: the main window's client origin plus (30, 57) to plus (430, 462).
RECT DefaultRect() {
  // Without a main window the origin stays (0, 0). A client origin of (100, 50) gives left 130,
  // top 107, right 530 and bottom 512.
  HWND main = nullptr;
  POINT origin{0, 0};
  if (SUCCEEDED(Application_Get_hWnd(&main)) && main) ClientToScreen(main, &origin);
  return RECT{origin.x + 30, origin.y + 57, origin.x + 430, origin.y + 462};
}

std::wstring RecentValueName(int index) { return L"Function" + std::to_wstring(index); }

bool IsFilled(const VtblRecentFunction& entry) { return !entry.name.empty(); }

}  // namespace

// Names that differ only in case, such as "Sin" and "sin", count as equal, so their order after
// std::sort is not fixed.
bool VtblLessIgnoringCase(const VtblRecentFunction& a, const VtblRecentFunction& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

HRESULT VtblReadType(LONG* type) {
  if (!type) return E_POINTER;
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  if (ReadDword(key.Get(), L"Type", type)) return S_OK;
  *type = kVtblFloatingType;
  return WriteDword(key.Get(), L"Type", *type) ? S_OK : E_FAIL;
}

HRESULT VtblWriteType(LONG type) {
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  return WriteDword(key.Get(), L"Type", type) ? S_OK : E_FAIL;
}

HRESULT VtblReadRect(LONG type, RECT* rect) {
  if (!rect) return E_POINTER;
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  const bool floating = type == kVtblFloatingType;
  // The values are gathered in locals, so *rect never mixes stored and default sides: one missing
  // value replaces all four.
  LONG top = 0, left = 0, bottom = 0, right = 0;
  if (ReadDword(key.Get(), floating ? L"FloatTop" : L"DockTop", &top) &&
      ReadDword(key.Get(), floating ? L"FloatLeft" : L"DockLeft", &left) &&
      ReadDword(key.Get(), floating ? L"FloatBottom" : L"DockBottom", &bottom) &&
      ReadDword(key.Get(), floating ? L"FloatRight" : L"DockRight", &right)) {
    *rect = RECT{left, top, right, bottom};
    return S_OK;
  }
  *rect = DefaultRect();
  return WriteRect(key.Get(), *rect) ? S_OK : E_FAIL;
}

HRESULT VtblWriteFloatRect(LONG type, const RECT& rect) {
  if (type != kVtblFloatingType) return S_OK;
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  return WriteRect(key.Get(), rect) ? S_OK : E_FAIL;
}

HRESULT VtblFilterOptionsIo(VtblFilterOptions* options, int read) {
  if (!options) return E_POINTER;
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  // The registry names are resource texts, paired with the values by index; both arrays must keep
  // the same order.
  const std::wstring names[] = {VtblText(kNameOptionText), VtblText(kSourceOptionText), VtblText(kKindOptionText)};
  LONG* values[] = {&options->names, &options->source, &options->kinds};
  HRESULT hr = S_OK;
  for (int i = 0; i < 3; ++i) {
    if (names[i].empty()) continue;  // no resource library: the caller's values stand
    // A failed read falls through to the write below, which stores the caller's value as the
    // option's first setting.
    if (read && ReadDword(key.Get(), names[i].c_str(), values[i])) continue;
    if (!WriteDword(key.Get(), names[i].c_str(), *values[i])) hr = E_FAIL;
  }
  return hr;
}

HRESULT VtblSaveRecentFunctions(VtblRecentFunction (&entries)[kVtblRecentCount]) {
  // Counting stops at the first free entry, so the filled ones must stand together at the front to
  // be saved.
  int filled = 0;
  while (filled < kVtblRecentCount && IsFilled(entries[filled])) ++filled;
  if (filled == 0) return S_OK;
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  // This reorders the caller's own array. With ranks 2, 0, 1 the second entry comes first and is
  // stored as Function0.
  std::stable_sort(entries, entries + filled, [](const auto& a, const auto& b) { return a.rank < b.rank; });
  bool ok = true;
  for (int i = 0; i < filled; ++i) {
    const std::wstring& name = entries[i].name;
    ok = RegSetValueEx(key.Get(), RecentValueName(i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  return ok ? S_OK : E_FAIL;
}

HRESULT VtblLoadRecentFunctions(VtblRecentFunction (&entries)[kVtblRecentCount]) {
  AppKey key;
  if (FAILED(key.Result())) return HRerr(key.Result(), nullptr, VEX_SOURCE_PATH, __LINE__);
  int read = 0;
  for (; read < kVtblRecentCount; ++read) {
    wchar_t text[kVtblMaxRecentBytes + 1] = {};
    // One character is held back, so the zero-filled buffer stays terminated even if the stored
    // text has no zero of its own.
    DWORD type = 0, size = sizeof text - sizeof(wchar_t);
    if (RegQueryValueEx(key.Get(), RecentValueName(read).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text),
                        &size) != ERROR_SUCCESS ||
        type != REG_SZ)
      break;
    std::wstring name(text);
    // The name as the system code page holds it, with its terminating zero, must fit.
    if (name.empty() || resfile::WideToUtf8Lossy(name).size() + 1 > static_cast<size_t>(kVtblMaxRecentBytes)) break;
    entries[read].name = std::move(name);
    // The rank is taken from the value's number now, because the sort by name below loses that
    // order.
    entries[read].rank = read;
  }
  // Only the entries just read are sorted; those behind them stay as the caller passed them.
  if (read > 1) std::sort(entries, entries + read, VtblLessIgnoringCase);
  return S_OK;
}
