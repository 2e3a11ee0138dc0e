// The insert node command: one click on the selected B-spline curve inserts a node there, as
// one undo step; the node found at the click becomes current and the command ends.
#pragma once

#include "kalcrvids.h"
#include "kalcrvspt.h"

class KalInsertNodeOnCurveCmd : public KalCurveSupport {
  DECLARE_VEX_COMMAND(KalInsertNodeOnCurveCmd)

 public:
  KalInsertNodeOnCurveCmd();
  explicit KalInsertNodeOnCurveCmd(IUnknown* outer);
  ~KalInsertNodeOnCurveCmd() override;
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALINSNDE";
  HRESULT InsertAt(const tagGPosition2d& at);
};
