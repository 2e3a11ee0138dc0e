/*
 * Holds one constant table that gives, for each section and key of a translator's configuration
 * file, the value that stands in when the file has none. A row is known by its position alone: the
 * header's row constants (5, 40, 41 and 45) index straight into it. Inserting, removing or moving
 * a row therefore means changing those constants too. Callers reach the table through one function
 * that hands out a read-only reference.
 */
#include "transkeys.h"

namespace {

// Each row is section, key, default text, default number. A missing file thus reads as units 0
// (row 5) and view type "Transformation Matrix" (row 40). The strings are the names used in the
// files, so respelling one, even "Write DXF Prescision", would no longer match values stored under
// it. Rows 39 to 44 for reading repeat seven places on as 46 to 51 for writing; Active View (row
// 45) exists for reading only. With fewer rows than kTranslatorKeyCount the code still compiles
// and the tail has null sections, so change the count together with the rows.
constexpr std::array<TranslatorKey, kTranslatorKeyCount> kKeys = {{
    {L"Options", L"Enable Logging", L"", 0},  // 0
    {L"Options", L"Seed File", L"", 0},  // 1
    {L"Options", L"Symbol Template File", L"", 0},  // 2
    {L"Options", L"Read Cell Options", L"Shared embeds", 0},  // 3
    {L"Options", L"Read Block Options", L"Shared embeds", 0},  // 4
    {L"Options", L"Read Default Units", L"", 0},  // 5
    {L"Options", L"Read Default Width", L"", 0},  // 6
    {L"Options", L"Read Reference Options", L"Translate", 0},  // 7
    {L"Options", L"Read Reference Paths", L"", 0},  // 8
    {L"Options", L"Template File", L"", 0},  // 9
    {L"Options", L"Write Version", L"", 0},  // 10
    {L"Options", L"Write Polyline Width Threshold", L"", 0},  // 11
    {L"Options", L"Write Default Units", L"", 0},  // 12
    {L"Options", L"Processing Batch Translation", L"", 0},  // 13
    {L"Options", L"MS resource files", L"", 0},  // 14
    {L"Options", L"Max. Nesting Depth", L"", 0},  // 15
    {L"Options", L"Process Non-Displayable Reference files", L"", 1},  // 16
    {L"Options", L"Process Construction Elements", L"", 0},  // 17
    {L"Options", L"Application Text Type", L"", 0},  // 18
    {L"Options", L"Bigfont Name", L"", 0},  // 19
    {L"Options", L"Write DXF Prescision", L"", 6},  // 20
    {L"Options", L"Attribute Sets", L"", 0},  // 21
    {L"Options", L"Attributes as Smart Text", L"", 0},  // 22
    {L"Options", L"AutoCAD Extended Data", L"", 0},  // 23
    {L"Options", L"EDF as Smart Text", L"", 0},  // 24
    {L"Options", L"Stroke Reference", L"", 0},  // 25
    {L"Options", L"Stroke Text", L"", 0},  // 26
    {L"Options", L"Disk-based Symbols", L"", 0},  // 27
    {L"Options", L"Ignore NonDisplayable Items", L"", 0},  // 28
    {L"Options", L"WorldToViewTransform", L"", 0},  // 29
    {L"Options", L"Preserve Layers On Dissolved Symbols", L"", 0},  // 30
    {L"Options", L"Preserve MSTN UDLS styles", L"", 0},  // 31
    {L"Options", L"Push Owner Attributes to its Children", L"", 0},  // 32
    {L"Options", L"Metafile to Raster DPI resolution", L"", 350},  // 33
    {L"Options", L"Sub Units Per Master Units", L"", 10},  // 34
    {L"Options", L"Pos Units Per Sub Units", L"", 1000},  // 35
    {L"Options", L"Stroking Tolerance", L"", 10},  // 36
    {L"Read Linestyles", nullptr, L"", 0},  // 37
    {L"Write Linestyles", nullptr, L"", 0},  // 38
    {L"Read Default View", L"Transformation", L"1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0", 0},  // 39
    {L"Read Default View", L"Type", L"Transformation Matrix", 0},  // 40
    {L"Read Default View", L"Name", L"Top", 0},  // 41
    {L"Read Default View", L"Reference Point", L"0.0 0.0 0.0", 0},  // 42
    {L"Read Default View", L"Normal", L"0.0 0.0 1.0", 0},  // 43
    {L"Read Default View", L"Projection Vector", L"", 0},  // 44
    {L"Read Default View", L"Active View", L"", 1},  // 45
    {L"Write Default View", L"Transformation", L"1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0", 0},  // 46
    {L"Write Default View", L"Type", L"Transformation Matrix", 0},  // 47
    {L"Write Default View", L"Name", L"Top", 0},  // 48
    {L"Write Default View", L"Reference Point", L"0.0 0.0 0.0", 0},  // 49
    {L"Write Default View", L"Normal", L"0.0 0.0 1.0", 0},  // 50
    {L"Write Default View", L"Projection Vector", L"", 0},  // 51
    {L"Read Text Fonts", nullptr, L"", 0},  // 52
    {L"Write Text Fonts", nullptr, L"", 0},  // 53
    {L"Option Forms", L"Dll", L"", 0},  // 54
    {L"Option Forms", L"Import Entry Point", L"", 0},  // 55
    {L"Option Forms", L"Export Entry Point", L"", 0},  // 56
    {L"Read Widths", nullptr, L"", 0},  // 57
    {L"Write Widths", nullptr, L"", 0},  // 58
    {L"Write Layers", nullptr, L"", 0},  // 59
    {L"Foreign to Neutral Translation Entity Map", nullptr, L"", 0},  // 60
    {L"Neutral to Foreign Translation Entity Map", nullptr, L"", 0},  // 61
    {L"Application to Neutral Entity Map", nullptr, L"", 0},  // 62
    {L"Foreign to Neutral Server Entity Map", nullptr, L"", 0},  // 63
    {L"Entity Map", nullptr, L"", 0},  // 64
}};

}  // namespace

// The reference is to the one static table, valid for the life of the module, and nothing in it is
// to be freed. Check key for null before using it as a string: rows such as 37 (Read Linestyles)
// stand for a whole section and have none.
const std::array<TranslatorKey, kTranslatorKeyCount>& TranslatorKeys() { return kKeys; }
