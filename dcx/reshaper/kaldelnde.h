// The delete node command: one click near a node of the selected B-spline curve deletes that
// node, as one undo step, unless the curve has three nodes or fewer (a message says so). The
// command then ends.
#pragma once

#include "kalcrvids.h"
#include "kalcrvspt.h"

class KalDeleteNodeOnCurveCmd : public KalCurveSupport {
  DECLARE_VEX_COMMAND(KalDeleteNodeOnCurveCmd)

 public:
  KalDeleteNodeOnCurveCmd();
  explicit KalDeleteNodeOnCurveCmd(IUnknown* outer);
  ~KalDeleteNodeOnCurveCmd() override;
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALDELNDE";
  // The fewest poles a curve keeps: three cubic nodes.
  static constexpr LONG kFewestPoles = 7;
  HRESULT DeleteAt(const tagGPosition2d& at);
};
