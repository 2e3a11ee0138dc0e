// Device capabilities, the default printer's device context, the user's profile, the system
// colours and the minimised state of windows.
#include <cmath>
#include <cwchar>
#include <string>

#include "lasterror.h"
#include "state.h"
#include "win/gdi.h"
#include "win/textapi.h"
#include "windowops.h"

using namespace win::detail;

namespace {
// Dots per inch reported for a printer context; PrinterPixels uses the same figure, so page size
// and density agree.
constexpr int kPrinterPixelsPerInch = 600;

// Rounds to the nearest dot instead of cutting off, so a product just below a whole number does
// not lose one: 8.5 inches gives 5100.
int PrinterPixels(double inches) { return static_cast<int>(std::lround(inches * kPrinterPixelsPerInch)); }
}  // namespace

// A context marked as printer answers from the page size in inches, any other from the host's
// screen settings. An index without a case gives 0 and sets no error here, unlike an unknown
// handle.
int GetDeviceCaps(HDC dc, int index) {
  const DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, 0);
  const win::InputState& input = win::Host::Current().Input();
  if (context->printer) {
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY: return kPrinterPixelsPerInch;
      case PHYSICALWIDTH:
      case HORZRES: return PrinterPixels(input.printerWidthInches);
      case PHYSICALHEIGHT:
      case VERTRES: return PrinterPixels(input.printerHeightInches);
      default: return 0;
    }
  }
  switch (index) {
    case LOGPIXELSX: return input.pixelsPerInchX;
    case LOGPIXELSY: return input.pixelsPerInchY;
    case HORZRES: return input.screenWidth;
    case VERTRES: return input.screenHeight;
    default: return 0;
  }
}

// Succeeds just for the host's printer, matched by its exact name. The mark set on the new entry
// is what sends GetDeviceCaps into its printer branch.
HDC CreateDC(LPCWSTR, LPCWSTR device, LPCWSTR, const void*) {
  const std::wstring& printer = win::Host::Current().Input().printerName;
  if (!device || printer.empty() || printer != device) return Fail(ERROR_INVALID_PARAMETER, HDC{});
  HDC dc = Session().dcs.Add(nullptr, GetStockObject(SYSTEM_FONT));
  Session().dcs.Find(dc)->printer = true;
  return dc;
}

DWORD GetProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  std::wstring value = fallback ? fallback : L"";
  const std::wstring& printer = win::Host::Current().Input().printerName;
  // The match is case-sensitive. With a printer named Laser the answer is "Laser,winspool,Ne00:",
  // whatever the fallback.
  if (section && key && std::wcscmp(section, L"windows") == 0 && std::wcscmp(key, L"device") == 0 && !printer.empty())
    value = printer + L",winspool,Ne00:";
  // One place is kept for the ending null: a size of 6 cuts that answer to "Laser" and returns 5.
  const size_t copied = std::min<size_t>(value.size(), size - 1);
  value.copy(out, copied);
  out[copied] = L'\0';
  return static_cast<DWORD>(copied);
}

BOOL IsIconic(HWND hwnd) {
  const Window* window = WindowOf(hwnd);
  return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}
