// Class id, program id and resource ids of the image command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_ImageCmd, 5C1B0BA0-7AE3-11D0-AFDD-080036F4FC01);
inline constexpr wchar_t kImageProgId[] = L"Image_Command";

// The module's resource library.
inline constexpr wchar_t kImageResources[] = L"2D.DRX";

constexpr UINT IDS_UNDO_INSERT_IMAGE = 12548;
