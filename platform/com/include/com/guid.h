// Text form of class and interface ids: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in
// hexadecimal (read in either case, written in upper case).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

// Writes the text form (39 characters with the terminating null) into text; answers the
// characters written including the null, or 0 when capacity is too small.
int StringFromGUID2(REFGUID id, LPOLESTR text, int capacity);
// *text = the text form in task memory (free with CoTaskMemFree).
HRESULT StringFromCLSID(REFCLSID id, LPOLESTR* text);
HRESULT StringFromIID(REFIID id, LPOLESTR* text);
// Reads the braced text form; CO_E_CLASSSTRING (class ids) or E_INVALIDARG (interface ids)
// for anything else. CLSIDFromString also accepts a program id registered for the class.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* id);
HRESULT IIDFromString(LPCOLESTR text, IID* id);

namespace com {

// The braced text form, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, in capitals.
std::wstring FormatGuid(REFGUID id);
// The same text in narrow characters (it is plain ASCII).
std::string FormatGuidAscii(REFGUID id);
// The id of the exact braced form, or nullopt (no partial reads, no trailing text).
std::optional<GUID> ParseGuid(std::wstring_view text);

}  // namespace com
