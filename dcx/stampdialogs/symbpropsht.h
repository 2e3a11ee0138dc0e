// The modal property sheet of one placed symbol: the information, behaviour and user
// properties pages, and the parametric page for a symbol with parameters or a
// representation. Everything the pages write is recorded in undo steps the sheet keeps
// itself: one step opened when the sheet is set up, and at each Apply that finds a modified
// page the open step closed and a new, numbered one opened. The sheet's destruction closes
// the step that is open.
#pragma once

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "propspt/kalhostsht.h"
#include "symbbehav.h"
#include "symbinfo.h"
#include "symbparam.h"
#include "symbuser.h"

class EditSymbolProperties_Sheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(EditSymbolProperties_Sheet)

 public:
  EditSymbolProperties_Sheet(UINT captionId, CWnd* parent, UINT firstPage);
  ~EditSymbolProperties_Sheet() override;

  // Keeps document and symbol (borrowed), opens the first undo step, tells the symbol's kind
  // and adds the pages; the result of the last call.
  HRESULT SetUpSymbolSheet(IUnknown* document, IUnknown* symbol);
  BOOL OnInitDialog() override;

  IUnknown* GetSymbol() const { return m_pSymbol; }
  IVexPersistManager* GetDocument() const { return m_document.get(); }
  // 1: a symbol placed from a symbol document; 0: a plain placed symbol.
  int GetSymbolKind() const { return m_nSymbolKind; }

 protected:
  void OnOK();
  void OnApplyNow();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbpropsht";
  HRESULT ReadSymbolKind();
  HRESULT AddParametricPageWhenWanted();
  HRESULT ApplySymbolSheet(BOOL newUndoStep);
  HRESULT StartNumberedUndoStep();
  BOOL AnyPageModified() const;
  void LabelHelpButton();

  EditSymbolProperties_Behavior m_behaviorPage;
  EditSymbolProperties_Info m_infoPage;
  EditSymbolProperties_User m_userPage;
  EditSymbolProperties_Parametric m_parametricPage;
  com::Ref<IVexPersistManager> m_document;
  IUnknown* m_pSymbol = nullptr;              // borrowed
  int m_nSymbolKind = 0;
  BOOL m_bParametricShown = FALSE;
  LONG m_lUndoStep = 0;
  bool m_bUndoStepOpen = false;
  int m_nApplyCount = 0;
};
