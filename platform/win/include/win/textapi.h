// Text services of the headless platform: device contexts and the stock fonts text is
// measured in, the extent of text, the drop-down width of combo boxes and the conversions
// between code pages and wide characters.
//
// Narrow text is UTF-8 on this platform, so the ANSI code page (CP_ACP, 0, as basekit
// names it) is UTF-8 too.
#pragma once

#include "win/types.h"

constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr LONG ERROR_NO_UNICODE_TRANSLATION = 1113;

// ---- Device contexts, stock fonts and text extents -----------------------------------
// A window's device context holds the font selected into it (SYSTEM_FONT at first) until
// ReleaseDC. The stock fonts are DejaVu Sans faces (see win::StockFont); text is measured
// by the measurer the font library installs, else at a fixed width per character.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// ANSI_VAR_FONT, SYSTEM_FONT and DEFAULT_GUI_FONT; null for other stock objects.
HGDIOBJ GetStockObject(int object);
// A font of its own (freed with DeleteObject): the face name (any name: text is measured
// in the face the font library matches it to), the pixel height (its size; negative
// heights count the same), weight 600 and above bold, and the character set. Width,
// angles, style flags and qualities are kept by no one.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
// Answers the object of the same kind selected before: stock and made fonts, pens and
// brushes, and bitmaps into memory contexts (win/gdi.h); null for anything else.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size);
// The face name of the font selected into dc, cut to count characters with its null; the
// characters copied (without the null), or the size needed with a null buffer; 0 on failure.
int GetTextFace(HDC dc, int count, LPWSTR face);

// ---- Code pages (glibc's iconv) ------------------------------------------------------
// Pages 0 (ANSI) and 65001 (UTF-8), 1250-1258, 874, 932, 936, 949 and 950 convert. A source
// count of -1 converts through the terminating null, which is counted. A null or zero-sized
// output asks for the size needed. Bytes that do not convert become U+FFFD unless
// MB_ERR_INVALID_CHARS asks for failure (ERROR_NO_UNICODE_TRANSLATION).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out, int outSize);
// Characters the page lacks become defaultChar (or '?') and set *usedDefault.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault);
// Whether the byte begins a two-byte character in the code page (never in single-byte pages
// nor in UTF-8).
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
BOOL IsDBCSLeadByte(BYTE byte);

namespace win {

// A stock font: the family and pixel size it is measured and drawn in.
struct StockFont {
  const char* family;
  double pixelSize;
  bool bold;
  BYTE charSet = 0;
  LONG weight = 0;  // as CreateFont was given it; 0 for a stock font (see FontWeight)
};
// The weight text is drawn in: CreateFont's, else 700 for a bold font and 400 otherwise.
inline LONG FontWeight(const StockFont& font) { return font.weight ? font.weight : font.bold ? 700 : 400; }
// The font behind a handle of GetStockObject or CreateFont; null for any other handle.
const StockFont* StockFontOf(HGDIOBJ object);
// Frees a font of CreateFont; false for any other handle.
bool DeleteMadeFont(HGDIOBJ object);
// Measures text in a stock font, in whole pixels. The font library installs one when it
// loads; until then text measures at a fixed width per character.
using TextExtentMeasurer = SIZE (*)(const StockFont& font, const wchar_t* text, int count);
void SetTextExtentMeasurer(TextExtentMeasurer measurer);

}  // namespace win
