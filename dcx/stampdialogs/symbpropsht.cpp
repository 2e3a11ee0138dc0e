/*
 * Runs the symbol property sheet: it opens an undo step, adds the pages that suit the symbol and
 * applies them together. SetUpSymbolSheet has to succeed before the sheet is shown, as it stores
 * the document and symbol the rest works on. Apply and OK both go through ApplySymbolSheet and
 * differ in whether a new undo step is started first. m_bUndoStepOpen follows the step held in
 * m_lUndoStep, so that each opened step is ended once.
 */
#include "symbpropsht.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"
#include "resfile/utf8.h"
#include "stampdlgids.h"
#include "stampmod.h"

IMPLEMENT_DYNAMIC(EditSymbolProperties_Sheet, CKalHostedSheet)

BEGIN_MESSAGE_MAP(EditSymbolProperties_Sheet, CKalHostedSheet)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// The kind flags of a symbol: bit 0 or 1 placed from a symbol document, bit 2 alone a plain one.
constexpr BYTE kSymbolFromDocument = 0x03;
constexpr BYTE kSymbolPlain = 0x04;
// Help by the active page's template, else the sheet's caption; the class library's button row.
constexpr KalSheetHelp kSymbolSheetHelp{0, 0, IDS_SYMBOL_SHEET_CAPTION, KalSheetPageHelp::kTemplate};

}  // namespace

EditSymbolProperties_Sheet::EditSymbolProperties_Sheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CKalHostedSheet(captionId, parent, firstPage, kSymbolSheetHelp) {}

EditSymbolProperties_Sheet::~EditSymbolProperties_Sheet() {
  // Ends whichever step is still open, including after a setup that failed halfway.
  if (m_bUndoStepOpen) EngEndUndoStep(m_document.get(), m_lUndoStep, 0);
}

HRESULT EditSymbolProperties_Sheet::SetUpSymbolSheet(IUnknown* document, IUnknown* symbol) {
  if (!document || !symbol) return REPORT(E_INVALIDARG);
  HRESULT hr = document->QueryInterface(IID_IVexPersistManager, m_document.put_void());
  if (FAILED(hr)) return REPORT(hr);
  m_pSymbol = symbol;
  GUserText undoText;
  undoText.LoadStringResource(SymbolDialogResources(), IDS_SYMBOL_UNDO_FIRST);
  const std::string undoName = resfile::WideToUtf8Lossy(undoText.c_str());
  // Opened before any page exists, so changes made with OK alone fall into this first step.
  if (FAILED(hr = EngBeginUndoStep(m_document.get(), undoName.c_str(), 0, &m_lUndoStep))) return REPORT(hr);
  m_bUndoStepOpen = true;
  if (FAILED(hr = ReadSymbolKind())) return hr;
  AddPage(&m_infoPage);
  AddPage(&m_behaviorPage);
  AddPage(&m_userPage);
  return AddParametricPageWhenWanted();
}

HRESULT EditSymbolProperties_Sheet::ReadSymbolKind() {
  auto graphic = COM_QUERY_AS(IVexGraphic, m_pSymbol);
  if (!graphic) return REPORT(E_NOINTERFACE);
  BYTE flags = 0;
  HRESULT hr = graphic->GetGraphicFlags(&flags);
  if (FAILED(hr)) return REPORT(hr);
  // The document bits are tested first and win: 0x05 gives kind 1, 0x04 gives 0, and 0x08 alone is
  // an error.
  if (flags & kSymbolFromDocument) m_nSymbolKind = 1;
  else if (flags & kSymbolPlain) m_nSymbolKind = 0;
  else return REPORT(E_FAIL);
  return hr;
}

HRESULT EditSymbolProperties_Sheet::AddParametricPageWhenWanted() {
  HRESULT hr = S_OK;
  auto parameters = COM_QUERY_AS(IVexSymbolParameters, m_pSymbol, &hr);
  if (!parameters) return REPORT(hr);
  com::Ref<IVexEnumParameterContent> contents;
  USHORT representation = 0;
  if (FAILED(hr = parameters->GetContents(contents.put(), &representation, 0))) return REPORT(hr);
  // A symbol without parameters or representations keeps the three pages.
  if (contents || representation != 0) AddPage(&m_parametricPage);
  return hr;
}

BOOL EditSymbolProperties_Sheet::OnInitDialog() {
  BOOL result = CKalHostedSheet::OnInitDialog();
  LabelHelpButton();
  return result;
}

void EditSymbolProperties_Sheet::LabelHelpButton() {
  // The built-in caption stays when the string resource cannot be loaded.
  GUserText caption(L"&Help");
  GUserText loaded;
  if (SUCCEEDED(loaded.LoadStringResource(SymbolDialogResources(), IDS_HELP_BUTTON))) caption = loaded;
  // The button is looked up under the sheet's own id first, then under the standard one.
  CWnd* help = GetDlgItem(IDC_SHEET_HELP);
  if (!help) help = GetDlgItem(IDHELP);
  if (help) help->SetWindowText(caption.c_str());
}

BOOL EditSymbolProperties_Sheet::AnyPageModified() const {
  return m_behaviorPage.IsModified() || m_infoPage.IsModified() || m_userPage.IsModified() ||
         m_parametricPage.IsModified();
}

HRESULT EditSymbolProperties_Sheet::StartNumberedUndoStep() {
  if (m_bUndoStepOpen) EngEndUndoStep(m_document.get(), m_lUndoStep, 0);
  // Cleared before the new step is attempted; if that fails, the destructor does not end the old
  // step a second time.
  m_bUndoStepOpen = false;
  GUserText text;
  // The count goes up after its use, so the text gets the number from before this apply.
  text.FormatString(SymbolDialogResources(), IDS_SYMBOL_UNDO_APPLY, m_nApplyCount++);
  const std::string name = resfile::WideToUtf8Lossy(text.c_str());
  HRESULT hr = EngBeginUndoStep(m_document.get(), name.c_str(), 0, &m_lUndoStep);
  if (FAILED(hr)) return REPORT(hr);
  m_bUndoStepOpen = true;
  return hr;
}

// Does nothing without a modified page, so an idle Apply creates no undo step. The result covers
// only the undo step and the holding of updates, because the pages' OnOK returns nothing.
HRESULT EditSymbolProperties_Sheet::ApplySymbolSheet(BOOL newUndoStep) {
  if (!AnyPageModified()) return S_OK;
  HRESULT hr = S_OK;
  if (newUndoStep && FAILED(hr = StartNumberedUndoStep())) return hr;
  // There must be no return between this call and EngReleaseUpdates, or updates would stay held.
  if (FAILED(hr = EngHoldUpdates())) return REPORT(hr);
  m_behaviorPage.OnOK();
  m_infoPage.OnOK();
  // A page gets its window only when first shown; these two are skipped until then.
  if (m_userPage.GetSafeHwnd()) m_userPage.OnOK();
  if (m_parametricPage.GetSafeHwnd()) m_parametricPage.OnOK();
  if (FAILED(hr = EngReleaseUpdates())) REPORT(hr);
  return hr;
}

void EditSymbolProperties_Sheet::OnApplyNow() {
  ApplySymbolSheet(TRUE);
  EngRecompute();
}

void EditSymbolProperties_Sheet::OnOK() {
  // No new step here: after an earlier Apply, further changes join that numbered step and are
  // undone with it.
  ApplySymbolSheet(FALSE);
  EndDialog(IDOK);
}

