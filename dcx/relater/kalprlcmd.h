// The parallel command: two lines picked one after the other are kept parallel.
#pragma once

#include "cnstrtrg.h"

class KalPrlCmd : public ConstraintTarget {
  DECLARE_VEX_COMMAND(KalPrlCmd)

 public:
  KalPrlCmd();
  ~KalPrlCmd() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT ClearPicks() override;
  HRESULT ElementPicked() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\relater\\KALPRLCMD";
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  void ApplyIfReady();

  IUnknown* m_pElementA = nullptr;  // counted
  IUnknown* m_pElementB = nullptr;  // counted
  int m_bAPicked = 0;
  int m_bBPicked = 0;
};
