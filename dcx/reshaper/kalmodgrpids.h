// Class id, program id and undo step name of the modify group command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModGroupCmd, 13F7A4C1-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyGroupProgId[] = L"ModifyGroup_Command";

// The undo step name of a dragged key point of a group (and of a symbol).
constexpr UINT IDS_UNDO_MODIFY_GROUP = 12661;
