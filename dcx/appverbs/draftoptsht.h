// The application's options sheet: the colour, general, file locations, view, drag and
// drop and reference files pages, and the translator page when the .DGN, .DWG and .DXF
// formats are registered. OK gives every opened page its kill-active and OK; Apply applies
// every opened page; Help (and F1, unless the engine runs in a host's window) shows the
// active page's topic.
#pragma once

#include "optcolor.h"
#include "optdrag.h"
#include "optfiles.h"
#include "optgen.h"
#include "optref.h"
#include "opttrans.h"
#include "optview.h"
#include "propspt/kalhostsht.h"

class CDraftoOptionsSheet : public CKalHostedSheet {
 public:
  CDraftoOptionsSheet(LPCWSTR caption, UINT selectPage);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The index of the page active when the sheet closed (the start page before it ran).
  int ClosingPage() const { return m_nClosingPage; }

 protected:
  void OnOkButton();
  void OnApplyButton();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\DRAFTOPTSHT";
  // Whether the .DGN, .DWG and .DXF formats are registered for the application.
  bool TranslatorFormatsRegistered() const;

  COptionsColor m_colorPage;
  COptionsGeneral m_generalPage;
  COptionsFileLocations m_filesPage;
  COptionsView m_viewPage;
  CDragDropOptions m_dragDropPage;
  COptionsReferenceFiles m_referencePage;
  COptionsTranslator m_translatorPage;
  int m_nClosingPage = 0;
};
