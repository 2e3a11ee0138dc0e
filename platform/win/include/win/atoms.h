// The names behind registered numbers (window messages and clipboard formats share them).
#pragma once

#include "win/types.h"

// The name a registered format or window message was registered under (in lower case) into
// name; its length, 0 when the number is not registered or maxCount is below 1.
int GetClipboardFormatName(UINT format, LPWSTR name, int maxCount);
