// Class ids, program ids and resource ids of the measuring and fill commands.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalFillCmd, D694E4F0-CCE4-11CE-819A-08003601E4AA);
VEX_IID(CLSID_KalMeasDistCmd, 303734A0-B16F-11CE-AC3B-08003601E4AA);
VEX_IID(CLSID_KALMeasAlongCmd, 99421642-0671-43FD-9EFF-9168C509BA57);
VEX_IID(CLSID_KalMeasAreaPtCmd, A7AF1350-08A4-11CF-81B5-08003601E4AA);
VEX_IID(CLSID_KalMeasAreaFenceCmd, 1E62E700-C9C2-11CE-AC43-08003601E4AA);
VEX_IID(CLSID_KalModBoundaryCmd, E7AFDE20-E151-11CE-8895-08003601EE2A);
VEX_IID(CLSID_KalPropertiesBoundaryFill, 89D0E521-EDA6-11CE-B099-08003601C6B1);
inline constexpr wchar_t kFillProgId[] = L"Fill_Command";
inline constexpr wchar_t kMeasDistProgId[] = L"MeasureDist_Command";
inline constexpr wchar_t kMeasAlongProgId[] = L"MeasureDistanceAlong_Command";
inline constexpr wchar_t kMeasAreaPtProgId[] = L"MeasureAreaFloodPoint_Command";
inline constexpr wchar_t kMeasAreaFenceProgId[] = L"MeasureArea_Command";
inline constexpr wchar_t kModBoundaryProgId[] = L"ModifyBoundary_Command";
inline constexpr wchar_t kPropertiesBoundaryFillProgId[] = L"KalPropertiesBoundaryFill";

// The module's resource library.
inline constexpr wchar_t kSurveyorResources[] = L"2D.DRX";

// The undo group every measurement works in (a literal name, not a resource).
inline constexpr wchar_t kMeasureUndoText[] = L"Measure Distance";

// Prompts: no point yet, the next point, further points (and the two of a closed element).
constexpr UINT IDS_MEASURE_FIRST = 12454;
constexpr UINT IDS_MEASURE_NEXT = 12455;
constexpr UINT IDS_MEASURE_MORE = 12456;
constexpr UINT IDS_MEASURE_NEXT_CLOSED = 13001;
constexpr UINT IDS_MEASURE_MORE_CLOSED = 13002;
// Captions of the total row and of the first row.
constexpr UINT IDS_CAPTION_TOTAL = 12457;
constexpr UINT IDS_CAPTION_DISTANCE = 12458;
// The letter that copies the active value with Ctrl.
constexpr UINT IDS_COPY_LETTER = 12611;
// The font of the labels.
constexpr UINT IDS_LABEL_FONT = 65000;

// The delta icons, small and large.
inline constexpr wchar_t kDeltaXBitmap[] = L"IDB_DELTA_X";
inline constexpr wchar_t kDeltaYBitmap[] = L"IDB_DELTA_Y";
inline constexpr wchar_t kDeltaXLargeBitmap[] = L"IDB_DELTX14";
inline constexpr wchar_t kDeltaYLargeBitmap[] = L"IDB_DELTAY14";

// The locate cursors: 128 + tolerance zone, 138 + zone on a grey background.
constexpr UINT kLocateCursorBase = 128;
constexpr UINT kLocateCursorGreyBase = 138;

// The edit menu's copy command.
constexpr UINT ID_EDIT_COPY = 57634;

// Measure area by point: prompt, captions and the message of a region it cannot measure.
constexpr UINT IDS_AREA_PROMPT = 12468;
constexpr UINT IDS_CAPTION_AREA = 12467;
constexpr UINT IDS_CAPTION_PERIMETER = 12742;
constexpr UINT IDS_AREA_CANNOT_MEASURE = 61577;
// The area command's cursor by tolerance zone 3 .. 12: base + zone, grey base + zone on a grey
// background (exactly RGB 128, 128, 128).
constexpr UINT kAreaCursorBase = 1018;
constexpr UINT kAreaCursorGreyBase = 1007;
// The cursor that tells a resting pointer lies over several elements, by zone 3 .. 12: on any
// background but grey, and on grey (the select tool shows the same ones).
inline constexpr UINT kPickCursors[10][2] = {{1037, 1038}, {1039, 1040}, {1041, 1042}, {1043, 1044}, {1045, 1046},
                                             {1047, 1048}, {1049, 1050}, {1031, 1032}, {1033, 1034}, {1035, 1036}};

// The boundary fills' ribbon and its update button.
constexpr UINT IDD_BOUNDARY_RIBBON = 6085;
constexpr UINT IDC_UPDATE_BOUNDARY = 1592;
// The pattern ribbons: hatched fills crossed by a second set of lines, named patterns.
constexpr UINT IDD_HATCH_RIBBON = 6087;
constexpr UINT IDD_PATTERN_RIBBON = 6093;
// The notice that the document's active fill style may have changed.
constexpr UINT WM_VEX_FILLSTYLE_CHANGED = 0x10E4;
// The fill properties: the sheet's caption, its undo text, the page and its none entry.
constexpr UINT IDS_FILL_PROPERTIES_CAPTION = 12650;
constexpr UINT IDS_UNDO_FILL_PROPERTIES = 12596;
constexpr UINT IDD_AREA_SYMBOLOGY = 6088;
constexpr UINT IDS_NO_FILL = 12643;
// The fill and modify boundary commands' undo texts.
constexpr UINT IDS_UNDO_FILL = 12506;
constexpr UINT IDS_UNDO_UPDATE_BOUNDARY = 12606;
constexpr UINT IDS_UNDO_MOVE_BOUNDARY = 12664;
// The cursor over a fill's seed handle: the seed can be dragged to another region.
constexpr UINT IDC_MOVE_SEED_CURSOR = 8006;
