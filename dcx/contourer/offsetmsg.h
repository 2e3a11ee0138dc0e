// What the offset commands share of their looks: the messages, the cursors by tolerance zone,
// the curve interfaces they pick by, and the chain button of the offset ribbon.
#pragma once

#include "com/ref.h"

#include <vector>

#include "drawcore/document_interfaces.h"
#include "drawcore/guid.h"
#include "drawcore/view_interfaces.h"
#include "win/types.h"

class VexMsgTarget;
class VexRibbon;

// The offsettable kinds of the offset command, in its locate order: line, ellipse, arc,
// B-spline, line string, rectangle.
constexpr int kOffsetInterfaceCount = 6;
extern const IID kOffsetInterfaces[kOffsetInterfaceCount];

// The message of a text id captioned 61537, task-modal with the warning icon; nothing when
// either text is missing.
void ShowOffsetMessage(VexMsgTarget* command, UINT textId);
// The refusal of a relationship: text 12033 captioned with the application's title.
void ShowOffsetTieRefused(VexMsgTarget* command);

// The cursors of a tolerance zone (3 to 12; others are taken as the nearest zone): the normal
// one (the second set on the grey background), the pick-list and the error cursor.
UINT OffsetNormalCursor(int zone);
UINT OffsetPickListCursor(int zone);
UINT OffsetErrorCursor(int zone);

// The chain button (20326) as a check box showing the setting.
void ShowChainButton(VexRibbon* ribbon, bool on);

// ---- The selection, as both place commands keep it --------------------------------------------
class VexHiliteElement;

// Adds element to the select set and its display, or removes it from both when selected.
void OffsetToggleSelected(IVexSelectSet* selectSet, VexHiliteElement& display, IUnknown* element);
// Toggles each of the elements in the select set, then shows the select set anew, once.
void OffsetToggleSelected(IVexSelectSet* selectSet, VexHiliteElement& display, const std::vector<IUnknown*>& elements);
// The view's window (null without one).
HWND OffsetViewWindow(IVexView* view);
// The model length of the diagonal of the view window's client area (1 when it cannot be read).
double OffsetViewDiagonal(const VexMsgTarget& command, HWND window);
