// The engine's dimension style record, DimensionStyleData: 1328 bytes, little endian,
// laid out as an engine format (every offset below is binding). A dimension style owns one;
// every dimension carries its own copy, read and written field by field through
// IVexDimensionFormat. Reserved bytes are kept as they come. Texts are UTF-16 and end in a
// NUL inside their array (at most 20 characters in the 21-character ones).
//
// The fields the drawing uses: primaryUnits (1 decimal, 5 feet-inches, 6 fractions),
// primaryPrecisionMode with primaryDecimals (n - 1 decimals) or primaryAltPrecision
// (1/2^n), angleFormat (1 degrees-minutes-seconds, 2 decimal degrees, 3 radians, 4 grads)
// with angleFormatPrecision or angleDecimals, textHeight (paper size) and fontName,
// terminatorType (1 filled arrow, 2 open arrow, 3 closed arrow, 4 slash, 5 dot, 6 circle,
// 7 cross, 8 none, 9 half arrow) and lineRatio.
#pragma once

#include <cstddef>

#include "win/types.h"

// Fixes the byte image of a dimension style as one plain struct without pointers, so that a record
// can be cleared, copied and handed over whole. Named fields and reserved arrays together fill the
// 1328 bytes with no hole left to the compiler, and the assertions after the struct stop the build
// when a named field moves. The value operations below work on that image: one supplies a starting
// record, the others clear or copy records the caller holds. The same struct passes whole through
// IVexDimensionStyleData.
struct DimensionStyleData {
  // A reserved array is named after its own byte offset, so reserved0 starts at byte 0 and
  // reserved506 at byte 506. Being real members, these bytes are carried along by a struct copy,
  // which compiler padding need not be.
  unsigned char reserved0[2];
  unsigned char carriedFlag;
  unsigned char primaryRadioSetting;
  unsigned char unitsNumber;
  unsigned char secondaryFlag;
  unsigned char terminatorSettingD;
  unsigned char reserved7[1];
  unsigned char primaryUnits;
  unsigned char reserved9[1];
  unsigned char primaryPrecisionMode;
  // Holds the number of decimals plus one: 3 stands for two decimals, 1 for none.
  unsigned char primaryDecimals;
  // The exponent of a binary fraction: 3 stands for 1/8, 4 for 1/16.
  unsigned char primaryAltPrecision;
  unsigned char primaryFlagA;
  unsigned char primaryFlagB;
  unsigned char reserved15[1];
  // 21 units of 2 bytes take 42 bytes, so this text runs from 16 to 57 and the next one starts at
  // 58. The last unit is for the NUL, which leaves 20 characters.
  char16_t primaryTextA[21];
  char16_t primaryTextB[21];
  // The secondary block repeats the primary one from primaryUnits to primaryTextB, 92 bytes
  // further on: units at 8 and 100, decimals at 11 and 103, first text at 16 and 108. A change to
  // the shape of one block breaks this match.
  unsigned char secondaryUnits;
  unsigned char reserved101[1];
  unsigned char secondaryPrecisionMode;
  unsigned char secondaryDecimals;
  unsigned char secondaryAltPrecision;
  unsigned char secondaryFlagA;
  unsigned char secondaryFlagB;
  unsigned char reserved107[1];
  char16_t secondaryTextA[21];
  char16_t secondaryTextB[21];
  unsigned char angleFormat;
  unsigned char angleFormatPrecision;
  unsigned char anglePrecisionMode;
  unsigned char angleDecimals;
  unsigned char angleAltPrecision;
  // Fills 197 to 199 so that the doubles start at 200, a multiple of 8, without padding from the
  // compiler.
  unsigned char reserved197[3];
  double textHeight;
  double unpagedNumberA;
  double unpagedNumberB;
  double textNumber;
  double unpagedNumberC;
  // 128 units of 2 bytes fill 240 to 495. With the closing NUL a name has at most 127 characters,
  // unlike the 20 of the other texts.
  char16_t fontName[128];
  unsigned char textSettingA;
  unsigned char textSettingB;
  unsigned char textSettingC;
  unsigned char textSettingD;
  unsigned char reserved500[1];
  unsigned char terminatorType;
  unsigned char terminatorSettingA;
  unsigned char secondTerminatorType;
  unsigned char thirdTerminatorType;
  unsigned char terminatorSettingB;
  // Ends at 519, which puts the next double at 520 (65 times 8).
  unsigned char reserved506[14];
  double terminatorNumberA;
  double terminatorNumberB;
  unsigned char reserved536[8];
  double lineLengthA;
  double lineNumberA;
  double lineNumberB;
  double lineLengthB;
  double lineNumberC;
  double lineRatio;
  unsigned char lineFlagA;
  unsigned char lineFlagB;
  unsigned char reserved594[1];
  unsigned char lineFlagC;
  unsigned char lineFlagD;
  unsigned char lineSettingA;
  // The 258 bytes from 598 to 855 have no named meaning here but still belong to the record; a
  // copy made field by field from the named members would lose them.
  unsigned char reserved598[258];
  double lineNumberD;
  unsigned char lineFlagE;
  unsigned char lineSettingB;
  unsigned char lineSettingC;
  unsigned char reserved867[5];
  unsigned char terminatorFlag;
  unsigned char terminatorSettingC;
  unsigned char reserved874[6];
  double generalNumber;
  unsigned char generalChoice;
  unsigned char reserved889[3];
  // A COLORREF is 4 bytes with red in the lowest one (0x00BBGGRR), so pure red is 0x000000FF. The
  // three colours fill 892 to 903.
  COLORREF colorA;
  COLORREF colorB;
  COLORREF colorC;
  unsigned char reserved904[8];
  // Eleven doubles in a row, 912 to 999. Their order here is not the order of their slots in
  // IVexDimensionFormat, so neither list can be derived from the other.
  double gapA;
  double gapB;
  double gapC;
  double gapD;
  double gapE;
  double gapF;
  double gapG;
  double gapH;
  double gapI;
  double gapJ;
  double gapK;
  unsigned char reserved1000[8];
  unsigned char unpagedFlag;
  unsigned char unpagedSettingA;
  unsigned char reserved1010[6];
  double unpagedNumberD;
  double unpagedNumberE;
  double unpagedNumberF;
  unsigned char reserved1040[257];
  unsigned char unpagedSettingB;
  unsigned char unpagedSettingC;
  // Brings the size to 1299 + 29 = 1328, a multiple of 8, so the compiler adds no tail padding
  // after it.
  unsigned char reserved1299[29];
};
// The words meant are 4 bytes each: 332 times 4 is 1328. The size alone would not notice two
// fields of equal width changing places, which is why the offsets are asserted as well.
static_assert(sizeof(DimensionStyleData) == 1328, "the engine's record is 332 words");
// One assertion for each named field. Reserved arrays have none of their own: a wrong length shows
// up at the next named field, or in the total size for the last array.
static_assert(offsetof(DimensionStyleData, carriedFlag) == 2);
static_assert(offsetof(DimensionStyleData, primaryRadioSetting) == 3);
static_assert(offsetof(DimensionStyleData, unitsNumber) == 4);
static_assert(offsetof(DimensionStyleData, secondaryFlag) == 5);
static_assert(offsetof(DimensionStyleData, terminatorSettingD) == 6);
static_assert(offsetof(DimensionStyleData, primaryUnits) == 8);
static_assert(offsetof(DimensionStyleData, primaryPrecisionMode) == 10);
static_assert(offsetof(DimensionStyleData, primaryDecimals) == 11);
static_assert(offsetof(DimensionStyleData, primaryAltPrecision) == 12);
static_assert(offsetof(DimensionStyleData, primaryFlagA) == 13);
static_assert(offsetof(DimensionStyleData, primaryFlagB) == 14);
static_assert(offsetof(DimensionStyleData, primaryTextA) == 16);
static_assert(offsetof(DimensionStyleData, primaryTextB) == 58);
static_assert(offsetof(DimensionStyleData, secondaryUnits) == 100);
static_assert(offsetof(DimensionStyleData, secondaryPrecisionMode) == 102);
static_assert(offsetof(DimensionStyleData, secondaryDecimals) == 103);
static_assert(offsetof(DimensionStyleData, secondaryAltPrecision) == 104);
static_assert(offsetof(DimensionStyleData, secondaryFlagA) == 105);
static_assert(offsetof(DimensionStyleData, secondaryFlagB) == 106);
static_assert(offsetof(DimensionStyleData, secondaryTextA) == 108);
static_assert(offsetof(DimensionStyleData, secondaryTextB) == 150);
static_assert(offsetof(DimensionStyleData, angleFormat) == 192);
static_assert(offsetof(DimensionStyleData, angleFormatPrecision) == 193);
static_assert(offsetof(DimensionStyleData, anglePrecisionMode) == 194);
static_assert(offsetof(DimensionStyleData, angleDecimals) == 195);
static_assert(offsetof(DimensionStyleData, angleAltPrecision) == 196);
static_assert(offsetof(DimensionStyleData, textHeight) == 200);
static_assert(offsetof(DimensionStyleData, unpagedNumberA) == 208);
static_assert(offsetof(DimensionStyleData, unpagedNumberB) == 216);
static_assert(offsetof(DimensionStyleData, textNumber) == 224);
static_assert(offsetof(DimensionStyleData, unpagedNumberC) == 232);
static_assert(offsetof(DimensionStyleData, fontName) == 240);
static_assert(offsetof(DimensionStyleData, textSettingA) == 496);
static_assert(offsetof(DimensionStyleData, textSettingB) == 497);
static_assert(offsetof(DimensionStyleData, textSettingC) == 498);
static_assert(offsetof(DimensionStyleData, textSettingD) == 499);
static_assert(offsetof(DimensionStyleData, terminatorType) == 501);
static_assert(offsetof(DimensionStyleData, terminatorSettingA) == 502);
static_assert(offsetof(DimensionStyleData, secondTerminatorType) == 503);
static_assert(offsetof(DimensionStyleData, thirdTerminatorType) == 504);
static_assert(offsetof(DimensionStyleData, terminatorSettingB) == 505);
static_assert(offsetof(DimensionStyleData, terminatorNumberA) == 520);
static_assert(offsetof(DimensionStyleData, terminatorNumberB) == 528);
static_assert(offsetof(DimensionStyleData, lineLengthA) == 544);
static_assert(offsetof(DimensionStyleData, lineNumberA) == 552);
static_assert(offsetof(DimensionStyleData, lineNumberB) == 560);
static_assert(offsetof(DimensionStyleData, lineLengthB) == 568);
static_assert(offsetof(DimensionStyleData, lineNumberC) == 576);
static_assert(offsetof(DimensionStyleData, lineRatio) == 584);
static_assert(offsetof(DimensionStyleData, lineFlagA) == 592);
static_assert(offsetof(DimensionStyleData, lineFlagB) == 593);
static_assert(offsetof(DimensionStyleData, lineFlagC) == 595);
static_assert(offsetof(DimensionStyleData, lineFlagD) == 596);
static_assert(offsetof(DimensionStyleData, lineSettingA) == 597);
static_assert(offsetof(DimensionStyleData, lineNumberD) == 856);
static_assert(offsetof(DimensionStyleData, lineFlagE) == 864);
static_assert(offsetof(DimensionStyleData, lineSettingB) == 865);
static_assert(offsetof(DimensionStyleData, lineSettingC) == 866);
static_assert(offsetof(DimensionStyleData, terminatorFlag) == 872);
static_assert(offsetof(DimensionStyleData, terminatorSettingC) == 873);
static_assert(offsetof(DimensionStyleData, generalNumber) == 880);
static_assert(offsetof(DimensionStyleData, generalChoice) == 888);
static_assert(offsetof(DimensionStyleData, colorA) == 892);
static_assert(offsetof(DimensionStyleData, colorB) == 896);
static_assert(offsetof(DimensionStyleData, colorC) == 900);
static_assert(offsetof(DimensionStyleData, gapA) == 912);
static_assert(offsetof(DimensionStyleData, gapB) == 920);
static_assert(offsetof(DimensionStyleData, gapC) == 928);
static_assert(offsetof(DimensionStyleData, gapD) == 936);
static_assert(offsetof(DimensionStyleData, gapE) == 944);
static_assert(offsetof(DimensionStyleData, gapF) == 952);
static_assert(offsetof(DimensionStyleData, gapG) == 960);
static_assert(offsetof(DimensionStyleData, gapH) == 968);
static_assert(offsetof(DimensionStyleData, gapI) == 976);
static_assert(offsetof(DimensionStyleData, gapJ) == 984);
static_assert(offsetof(DimensionStyleData, gapK) == 992);
static_assert(offsetof(DimensionStyleData, unpagedFlag) == 1008);
static_assert(offsetof(DimensionStyleData, unpagedSettingA) == 1009);
static_assert(offsetof(DimensionStyleData, unpagedNumberD) == 1016);
static_assert(offsetof(DimensionStyleData, unpagedNumberE) == 1024);
static_assert(offsetof(DimensionStyleData, unpagedNumberF) == 1032);
// An odd offset is right here: 1040 + 257 = 1297, and single bytes need no alignment.
static_assert(offsetof(DimensionStyleData, unpagedSettingB) == 1297);
static_assert(offsetof(DimensionStyleData, unpagedSettingC) == 1298);

// Value operations: all bytes to zero; a copy into another record; assignment by value.
void DimensionStyleClear(DimensionStyleData* record);
// The destination comes first. Both sides are whole records, so the reserved bytes have to go
// along with the named fields.
void DimensionStyleCopy(DimensionStyleData* to, const DimensionStyleData* from);
// The source is passed by value, so all 1328 bytes are copied before the call begins; the record
// written to may therefore be the very one the argument was made from.
void DimensionStyleAssign(DimensionStyleData* to, DimensionStyleData from);
// The record of a document's first dimension style: decimal units with two decimals,
// decimal degrees with one, filled arrows, text 3.5 mm high on paper in "DejaVu Sans".
DimensionStyleData DimensionStyleDefault();
