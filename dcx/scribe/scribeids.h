// Class ids, program ids and resource ids of the text commands.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalScribe, 4F5A76B0-D70D-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kScribeProgId[] = L"Text_Command";
VEX_IID(CLSID_KalTextEdt, 1BE2048A-3119-11D2-BC8A-08003649F702);
inline constexpr wchar_t kTextEditProgId[] = L"Text_Edit_Command";
VEX_IID(CLSID_KalModTxtCmd, 43DAAFD0-B535-11CE-9164-080036253302);
inline constexpr wchar_t kModifyTextProgId[] = L"Modify_Text_Command";
VEX_IID(CLSID_KalCharMapCmd, 92BFA900-ED2D-11CE-A001-08003601D9EF);
inline constexpr wchar_t kCharMapProgId[] = L"KalCharMapCmd";
VEX_IID(CLSID_KalTxtPropCmd, 0B6778F0-2B6C-11CF-918F-080036253302);
inline constexpr wchar_t kTextPropertiesProgId[] = L"KalTxtPropCmd";

// The module's resource library.
inline constexpr wchar_t kScribeResources[] = L"2D.DRX";

// Prompts: typing, placing.
constexpr UINT IDS_TEXT_TYPING = 12236;
constexpr UINT IDS_TEXT_PLACING = 12237;
// Undo step names: a text box, a cut or copy, a paste.
constexpr UINT IDS_UNDO_TEXT = 12511;
constexpr UINT IDS_UNDO_CUT = 12529;
constexpr UINT IDS_UNDO_PASTE = 12530;
constexpr UINT IDS_UNDO_TEXT_EDIT = 12580;
constexpr UINT IDS_UNDO_MODIFY = 12606;
constexpr UINT IDS_UNDO_TEXT_PROPERTIES = 12599;
// The caption of the text property sheet.
constexpr UINT IDS_TEXT_PROPERTIES_CAPTION = 12649;
// The letters of the clipboard keys (cut, copy, paste).
constexpr UINT IDS_CLIP_CUT = 12610;
constexpr UINT IDS_CLIP_COPY = 12611;
constexpr UINT IDS_CLIP_PASTE = 12612;

// The main text ribbon and its controls.
constexpr UINT IDD_TEXT_RIBBON = 6067;
constexpr UINT IDC_TEXT_STYLE = 1099;
constexpr UINT IDC_TEXT_FONT = 1135;
constexpr UINT IDC_TEXT_SIZE = 1062;
constexpr UINT IDC_TEXT_BOLD = 1168;
constexpr UINT IDC_TEXT_ITALIC = 1183;
constexpr UINT IDC_TEXT_UNDERLINE = 1188;
constexpr UINT IDC_TEXT_JUSTIFY = 1141;
constexpr UINT IDC_TEXT_BORDER = 1200;
constexpr UINT IDC_TEXT_BOX_RIBBON = 1202;
constexpr UINT IDC_TEXT_COLOR = 20345;
// The drop-downs of the justification and border buttons and the colour picker.
constexpr UINT IDC_JUSTIFY_SET = 33333;
constexpr UINT IDC_BORDER_SET = 44444;
constexpr UINT IDC_COLOR_PICKER = 1051;
// The modify text command's drop-downs (the border set's id 77777 cut to 16 bits).
constexpr UINT IDC_MODIFY_JUSTIFY_SET = 55555;
constexpr UINT IDC_MODIFY_BORDER_SET = 77777 & 0xFFFF;
// The colour button's face, painted in the text colour.
inline constexpr wchar_t kColorMask[] = L"IDB_PTCO2";
// The box ribbon and its controls.
constexpr UINT IDD_TEXTBOX_RIBBON = 6038;
constexpr UINT IDC_BOX_HEIGHT = 1384;
constexpr UINT IDC_BOX_WIDTH = 1390;
constexpr UINT IDC_BOX_ANGLE = 1396;
constexpr UINT IDC_BOX_FLOW_ACROSS = 20259;
constexpr UINT IDC_BOX_FLOW_DOWN = 20260;
// The dockable bar that hosts the box ribbon: its template, bar style, docking and title.
constexpr UINT IDD_TEXTBOX_BAR = 106;
constexpr UINT kTextBoxBarStyle = 10288;
constexpr DWORD kTextBoxBarDocking = 40960;
constexpr UINT IDS_TEXTBOX_BAR = 12720;

// The owner kinds of the text ribbons: which command's box-ribbon close runs (a typing
// target's, or the modify text command's).
constexpr int kScribeOwner = 0;
constexpr int kModifyTextOwner = 1;

// The view window's timer that measures one double-click time after a press.
constexpr UINT_PTR kClickTimer = 1;
// The modify text command's: it counts presses while editing in place.
constexpr UINT_PTR kModifyClickTimer = 11;
// Keys of the view the select tool passes to the modify command first (1 claims one).
constexpr UINT kVexModifyKeyDown = 2136;
constexpr UINT kVexModifyKeyUp = 2137;
// The cursor shown outside the text until the first wake-up.
constexpr UINT kTextCursor = 131;
