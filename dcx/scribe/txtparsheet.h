// The text property sheet: the general, font and paragraph and border pages over a working
// copy of the text property record, and for one selected text box the user attribute page
// last. OK keeps the working copy, anything else the copy as it was when the sheet opened.
// The Apply button is gone, Cancel and OK move one place right, and the sheet remembers
// which page was active when it closed.
#pragma once

#include "afx/propertysheet.h"
#include "propspt/kalhostsht.h"
#include "txtborder.h"
#include "txtdata.h"
#include "txtinfo.h"
#include "txtparagraph.h"

class CTxtParSheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(CTxtParSheet)

 public:
  CTxtParSheet(LPCWSTR caption, IUnknown* document, CWnd* parent = nullptr, UINT startPage = 0);
  CTxtParSheet(UINT captionId, IUnknown* document, CWnd* parent = nullptr, UINT startPage = 0);

  HRESULT SetFlags(TextPropertyFlags* flags);
  HRESULT GetFlags(TextPropertyFlags** flags) const;
  // Runs the sheet over editCopy, which gets the working copy back after OK and the copy as
  // it was otherwise; *startPage gets the page active at the close. -1 when the paper unit
  // preference can not be read.
  INT_PTR RunSheet(TextProperties& editCopy, int* startPage);

  BOOL PreTranslateMessage(MSG* msg) override;

  IUnknown* Document() const { return m_pDocument; }
  TextProperties& WorkingCopy() { return m_workingCopy; }
  BOOL OkPressed() const { return m_bOkPressed; }

 protected:
  void OnDestroy();
  void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\scribe\\txtparsheet";
  HRESULT ReadPaperUnitCode();

  IUnknown* m_pDocument;  // not counted: the command's
  TextPropertyFlags* m_pFlags = nullptr;
  TextProperties m_workingCopy;
  TextProperties m_savedCopy;
  int m_paperUnitCode = 64;
  bool m_bOkPressed = false;
  int m_closingPage = 0;
  CTxtInfo m_infoPage;
  CTxtParagraph m_paragraphPage;
  CTxtBorder m_borderPage;
};
