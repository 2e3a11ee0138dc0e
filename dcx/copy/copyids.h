// Class ids, program ids, resource ids and the private message of the clipboard module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_CopyCmd, 66919460-33C8-11CE-8BA4-08003624FC01);
VEX_IID(CLSID_CutCmd, 7E673010-33C8-11CE-8BA4-08003624FC01);
VEX_IID(CLSID_EditLinkCmd, AE7BC455-6FD0-11D0-A327-08003643A402);
VEX_IID(CLSID_EndDropCmd, 562A9D68-3730-11CF-AD8C-080036C62502);
VEX_IID(CLSID_PasteCmd, 9EBFD520-33C8-11CE-8BA4-08003624FC01);
VEX_IID(CLSID_PasteSpecialCmd, 33BC89D0-2086-11D0-A1F2-0800364CE802);
VEX_IID(CLSID_UndoCmd, 597B14E0-BBBF-11CE-A554-08003624FC01);
VEX_IID(CLSID_RedoCmd, 78CCE5B0-BBBF-11CE-A554-08003624FC01);
inline constexpr wchar_t kCopyProgId[] = L"Copy_Command";
inline constexpr wchar_t kCutProgId[] = L"Cut_Command";
inline constexpr wchar_t kEndDropProgId[] = L"Orrery_EndDrop_Command";
inline constexpr wchar_t kPasteProgId[] = L"Paste_Command";
inline constexpr wchar_t kPasteSpecialProgId[] = L"PasteSpecial_Command";
inline constexpr wchar_t kEditLinkProgId[] = L"EditLinkCmd";
inline constexpr wchar_t kUndoProgId[] = L"Undo_Command";
inline constexpr wchar_t kRedoProgId[] = L"Redo_Command";

// The module's resource library.
inline constexpr wchar_t kCopyResources[] = L"2D.DRX";

// Undo step names.
constexpr UINT IDS_UNDO_COPY = 12543;
constexpr UINT IDS_UNDO_CUT = 12529;
constexpr UINT IDS_UNDO_PASTE = 12530;
constexpr UINT IDS_UNDO_END_DROP = 57760;
constexpr UINT IDS_UNDO_PASTE_SPECIAL = 12577;

// Texts of paste special's native entry.
constexpr UINT IDS_NATIVE_FORMAT_NAME = 12617;
constexpr UINT IDS_NATIVE_RESULT_BEFORE = 12700;
constexpr UINT IDS_NATIVE_RESULT_AFTER = 12701;
// Edit links: a link that cannot be broken.
constexpr UINT IDS_LINK_CANNOT_BREAK = 12736;

// Posted by the end-drop command to its own view, so that the drop finishes first.
constexpr UINT kEndDropMessage = 1165;
