// The symmetric command: a line picked first becomes the axis and stays for the rest of the
// command; then two elements of one kind (lines, arcs, elliptical arcs, circles, ellipses or
// points) are kept mirror images of each other about it, pair after pair.
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalSymCmd : public KalPairCommand<KalSymCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalSymCmd, "dcx\\relater\\KALSYMCMD")
  KalSymCmd();
  ~KalSymCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_AXIS,
                                      IDS_PROMPT_FIRST_ELEMENT,
                                      IDS_PROMPT_SECOND_LINE,
                                      IDS_PROMPT_SECOND_ARC,
                                      IDS_PROMPT_SECOND_CIRCLE,
                                      IDS_PROMPT_SECOND_ELLIPSE_SYMMETRIC,
                                      IDS_CANNOT_ADD,
                                      IDS_PROMPT_SECOND_POINT};
  static constexpr UINT kUndoText = IDS_UNDO_SYMMETRIC;

  HRESULT SetFilterKinds();
  HRESULT TakePick();
  int Accepts(IUnknown* candidate) const;
  // The pair dropped; the axis kept, and shown as selected when there is one.
  void ResetPicks();
  int PromptIndex() const;
  bool Ready() const { return m_bAxisKnown && m_pair.Ready(); }
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // The kind the second element must be of, and its prompt; false for an element of no
  // kind the command relates.
  bool ClassifyFirst();

  com::Ref<IUnknown> m_pAxis;
  GUID m_kind = GUID_NULL;
  bool m_bAxisKnown = false;
  int m_nSecondPrompt = 2;
};
