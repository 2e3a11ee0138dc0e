// The drop complex string command: at each wake-up it asks every selected complex string
// to drop itself into its pieces, one undo step for all. A drop that fails is reported and
// the whole step taken back.
#pragma once

#include "cmdframe/cmdframe.h"
#include "verbframe/kalmsgtarget.h"

class KalDropComplexStringCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(KalDropComplexStringCmd)

 public:
  KalDropComplexStringCmd();
  explicit KalDropComplexStringCmd(IUnknown* outer);
  ~KalDropComplexStringCmd() override;

  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;
  // A one-shot command: kind 1, flags 0. E_INVALIDARG for a null pointer.
  using VexMsgTarget::GetProperties;
  virtual HRESULT GetProperties(LONG* kind, LONG* flags);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALDRPCXS";

  // Drops each complex string among count selected elements; sets dropped when one was.
  HRESULT DropSelected(IEnumUnknown* selected, LONG count, bool* dropped);
};
