// Class ids, program ids and resource ids of the dimension commands.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

// The five dimension placement commands.
VEX_IID(CLSID_KalDimSmtCmd, 58084950-D70D-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_KalDimAngCmd, 152BF0C4-B23A-11CE-9164-080036253302);
VEX_IID(CLSID_KalDimDstCmd, 152BF0C3-B23A-11CE-9164-080036253302);
VEX_IID(CLSID_KalCoordGauging, 7F9FD780-2BF2-11CF-918F-080036253302);
VEX_IID(CLSID_KalSymDiamCmd, 3309F860-2BED-11CF-918F-080036253302);
inline constexpr wchar_t kDimSmartProgId[] = L"Dim_Smart_Command";
inline constexpr wchar_t kDimAngleProgId[] = L"Dim_Angle_Command";
inline constexpr wchar_t kDimDistanceProgId[] = L"Dim_Distance_Command";
inline constexpr wchar_t kDimCoordProgId[] = L"Dim_Coord_Command";
inline constexpr wchar_t kDimSymDiamProgId[] = L"Dim_SymDiam_Command";

// The modify dimension command.
VEX_IID(CLSID_KalModGauging, A389EF00-2EE5-11CE-9C0B-080036253302);
inline constexpr wchar_t kModDimProgId[] = L"ModDim_Command";
// Its undo steps: a handle drag, and a ribbon change.
constexpr UINT IDS_UNDO_MODIFY_DIMENSION_DRAG = 12606;
constexpr UINT IDS_UNDO_MODIFY_DIMENSION = 12579;
// Keys of the view the select tool passes to the modify command first.
constexpr UINT kDimModifyKeyDown = 2136;
// The ribbon command that switches a value override off.
constexpr UINT kDimOverrideOffCommand = 32783;
// The curve type whose single element keeps a dimension from driving, as a B-spline does.
VEX_IID(kDimCurveTypeIid, 0F6DF930-D152-11CD-8BA4-08003624FC01);
// Dimension along geometry and the dimension axis.
VEX_IID(CLSID_KalDimAlongGeometryCmd, DE8B4360-9767-11D3-85B4-00A0C9D89725);
VEX_IID(CLSID_KalDimAxis, 7D3ADB90-2916-11CF-918E-080036253302);
inline constexpr wchar_t kDimAlongProgId[] = L"Dimension_Along_Command";
inline constexpr wchar_t kDimAxisProgId[] = L"Sda_Command";
// The axis command's prompt.
constexpr UINT IDS_PROMPT_AXIS_LINE = 12001;
// Dimension along geometry: the undo step of one pair of points and the prompts of states 0 to 2.
constexpr UINT IDS_UNDO_POINTS_ON_ELEMENT = 61572;
constexpr UINT IDS_PROMPT_ALONG_ELEMENT = 61573;
constexpr UINT IDS_PROMPT_ALONG_START = 61574;
constexpr UINT IDS_PROMPT_ALONG_END = 61575;

// The module's resource library.
inline constexpr wchar_t kGaugingResources[] = L"2D.DRX";

// Placement modes: the smart command's sub-kinds 0 to 3, then the commands' own modes.
constexpr int kModeSmartLength = 0;    // a line's length, an arc's length
constexpr int kModeSmartAngle = 1;     // a line's angle, an arc's sweep
constexpr int kModeSmartRadius = 2;    // radius, ellipse axis, the curve's dimension
constexpr int kModeSmartDiameter = 3;  // an arc's or a circle's diameter
constexpr int kModeSmart = 4;
constexpr int kModeAngle = 5;
constexpr int kModeAngleThreePoints = 6;
constexpr int kModeDistance = 7;
constexpr int kModeCoordinate = 8;
constexpr int kModeSymDiameter = 9;

// Dimension kinds, as the engine reports a dimension's type and as the placement commands
// choose the one-element dimension they place (their sub-kind).
constexpr int kDimKindLength = 1;          // a distance; a line's length
constexpr int kDimKindRadius = 2;          // a radius, an ellipse axis, a curve's dimension
constexpr int kDimKindAngle = 3;           // an angle; a line's angle
constexpr int kDimKindArcDiameter = 4;
constexpr int kDimKindCircleDiameter = 5;
constexpr int kDimKindArcLength = 6;
constexpr int kDimKindSweep = 7;           // an arc's sweep angle
constexpr int kDimKindCoordinate = 8;
constexpr int kDimKindSymDiameter = 9;
constexpr bool IsAngularDimKind(long kind) { return kind == kDimKindAngle || kind == kDimKindSweep; }

// Axis modes of a dimension, in the order the axis pickers show them from 1: the default
// axis, an implicit one, and the axis element of the dimension preferences.
constexpr int kAxisDefault = 1;
constexpr int kAxisImplicit = 2;
constexpr int kAxisElement = 3;

// The precision mode of a dimension format that shows the alternate precision rather than
// the decimals.
constexpr int kPrecisionAlternate = 2;

// Display types of a dimension, in the order the display-type pickers show them from 1. The
// inspection type reaches the dimension as the nominal one with its inspection flag set.
constexpr int kDisplayNominal = 1;
constexpr int kDisplayTolerance = 2;  // upper and lower tolerance
constexpr int kDisplayClassFit = 3;
constexpr int kDisplayLimits = 4;
constexpr int kDisplayBasic = 5;
constexpr int kDisplayReference = 6;
constexpr int kDisplayInspection = 7;

// The undo step of one placed dimension.
constexpr UINT IDS_UNDO_DIMENSION = 12510;
// The message shown when the engine cannot dimension what was located.
constexpr UINT IDS_DIM_CANNOT_PLACE = 12616;

// The three dimension ribbons and the prefix dialog.
constexpr UINT IDD_DIM_RIBBON = 6072;
constexpr UINT IDD_DIM_TOLERANCE_RIBBON = 6098;
constexpr UINT IDD_DIM_CLASS_RIBBON = 6099;
constexpr UINT IDD_DIM_PREFIX = 6073;

// Controls of the main ribbon.
constexpr UINT IDC_DIM_STYLE = 1156;
constexpr UINT IDC_DIM_PRECISION = 1259;
constexpr UINT IDC_DIM_VALUE = 1283;
constexpr UINT IDC_DIM_DRIVING = 1228;
constexpr UINT IDC_DIM_LINE_FLAG = 1215;
constexpr UINT IDC_DIM_PREFIX = 1237;
constexpr UINT IDC_DIM_JOG = 1248;
constexpr UINT IDC_DIM_HALF_FULL = 20290;
constexpr UINT IDC_DIM_AXIS = 1310;
constexpr UINT IDC_DIM_DISPLAY_TYPE = 1209;
constexpr UINT IDC_DIM_FLAG = 1297;
constexpr UINT IDC_DIM_SUBKIND_LENGTH = 1307;
constexpr UINT IDC_DIM_SUBKIND_ANGLE = 1305;
constexpr UINT IDC_DIM_SUBKIND_RADIUS = 1303;
constexpr UINT IDC_DIM_SUBKIND_DIAMETER = 1301;
// The smart sub-kind buttons, by the mode they choose.
inline constexpr UINT kSubKindButtons[] = {IDC_DIM_SUBKIND_LENGTH, IDC_DIM_SUBKIND_ANGLE, IDC_DIM_SUBKIND_RADIUS,
                                           IDC_DIM_SUBKIND_DIAMETER};
// Controls of the tolerance ribbons.
constexpr UINT IDC_DIM_UPPER_TOLERANCE = 20292;
constexpr UINT IDC_DIM_LOWER_TOLERANCE = 20291;
constexpr UINT IDC_DIM_TOLERANCE_CLASS = 20256;
// The value sets of the axis and display-type pickers.
constexpr UINT IDC_DIM_AXIS_SET = 33333;
constexpr UINT IDC_DIM_DISPLAY_TYPE_SET = 33334;

// The command a ribbon passes on to its command as kDimRibbonCommand.
constexpr WPARAM kDimRibbonPassedCommand = 0x800F;
constexpr UINT kDimRibbonCommand = 1524;

// Precision entries: angular, fractions, decimals.
inline constexpr UINT kAngularPrecisionIds[] = {12301, 12303, 12305, 12307, 12309, 12310};
inline constexpr UINT kFractionPrecisionIds[] = {12320, 12321, 12322, 12323, 12324, 12325, 12327};
inline constexpr UINT kDecimalPrecisionIds[] = {12311, 12312, 12313, 12314, 12315, 12316, 12317, 12318, 12319};

// The prefix dialog's controls and its messages to the command.
constexpr UINT IDC_PREFIX_TEXT = 1519;
constexpr UINT IDC_SUFFIX_TEXT = 1522;
constexpr UINT IDC_SUPERFIX_TEXT = 1521;
constexpr UINT IDC_SUBFIX_TEXT = 1523;
constexpr UINT IDC_PREFIX_APPLY = 1007;
constexpr UINT IDC_PREFIX_HELP = 4;
constexpr UINT kDimPrefixOK = 1525;
constexpr UINT kDimPrefixApply = 1526;
constexpr UINT kDimPrefixClose = 1527;

// The locate cursors by tolerance zone 3 to 12: on any background, on a grey one.
constexpr UINT kLocateCursorFirst = 131;
constexpr UINT kLocateCursorGreyFirst = 141;
// The cursors shown after a pause over several elements, by tolerance zone 3 to 12.
inline constexpr UINT kDimPickListCursors[] = {1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035};

// The prompts, by their index in the command's prompt list.
constexpr int kPromptPickElement = 0;      // 12378: smart sub-kinds 0 and 1
constexpr int kPromptPlace = 1;            // 12380
constexpr int kPromptPickSmart = 2;        // 12379
constexpr int kPromptPlaceJog = 3;         // 12381: place while a jog is asked for
constexpr int kPromptFirstInput = 4;       // 12382
constexpr int kPromptSecondInput = 5;      // 12383
constexpr int kPromptOrigin = 6;           // 12384
constexpr int kPromptPlaceOrigin = 7;      // 12385
constexpr int kPromptJogPoint = 8;         // 12377
constexpr int kPromptCannotDimension = 9;  // 12616
constexpr int kPromptThirdInput = 10;      // 61579
// Their texts, in that order.
constexpr UINT IDS_PROMPT_PICK_ELEMENT = 12378;
constexpr UINT IDS_PROMPT_PLACE = 12380;
constexpr UINT IDS_PROMPT_PICK_SMART = 12379;
constexpr UINT IDS_PROMPT_PLACE_JOG = 12381;
constexpr UINT IDS_PROMPT_FIRST_INPUT = 12382;
constexpr UINT IDS_PROMPT_SECOND_INPUT = 12383;
constexpr UINT IDS_PROMPT_ORIGIN = 12384;
constexpr UINT IDS_PROMPT_PLACE_ORIGIN = 12385;
constexpr UINT IDS_PROMPT_JOG_POINT = 12377;
constexpr UINT IDS_PROMPT_THIRD_INPUT = 61579;

// The relationship kind whose "remember" preference lets a dimension drive.
constexpr int kDimRememberKind = 18;

// The style type of dimension styles.
VEX_IID(kGaugingDimensionStyleType, 606FE424-0025-11D0-A1E1-080036A1CF02);
