// The equal command: two lines of one length, two circles or circular arcs of one radius, or
// two ellipses or elliptical arcs of the same half axes. The first pick decides what the
// second may be.
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalEquCmd : public KalPairCommand<KalEquCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalEquCmd, "dcx\\relater\\KALEQUCMD")
  KalEquCmd();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_FIRST_ELEMENT, IDS_PROMPT_SECOND_LINE, IDS_PROMPT_SECOND_ROUND,
                                      IDS_PROMPT_SECOND_ELLIPSE, IDS_CANNOT_ADD};
  static constexpr UINT kUndoText = IDS_UNDO_EQUAL;

  HRESULT SetFilterKinds();
  HRESULT TakePick();
  int Accepts(IUnknown* candidate) const;
  void ResetPicks();
  int PromptIndex() const { return m_pair.aPicked ? m_nSecondPrompt : 0; }
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // The first pick's kind, the second pick's kinds and prompt; E_FAIL for an arc planar
  // cannot read.
  HRESULT ClassifyFirst();
  void SetKinds(std::initializer_list<IID> kinds);

  GUID m_kindOfA = GUID_NULL;
  int m_nSecondPrompt = 1;
  IID m_kinds[3] = {};
  int m_nKinds = 0;
};
