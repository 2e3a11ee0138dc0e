// Class ids, program ids and resource ids of the modify commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModLineCmd, 756C10D0-FCD1-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kModifyLineProgId[] = L"ModifyLine_Command";

// The module's resource library.
inline constexpr wchar_t kReshapeResources[] = L"2D.DRX";

// Undo step names by change type (8: the command's own change of geometry).
constexpr UINT IDS_UNDO_CHANGE_1 = 12606;
constexpr UINT IDS_UNDO_CHANGE_2 = 12544;
constexpr UINT IDS_UNDO_CHANGE_4 = 12608;
constexpr UINT IDS_UNDO_MODIFY_LINE = 12563;
constexpr UINT IDS_UNDO_MODIFY_CHAMFER = 12576;
// Relationships that could not be solved were removed.
constexpr UINT IDS_RELATIONSHIPS_REMOVED = 12033;
// Ribbons: the standard ribbons of open and closed elements, the line's and the chamfer's
// value ribbons.
constexpr UINT IDD_STANDARD_OPEN = 6083;
constexpr UINT IDD_STANDARD_CLOSED = 6084;
constexpr UINT IDD_LINE_RIBBON = 6022;
constexpr UINT IDC_LINE_LENGTH = 1008;
constexpr UINT IDC_LINE_ANGLE = 1009;
constexpr UINT IDD_CHAMFER_RIBBON = 6028;
constexpr UINT IDC_CHAMFER_ANGLE = 1292;
constexpr UINT IDC_CHAMFER_SETBACK1 = 1300;
constexpr UINT IDC_CHAMFER_SETBACK2 = 1312;
// A chamfer that no longer fits between its lines was put back.
constexpr UINT IDS_CHAMFER_DOES_NOT_FIT = 12463;
constexpr UINT IDS_CHAMFER_CAPTION = 12464;

// The undo text id of change types 1, 2 and 4 that every modify command shares, and of 8
// the command's own; 0 for any other type.
inline UINT ModifyUndoTextId(LONG changeType, UINT geometryTextId) {
  switch (changeType) {
    case 1: return IDS_UNDO_CHANGE_1;
    case 2: return IDS_UNDO_CHANGE_2;
    case 4: return IDS_UNDO_CHANGE_4;
    case 8: return geometryTextId;
    default: return 0;
  }
}
