// Narrow forms of the text calls over their wide forms (UTF-8 text).
#include <algorithm>
#include <string>

#include "resfile/utf8.h"
#include "win/ansiapi.h"
#include "win/api.h"
#include "win/host.h"
#include "win/timeb.h"

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int maxCount) {
  const wchar_t* resource = nullptr;  // the resource's own text (maxCount 0 asks for it)
  // A size of 0 makes the wide call store a pointer through the buffer argument, hence the cast of
  // &resource. The returned length marks where the text ends.
  const int length = LoadString(instance, id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (!buffer || maxCount <= 0) return 0;
  std::string text = length > 0 && resource ? resfile::WideToUtf8Lossy(std::wstring(resource, length)) : std::string();
  // One byte is kept back for the terminator, and the loop below steps back off UTF-8 continuation
  // bytes so no character is cut in half. With "é" (C3 A9) and maxCount 2, kept starts at 1,
  // text[1] is a continuation byte, and the result is empty.
  size_t kept = std::min(text.size(), static_cast<size_t>(maxCount - 1));
  while (kept > 0 && kept < text.size() && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
  text.copy(buffer, kept);
  buffer[kept] = '\0';
  return static_cast<int>(kept);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  // The converted strings are temporaries that live until the whole call returns, so their
  // pointers stay valid throughout. A null text or caption stays null.
  return MessageBox(owner, text ? resfile::Utf8ToWideLossy(text).c_str() : nullptr,
                    caption ? resfile::Utf8ToWideLossy(caption).c_str() : nullptr, flags);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // A resource number travels in the pointer itself, so it is passed on as it is; converting it as
  // text would read from that address.
  if (IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(name))) return LoadCursor(instance, reinterpret_cast<LPCWSTR>(name));
  return LoadCursor(instance, resfile::Utf8ToWideLossy(name).c_str());
}

void _ftime(_timeb* now) {
  if (!now) return;
  // The time is the session host's millisecond clock, not the machine's: 12345 gives time 12 and
  // millitm 345.
  const DWORD milliseconds = win::Host::Current().Now();
  now->time = static_cast<std::time_t>(milliseconds / 1000);
  now->millitm = static_cast<unsigned short>(milliseconds % 1000);
  now->timezone = 0;
  now->dstflag = 0;
}
