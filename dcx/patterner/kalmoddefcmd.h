// The modify command the select tool starts for selections without a modify command of their
// own: the handles of a single element with its key point drags, a style ribbon for the
// selection, a colour chosen there passed on to text boxes and to the members of groups, and
// a right click handed over to the default command association.
#pragma once

#include "cmdframe/kalmodifycmd.h"
#include "com/unknown.h"

class KalModDefaultCmd : public KalModifyCommand<KalModDefaultCmd> {
  DECLARE_KAL_MODIFY_COMMAND(KalModDefaultCmd, "dcx\\patterner\\KALMODDEFCMD", GUID_NULL, 6083)

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT SetDocument(IUnknown* document) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnColourChosen(WPARAM, LPARAM colour);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT Recalculate();
  // The selection's line colour, and in group mode the colour of its text boxes and of the
  // members of its groups.
  HRESULT ApplyColour(COLORREF colour);
  HRESULT ColourSelection(COLORREF colour);
  HRESULT ColourGroupMembers(IUnknown* group, COLORREF colour);
  HRESULT RunDefaultAssociation();
  // Whether every selected element but the bare relationships has a line format.
  bool SelectionHasLinearSymbology() const;

  LONG m_bRibbonWanted = 1;
  bool m_bGroupMode = false;
  bool m_bSymbologyMissing = false;
};
