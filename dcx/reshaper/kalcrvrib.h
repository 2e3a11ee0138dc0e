// The buttons of the curve ribbon as the curve commands drive them: the three node-type
// buttons, the open/close pair and the steps from node to node. The buttons are looked up in
// the ribbon before every use; without a built ribbon every call does nothing.
#pragma once

#include "geomspt/kalbspcrv.h"

class CWnd;
class VexRibbon;

class KalCurveRibbon {
 public:
  void Attach(VexRibbon* ribbon) { m_pRibbon = ribbon; }
  // The five type and open/close buttons become check buttons.
  void SetButtonStyles() const;
  // Checks the button of the node type and unchecks the other two.
  void CheckNodeType(int type) const;
  // Checks the close button of a closed curve, else the open button.
  void CheckClosed(int closed) const;
  void Check(UINT id, bool checked) const;
  void Enable(UINT id, bool enabled) const;
  bool IsEnabled(UINT id) const;
  // The button of a node type: 1263 symmetric, 1251 smooth, 1273 corner.
  static UINT NodeTypeButton(int type);
  CWnd* Control(UINT id) const;

 private:
  VexRibbon* m_pRibbon = nullptr;
};
