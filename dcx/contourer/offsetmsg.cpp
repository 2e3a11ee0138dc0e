/*
 * Turns a tolerance zone into a cursor id, shows messages read from the command's resources, sets
 * up the chain check box, and keeps a select set and its highlight in step. The functions keep no
 * state of their own: the caller passes in the command, view, select set or display at each call.
 * The single-element toggle adds directly but hands a removal to the list form, which rebuilds the
 * highlight from what the select set then holds. A missing window, text or select set ends a call
 * quietly or gives a neutral result.
 */
#include "offsetmsg.h"

#include <algorithm>

#include "basekit/usertext.h"
#include "control/vexbutton.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexhiliteelement.h"
#include "prefkeeper/prefscolor.h"
#include "verbframe/vexappmessage.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

const IID kOffsetInterfaces[kOffsetInterfaceCount] = {IID_IVexLine2d,      IID_IVexEllipse2d,    IID_IVexArc2d,
                                                      IID_IVexBspline2d,   IID_IVexLineString2d, IID_IVexRectangle2d};

namespace {

constexpr COLORREF kOffsetGreyBackground = 0x808080;
// Indexed by zone minus 3, and the ids do not simply rise: zone 9 gives 1049, zone 10 gives 1031.
// The ten entries match the clamp in OffsetZoneIndex, so widening that range needs longer tables.
constexpr UINT kOffsetPickListCursors[10] = {1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035};
constexpr UINT kOffsetErrorCursors[10] = {9162, 9164, 9166, 9168, 9200, 9202, 9204, 9156, 9158, 9160};

// Clamping first keeps the index within 0 to 9: zone 1 gives 0, zone 7 gives 4, zone 20 gives 9.
int OffsetZoneIndex(int zone) { return std::clamp(zone, 3, 12) - 3; }

}  // namespace

void ShowOffsetMessage(VexMsgTarget* command, UINT textId) {
  HINSTANCE resources = nullptr;
  if (!command->GetResourceHandle(&resources)) return;
  GUserText text, caption;
  if (FAILED(text.LoadStringResource(resources, textId)) || text.IsEmpty()) return;
  if (FAILED(caption.LoadStringResource(resources, IDS_OFFSET_CAPTION)) || caption.IsEmpty()) return;
  win::MessageBoxWithId(nullptr, textId, text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONWARNING);
}

void ShowOffsetTieRefused(VexMsgTarget* command) {
  VexShowCommandMessage(*command, IDS_OFFSET_TIE_REFUSED, MB_ICONINFORMATION);
}

// The ids are consecutive, so they are computed: zone 3 gives 131, or 141 on the grey background,
// and zone 12 gives 140 or 150.
UINT OffsetNormalCursor(int zone) {
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  return static_cast<UINT>(OffsetZoneIndex(zone) + 3 + (background == kOffsetGreyBackground ? 138 : 128));
}

UINT OffsetPickListCursor(int zone) { return kOffsetPickListCursors[OffsetZoneIndex(zone)]; }

UINT OffsetErrorCursor(int zone) { return kOffsetErrorCursors[OffsetZoneIndex(zone)]; }

void ShowChainButton(VexRibbon* ribbon, bool on) {
  VexButton button;
  // The wrapper is local, so it is attached only to change the style and detached before it goes
  // out of scope; the check state is then set through the ribbon.
  if (!ribbon->GetDlgItem(IDC_OFFSET_CHAIN) || !button.SubclassDlgItem(IDC_OFFSET_CHAIN, ribbon)) return;
  button.SetButtonStyle(VexButton::kCheck);
  button.UnsubclassWindow();
  ribbon->CheckDlgButton(IDC_OFFSET_CHAIN, on ? BST_CHECKED : BST_UNCHECKED);
}

std::vector<com::Ref<IUnknown>> OffsetSelectedElements(IVexSelectSet* selectSet) {
  std::vector<com::Ref<IUnknown>> elements;
  com::Ref<IEnumUnknown> items;
  if (!selectSet || FAILED(selectSet->Enumerate(items.put()))) return elements;
  // Any result but S_OK ends the walk, so a failing enumerator yields the elements gathered up to
  // then.
  for (com::Ref<IUnknown> item; items->Next(1, item.put(), nullptr) == S_OK;) elements.push_back(std::move(item));
  return elements;
}

void OffsetToggleSelected(IVexSelectSet* selectSet, VexHiliteElement& display, IUnknown* element) {
  if (!selectSet) return;
  if (selectSet->Contains(element) != S_OK) {
    display.AddElement(element, 1);
    selectSet->Add(element);
    return;
  }
  OffsetToggleSelected(selectSet, display, std::vector<IUnknown*>{element});
}

// Each entry is tested against the select set as the earlier ones left it, so an element listed
// twice ends as it began. The raw pointers in shown borrow from selected, which must outlive the
// AddElements call.
void OffsetToggleSelected(IVexSelectSet* selectSet, VexHiliteElement& display, const std::vector<IUnknown*>& elements) {
  if (!selectSet) return;
  for (IUnknown* element : elements) {
    if (selectSet->Contains(element) == S_OK) selectSet->Remove(element);
    else selectSet->Add(element);
  }
  // The display removes no single element: it shows the select set anew.
  std::vector<com::Ref<IUnknown>> selected = OffsetSelectedElements(selectSet);
  display.Clear(selected.empty() ? 1 : 0);
  std::vector<IUnknown*> shown;
  for (const com::Ref<IUnknown>& element : selected) shown.push_back(element.get());
  if (!shown.empty()) display.AddElements(shown, 1);
}

HWND OffsetViewWindow(IVexView* view) {
  HWND window = nullptr;
  if (view) view->GetWindow(&window);
  return window;
}

double OffsetViewDiagonal(const VexMsgTarget& command, HWND window) {
  RECT client{};
  if (!window || !GetClientRect(window, &client)) return 1.0;
  tagGPosition2d a{}, b{};
  if (FAILED(command.DCToModel(POINT{client.left, client.top}, &a)) ||
      FAILED(command.DCToModel(POINT{client.right, client.bottom}, &b)))
    return 1.0;
  return NumDistance2d(a, b);
}
