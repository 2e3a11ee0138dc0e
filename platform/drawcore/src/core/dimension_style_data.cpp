/*
 * Clears, copies and fills dimension style records as plain memory. This works only while
 * DimensionStyleData stays a flat record without pointers it owns or members with constructors.
 */
#include "drawcore/dimension_style_data.h"

#include <cstring>

void DimensionStyleClear(DimensionStyleData* record) { std::memset(record, 0, sizeof *record); }

void DimensionStyleCopy(DimensionStyleData* to, const DimensionStyleData* from) {
  std::memcpy(to, from, sizeof *to);
}

void DimensionStyleAssign(DimensionStyleData* to, DimensionStyleData from) { DimensionStyleCopy(to, &from); }

DimensionStyleData DimensionStyleDefault() {
  DimensionStyleData record;
  // Fields not set below stay zero, so a new field defaults to zero.
  DimensionStyleClear(&record);
  record.carriedFlag = 1;
  record.primaryRadioSetting = 1;
  record.primaryUnits = 1;
  record.primaryPrecisionMode = 1;
  // The stored value is one more than the number of decimals: 3 here gives two, and 2 for angles
  // gives one.
  record.primaryDecimals = 3;  // two decimals
  record.primaryAltPrecision = 4;
  record.secondaryUnits = 1;
  record.secondaryPrecisionMode = 1;
  record.secondaryDecimals = 3;
  record.angleFormat = 2;  // decimal degrees
  record.angleFormatPrecision = 1;
  record.anglePrecisionMode = 1;
  record.angleDecimals = 2;  // one decimal
  record.textHeight = 0.0035;
  const char16_t font[] = u"DejaVu Sans";
  // Copies the terminator too: 11 characters and a null make 12 units, 24 bytes, which fontName
  // must have room for.
  std::memcpy(record.fontName, font, sizeof font);
  record.textSettingA = record.textSettingB = record.textSettingC = record.textSettingD = 1;
  record.terminatorType = record.secondTerminatorType = record.thirdTerminatorType = 1;  // filled arrows
  record.terminatorSettingB = record.terminatorSettingC = 1;
  record.terminatorNumberA = 1.0;
  record.terminatorNumberB = 0.3;
  record.lineRatio = 0.5;
  record.lineSettingB = 1;
  record.lineSettingC = 6;
  return record;
}
