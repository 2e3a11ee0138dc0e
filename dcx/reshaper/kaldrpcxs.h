// The drop complex string command: at each wake-up it asks every selected complex string
// to drop itself into its pieces, one undo step for all. A drop that fails is reported and
// the whole step taken back.
#pragma once

#include "kaldropcmd.h"
#include "kaldrplnsids.h"

class KalDropComplexStringCmd : public KalDropCommand<KalDropComplexStringCmd> {
  DECLARE_VEX_COMMAND(KalDropComplexStringCmd)
  friend class KalDropCommand<KalDropComplexStringCmd>;

 public:
  KalDropComplexStringCmd();
  explicit KalDropComplexStringCmd(IUnknown* outer);
  ~KalDropComplexStringCmd() override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALDRPCXS";
  static constexpr UINT kUndoText = IDS_UNDO_DROP_COMPLEX_STRING;

  // Asks a complex string to drop itself; sets dropped when it did.
  HRESULT DropOne(IUnknown* element, bool* dropped);
};
