// BSTRs of the engine's texts.
#pragma once

#include "com/bstr.h"

// A BSTR of narrow (UTF-8) or wide text; null for null text.
BSTR VexSysAllocStringA(LPCSTR text);
BSTR VexSysAllocStringW(LPCWSTR text);
