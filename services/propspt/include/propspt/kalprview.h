// The properties sheet's preview: the preview object (created by class id) in a child
// window inside the sheet's preview box, showing the select set's elements fitted to it.
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/preview_interfaces.h"
#include "win/types.h"

class KalPropertiesPreview {
 public:
  KalPropertiesPreview();

  // Makes the preview's window at rect (the box's client coordinates) in box and shows
  // every element of the select set, fitted.
  HRESULT Create(HWND box, const RECT& rect, IVexSelectSet* selectSet);
  // Refits and redraws; nothing (0) unless both the fit and the redraw are reachable.
  HRESULT Refresh();
  // Lets go of the preview object; the select set is not the preview's.
  void Release();

 private:
  static constexpr char kSource[] = "services/propspt/kalprview";
  HRESULT ShowElements(IVexSelectSet* selectSet);

  IVexViewWindow* m_pViewWindow = nullptr;
  IVexViewManip* m_pViewManip = nullptr;
  IVexSelectSet* m_pSelectSet = nullptr;
  IVexViewDisplay* m_pViewDisplay = nullptr;
};
