// The tangent command: a line, circle, arc, ellipse or curve, then another element (not a
// second line after a line), made tangent; a pick on the relationship where two elements
// meet (a connect or point-on) makes them tangent at once.
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalTgtCmd : public KalPairCommand<KalTgtCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalTgtCmd, "dcx\\relater\\KALTGTCMD")
  ~KalTgtCmd() override;

  HRESULT ClearPicks() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_FIRST_ELEMENT, IDS_PROMPT_SECOND_TANGENT, IDS_CANNOT_ADD};
  static constexpr UINT kUndoText = IDS_UNDO_TANGENT;

  HRESULT SetFilterKinds();
  HRESULT TakePick();
  int Accepts(IUnknown* candidate) const;
  void ResetPicks();
  int PromptIndex() const { return m_bFirstPicked ? 1 : 0; }
  bool Ready() const { return m_bFirstPicked && m_bSecondPicked; }
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // A picked connect or point-on relationship: its two elements become A and B unless both
  // are lines. S_FALSE when it is none or is ignored.
  HRESULT TakeRelationship(IUnknown* picked);
  void ReleasePicks();

  // m_pair holds the two elements of a picked relationship.
  com::Ref<IUnknown> m_pFirstCurve;
  com::Ref<IUnknown> m_pSecondElement;
  com::Ref<IUnknown> m_pFirstLine;
  bool m_bFirstPicked = false;
  bool m_bSecondPicked = false;
};
