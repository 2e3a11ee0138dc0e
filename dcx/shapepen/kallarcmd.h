// The line-arc command ("Line_Arc_Command"): a chain of lines and tangent arcs drawn
// without leaving the command. It runs the line command and the tangent arc command as
// sub-commands, one of them active, and is their placement client. Each placed line or arc
// is one undo step of its sub-command.
//
// After each placed element the command remembers the element and its end point. When the
// user switches sub-command (the ribbon's buttons, or the accelerator characters typed into
// a sub-command's ribbon) or an arc has been placed, the next sub-command starts at that
// end point, tangent-prepared to that element. After an arc, and after a chain that closes
// on its own start, the line takes over again; a right click restarts with the line.
#pragma once

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "numerics/numerics.h"
#include "verbframe/kalcmddriver.h"

class KalLineArcCmd : public KalCmdDriver {
  DECLARE_VEX_COMMAND(KalLineArcCmd)

 public:
  KalLineArcCmd();
  explicit KalLineArcCmd(IUnknown* outer);
  ~KalLineArcCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;
  HRESULT ElementPlaced(IUnknown* element) override;
  HRESULT RibbonMade(REFCLSID command, VexRibbon* ribbon) override;
  HRESULT Restarted() override;
  HRESULT ValueEntered(LONG fieldId, double value) override;

 protected:
  LRESULT OnRibbonAccelerator(WPARAM character, LPARAM);
  void OnArc();
  void OnLine();
  DECLARE_MESSAGE_MAP()

 private:
  enum SubCommand : int { kLine = 0, kArc = 1 };

  void CmdInit();
  void ResetChain();
  HRESULT SwitchTo(int target, LONG startFlags);
  HRESULT CreateSubCommand(REFCLSID clsid, com::Ref<IVexCommand>& command, com::Ref<IVexPlacementCommand>& placement);
  HRESULT ReadEnds(IUnknown* element, tagGPosition2d* start, tagGPosition2d* end, LONG* keyPoint);
  void SetClientOfBoth(IVexPlacementCommandClient* client);
  bool DriverRibbonShown() const;
  IVexCommand* Command(int which) const { return (which == kArc ? m_pArcCmd : m_pLineCmd).get(); }
  IVexPlacementCommand* Placement(int which) const {
    return (which == kArc ? m_pArcPlacement : m_pLinePlacement).get();
  }

  afx::TargetRef<VexRibbon> m_pDriverRibbon;
  int m_current = kLine;
  bool m_firstOfChain = true;
  com::Ref<IUnknown> m_pTangentElement;  // the last placed element
  tagGPosition2d m_handOver{};           // its end point
  tagGPosition2d m_chainStart{};
  LONG m_tangentKeyPoint = 1;
  com::Ref<IVexCommand> m_pLineCmd;
  com::Ref<IVexCommand> m_pArcCmd;
  com::Ref<IVexPlacementCommand> m_pLinePlacement;
  com::Ref<IVexPlacementCommand> m_pArcPlacement;
  GUserText m_accelerators;  // the line's character, then the arc's
};
