// Class ids, program ids and resource ids of the frame commands.
#pragma once

#include "drawcore/guid.h"
#include "drawcore/persist_interfaces.h"  // CLSID_DrawingDocument, never offered for insertion
#include "win/types.h"

VEX_IID(CLSID_HfPlcCmd, 83134DA3-2E92-11CF-B403-08003601C5F3);
VEX_IID(CLSID_KalEnclosureCmd, 723C888C-2E74-11CF-88E9-080036642702);
VEX_IID(CLSID_OleVerbsCmd, 149E2440-545B-11D0-9806-080036CAF901);
VEX_IID(CLSID_HfframeProp, 534357D4-2F51-11CF-88E9-080036642702);

inline constexpr wchar_t kPlaceFrameProgId[] = L"Place_Holdframe_Command";
inline constexpr wchar_t kEnclosureProgId[] = L"Enclosure_Command";
inline constexpr wchar_t kOleVerbProgId[] = L"Ole_Verb_Handler";
inline constexpr wchar_t kFramePropertiesProgId[] = L"HlframeProp";

// The module's resource library.
inline constexpr wchar_t kEnclosureResources[] = L"2D.DRX";

constexpr UINT IDS_PLACE_FRAME_PROMPT = 12425;
constexpr UINT IDS_UNDO_INSERT_OBJECT = 12547;
constexpr UINT IDS_UNDO_FRAME = 12661;
constexpr UINT IDC_CROP_CURSOR = 8005;
// The style ribbon of the frame modify command (the library's for open elements).
constexpr UINT IDD_STANDARD_OPEN = 6083;

// The frame properties sheet.
constexpr UINT IDS_FRAME_PROPERTIES_CAPTION = 12721;
constexpr UINT IDS_DISPLAY_MODE_CONTENT = 12722;
constexpr UINT IDS_DISPLAY_MODE_ICON = 12723;
constexpr UINT IDS_DISPLAY_MODE_OWN = 12724;
constexpr UINT IDS_SHEET_HELP = 12725;
constexpr UINT IDS_SIZE_MODE_SCALED = 12726;
constexpr UINT IDS_SIZE_MODE_STRETCHED = 12727;
constexpr UINT IDS_COMPUTE_SCALE = 12728;
constexpr UINT IDS_KIND_NONE = 12729;
constexpr UINT IDS_KIND_EMBEDDED = 12730;
constexpr UINT IDS_KIND_LINKED = 12731;
constexpr UINT IDS_KIND_EDITABLE = 12732;
constexpr UINT IDS_LEAVE_CONTENT_MODE = 61578;
// Its information page: the object's kind and source, its size and scale, its layer and name.
constexpr UINT IDD_FRAME_INFO = 6111;
constexpr int IDC_KIND = 20381;
constexpr int IDC_SOURCE = 20383;
constexpr int IDC_SOURCE_LABEL = 20385;
constexpr int IDC_FLAG_BIT30 = 20387;
constexpr int IDC_SIZE_MODE = 20380;
constexpr int IDC_PROPORTIONAL_ON = 1692;
constexpr int IDC_PROPORTIONAL_OFF = 1693;
constexpr int IDC_PROPORTIONAL_GROUP = 20382;
constexpr int IDC_VALUE1 = 1694;
constexpr int IDC_VALUE2 = 1696;
constexpr int IDC_WIDTH = 20366;
constexpr int IDC_HEIGHT = 20365;
constexpr int IDC_FULL_SIZE = 20376;
constexpr int IDC_STANDARD = 20374;
constexpr int IDC_CUSTOM = 20375;
constexpr int IDC_SCALES = 20372;
constexpr int IDC_PAPER = 20377;
constexpr int IDC_MODEL = 20378;
constexpr int IDC_LAYER = 1239;
constexpr int IDC_SHEET_NAME = 1441;
constexpr int IDC_NAME = 20397;
// Its border page: how the object shows, and the border around it.
constexpr UINT IDD_FRAME_BORDER = 6112;
constexpr int IDC_DISPLAY_MODE = 20373;
constexpr int IDC_BORDER_SHOWN = 1691;
constexpr int IDC_BORDER_COLOUR = 1695;
constexpr int IDC_BORDER_WIDTH = 1701;
constexpr int IDC_BORDER_STYLE = 1689;

// The OLE verbs' menu command ids: verb n is kFirstVerbCommand + n.
constexpr LONG kFirstVerbCommand = 57872;
constexpr LONG kLastVerbCommand = 57887;
