// Gathering the values of selected dimensions into one record, with a same-value mask, and
// applying the values the user changed back to every selected dimension. Each value travels
// through the dimension's own accessors (IVexDimensionFormat); the mask has one entry per
// group of record fields, numbered as the engine numbers them.
#pragma once

#include "drawcore/dimension_style_data.h"
#include "drawcore/document_interfaces.h"

struct MaskEntry {
  int applies;  // the field group exists for the gathered dimensions
  int same;     // every gathered dimension has the first one's value: shown and exchanged
  int changed;  // the user changed it: applied
};

constexpr int kDimMaskEntries = 77;
struct DimensionMask {
  MaskEntry entry[kDimMaskEntries];
};

// Entries whose fields depend on the dimension's kind: the linear units, the angle format.
constexpr bool IsDimLinearEntry(int entry) { return (entry >= 23 && entry <= 27) || (entry >= 33 && entry <= 36); }
constexpr bool IsDimAngleEntry(int entry) { return entry == 31 || entry == 32; }
constexpr bool IsAngularDimensionKind(LONG kind) { return kind == 3 || kind == 7; }

// Fills *record and *mask from the selection; S_FALSE when every dimension was read. A
// failure is reported and returned and leaves *record as it was.
HRESULT GatherDimensionData(DimensionStyleData* record, IVexSelectSet* selection, DimensionMask* mask);
// Writes the selector, the three precision modes and every changed entry to every selected
// dimension; S_FALSE at the end. A failure is reported and returned at once.
HRESULT ApplyDimensionData(const DimensionStyleData* record, IVexSelectSet* selection, const DimensionMask* mask);
