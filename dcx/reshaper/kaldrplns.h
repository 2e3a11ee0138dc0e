// The drop line string command: at each wake-up it drops every selected line string into
// separate lines, one undo step for all. When the user's preference remembers connect
// relationships, the end of each line is connected to the start of the next, and a closed
// string's last line to its first. A drop that fails on the way is taken back whole.
#pragma once

#include "cmdframe/cmdframe.h"
#include "verbframe/kalmsgtarget.h"

class KalDropLineStringCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(KalDropLineStringCmd)

 public:
  KalDropLineStringCmd();
  explicit KalDropLineStringCmd(IUnknown* outer);
  ~KalDropLineStringCmd() override;

  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;
  // A one-shot command: kind 1, flags 0. E_INVALIDARG for a null pointer.
  using VexMsgTarget::GetProperties;
  virtual HRESULT GetProperties(LONG* kind, LONG* flags);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALDRPLNS";

  // The walk over the select set: drops each line string and ties its lines. Sets dropped
  // when one was dropped; answers the first failure, which ends the walk.
  HRESULT DropSelected(IEnumUnknown* selected, LONG count, IUnknown* container, bool* dropped);
  HRESULT DropOne(IUnknown* element, IUnknown* container, bool* dropped);
  // The lines of one dropped string, now the select set in string order: each line's end
  // connected to the next one's start, and the last to the first on a closed string.
  HRESULT ConnectPieces(IUnknown* container, bool closed);
};
