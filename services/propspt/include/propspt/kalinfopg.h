// What the information pages of a selected element share: the command and the select set
// they are opened on, the element's layer as the layer list shows and chooses it, Cancel
// that writes nothing, and leaving the page, which takes the values the controls show back
// into the page.
#pragma once

#include <string>

#include "drawcore/document_interfaces.h"
#include "propspt/kallaycb.h"
#include "propspt/kalprpg.h"

class KalMsgTarget;

class CKalElementInfoPage : public CKalPropertyPage {
 public:
  using CKalPropertyPage::CKalPropertyPage;

  void OnCancel() override {}
  BOOL OnKillActive() override;

  KalMsgTarget* m_pCommand = nullptr;     // not owned
  IVexSelectSet* m_pSelectSet = nullptr;  // not owned

 protected:
  void OnLayerSelChange();
  // The page's values shown in the controls (toControls), or taken back from them.
  virtual void ExchangeValues(BOOL toControls) = 0;

  KalLayerCombo m_layers;
  std::wstring m_strOriginalLayer;
  std::wstring m_strLayer;
};
