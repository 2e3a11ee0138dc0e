/*
 * Makes BSTRs from UTF-8 or wide text; null gives null.
 */
#include "basekit/sysstring.h"

#include "resfile/utf8.h"

BSTR VexSysAllocStringA(LPCSTR text) { return text ? SysAllocString(resfile::Utf8ToWideLossy(text).c_str()) : nullptr; }

BSTR VexSysAllocStringW(LPCWSTR text) { return text ? SysAllocString(text) : nullptr; }
