// The symbol commands' class ids, program ids and resource ids.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_SymbolBrowseBar, BCFB7000-47A3-11D0-A1D6-080036F1DB02);
VEX_IID(CLSID_CreateSymbolCMD, 6C2AE370-46DD-11D0-97F0-080036CAF901);
VEX_IID(CLSID_ConvertSymbolToGraphicCMD, AAA28612-1FFC-11CF-B6AF-080036D72102);
VEX_IID(CLSID_EditSymbolPropertiesCMD, B4BD0230-ECFB-11CE-8A28-080036670B02);
VEX_IID(CLSID_OpenSymbolCMD, C8377350-3537-11CF-B5A3-080036798002);
VEX_IID(CLSID_EditSymbolCMD, 8CF71570-5BBE-11CF-B5BC-080036798002);
VEX_IID(CLSID_SymbolRibbonBarCMD, 0C36D300-1854-11CF-8A4F-080036670B02);

inline constexpr wchar_t kSymbolBrowserProgId[] = L"SymbolBrowser";
inline constexpr wchar_t kSymbolOriginProgId[] = L"Symbol_Origin";
inline constexpr wchar_t kConvertSymbolProgId[] = L"ConvertSymbolToGraphic";
inline constexpr wchar_t kEditSymbolPropertiesProgId[] = L"EditSymbolProperties";
inline constexpr wchar_t kOpenSymbolProgId[] = L"OpenSymbol";
inline constexpr wchar_t kEditSymbolProgId[] = L"EditSymbol";
inline constexpr wchar_t kSymbolRibbonProgId[] = L"SymbolRibbonBarCMD";

inline constexpr wchar_t kStampResources[] = L"2D.DRX";

// Texts.
inline constexpr UINT IDS_CREATE_SYMBOL = 19102;        // the create command's undo group and file filter
inline constexpr UINT IDS_SYMBOL_RIBBON_TITLE = 19103;
inline constexpr UINT IDS_UNDO_CONVERT_SYMBOL = 19108;
inline constexpr UINT IDS_UNDO_SYMBOL_VERB = 19109;
inline constexpr UINT IDS_UNDO_SYMBOL_PROPERTIES = 19110;
inline constexpr UINT IDS_SAVE_SYMBOL_TITLE = 19123;
inline constexpr UINT IDS_SYMBOL_ORIGIN_PROMPT = 19124;
inline constexpr UINT IDS_SYMBOL_BROWSER_TITLE = 19125;
// A symbol file that could not be read: the message (the file, why) and the reasons.
inline constexpr UINT IDS_SYMBOL_FILE_UNREADABLE = 19126;
inline constexpr UINT IDS_SYMBOL_FILE_MISSING = 19127;
inline constexpr UINT IDS_SYMBOL_FILE_FORBIDDEN = 19129;
inline constexpr UINT IDS_SYMBOL_FILE_DAMAGED = 19130;

// The symbol ribbon: its bar (plain bar dialog 6019, id 59429) and ribbon (dialog 102).
inline constexpr UINT IDD_SYMBOL_RIBBON_BAR = 6019;
inline constexpr UINT IDD_SYMBOL_RIBBON = 102;
inline constexpr UINT kSymbolRibbonBarId = 59429;
inline constexpr UINT IDC_SYMBOL_ROTATION = 19002;
inline constexpr UINT IDC_SYMBOL_SCALE = 19003;
inline constexpr UINT IDC_SYMBOL_STYLE = 19004;
inline constexpr UINT IDC_CREATE_SYMBOL = 19006;

// The symbol browser bar (dialog 130, id 59431).
inline constexpr UINT IDD_SYMBOL_BROWSER = 130;
inline constexpr UINT kSymbolBrowserBarId = 59431;

// The message the conversion command posts to its view to run after it has started.
inline constexpr UINT kConvertSymbolsMessage = 1324;
// What a user's cancel of the symbol property sheet answers.
inline constexpr HRESULT kSymbolSheetCancelled = 1223;
