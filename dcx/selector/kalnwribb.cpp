/*
 * Turns the tool's two settings into the checked buttons of the ribbon. The constructor runs
 * InitRibbon, which ends with the expander hidden; ShowHideExpander changes that later without
 * touching the other buttons.
 */
#include "kalnwribb.h"

#include "selectorids.h"
#include "win/api.h"

namespace {
// The select and fence buttons behave as radio buttons drawn as bitmaps.
constexpr WPARAM kRadioBitmapStyle = 2;
}  // namespace

IMPLEMENT_DYNAMIC(NWRibbon, VexRibbon)

NWRibbon::NWRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, int topDown,
                   int inside)
    : VexSleepRibbon(document, command, dialogId, resources, nullptr, true) {
  InitRibbon(topDown, inside);
}

NWRibbon::~NWRibbon() { m_sleeping = true; }

HRESULT NWRibbon::InitRibbon(int topDown, int inside) {
  m_sleeping = true;
  // An unbuilt bar has no controls to set, which counts as success.
  if (!IsBuilt()) return S_OK;
  // Non-zero means top-down or inside: topDown 1 with inside 0 checks IDC_NW_TOPDOWN and
  // IDC_NW_OVERLAP.
  const struct {
    UINT id;
    bool checked;
  } buttons[] = {{IDC_NW_BOTTOMUP, topDown == 0},
                 {IDC_NW_TOPDOWN, topDown != 0},
                 {IDC_NW_INSIDE, inside != 0},
                 {IDC_NW_OVERLAP, inside == 0}};
  for (const auto& button : buttons) {
    // A dialog template may leave out a button; the others are still set up.
    if (!GetDlgItem(static_cast<int>(button.id))) continue;
    SendDlgItemMessage(static_cast<int>(button.id), BM_SETSTYLE, kRadioBitmapStyle, 0);
    if (button.checked) CheckDlgButton(static_cast<int>(button.id), BST_CHECKED);
  }
  ShowHideExpander(0);
  return S_OK;
}

void NWRibbon::ShowHideExpander(int show) {
  if (!IsBuilt()) return;
  if (CWnd* expander = GetDlgItem(static_cast<int>(IDC_NW_EXPAND))) expander->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
