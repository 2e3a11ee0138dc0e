/*
 * Hands its constructor arguments to VexRibbon, with null as the fifth.
 */
#include "offsetrib.h"

IMPLEMENT_DYNAMIC(KalOffsetRibbon, VexRibbon)

KalOffsetRibbon::KalOffsetRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources)
    : VexRibbon(document, command, dialogId, resources, nullptr) {}
