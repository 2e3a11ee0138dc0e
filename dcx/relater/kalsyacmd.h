// The symmetry axis command: the line picked becomes the document's symmetry axis (the root
// container's member named "SymmetricAxis"); the line that was the axis keeps existing under
// the name "ReferenceEdge". Only names change: nothing is solved.
#pragma once

#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "cnstrtrg.h"
#include "com/ref.h"
#include "relaterids.h"

class KalSyaCmd : public KalCommand<KalSyaCmd, ConstraintTarget> {
  DECLARE_KAL_COMMAND_CLASS(KalSyaCmd, ConstraintTarget, "dcx\\relater\\KALSYACMD")
  KalSyaCmd();

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT ClearPicks() override;
  HRESULT ElementPicked() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_SYMMETRY_AXIS;
  static int Filter(void* command, IUnknown* candidate);
  // The current axis read from the document and shown as selected; the picked line dropped.
  void FindAxis();
  void ApplyIfReady();
  HRESULT Commit();
  HRESULT NameAxis(IVexGraphicContainer* container);

  com::Ref<IUnknown> m_pAxis;
  com::Ref<IUnknown> m_pPickedLine;
  bool m_bLinePicked = false;
};
