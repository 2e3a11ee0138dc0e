/*
 * Drives the gaps page from one table: Exchange walks it to move each number between its control
 * and the record, and EntryOfControl searches it to tell which mask entry a control belongs to.
 */
#include "dimpargaps.h"

#include "dimparsht.h"
#include "gaugestyleids.h"

namespace {

struct DimGapField {
  int control;
  // Index into DimensionMask; the rows use 55 to 65, each once.
  int entry;
  double DimensionStyleData::*field;
};

// In the page's exchange order.
constexpr DimGapField kDimGapFields[] = {
    {1063, 55, &DimensionStyleData::gapC}, {1069, 56, &DimensionStyleData::gapF}, {1078, 57, &DimensionStyleData::gapA},
    {1080, 58, &DimensionStyleData::gapB}, {1083, 59, &DimensionStyleData::gapE}, {1090, 60, &DimensionStyleData::gapD},
    {1093, 61, &DimensionStyleData::gapH}, {1096, 62, &DimensionStyleData::gapI}, {1100, 63, &DimensionStyleData::gapG},
    {1103, 64, &DimensionStyleData::gapK}, {1107, 65, &DimensionStyleData::gapJ},
};

}  // namespace

CDimParGaps::CDimParGaps() : CDimParPage(IDD_DIMPAR_GAPS) {}

void CDimParGaps::Exchange(CDataExchange* dx) {
  for (const DimGapField& gap : kDimGapFields) ExchangeNumber(dx, gap.control, gap.entry, Record().*gap.field);
}

int CDimParGaps::EntryOfControl(int id) const {
  for (const DimGapField& gap : kDimGapFields)
    if (gap.control == id) return gap.entry;
  return -1;
}
