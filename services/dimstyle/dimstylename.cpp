/*
 * Tests a name against the rules in a fixed order and, for the first one broken, shows a message
 * box whose text is loaded from the resource module under the fault's own id.
 */
#include "dimstyle/dimstylename.h"

#include <cwchar>

#include "basekit/usertext.h"
#include "win/api.h"

UINT DimStyleNameFault(const wchar_t* name) {
  if (!name || !*name) return IDS_DIMSTYLE_NAME_EMPTY;
  if (std::wcslen(name) > static_cast<size_t>(kDimStyleNameMost)) return IDS_DIMSTYLE_NAME_TOO_LONG;
  if (std::wcspbrk(name, L"\\;{}")) return IDS_DIMSTYLE_NAME_CHARACTERS;
  return 0;
}

BOOL CheckDimStyleName(HWND owner, HINSTANCE resources, const wchar_t* name) {
  const UINT fault = DimStyleNameFault(name);
  if (fault == 0) return TRUE;
  GUserText caption;
  caption.LoadStringResource(resources, IDS_DIMSTYLE_NAME_CAPTION);
  GUserText text;
  // Only this message has places to fill: the first three characters go in one, the last in the
  // other.
  if (fault == IDS_DIMSTYLE_NAME_CHARACTERS)
    text.FormatString(resources, fault, L"\"\\\", \";\", \"{\"", L"\"}\"");
  else
    text.LoadStringResource(resources, fault);
  win::MessageBoxWithId(owner, static_cast<long>(fault), text.c_str(), caption.c_str(),
                        MB_ICONWARNING | MB_OK | MB_TASKMODAL);
  return FALSE;
}
