// Class ids, program ids and resource ids of the frame commands.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_HfPlcCmd, 83134DA3-2E92-11CF-B403-08003601C5F3);
VEX_IID(CLSID_KalEnclosureCmd, 723C888C-2E74-11CF-88E9-080036642702);
VEX_IID(CLSID_OleVerbsCmd, 149E2440-545B-11D0-9806-080036CAF901);
VEX_IID(CLSID_HfframeProp, 534357D4-2F51-11CF-88E9-080036642702);
// The class of the system's own drawing documents, never offered for insertion.
VEX_IID(CLSID_DrawingDocument, 0A1CF23D-6DCA-11D2-BDA6-0800369BD002);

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

// The OLE verbs' menu command ids: verb n is kFirstVerbCommand + n.
constexpr LONG kFirstVerbCommand = 57872;
constexpr LONG kLastVerbCommand = 57887;
