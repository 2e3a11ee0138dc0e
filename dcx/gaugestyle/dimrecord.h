// The active dimension style's record: read out of the document's active style, and
// written back as a new style made active (the previous one stays in the library, so undo
// of the surrounding step gives it back). The record's value operations are the engine's
// (drawcore/dimension_style_data.h).
#pragma once

#include "com/unknown.h"
#include "drawcore/dimension_style_data.h"

// Copies the active dimension style's record into *record; a failure is reported and
// leaves *record as it was.
HRESULT ReadActiveDimensionStyle(DimensionStyleData* record, IUnknown* document);
// Makes a new style holding record, set up from the active style, the document's active
// dimension style. The first failing step is reported and returned, and the active style
// stays as it was.
HRESULT WriteActiveDimensionStyle(const DimensionStyleData* record, IUnknown* document);
