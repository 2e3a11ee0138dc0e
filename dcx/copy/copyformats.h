// The clipboard formats of the module, registered by name when it loads (copycmd.cpp), and
// the formats that make pasting possible, in the order they are tested.
#pragma once

#include <vector>

#include "win/types.h"

extern UINT g_cfEmbedSource;
extern UINT g_cfEmbeddedObject;
extern UINT g_cfLinkSource;
extern UINT g_cfCustomLinkSource;
extern UINT g_cfObjectDescriptor;
extern UINT g_cfLinkSourceDescriptor;

// The six registered formats, the pictures, bitmaps and text, then native (0, never on the
// clipboard, when no document gives one).
std::vector<UINT> PasteFormats(UINT native);
// The first of them the clipboard holds decides; 0 when none.
UINT FirstPasteFormat(UINT native);
