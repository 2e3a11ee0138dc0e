// The drafting commands' base: a VexMsgTarget that holds the command's value ribbon (a
// VexRibbon with its edit fields) and its standard style ribbon (a KalRibbon), wakes
// them with the command, puts them to sleep with it and releases them when it ends.
#pragma once

#include "afx/targetref.h"
#include "verbframe/vexmsgtarget.h"

class VexRibbon;
class KalRibbon;

class KalMsgTarget : public VexMsgTarget {
  DECLARE_DYNAMIC(KalMsgTarget)

 public:
  KalMsgTarget();
  explicit KalMsgTarget(IUnknown* outer);
  ~KalMsgTarget() override;

  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;

  // Whether the engine delivers the announcements of the command's changes at once
  // (on) or when the command goes idle (off, the default).
  void SetAutoFlush(BOOL autoFlush) { m_bAutoFlush = autoFlush; }
  BOOL GetAutoFlush() const { return m_bAutoFlush; }

  VexRibbon* ValueRibbon() const { return m_pValueRibbon.get(); }
  KalRibbon* StandardRibbon() const { return m_pStdRibbon.get(); }

 protected:
  // The ribbons the command built, held from now on; the previous one of the kind is
  // released. Each answers the ribbon it now holds.
  VexRibbon* SetValueRibbon(afx::TargetRef<VexRibbon> ribbon);
  KalRibbon* SetStandardRibbon(afx::TargetRef<KalRibbon> ribbon);
  // The same, built from a dialog template of the command's resource library. A value ribbon
  // whose template is missing is held all the same: the caller asks IsBuilt().
  KalRibbon* MakeStandardRibbon(UINT dialogId);
  VexRibbon* MakeValueRibbon(UINT dialogId);
  void ReleaseRibbons();

  // The warning beep of refused input.
  static void Beep();
  // A typed size (a length, radius or axis) is taken without its sign: a negative value is
  // written back to its field as its size. Answers the size; a length outside the range the
  // geometry represents (UomLengthInRange) answers 0, which the command refuses as it
  // refuses a zero size.
  double TakeTypedSize(UINT fieldId, double value);
  // A typed value the command refuses: a beep, and the field shows the value and lock it
  // had before.
  void RefuseTypedValue(UINT fieldId, double previous, int previousLocked);

  afx::TargetRef<VexRibbon> m_pValueRibbon;
  afx::TargetRef<KalRibbon> m_pStdRibbon;
  bool m_bAutoFlush = false;
};
