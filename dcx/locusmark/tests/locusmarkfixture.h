// A session with the drafting machine module: the creator run as the engine runs one-shot
// commands, the machine's fields and buttons read and pressed as the user does, and the
// values the machine keeps read back from the precision preferences.
#pragma once

#include <string>
#include <vector>

#include "drawcore/mainframe.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/views/view.h"
#include "prefkeeper/prefschange.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace locusmark_testing {

VEX_IID(CLSID_VexTargetCmd, 72B5A040-78E9-11CE-BFE6-08003601C5EA);
VEX_IID(CLSID_KeyspotAcceleratorHandler, F1FC1C20-F839-11CE-A686-080036610F02);
VEX_IID(CLSID_VexKeyspotCmd, 46D2B1ED-7025-11CE-BFE6-08003601C5EA);
VEX_IID(CLSID_CreatePermanentKeyspotCmd, 55131731-72DF-11CF-A71C-080036610F02);

constexpr int kRotation = 1127, kStep = 1102, kXLock = 1114, kYLock = 1123;
constexpr int kHideShow = 1085, kTargetCommand = 1092, kTargetBarButton = 1775, kClickTarget = 1776,
              kOriginToTarget = 1777;
constexpr int kTargetX = 20358, kTargetY = 20359, kTargetToOrigin = 20361;

class LocusmarkTest : public shell::testing::RibbonSessionTest<> {
 protected:
  // Runs the creator as the engine runs a one-shot command (started, then ended).
  void RunCreator() {
    StartCommand("CreatePermanentKeyspotCmd");
    session->StopActiveCommand();
  }
  void Accelerate(const std::string& action) {
    std::string error;
    session->Start("KeyspotAcceleratorHandler", action, &error);
    session->StopActiveCommand();
  }
  LONG State(const CLSID& clsid) { return session->Commands()->CommandState(clsid, nullptr); }

  // The machine's bar (by its title) among the main frame's bars, null when none.
  CControlBar* BarTitled(const wchar_t* title) {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>{}) {
      wchar_t text[80] = {};
      bar->GetWindowText(text, 80);
      if (std::wstring(text) == title) return bar;
    }
    return nullptr;
  }
  CControlBar* MainBar() { return BarTitled(L"Drafting Machine"); }
  CControlBar* TargetBar() { return BarTitled(L"Drafting Machine Target"); }
  static bool Visible(CControlBar* bar) { return bar && (bar->GetStyle() & WS_VISIBLE) != 0; }

  HWND Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ::GetDlgItem(ribbon->GetSafeHwnd(), id) : nullptr;
  }
  // A two-state button's pressed bit.
  bool ButtonDown(int id) { return (SendMessage(Control(id), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  std::wstring FieldText(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ribbon->FieldText(static_cast<UINT>(id)) : L"<no field>";
  }

  int Installed() {
    int installed = -1;
    EXPECT_EQ(KalPrefsPrecision().GetInstallFlag(&installed), S_OK);
    return installed;
  }
  double StoredStep() {
    double step = 0;
    EXPECT_EQ(KalPrefsPrecision().GetStepValue(&step), S_OK);
    return step;
  }
  std::pair<double, int> StoredXLock() {
    double distance = -1;
    int locked = -1;
    EXPECT_EQ(KalPrefsPrecision().GetXLockValue(&distance, &locked), S_OK);
    return {distance, locked};
  }
  std::pair<double, int> StoredYLock() {
    double distance = -1;
    int locked = -1;
    EXPECT_EQ(KalPrefsPrecision().GetYLockValue(&distance, &locked), S_OK);
    return {distance, locked};
  }
  tagGPosition2d StoredTarget() {
    tagGPosition2d point{};
    EXPECT_EQ(KalPrefsPrecision().GetTargetPoint(&point), S_OK);
    return point;
  }
  tagGPosition2d StoredOrigin() {
    tagGPosition2d point{};
    EXPECT_EQ(KalPrefsPrecision().GetOriginPoint(&point), S_OK);
    return point;
  }
  // The calls the machine made on the auxiliary service, as recorded.
  std::vector<std::wstring> ServiceCalls() {
    std::vector<std::wstring> calls;
    for (const win::Event& e : session->Events().OfType("draftingMachine")) calls.push_back(e.text);
    return calls;
  }
};

}  // namespace locusmark_testing
