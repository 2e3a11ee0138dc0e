// A dockable bar that hosts a ribbon beside the main frame's own bars: built from a
// (host) dialog template in the main frame, docked at one of the sides its docking style
// allows, or floating in a frame window of its own. Hidden until shown.
//
//   auto* bar = new VexDialogBar;
//   bar->Create(EngGetMainFrame(), 106, style, CtlGetFreeBarId(), VexDialogBar::kFloatable, nullptr, resources);
//   bar->SetWindowText(title);
//   bar->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
//   EngGetMainFrame()->DockControlBar(bar, &rect);
#pragma once

#include "afx/dialogbar.h"

class VexDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(VexDialogBar)

 public:
  // Flags of Create: the bar may float in a frame of its own.
  static constexpr UINT kFloatable = 1;

  ~VexDialogBar() override;
  // Builds the bar, hidden, as a child of frame from template templateId of resources.
  // style: CBRS_* bits; id: the bar's id; name: its title (null: none). FALSE when the
  // template is missing.
  BOOL Create(CWnd* frame, UINT templateId, UINT style, UINT id, UINT flags, LPCWSTR name, HINSTANCE resources);
  // Moves the bar into a floating frame of its own (FALSE when it may not float).
  BOOL Float();
  // The frame the bar lives in: its floating frame, else the window it is docked in.
  CWnd* GetParentFrame() const;
  // Shows or hides the bar, and its floating frame with it.
  void ShowBar(BOOL show);
  // Lays the floating frame out again around the bar (nothing while docked); each layout
  // is counted.
  void RecalcFloatingLayout(BOOL notify = TRUE);
  int FloatingLayoutCount() const { return m_floatLayouts; }
  BOOL IsBarShown() const;
  BOOL DestroyWindow() override;

  // The bar's last place, as StoreLastPosition took it from the main frame: the point it
  // floated at, the point it was docked at, the dock bar it was on (AFX_IDW_DOCKBAR_*, 0
  // before the first store) and its height.
  void StoreLastPosition();
  POINT GetFloatPoint() const { return m_floatPoint; }
  POINT GetDockPoint() const { return m_dockPoint; }
  void SetDockPoint(POINT point) { m_dockPoint = point; }
  UINT GetDockBarDlgCtrlID() const { return m_dockBarId; }
  int GetHeight() const { return m_height; }
  // Writes the stored place and the visibility under the application's key,
  // Software\Norvel\Applications\<application>\Bars\<the bar's window text>, and keeps
  // the key open until CloseRegKey. FALSE when the key can not be made.
  BOOL WriteToRegistry();
  void CloseRegKey();

 private:
  POINT m_floatPoint{-1, -1};
  POINT m_dockPoint{-1, -1};
  UINT m_dockBarId = 0;
  int m_height = 0;
  HKEY m_regKey = nullptr;
  CWnd m_floatFrame;
  UINT m_flags = 0;
  int m_floatLayouts = 0;
};

// The engine's ribbon bar: a bar of the main frame (template 9001 of "engine.DRX"), docked at
// the top and shown when first asked for in a session; the running command's ribbon lives in
// it. Null when the main frame or the template is missing.
VexDialogBar* EngGetRibbonBar();
