// The format painter: the one selected element is the source of a line format; each element
// the user then clicks, or each element wholly inside a fence the user drags, takes the
// source's line style, colour, width and dash as one undo step per pick. A picked element
// without a line format of its own is highlighted and left as it is. A right click ends the
// command, which leaves the source selected again.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "patternerids.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"

class IVexLinearSymbology;

class FormatPainterCmd : public KalCommand<FormatPainterCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(FormatPainterCmd, KalMsgTarget, "dcx\\patterner\\FMTPAINTCMD")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnModeButton();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_PAINTER;

  HRESULT TakeSource();
  void ShowMode();
  HRESULT Pick(CPoint point);
  HRESULT PaintSelection(bool* painted);
  HRESULT PaintTarget(IUnknown* target, bool* painted);
  HRESULT DrawBand(CPoint corner);
  void EraseBand();
  void EndCommand();

  GUserText m_prompts[4];
  com::Ref<IUnknown> m_pSource;
  com::Ref<IVexLinearSymbology> m_pSymbology;
  BSTR m_styleName = nullptr;
  VexHiliteElement m_highlight;
  VexDisplayGType2d m_band;
  bool m_bKeepMode = false;
  CPoint m_press{0, 0};
  CPoint m_corner{0, 0};
  CPoint m_last{-1, -1};
  bool m_bDragging = false;
  bool m_bFence = false;
  COLORREF m_bandColour = 0;
};
