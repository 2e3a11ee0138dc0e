// Device contexts, the stock fonts and the extent of text drawn in them.
#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "resfile/utf8.h"

#include "lasterror.h"
#include "state.h"
#include "win/gdi.h"
#include "win/textapi.h"

namespace win::detail {

HDC DcTable::Add(HWND window, HGDIOBJ font) {
  const std::uintptr_t handle = nextHandle_;
  nextHandle_ += 4;
  contexts_.emplace(handle, DeviceContext{window, font});
  return reinterpret_cast<HDC>(handle);
}

DeviceContext* DcTable::Find(HDC dc) {
  auto found = contexts_.find(reinterpret_cast<std::uintptr_t>(dc));
  return found == contexts_.end() ? nullptr : &found->second;
}

// The erase count tells whether the handle was live, so a second release of the same context makes
// ReleaseDC answer 0.
bool DcTable::Remove(HDC dc) { return contexts_.erase(reinterpret_cast<std::uintptr_t>(dc)) != 0; }

namespace {

// The stock fonts' handles are fixed for the process; they are never freed.
struct StockFontEntry {
  int id;
  win::StockFont font;
};
constexpr std::array<StockFontEntry, 3> kStockFonts{{
    {ANSI_VAR_FONT, {"DejaVu Sans", 11.0, false}},
    {SYSTEM_FONT, {"DejaVu Sans", 13.0, true}},
    {DEFAULT_GUI_FONT, {"DejaVu Sans", 11.0, false}},
}};
// A stock font's handle is this base plus its id, so id 5 would give 0x7F000005; no table of
// handles is needed, and two calls for one id agree.
constexpr std::uintptr_t kStockFontBase = 0x7F000000;

HGDIOBJ StockFontHandle(int id) { return reinterpret_cast<HGDIOBJ>(kStockFontBase + static_cast<std::uintptr_t>(id)); }

// Before a font library measures: every character as wide as half the font's pixel size.
SIZE FixedPitchExtent(const win::StockFont& font, const wchar_t*, int count) {
  const LONG width = static_cast<LONG>(std::ceil(font.pixelSize / 2.0));
  return SIZE{width * count, static_cast<LONG>(std::ceil(font.pixelSize * 1.2))};
}

// Fonts made by CreateFont, by handle; their family names live with them.
struct MadeFont {
  std::string family;
  win::StockFont font;
};
// Each font sits behind a pointer because font.family points into the family string beside it:
// moving the pointer into the map leaves the string, and so its characters, where they were.
std::map<std::uintptr_t, std::unique_ptr<MadeFont>>& MadeFonts() {
  static std::map<std::uintptr_t, std::unique_ptr<MadeFont>> fonts;
  return fonts;
}
constexpr std::uintptr_t kMadeFontBase = 0x7D000000;

// One measurer serves the whole process, not a session, and starts as the fixed pitch rule.
win::TextExtentMeasurer& Measurer() {
  static win::TextExtentMeasurer measurer = FixedPitchExtent;
  return measurer;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

namespace win {

// Looks among the stock fonts first, then among the made ones. Null means the object is no font,
// which SelectObject uses as its last test. A made font's pointer is good only until
// DeleteMadeFont drops that font.
const StockFont* StockFontOf(HGDIOBJ object) {
  for (const StockFontEntry& entry : kStockFonts)
    if (object == StockFontHandle(entry.id)) return &entry.font;
  auto made = MadeFonts().find(reinterpret_cast<std::uintptr_t>(object));
  return made == MadeFonts().end() ? nullptr : &made->second->font;
}

bool DeleteMadeFont(HGDIOBJ object) { return MadeFonts().erase(reinterpret_cast<std::uintptr_t>(object)) != 0; }

// Null puts the fixed pitch rule back, so Measurer holds a callable function at any time.
void SetTextExtentMeasurer(TextExtentMeasurer measurer) { Measurer() = measurer ? measurer : FixedPitchExtent; }

}  // namespace win

// Each call makes a new context, even for the same window, and each needs its own ReleaseDC. A
// null window is accepted unchecked; any other handle must be a live window.
HDC GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) return Fail(ERROR_INVALID_HANDLE, HDC{});
  return Session().dcs.Add(hwnd, StockFontHandle(SYSTEM_FONT));
}

int ReleaseDC(HWND, HDC dc) { return Session().dcs.Remove(dc) ? 1 : 0; }

HGDIOBJ GetStockObject(int object) {
  // An id that is not among the fonts goes on to the pens and brushes, which answer null for what
  // they don't know.
  for (const StockFontEntry& entry : kStockFonts)
    if (entry.id == object) return StockFontHandle(object);
  return GdiRecord::StockPenOrBrush(object);
}

HFONT CreateFont(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD charSet, DWORD, DWORD, DWORD, DWORD,
                 LPCWSTR face) {
  static std::uintptr_t next = kMadeFontBase;
  auto made = std::make_unique<MadeFont>();
  made->family = resfile::WideToUtf8Lossy(face ? face : L"");
  // The sign of the height is dropped, so -11 and 11 both make an 11 pixel font, and bold begins
  // at weight 600. The family stays null until the next line points it at the font's own string,
  // which must not change after that.
  made->font = {nullptr, static_cast<double>(std::abs(height)), weight >= 600, static_cast<BYTE>(charSet), weight};
  made->font.family = made->family.c_str();
  // The counter is raised before use, so the first handle is 0x7D000004. It is static and is not
  // reset with a session.
  const std::uintptr_t handle = next += 4;
  MadeFonts().emplace(handle, std::move(made));
  return reinterpret_cast<HFONT>(handle);
}

// The object's kind is found by asking each table in turn: pens, bitmaps, brushes, then fonts. The
// answer is the object of the same kind that was selected before, so a caller can select it back
// when done.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (context && Session().drawn.Pen(object)) {
    // A context that has had no pen selected holds null; the stock black pen is answered instead,
    // a handle the caller can pass back here. The brush below does the same with the white one.
    HGDIOBJ old = context->pen ? context->pen : GdiRecord::StockPenOrBrush(BLACK_PEN);
    context->pen = object;
    return old;
  }
  // Only a memory context takes a bitmap. FindBitmap also accepts masks, but not cursors.
  if (context && context->memory && object && Session().gdi.FindBitmap(object)) {
    return std::exchange(context->bitmap, object);
  }
  if (context && object && Session().drawn.IsBrush(object)) {
    HGDIOBJ old = context->brush ? context->brush : GdiRecord::StockPenOrBrush(WHITE_BRUSH);
    context->brush = object;
    return old;
  }
  // Fonts come last, so a dead context and an object no table knows end in the same error.
  if (!context || !win::StockFontOf(object)) return Fail(ERROR_INVALID_HANDLE, HGDIOBJ{});
  HGDIOBJ old = context->font;
  context->font = object;
  return old;
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // Null text is allowed when the count is 0, as there is then nothing to read.
  if (!size || count < 0 || (count > 0 && !text)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *size = Measurer()(*win::StockFontOf(context->font), text, count);
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPWSTR face) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, 0);
  const std::string_view family = win::StockFontOf(context->font)->family;
  // Without a buffer the answer is the room needed, the closing null included: 12 for "DejaVu
  // Sans", which has 11 letters.
  if (!face) return static_cast<int>(family.size()) + 1;
  if (count <= 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  // One place is kept for the closing null: a count of 5 copies "Deja" and answers 4, which leaves
  // the null out.
  const int copied = std::min(count - 1, static_cast<int>(family.size()));
  std::copy_n(family.begin(), copied, face);
  face[copied] = L'\0';
  return copied;
}
