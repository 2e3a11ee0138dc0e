// Class ids, program ids and resource ids of the pattern copy commands, the format painter,
// the default modify and the default properties command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

// The class ids and the program ids below pair up in the commands' IMPLEMENT macros, as
// CLSID_RecMatrixCmd does with kRecMatrixProgId. A changed id has to change wherever the command
// is registered or started by it.
VEX_IID(CLSID_CirMatrixCmd, 29641650-9A91-11CE-9F49-08003601EE2A);
VEX_IID(CLSID_FormatPainterCmd, C4831550-BC7D-11CE-9564-08003601A74E);
VEX_IID(CLSID_RecMatrixCmd, E337A4F0-5EE0-11CE-9F49-08003601EE2A);
VEX_IID(CLSID_KalModDefaultCmd, 8F536CA0-28E2-11CE-8AEA-08003601B44A);
VEX_IID(CLSID_KalPropertiesDefault, FB41C800-1516-11CF-B09F-08003601C6B1);
// Commands are started by these exact texts, and some callers spell them out instead of using the
// constant, so a changed text breaks them. The spelling follows no common pattern: underscores
// here, spaces in the format painter's.
inline constexpr wchar_t kCirMatrixProgId[] = L"Cir_Matrix_Command";
inline constexpr wchar_t kFormatPainterProgId[] = L"Format Painter Command";
inline constexpr wchar_t kRecMatrixProgId[] = L"Rec_Matrix_Command";
inline constexpr wchar_t kModDefaultProgId[] = L"DefaultModify_Command";
inline constexpr wchar_t kPropertiesDefaultProgId[] = L"KalPropertiesDefault";

// The module's resource library.
inline constexpr wchar_t kPatternerResources[] = L"2D.DRX";

// ---- Pattern copies ----
inline constexpr UINT IDS_PATTERN_PROMPT_SETUP = 12216;
inline constexpr UINT IDS_PATTERN_PROMPT_BUSY = 12217;
inline constexpr UINT IDS_PATTERN_PROMPT_DONE = 12218;
// Not in numeric order: the number has to match the entry in the resource library, so sorting or
// renumbering here alone would bring up other texts.
inline constexpr UINT IDS_RECPATTERN_EMPTY = 12224;
inline constexpr UINT IDS_RECPATTERN_FIRST_POINT = 12220;
inline constexpr UINT IDS_RECPATTERN_SECOND_POINT = 12221;
inline constexpr UINT IDS_RECPATTERN_TYPE = 12222;
inline constexpr UINT IDS_RECPATTERN_FINISH = 12223;
// The three stagger texts stand in the order of RecMatrixOptions::stagger: 0 none, 1 rows, 2
// columns. RecMatrixCmd loads them in that order and uses the position as the kind.
inline constexpr UINT IDS_STAGGER_NONE = 12233;
inline constexpr UINT IDS_STAGGER_ROWS = 12234;
inline constexpr UINT IDS_STAGGER_COLUMNS = 12235;
inline constexpr UINT IDS_UNDO_RECPATTERN = 12535;
inline constexpr UINT IDD_RECPATTERN_RIBBON = 6066;
inline constexpr UINT IDD_RECPATTERN_OPTIONS = 6065;
// From here to the angle these are the ribbon's value fields. VexValueEntered brings one of them
// as its WPARAM, and RecMatrixCmd::OnValueEntered picks the member to change by it.
inline constexpr UINT IDC_RECPATTERN_COLUMNS = 20282;
inline constexpr UINT IDC_RECPATTERN_ROWS = 20283;
inline constexpr UINT IDC_RECPATTERN_XSPACING = 1255;
inline constexpr UINT IDC_RECPATTERN_YSPACING = 1267;
inline constexpr UINT IDC_RECPATTERN_ANGLE = 1306;
// This and the finish id arrive as button commands, not as entered values.
inline constexpr UINT IDC_RECPATTERN_OPTIONS = 1279;
inline constexpr UINT IDC_RECPATTERN_FINISH = 20314;
// Off and on are two buttons of one choice; RecMatrixDlg sets both each time, and the same goes
// for custom and half below.
inline constexpr UINT IDC_RECOPT_FIT_OFF = 1314;
inline constexpr UINT IDC_RECOPT_FIT_ON = 1304;
inline constexpr UINT IDC_RECOPT_STAGGER = 1121;
inline constexpr UINT IDC_RECOPT_CUSTOM = 1417;
inline constexpr UINT IDC_RECOPT_HALF = 1419;
inline constexpr UINT IDC_RECOPT_KEEP_LAST = 1131;
inline constexpr UINT IDC_RECOPT_OFFSET = 1319;

inline constexpr UINT IDS_CIRPATTERN_EMPTY = 12232;
inline constexpr UINT IDS_CIRPATTERN_ORIGIN = 12228;
inline constexpr UINT IDS_CIRPATTERN_CENTRE = 12226;
inline constexpr UINT IDS_CIRPATTERN_SWEEP_END = 12231;
inline constexpr UINT IDS_CIRPATTERN_TYPE = 12227;
inline constexpr UINT IDS_CIRPATTERN_FINISH = 12229;
inline constexpr UINT IDS_CIRPATTERN_RINGS = 12230;
inline constexpr UINT IDS_UNDO_CIRPATTERN = 12536;
inline constexpr UINT IDD_CIRPATTERN_RIBBON = 6064;
inline constexpr UINT IDD_CIRPATTERN_OPTIONS = 6063;
inline constexpr UINT IDC_CIRPATTERN_SWEEP = 1244;
inline constexpr UINT IDC_CIRPATTERN_SPACING = 1233;
inline constexpr UINT IDC_CIRPATTERN_COUNT = 20280;
inline constexpr UINT IDC_CIRPATTERN_RINGS = 20281;
inline constexpr UINT IDC_CIRPATTERN_OPTIONS = 1193;
inline constexpr UINT IDC_CIRPATTERN_FINISH = 20315;
// Choosing the picked sweep starts a prompt for the sweep's end, after which the sweep field
// follows the pointer.
inline constexpr UINT IDC_CIROPT_SWEEP_TYPED = 1054;
inline constexpr UINT IDC_CIROPT_SWEEP_PICKED = 1074;
// The ring count field takes typing once inward or outward rings are chosen here.
inline constexpr UINT IDC_CIROPT_NO_RINGS = 1176;
inline constexpr UINT IDC_CIROPT_INWARD = 1185;
inline constexpr UINT IDC_CIROPT_OUTWARD = 1192;

// ---- Format painter ----
inline constexpr UINT IDS_PAINTER_PROMPT = 12386;
inline constexpr UINT IDS_PAINTER_PROMPT_KEEP = 12387;
inline constexpr UINT IDS_PAINTER_NOTHING = 12445;
inline constexpr UINT IDS_PAINTER_TOO_MANY = 12446;
inline constexpr UINT IDS_UNDO_PAINTER = 12543;
inline constexpr UINT IDD_PAINTER_RIBBON = 6081;
inline constexpr UINT IDC_PAINTER_MODE = 1124;
inline constexpr UINT IDC_PAINTER_CURSOR = 1565;
inline constexpr UINT IDC_PAINTER_CURSOR_KEEP = 1566;

// ---- Default modify ----
inline constexpr UINT IDD_MODDEFAULT_STYLE_RIBBON = 6083;
inline constexpr UINT IDD_MODDEFAULT_GROUP_RIBBON = 9228;
inline constexpr UINT IDS_UNDO_MODIFY = 12606;
inline constexpr UINT IDS_UNDO_MOVE = 12544;
inline constexpr UINT IDS_UNDO_DRAG = 12607;
inline constexpr UINT IDS_UNDO_CHANGE = 12608;

// ---- Default properties ----
inline constexpr UINT IDS_PROPERTIES_CAPTION = 12433;
inline constexpr UINT IDS_UNDO_PROPERTIES = 12630;
// The caption's number comes before the message's, while the call that shows them passes the
// message first.
inline constexpr UINT IDS_PROPERTIES_MIXED_CAPTION = 12671;
inline constexpr UINT IDS_PROPERTIES_MIXED = 12672;
