/*
 * Changes the formatting, box size and wording of selected text boxes from two ribbons, by handle
 * drags and by typing in place. SetupModify reduces the selection to one set of values in the
 * members; the ribbons show these, and a handler stores the user's choice there before
 * ApplyRibbonValue writes it to the boxes. A double click fills m_textEdit and starts an edit;
 * mouse presses, keys and ribbon values then act on that text's selection until the edit ends and
 * drops it. Pressing into the text turns the handles off through m_bHandlesActive.
 */
#include "skmodtxt.h"

#include <algorithm>
#include <cmath>

#include "boxbar.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "afx/modstate.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/ustyle.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/text_style_interfaces.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "scribeids.h"
#include "texttrg.h"
#include "verbframe/dlgstylereapply.h"
#include "verbframe/paperunits.h"
#include "verbframe/vexdialogbar.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexundostep.h"
#include "win/api.h"
#include "win/keyboard.h"
#include "win/textapi.h"

IMPLEMENT_KAL_COMMAND(KalModTxtCmd, KalModify, CLSID_KalModTxtCmd, kModifyTextProgId)

BEGIN_MESSAGE_MAP(KalModTxtCmd, KalModify)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_CHAR()
  ON_MESSAGE(WM_IME_CHAR, OnImeChar)
  ON_MESSAGE(kVexModifyKeyDown, OnModifyKeyDown)
  ON_MESSAGE(kVexModifyKeyUp, OnModifyKeyUp)
  ON_CBN_SELCHANGE(IDC_TEXT_STYLE, OnStylePicked)
  ON_CONTROL(CBN_KILLFOCUS, IDC_TEXT_STYLE, OnStyleNameTyped)
  ON_CBN_SELCHANGE(IDC_TEXT_FONT, OnFontPicked)
  ON_BN_CLICKED(IDC_TEXT_BOLD, OnBold)
  ON_BN_CLICKED(IDC_TEXT_ITALIC, OnItalic)
  ON_BN_CLICKED(IDC_TEXT_UNDERLINE, OnUnderline)
  ON_BN_CLICKED(IDC_TEXT_JUSTIFY, OnJustifyButton)
  ON_CBN_SELCHANGE(IDC_MODIFY_JUSTIFY_SET, OnJustifyPicked)
  ON_BN_CLICKED(IDC_TEXT_BORDER, OnBorderButton)
  ON_CBN_SELCHANGE(IDC_MODIFY_BORDER_SET, OnBorderPicked)
  ON_BN_CLICKED(IDC_BOX_FLOW_ACROSS, OnFlowAcross)
  ON_BN_CLICKED(IDC_BOX_FLOW_DOWN, OnFlowDown)
  ON_BN_CLICKED(IDC_TEXT_COLOR, OnColorButton)
  ON_CBN_SELCHANGE(IDC_COLOR_PICKER, OnColorPicked)
  ON_BN_CLICKED(IDC_TEXT_BOX_RIBBON, OnBoxRibbonButton)
END_MESSAGE_MAP()

namespace {

// Marks a mixed colour. RGB() leaves the top byte zero, so no colour built with it equals this
// value.
constexpr COLORREF kModifyNoColour = static_cast<COLORREF>(-1);
constexpr LONG kModifySelectAll = 5;

// Takes over the string and frees it, so the caller must not touch it again. Null is allowed and
// gives an empty string.
std::wstring ModifyTakeText(BSTR text) {
  std::wstring taken = text ? text : L"";
  SysFreeString(text);
  return taken;
}

// A query that fails counts as not uniform, which sends the callers to their mixed value. The
// attribute numbers go with the getter called next to each: 17 style, 32 font, 33 size, 35 to 37
// bold, italic and underline.
bool ModifyUniform(IVexTextEdit* text, int attribute) {
  SHORT uniform = 0;
  return SUCCEEDED(text->IsAttributeUniform(attribute, &uniform)) && uniform;
}

// Both flags start false, so a property the box does not deliver counts as switched off.
int ModifyBorderKindOf(IVexTextBox* box) {
  VARIANT_BOOL border = VARIANT_FALSE, shadow = VARIANT_FALSE;
  box->GetBorder(&border);
  box->GetShadow(&shadow);
  return TextBoxBorderKind(border == VARIANT_TRUE, shadow == VARIANT_TRUE);
}

// The codes 0x23 to 0x28 are End, Home and the four arrows in one run; Delete, 0x2E, lies outside
// it and needs its own test. OnModifyKeyDown and OnModifyKeyUp share this list so that a key's
// press and release are claimed alike.
bool ModifyClaimsKey(UINT key) { return (key >= VK_END && key <= VK_DOWN) || key == VK_DELETE; }

}  // namespace

// The box ribbon was built on m_boxBar, so it is let go before the bar is destroyed. After a final
// sleep the ribbons and the bar are already gone and DestroyTextBoxBar returns at once.
KalModTxtCmd::~KalModTxtCmd() {
  m_singleTextBox.reset();
  m_textEdit.reset();
  m_dragElement.reset();
  m_tempPoint.reset();
  m_boxRibbon.reset();
  m_mainRibbon.reset();
  DestroyTextBoxBar(m_boxBar);
}

HRESULT KalModTxtCmd::GetObjectClsid(CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = drawcore::CLSID_TextBox;
  return S_OK;
}

UINT KalModTxtCmd::GetUndoResourceID(LONG changeType) {
  return changeType == 1 ? IDS_UNDO_MODIFY : changeType == kVexModifyChangeGeometry ? IDS_UNDO_TEXT_EDIT : 0;
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT KalModTxtCmd::BuildRibbons() {
  m_sensing.Initialize();  // the preferences' classes: a text box keeps no relationship
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  // The order matters: CreateTextBoxBar places the bar by the main ribbon's window, and the box
  // ribbon needs the bar as its host. Where a step fails, what was made so far stays in the
  // members for Sleep or the destructor to release.
  m_mainRibbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXT_RIBBON, resources, nullptr, kModifyTextOwner));
  HRESULT hr = m_mainRibbon->AddTemplateFields();
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = CreateTextBoxBar(m_mainRibbon.get(), resources, &m_boxBar))) return REPORT(hr);
  m_boxRibbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXTBOX_RIBBON, resources, m_boxBar, kModifyTextOwner));
  if (FAILED(hr = m_boxRibbon->AddTemplateFields())) return REPORT(hr);
  m_boxRibbon->WakeUp();
  if (FAILED(hr = LoadClipboardLetters())) return hr;
  if (FAILED(hr = m_mainRibbon->BuildDropDowns(IDC_MODIFY_JUSTIFY_SET, IDC_MODIFY_BORDER_SET))) return E_FAIL;
  ShowRibbonState();
  return S_OK;
}

HRESULT KalModTxtCmd::LoadClipboardLetters() {
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return REPORT(E_FAIL);
  return m_clipboardKeys.Load(resources);
}

HRESULT KalModTxtCmd::Wake(LONG flags) {
  // The window is fetched before FocusView, which does nothing while m_viewWindow is null.
  if (m_pView) m_pView->GetWindow(&m_viewWindow);
  FocusView();
  if (m_mainRibbon) {
    m_mainRibbon->WakeUp();
    m_mainRibbon->FillStyleCombo();
  }
  // The bar comes back only if it was open before; m_boxBarVisible keeps its value through Sleep
  // for this.
  if (m_boxRibbon && m_boxBarVisible) {
    m_boxRibbon->WakeUp();
    ShowBoxBar(TRUE);
  }
  return S_OK;
}

HRESULT KalModTxtCmd::Sleep(LONG flags) {
  if (m_mainRibbon) m_mainRibbon->Sleep();
  if (m_boxRibbon && m_boxBarVisible) {
    m_boxRibbon->Sleep();
    ShowBoxBar(FALSE);
  }
  // The edit is finished before the base class goes to sleep, so that its undo step and Calculate
  // run while the command is still awake.
  if (Editing()) FinishEdit();
  // An ordinary sleep keeps the ribbons and the bar for the next Wake. The final one destroys
  // them: the drop-downs while their ribbon still exists, and the bar after the ribbon it hosts.
  if (flags & kVexFinalSleep) {
    if (m_mainRibbon) {
      m_mainRibbon->DestroyDropDowns();
      m_mainRibbon.reset();
    }
    m_boxRibbon.reset();
    DestroyTextBoxBar(m_boxBar);
  }
  return KalModify::Sleep(flags);
}

HRESULT KalModTxtCmd::OnIdle(LONG count) {
  KalModify::OnIdle(count);
  // Done at each idle call, so the bar's button and the flow buttons follow m_boxBar and
  // m_flowOrientation without every handler having to update them.
  if (m_boxRibbon && m_boxRibbon->IsBuilt()) {
    if (m_mainRibbon) m_mainRibbon->ShowBoxBarButton(m_boxBar);
    m_boxRibbon->ShowFlow(m_flowOrientation);
  }
  return 1;
}

// Characters and keys other than Enter that come without a document and a view (from a
// ribbon's field) are not typed; Escape is the host's while it runs the engine in a window.
HRESULT KalModTxtCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  // The caret belongs to a collapsed selection, for example 4 to 4; with 4 to 9 selected it is not
  // shown here. ReadSelection comes first in the test because it refreshes the two positions
  // compared.
  if (Editing() && message == WM_SETFOCUS && SUCCEEDED(ReadSelection()) && m_selStart == m_selEnd)
    m_textEdit->ShowCaret(TRUE);
  if (Editing() && message == WM_KILLFOCUS) m_textEdit->ShowCaret(FALSE);
  const bool fromRibbon = !document && !view;
  if (fromRibbon && (message == WM_CHAR || (message == WM_KEYDOWN && wParam != VK_RETURN))) return S_FALSE;
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_ESCAPE && EngIsHostWindowMode()) return S_FALSE;
  return KalModify::WindowProc(document, view, message, wParam, lParam, result);
}

// ---- The selection's shared formatting -------------------------------------------------------

HRESULT KalModTxtCmd::InitState() {
  // An edit still open is written back before the new selection is read. Capture is released only
  // when the view holds it, so another window's capture is left alone.
  if (Editing()) {
    FinishEdit();
    if (m_viewWindow && GetCapture() == m_viewWindow) ReleaseCapture();
  }
  KalModify::InitState();
  // SetupModify must come first: the three calls after it show what it stored.
  SetupModify();
  ShowBoxValues();
  UpdateUnits();
  ShowRibbonState();
  return S_OK;
}

// The first text box fills the members and each later one only clears what differs. Elements that
// are not text boxes are skipped. m_singleTextBox holds the element while one text box has been
// met and is emptied at the second, which keeps a double click from starting an edit when several
// boxes are selected.
HRESULT KalModTxtCmd::SetupModify() {
  if (Editing()) FinishEdit();
  const VexSelection elements = SelectedElements();
  bool first = true;
  for (const com::Ref<IUnknown>& element : elements) {
    auto text = COM_QUERY_AS(IVexTextEdit, element.get());
    auto box = text ? COM_QUERY_AS(IVexTextBox, element.get()) : com::Ref<IVexTextBox>();
    if (!box) {
      // A single selected element that is no text box gets no handles from this command.
      if (elements.size() == 1) CleanAndHideHandles();
    } else {
      // The whole text is selected because the uniformity tests and getters that follow answer for
      // the text's selection, as they do at the caret in SyncFromCaret.
      text->SetSelection(0, 0, kModifySelectAll);
      if (first) {
        CleanupServiceObject();
        // Handles need the box to be the whole selection; with a line selected beside it they stay
        // off.
        if (elements.size() == 1 && SUCCEEDED(GetServiceObjectInformation(element.get(), nullptr))) m_bHandlesActive = TRUE;
        else m_bHandlesActive = FALSE;
        Update();
        m_singleTextBox = element;
        ReadFirstBox(text.get(), box.get());
        first = false;
      } else {
        m_singleTextBox.reset();
        KeepSharedValues(text.get(), box.get());
      }
    }
  }
  return S_OK;
}

void KalModTxtCmd::ReadFirstBox(IVexTextEdit* text, IVexTextBox* box) {
  // 11 is also what KeepSharedValues stores for differing units, so a unit that cannot be read is
  // treated as mixed.
  int unitKind = 11, mode = 0;
  box->GetUnitKind(&unitKind);
  m_unitKind = unitKind;
  box->GetHeight(&m_boxHeight);
  // A mode of zero, or one that cannot be read, locks the height, and ShowRibbonState then
  // disables its field. The width works the same way.
  m_heightEditable = SUCCEEDED(box->GetHeightMode(&mode)) && mode != 0;
  box->GetWidth(&m_boxWidth);
  m_widthEditable = SUCCEEDED(box->GetWidthMode(&mode)) && mode != 0;
  box->GetAngle(&m_boxAngle);
  BSTR value = nullptr;
  m_styleName = ModifyUniform(text, 17) && SUCCEEDED(text->GetStyleName(&value)) ? ModifyTakeText(value) : L"";
  m_fontName.clear();
  m_charEncoding = m_charEncodingInfo = 0;
  m_language = 0;
  // Encoding and language go with one font, so they are read only when the whole text shares it
  // and are 0 otherwise.
  if (ModifyUniform(text, 32) && SUCCEEDED(text->GetFontName(&value))) {
    m_fontName = ModifyTakeText(value);
    text->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
    text->GetLanguage(&m_language);
  }
  m_charSize = 0.0;
  if (ModifyUniform(text, 33)) text->GetSize(&m_charSize);
  SHORT flag = 0;
  // Off stands for both off and partly on: a text with one bold word among plain ones gives false
  // here.
  m_bold = ModifyUniform(text, 35) && SUCCEEDED(text->GetBold(&flag)) && flag;
  m_italic = ModifyUniform(text, 36) && SUCCEEDED(text->GetItalic(&flag)) && flag;
  m_underline = ModifyUniform(text, 37) && SUCCEEDED(text->GetUnderline(&flag)) && flag;
  text->GetParagraphJustification(&m_justification);
  box->GetFlowOri(&m_flowOrientation);
  text->GetColor(&m_colour);
  m_borderKind = ModifyBorderKindOf(box);
}

// Values compare exactly; a difference or a value not uniform in a box leaves the ribbon's
// "mixed" value (0, empty or no colour).
void KalModTxtCmd::KeepSharedValues(IVexTextEdit* text, IVexTextBox* box) {
  // A cleared value stays cleared as later boxes come. Heights 5, 8 and 5 give 5, then 0 at the
  // second box; the third 5 differs from 0 and leaves it at 0. Bold works the same way: on, off,
  // on ends as off.
  int unitKind = 0, mode = 0, flow = 0, justification = 0;
  double value = 0.0;
  box->GetUnitKind(&unitKind);
  if (unitKind != m_unitKind) m_unitKind = 11;
  // A height, width or angle that cannot be read changes nothing, whereas the text attributes
  // below are cleared when their getter fails.
  if (SUCCEEDED(box->GetHeight(&value)) && value != m_boxHeight) m_boxHeight = 0.0;
  if (SUCCEEDED(box->GetWidth(&value)) && value != m_boxWidth) m_boxWidth = 0.0;
  if (SUCCEEDED(box->GetAngle(&value)) && value != m_boxAngle) m_boxAngle = 0.0;
  // The boxes must agree: one editable and one locked give false, and so does a mode that cannot
  // be read.
  if (!(SUCCEEDED(box->GetHeightMode(&mode)) && (mode != 0) == (m_heightEditable != 0))) m_heightEditable = false;
  if (!(SUCCEEDED(box->GetWidthMode(&mode)) && (mode != 0) == (m_widthEditable != 0))) m_widthEditable = false;
  BSTR name = nullptr;
  if (!ModifyUniform(text, 17) || FAILED(text->GetStyleName(&name)) || ModifyTakeText(name) != m_styleName) m_styleName.clear();
  name = nullptr;
  if (!ModifyUniform(text, 32) || FAILED(text->GetFontName(&name)) || ModifyTakeText(name) != m_fontName) {
    m_fontName.clear();
    m_charEncoding = m_charEncodingInfo = 0;
    m_language = 0;
  } else {
    text->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
    text->GetLanguage(&m_language);
  }
  if (!ModifyUniform(text, 33) || FAILED(text->GetSize(&value)) || value != m_charSize) m_charSize = 0.0;
  SHORT flag = 0;
  if (!ModifyUniform(text, 35) || FAILED(text->GetBold(&flag)) || (flag != 0) != (m_bold != 0)) m_bold = 0;
  if (!ModifyUniform(text, 36) || FAILED(text->GetItalic(&flag)) || (flag != 0) != (m_italic != 0)) m_italic = 0;
  if (!ModifyUniform(text, 37) || FAILED(text->GetUnderline(&flag)) || (flag != 0) != (m_underline != 0)) m_underline = 0;
  if (!ModifyUniform(text, 19) || FAILED(text->GetParagraphJustification(&justification)) || justification != m_justification)
    m_justification = 0;
  // Mixed flow is stored as 0, the same value OnFlowAcross sets.
  if (FAILED(box->GetFlowOri(&flow)) || flow != m_flowOrientation) m_flowOrientation = 0;
  if (ModifyBorderKindOf(box) != m_borderKind) m_borderKind = kBoxBorderNone;
  COLORREF colour = 0;
  if (!ModifyUniform(text, 43) || FAILED(text->GetColor(&colour)) || colour != m_colour) m_colour = kModifyNoColour;
}

// ---- Applying a ribbon value -----------------------------------------------------------------

// Every selected text box takes the value; with undo the change is one step.
HRESULT KalModTxtCmd::ApplyRibbonValue(UINT controlId, bool withUndo) {
  // The modify notice goes out before a box is touched, and its failure leaves them all as they
  // are. After a first failing box the rest are passed over, Calculate is skipped and the undo
  // group closes with 1 instead of 0.
  if (withUndo) OpenUndoGroup();
  HRESULT hr = EngNotifyModify(m_pSelectSet, IID_IVexSelectSet);
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    auto text = COM_QUERY_AS(IVexTextEdit, element.get());
    auto box = text ? COM_QUERY_AS(IVexTextBox, element.get()) : com::Ref<IVexTextBox>();
    if (box && SUCCEEDED(hr)) {
      // While editing, the user's own selection in the text takes the value; otherwise the whole
      // text does.
      if (!Editing()) text->SetSelection(0, 0, kModifySelectAll);
      hr = ApplyToBox(controlId, text.get(), box.get());
      if (SUCCEEDED(hr)) hr = text->ApplyFormatting(1);
    }
  }
  if (SUCCEEDED(hr)) hr = Calculate();
  if (withUndo) CloseUndoGroup(FAILED(hr) ? 1 : 0);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModTxtCmd::ApplyToBox(UINT controlId, IVexTextEdit* text, IVexTextBox* box) {
  // The callers store the new value in its member before they get here, so the control id alone
  // tells what to write. An id not listed changes nothing and counts as success.
  switch (controlId) {
    case IDC_TEXT_SIZE: return text->SetSize(m_charSize);
    case IDC_TEXT_STYLE: {
      FocusView();
      BSTR name = SysAllocString(m_styleName.c_str());
      HRESULT hr = text->SetStyleName(name);
      SysFreeString(name);
      return hr;
    }
    case IDC_TEXT_FONT: {
      BSTR name = SysAllocString(m_fontName.c_str());
      HRESULT hr = text->SetFontName(name);
      SysFreeString(name);
      // Encoding and language depend on the new font, so both are read back from the text; OnChar
      // needs the encoding to join typed characters.
      if (SUCCEEDED(hr)) hr = text->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
      return SUCCEEDED(hr) ? text->GetLanguage(&m_language) : hr;
    }
    case IDC_TEXT_JUSTIFY: return text->SetParagraphJustification(m_justification);
    case IDC_TEXT_BOLD: return text->SetBold(m_bold ? 1 : 0);
    case IDC_TEXT_ITALIC: return text->SetItalic(m_italic ? 1 : 0);
    case IDC_TEXT_UNDERLINE: return text->SetUnderline(m_underline ? 1 : 0);
    case IDC_TEXT_BORDER: return SetTextBoxBorder(box, m_borderKind);
    case IDC_BOX_HEIGHT: return box->SetHeight(m_boxHeight);
    case IDC_BOX_WIDTH: return box->SetWidth(m_boxWidth);
    case IDC_BOX_ANGLE: return box->SetAngle(m_boxAngle);
    // One case serves both buttons, since each handler has already put 0 or 1 in
    // m_flowOrientation.
    case IDC_BOX_FLOW_ACROSS: case IDC_BOX_FLOW_DOWN: return text->SetFlowOri(m_flowOrientation);
    case IDC_TEXT_COLOR: return text->SetColor(m_colour);
    default: return S_OK;
  }
}

// A typed size, height or width below the zero tolerance is refused with a beep.
HRESULT KalModTxtCmd::SetLock(UINT fieldId, LONG reserved) {
  KalTxtRibbon* ribbon = fieldId == IDC_TEXT_SIZE ? m_mainRibbon.get() : m_boxRibbon.get();
  if (!ribbon) return S_FALSE;
  double value = 0.0;
  ribbon->GetDoubleValue(fieldId, &value);
  double* kept = fieldId == IDC_TEXT_SIZE    ? &m_charSize
                 : fieldId == IDC_BOX_HEIGHT ? &m_boxHeight
                 : fieldId == IDC_BOX_WIDTH  ? &m_boxWidth
                 : fieldId == IDC_BOX_ANGLE  ? &m_boxAngle
                                             : nullptr;
  if (!kept) return 1;
  // An angle may be zero or negative. For the lengths the sign is dropped, so -5 becomes 5, while
  // 0 is below the tolerance and is refused.
  const bool accepted = fieldId == IDC_BOX_ANGLE || std::abs(value) >= NumZeroTolerance();
  if (!accepted) Beep();
  else *kept = fieldId == IDC_BOX_ANGLE ? value : std::abs(value);
  // The kept value is written back in both cases: it restores the old number after a refusal and
  // shows the positive one after a typed minus.
  ribbon->SetDoubleLockValue(fieldId, *kept, 0, 0);
  if (fieldId == IDC_TEXT_SIZE && Editing()) FocusView();
  if (!accepted) return 1;
  HRESULT hr = ApplyRibbonValue(fieldId, false);
  return FAILED(hr) ? hr : 1;
}

// ---- Ribbon handlers -------------------------------------------------------------------------

std::wstring KalModTxtCmd::ComboEntry(UINT comboId) const {
  // CB_GETCURSEL answers -1 when nothing is selected, and the first entry is used then. The caller
  // must have tested m_mainRibbon.
  LRESULT index = m_mainRibbon->SendDlgItemMessage(comboId, CB_GETCURSEL);
  if (index < 0) index = 0;
  LRESULT length = m_mainRibbon->SendDlgItemMessage(comboId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return {};
  // The length leaves out the terminating null that CB_GETLBTEXT writes, hence one character more
  // here and the cut afterwards: Arial needs 6 and ends as 5.
  std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
  m_mainRibbon->SendDlgItemMessage(comboId, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
  entry.resize(static_cast<size_t>(length));
  return entry;
}

void KalModTxtCmd::OnStylePicked() {
  if (!m_mainRibbon) return;
  std::wstring entry = ComboEntry(IDC_TEXT_STYLE);
  if (entry.empty()) return;
  // Picking the style already in force offers to redefine it from the ribbon's values. The
  // question comes before the style is applied, so the boxes take it as redefined.
  if (entry == m_styleName) AskToReapplyStyle(entry);
  m_styleName = entry;
  // A style brings its own font, size and other values, so all are read again from the boxes.
  // SetupModify also ends an edit in progress.
  if (SUCCEEDED(ApplyRibbonValue(IDC_TEXT_STYLE, true))) SetupModify();
  ShowRibbonState();
  Display();
  DrawDynamicLists();
}

void KalModTxtCmd::AskToReapplyStyle(const std::wstring& name) {
  com::Ref<IVexStyleLibrarian> librarian;
  LONG named = 0;
  BSTR text = SysAllocString(name.c_str());
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (SUCCEEDED(hr)) hr = librarian->FindStyleId(text, TextStyleTypeId, &named);
  // The name is freed before the result is examined, so the early returns below do not leak it.
  SysFreeString(text);
  if (FAILED(hr)) return (void)REPORT(hr);
  // With no style of that name in the library there is nothing to redefine, and the user is not
  // asked.
  if (!named) return;
  bool redefine = false;
  {
    // The resource scope lasts for the dialog only and ends before the style is changed.
    CmdResourceScope current(*this);
    dlgStyleReapply ask(name.c_str());
    redefine = ask.DoModal() == IDOK && ask.m_choice == 1;
  }
  if (!redefine) return;
  TextTarget::StyleValues values;
  values.justification = m_justification;
  values.colour = m_colour;
  values.font = m_fontName;
  values.size = m_charSize;
  values.flags = (m_bold ? kVexTextBold : 0) | (m_italic ? kVexTextItalic : 0) | (m_underline ? kVexTextUnderline : 0);
  if (FAILED(hr = TextTarget::RedefineStyleAs(librarian.get(), named, values))) REPORT(hr);
}

// A new name while editing in place makes a text style of the paragraph under the caret,
// as the in-place text edit command does, inside one undo step; the selection takes it.
void KalModTxtCmd::OnStyleNameTyped() {
  if (!m_mainRibbon) return;
  // Without an edit there is no caret to take a style from, so the field goes back to the stored
  // name. An empty name or one already in the list is ignored; CB_FINDSTRINGEXACT compares without
  // regard to case, so HEADING finds Heading.
  if (!Editing()) return ShowRibbonState();
  CString typed;
  m_mainRibbon->GetDlgItemText(IDC_TEXT_STYLE, typed);
  std::wstring name = typed.GetString();
  LRESULT found = m_mainRibbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(name.c_str()));
  if (name.empty() || found >= 0) return;
  OpenUndoGroup();
  com::Ref<IUnknown> source, made;
  // The source paragraph is found from m_selStart, so the selection is read first.
  HRESULT hr = ReadSelection();
  if (SUCCEEDED(hr)) hr = TextTarget::ParagraphStylePartAt(m_pDocument, m_textEdit.get(), m_selStart, source);
  if (SUCCEEDED(hr)) hr = TextTarget::CreateStyleFrom(m_pDocument, name, source.get(), made);
  CloseUndoGroup(FAILED(hr) ? 1 : 0);
  if (FAILED(hr)) return (void)REPORT(hr);
  // The name enters the list only after the style exists, and m_styleName must hold it before
  // ApplyRibbonValue, which takes it from there.
  LRESULT added = m_mainRibbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  m_mainRibbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_SETCURSEL, static_cast<WPARAM>(added));
  m_styleName = name;
  ApplyRibbonValue(IDC_TEXT_STYLE, true);
  // Applying the style can change the font and size at the caret, so these are read back before
  // the ribbon is refreshed.
  SyncFromCaret();
  ShowRibbonState();
}

void KalModTxtCmd::OnFontPicked() {
  if (!m_mainRibbon) return;
  m_fontName = ComboEntry(IDC_TEXT_FONT);
  // Encoding and language of the old font are dropped at once; ApplyToBox fills in those of the
  // new one.
  m_charEncoding = m_charEncodingInfo = 0;
  m_language = 0;
  if (Editing()) FocusView();
  ApplyAndRedraw(IDC_TEXT_FONT);
}

void KalModTxtCmd::ApplyAndRedraw(UINT controlId) {
  ApplyRibbonValue(controlId, true);
  Display();
  DrawDynamicLists();
}

void KalModTxtCmd::ApplyCharacterButton(UINT id, int& flag) {
  // The button's state after the click is the new value. flag refers to the member that ApplyToBox
  // reads, so it is set before the call below.
  flag = m_mainRibbon && m_mainRibbon->IsDlgButtonChecked(id) == BST_CHECKED;
  ApplyAndRedraw(id);
}

void KalModTxtCmd::OnBold() { ApplyCharacterButton(IDC_TEXT_BOLD, m_bold); }
void KalModTxtCmd::OnItalic() { ApplyCharacterButton(IDC_TEXT_ITALIC, m_italic); }
void KalModTxtCmd::OnUnderline() { ApplyCharacterButton(IDC_TEXT_UNDERLINE, m_underline); }

void KalModTxtCmd::OnJustifyButton() {
  if (m_mainRibbon) m_mainRibbon->OpenJustification();
}

void KalModTxtCmd::OnJustifyPicked() {
  if (!m_mainRibbon) return;
  int picked = m_mainRibbon->PickedJustification();
  // Only 1 and 2 are kept as they are; another answer, such as 3 or -1, becomes 0.
  m_justification = picked == 1 || picked == 2 ? picked : 0;
  // The button's face changes only after the boxes have accepted the value.
  if (SUCCEEDED(ApplyRibbonValue(IDC_TEXT_JUSTIFY, true))) m_mainRibbon->ShowJustification(m_justification);
  Display();
  DrawDynamicLists();
}

void KalModTxtCmd::OnBorderButton() {
  if (m_mainRibbon) m_mainRibbon->OpenBorder();
}

void KalModTxtCmd::OnBorderPicked() {
  if (!m_mainRibbon) return;
  int picked = m_mainRibbon->PickedBorder();
  m_borderKind = PickedBorderKind(picked);
  if (SUCCEEDED(ApplyRibbonValue(IDC_TEXT_BORDER, true))) m_mainRibbon->ShowBorder(m_borderKind);
}

void KalModTxtCmd::OnFlowAcross() {
  m_flowOrientation = 0;
  ApplyAndRedraw(IDC_BOX_FLOW_ACROSS);
}

void KalModTxtCmd::OnFlowDown() {
  m_flowOrientation = 1;
  ApplyAndRedraw(IDC_BOX_FLOW_DOWN);
}

void KalModTxtCmd::OnColorButton() {
  if (m_mainRibbon) m_mainRibbon->OpenColorPicker();
}

void KalModTxtCmd::OnColorPicked() {
  if (!m_mainRibbon) return;
  m_colour = m_mainRibbon->PickedColor();
  ApplyRibbonValue(IDC_TEXT_COLOR, true);
  m_mainRibbon->ShowColor(m_colour);
}

void KalModTxtCmd::OnBoxRibbonButton() {
  if (!EngGetMainFrame()) {
    REPORT(E_FAIL);
    return;
  }
  m_boxBarVisible = m_mainRibbon && m_mainRibbon->IsDlgButtonChecked(IDC_TEXT_BOX_RIBBON) == BST_CHECKED;
  // The box ribbon wakes before its bar appears; hiding the bar here leaves the ribbon awake.
  if (m_boxBarVisible && m_boxRibbon) m_boxRibbon->WakeUp();
  ShowBoxBar(m_boxBarVisible);
}

void KalModTxtCmd::ShowBoxBar(BOOL show) {
  if (FAILED(ShowTextBoxBar(m_boxBar, show))) REPORT(E_FAIL);
}

// The ribbon destroys itself and its bar once the command has let go of them.
void KalModTxtCmd::OnBoxRibbonClosed() {
  if (m_boxRibbon) m_boxRibbon->Sleep();
  m_boxRibbon.detach();  // its own reference now: the ribbon lets go of it as it closes
  // The bar is forgotten here, not destroyed, so DestroyTextBoxBar does nothing when Sleep or the
  // destructor calls it later. The empty m_boxRibbon makes the other methods skip the box fields.
  m_boxBar = nullptr;
  m_boxBarVisible = false;
}

// ---- What the ribbons show -------------------------------------------------------------------

void KalModTxtCmd::ShowRibbonState() {
  if (!m_mainRibbon || !m_mainRibbon->IsBuilt()) return;
  for (auto [combo, entry] : {std::pair{IDC_TEXT_STYLE, &m_styleName}, std::pair{IDC_TEXT_FONT, &m_fontName}}) {
    // An empty name clears the combo's selection with -1. So does a name missing from the list,
    // since the search then answers CB_ERR, which is -1 as well.
    LRESULT found = entry->empty() ? -1
                                   : m_mainRibbon->SendDlgItemMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                      reinterpret_cast<LPARAM>(entry->c_str()));
    m_mainRibbon->SendDlgItemMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(found));
  }
  m_mainRibbon->SetDoubleValue(IDC_TEXT_SIZE, m_charSize, 0);
  m_mainRibbon->ShowColor(m_colour);
  m_mainRibbon->CheckDlgButton(IDC_TEXT_BOLD, m_bold ? BST_CHECKED : BST_UNCHECKED);
  m_mainRibbon->CheckDlgButton(IDC_TEXT_ITALIC, m_italic ? BST_CHECKED : BST_UNCHECKED);
  m_mainRibbon->CheckDlgButton(IDC_TEXT_UNDERLINE, m_underline ? BST_CHECKED : BST_UNCHECKED);
  m_mainRibbon->ShowBorder(m_borderKind);
  m_mainRibbon->CheckDlgButton(IDC_TEXT_BOX_RIBBON, m_boxBarVisible ? BST_CHECKED : BST_UNCHECKED);
  m_mainRibbon->ShowJustification(m_justification == 1 || m_justification == 2 ? m_justification : 0);
  if (!m_boxRibbon || !m_boxRibbon->IsBuilt()) return;
  m_boxRibbon->ShowFlow(m_flowOrientation);
  // The field takes input only if the boxes read by SetupModify agreed that their height can be
  // edited; the width follows the same rule.
  if (CWnd* height = m_boxRibbon->GetDlgItem(IDC_BOX_HEIGHT)) height->EnableWindow(m_heightEditable != 0);
  if (CWnd* width = m_boxRibbon->GetDlgItem(IDC_BOX_WIDTH)) width->EnableWindow(m_widthEditable != 0);
}

void KalModTxtCmd::ShowBoxValues() {
  if (!m_boxRibbon || !m_boxRibbon->IsBuilt()) return;
  m_boxRibbon->SetDoubleValue(IDC_BOX_HEIGHT, m_boxHeight, 0);
  m_boxRibbon->SetDoubleValue(IDC_BOX_WIDTH, m_boxWidth, 0);
  m_boxRibbon->SetDoubleValue(IDC_BOX_ANGLE, m_boxAngle, 0);
}

void KalModTxtCmd::UpdateUnits() {
  KalTxtRibbon::ShowSizesOnPaper(m_mainRibbon.get(), m_boxRibbon.get(), m_unitKind == kVexTextPaperUnits);
}

// The ribbon follows the text at the caret.
void KalModTxtCmd::SyncFromCaret() {
  if (!Editing()) return;
  // The box's own values, its height, width, angle, flow and border, are left alone, since moving
  // the caret cannot change them.
  BSTR value = nullptr;
  m_fontName.clear();
  m_charEncoding = m_charEncodingInfo = 0;
  if (ModifyUniform(m_textEdit.get(), 32) && SUCCEEDED(m_textEdit->GetFontName(&value))) {
    m_fontName = ModifyTakeText(value);
    m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
  }
  m_language = 0;
  // The language has its own uniformity test, 34, because one font can carry text in several
  // languages.
  if (ModifyUniform(m_textEdit.get(), 34)) m_textEdit->GetLanguage(&m_language);
  m_charSize = 0.0;
  if (ModifyUniform(m_textEdit.get(), 33)) m_textEdit->GetSize(&m_charSize);
  SHORT flag = 0;
  m_bold = SUCCEEDED(m_textEdit->GetBold(&flag)) && flag;
  m_italic = SUCCEEDED(m_textEdit->GetItalic(&flag)) && flag;
  m_underline = SUCCEEDED(m_textEdit->GetUnderline(&flag)) && flag;
  m_textEdit->GetColor(&m_colour);
  m_styleName = ModifyUniform(m_textEdit.get(), 17) && SUCCEEDED(m_textEdit->GetStyleName(&value)) ? ModifyTakeText(value) : L"";
  if (m_mainRibbon) m_mainRibbon->SetDlgItemText(IDC_TEXT_STYLE, m_styleName.c_str());
  m_textEdit->GetParagraphJustification(&m_justification);
}

// ---- Locate, cursor and handle drags ---------------------------------------------------------

bool KalModTxtCmd::OverText(IUnknown* element, const tagGPosition2d& at) const {
  // A missing element, one without text and a failed hit test all count as not over the text, so
  // callers may pass a null element.
  auto text = element ? COM_QUERY_AS(IVexTextEdit, element) : com::Ref<IVexTextEdit>();
  SHORT hit = 0;
  return text && SUCCEEDED(text->HitTest(at.x, at.y, 0.0, &hit)) && hit;
}

// Over the text while the handles are hidden the box answers as its handle 0 (code 1);
// otherwise a handle of the box, or the whole box over its text.
HRESULT KalModTxtCmd::Locate(POINT device, tagElementHandle* hit) {
  if (!hit) return E_POINTER;
  *hit = {nullptr, -1};
  tagGPosition2d at{};
  m_overTextAtLocate = m_pLocated && SUCCEEDED(DCToModel(device, &at)) && OverText(m_pLocated, at) ? 1 : 0;
  if (m_overTextAtLocate && !m_bHandlesActive) {
    *hit = {m_pLocated, 0};
    return 1;
  }
  HRESULT hr = KalModify::Locate(device, hit);
  // A handle found by the base class wins over the text beneath it; the whole box, handle -1, is
  // offered only where there is none.
  if (hit->element || !m_overTextAtLocate) return hr;
  *hit = {m_pLocated, -1};
  return S_OK;
}

int KalModTxtCmd::Cursor(const tagElementHandle& handle) {
  // 1 means no cursor was chosen here, 0 that it has been set. With handles hidden, handle 0 is
  // Locate's mark for text and gets the I-beam; with handles shown, the same 0 is a real handle
  // and gets the cross.
  if (!handle.element) return 1;
  LPCWSTR shape = nullptr;
  if (!m_bHandlesActive) shape = handle.handle == 0 ? IDC_IBEAM : nullptr;
  else if (handle.handle == -1) shape = IDC_SIZEALL;
  else if (handle.handle >= 0 && handle.handle <= 8) shape = IDC_CROSS;
  if (!shape) return 1;
  ::SetCursor(LoadCursor(nullptr, shape));
  return 0;
}

HRESULT KalModTxtCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                           const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return E_POINTER;
  if (handle.element && !SameObject(handle.element, m_pLocated)) return 1;
  switch (phase) {
    case kVexHandleDragStart:
      // A press on the text of a box without handles is meant for the caret, so no drag starts.
      if (!m_bHandlesActive && OverText(handle.element, position)) return 1;
      m_dragElement = com::Ref<IUnknown>(handle.element);
      // The handles are off for the length of the drag and the hide count is lowered; the end of
      // the drag reverses both.
      m_bHandlesActive = FALSE;
      m_sensing.DecrementHideKeyspotCount();
      // Handles 0 to 7 are moved as key points. Anything else becomes -1: the moves are then
      // ignored, and the end marks the box as modified without moving a key point.
      m_dragHandle = handle.handle >= 0 && handle.handle <= 7 ? handle.handle : -1;
      m_lastDragPoint = device;
      return S_OK;
    case kVexHandleDragMove:
      // A repeated report of the same pixel is dropped, which spares a full round of sensing.
      if (AtLastDragPoint(device) || m_dragHandle < 0) return S_OK;
      m_lastDragPoint = device;
      return MoveDraggedHandle(device, position);
    case kVexHandleDragEnd: {
      HRESULT hr = m_dragElement ? MarkGraphicModified(m_dragElement.get(), IID_IVexGraphic) : S_OK;
      // The last position is applied even if a move already reached it. The lines after it run on
      // failure too, so the hide count is balanced, the temporary point is removed and the handles
      // return.
      if (SUCCEEDED(hr) && m_dragHandle >= 0) hr = MoveDraggedHandle(device, position);
      m_sensing.IncrementHideKeyspotCount();
      ConstraintCleanup();
      ReleaseDragObjects();
      m_bHandlesActive = TRUE;
      return FAILED(hr) ? REPORT(hr) : S_OK;
    }
    default:
      return S_OK;
  }
}

// The dragged key point goes to the sensed position; the text's selection collapses.
HRESULT KalModTxtCmd::MoveDraggedHandle(POINT device, const tagGPosition2d& position) {
  // SenseAt may shift the point, say from (10.1, 9.9) to a corner at (10, 10), so it works on a
  // copy.
  tagGPosition2d point = position;
  HRESULT hr = SenseAt(device, point);
  if (FAILED(hr)) return REPORT(hr);
  auto keyPoints = COM_QUERY_AS(IVexKeypoints, m_dragElement.get(), &hr);
  if (!keyPoints) return REPORT(hr);
  if (auto text = COM_QUERY_AS(IVexTextEdit, m_dragElement.get())) text->SetSelection(0, 0, 0);
  if (FAILED(hr = keyPoints->SetKeyPoint(m_dragHandle, point.x, point.y, 0.0))) return REPORT(hr);
  if (FAILED(hr = MarkGraphicModified(m_dragElement.get(), IID_IVexGraphic))) return REPORT(hr);
  m_sensing.RestoreBitmap();
  return S_OK;
}

// A free point at the pointer takes what sensing finds there; no relationship is kept.
HRESULT KalModTxtCmd::SenseAt(POINT device, tagGPosition2d& point) {
  // The temporary point of the previous move is deleted first, so these calls do not pile up
  // points in the document.
  ConstraintCleanup();
  m_sensing.Locate(m_pView, device, 1);
  m_tempPointPos = point;
  HRESULT hr = PixCreatePoint(nullptr, &m_tempPointPos, 0, m_tempPoint.put(), 1);
  if (FAILED(hr)) return hr;
  // The target and the excluded element are set for this one evaluation and cleared again before
  // its result is returned, so a failure leaves neither behind.
  m_sensing.SetTarget(m_tempPoint.get());
  m_sensing.SetLocateUnknowns(m_dragElement.get());  // never the box's own corners
  hr = m_sensing.Evaluate(m_pView, m_pDocument, &point, &m_constraintHelper, 0);
  m_sensing.SetLocateUnknowns(nullptr);
  m_sensing.SetTarget(nullptr);
  m_sensing.RestoreBitmap();
  m_sensing.SetupFeedBack(m_pView);
  m_sensing.ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
  return hr;
}

HRESULT KalModTxtCmd::ConstraintCleanup() {
  // Sensing and the helper are cleared before the temporary point they worked with is deleted.
  m_sensing.Clear();
  m_constraintHelper.Release();
  DeleteFromDocumentAndClear(m_tempPoint);
  return S_OK;
}

HRESULT KalModTxtCmd::ReleaseDragObjects() {
  ConstraintCleanup();
  m_dragElement.reset();
  return 0;
}

// ---- Editing in place ------------------------------------------------------------------------

void KalModTxtCmd::FocusView() {
  if (m_viewWindow) SetFocus(m_viewWindow);
}

// Outside an edit this succeeds without touching the two positions, so they may still hold those
// of an earlier edit.
HRESULT KalModTxtCmd::ReadSelection() { return Editing() ? m_textEdit->GetSelection(&m_selStart, &m_selEnd) : S_OK; }

void KalModTxtCmd::ShowHandlesAgain() {
  // Handles return only if there is a located element to carry them.
  m_bHandlesActive = m_pLocated != nullptr;
  Update();
  Display();
  DrawDynamicLists();
}

// The box takes its border and shadow back and the edit is one undo step.
HRESULT KalModTxtCmd::FinishEdit() {
  if (!Editing()) return S_OK;
  OpenUndoGroup();
  HRESULT hr = m_textEdit->EndEdit();
  if (auto box = COM_QUERY_AS(IVexTextBox, m_textEdit.get())) SetTextBoxBorder(box.get(), m_borderKind);
  if (SUCCEEDED(hr)) hr = MarkGraphicModified(m_textEdit.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = Calculate();
  CloseUndoGroup(0);
  // m_textEdit goes last because the steps above still work on it. With m_editOnNextPress cleared
  // too, a new edit needs another double click.
  m_textEdit.reset();
  m_editOnNextPress = false;
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModTxtCmd::EndEditOnPress(bool withBorder) {
  // m_textEdit stays set here, and the caller lets go of it afterwards. The border flag is derived
  // from m_borderKind: every kind except none switches it on.
  OpenUndoGroup();
  HRESULT hr = m_textEdit->EndEdit();
  auto box = COM_QUERY_AS(IVexTextBox, m_textEdit.get());
  if (withBorder && box) box->SetBorder(m_borderKind != kBoxBorderNone ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(hr)) hr = MarkGraphicModified(m_textEdit.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = Calculate();
  CloseUndoGroup(0);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalModTxtCmd::OnLButtonDblClk(UINT flags, CPoint point) {
  // Windows sends the second press of a pair as a double click in place of a button-down, so the
  // press and release are replayed here. With the flag set first, the replayed press can start the
  // edit.
  m_editOnNextPress = true;
  m_bHandlesActive = FALSE;
  Update();
  Erase();
  DrawDynamicLists();
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

void KalModTxtCmd::OnLButtonDown(UINT flags, CPoint point) {
  m_buttonDown = true;
  ++m_clickCount;
  if (m_viewWindow) {
    // Each press starts the time anew, and OnTimer sets the count to 0 when it runs out. With a
    // double-click time of 500 ms, presses at 0, 300 and 600 ms count 1, 2 and 3.
    KillTimer(m_viewWindow, kModifyClickTimer);
    SetTimer(m_viewWindow, kModifyClickTimer, GetDoubleClickTime(), nullptr);
  }
  // An edit starts only with a single text box and after a double click. An ordinary press outside
  // an edit leaves m_textEdit null and returns below.
  const bool starts = !Editing() && m_singleTextBox && m_editOnNextPress;
  if (starts && FAILED(m_singleTextBox->QueryInterface(IID_IVexTextEdit, m_textEdit.put_void())))
    m_textEdit = nullptr;
  if (!Editing()) return;
  tagGPosition2d at{};
  DCToModel(point, &at);
  m_textEdit->HitTest(at.x, at.y, 0.0, &m_overText);
  if (m_overText && !(flags & MK_CONTROL)) {
    if (starts) {
      // SetupModify left the whole text selected; that is undone before BeginEdit, so the edit
      // does not open with everything marked.
      m_textEdit->SetSelection(0, 0, 0);
      if (!m_pGraphicView || FAILED(m_textEdit->BeginEdit(m_pGraphicView))) REPORT(m_pGraphicView ? E_FAIL : E_POINTER);
    }
    PressOnText(at);
    return;
  }
  // A press off the text, or one with Ctrl, arrives here and closes the edit. If the edit was only
  // about to start, BeginEdit has not run and there is nothing to end.
  if (!starts) EndEditOnPress(true);
  m_selStart = m_selEnd = 0;
  m_textEdit.reset();
  m_editOnNextPress = false;
  ShowHandlesAgain();
}

void KalModTxtCmd::PressOnText(const tagGPosition2d& at) {
  LONG position = 0;
  m_textEdit->GetCharIndexAt(at.x, at.y, 0.0, &position);
  // A press at another character starts the count again. Three quick presses at index 7 give the
  // units 0, 1 and 2, further ones stay at 2, and a press at index 9 goes back to 0.
  if (position != m_anchor) m_clickCount = 1;
  m_selectionUnit = m_clickCount <= 1 ? 0 : m_clickCount == 2 ? 1 : 2;
  m_anchor = m_selStart = m_selEnd = position;
  m_textEdit->SetSelection(position, position, m_selectionUnit);
  // Read back because a unit above 0 can make the text widen the selection beyond the one index
  // given.
  ReadSelection();
  // Capture keeps the moves and the release coming when the pointer leaves the window during a
  // selection drag; OnLButtonUp gives it back.
  if (m_viewWindow) SetCapture(m_viewWindow);
  m_bHandlesActive = FALSE;
  Update();
  Erase();
  DrawDynamicLists();
  FocusView();
}

void KalModTxtCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!Editing() || !m_buttonDown) return;
  tagGPosition2d at{};
  DCToModel(point, &at);
  LONG position = 0;
  // An answer of 1 is not used as an index, and the selection stays as it was.
  if (m_textEdit->GetCharIndexAt(at.x, at.y, 0.0, &position) == 1) return;
  // m_anchor stays where the press was, and the selection runs from it to the pointer in rising
  // order. With the anchor at 12, a pointer at 5 selects 5 to 12, and one at 20 selects 12 to 20.
  m_selStart = std::min(m_anchor, position);
  m_selEnd = std::max(m_anchor, position);
  m_textEdit->SetSelection(m_selStart, m_selEnd, m_selectionUnit);
  ReadSelection();
}

void KalModTxtCmd::OnLButtonUp(UINT flags, CPoint point) {
  // Cleared before the test, so that a press which ended the edit does not leave the button
  // counted as held.
  m_buttonDown = false;
  if (!Editing()) return;
  if (m_viewWindow && GetCapture() == m_viewWindow) ReleaseCapture();
  SyncFromCaret();
  ShowRibbonState();
}

void KalModTxtCmd::OnTimer(UINT_PTR id) {
  if (id != kModifyClickTimer) return;
  // A window timer repeats until it is killed, and one tick after the last press is enough.
  if (m_viewWindow) KillTimer(m_viewWindow, kModifyClickTimer);
  m_clickCount = 0;
}

void KalModTxtCmd::OnChar(UINT character, UINT repeat, UINT flags) {
  if (!Editing()) return;
  UINT typed = 0;
  // Nothing is inserted unless JoinTypedCharacter reports a character in typed; it works with the
  // encoding last read from the text.
  if (TextTarget::JoinTypedCharacter(m_viewWindow, m_charEncoding, character, typed)) OnImeChar(typed, flags);
}

LRESULT KalModTxtCmd::OnImeChar(WPARAM character, LPARAM flags) {
  if (!Editing()) return 1;
  HRESULT hr = m_textEdit->InsertChar(static_cast<UINT>(character), static_cast<UINT>(flags));
  if (FAILED(hr)) REPORT(hr);
  // Backspace is not among the keys ModifyClaimsKey knows, so OnModifyKeyDown does not refresh the
  // ribbon for it. That is done here, once the character is gone.
  if (character == VK_BACK) {
    SyncFromCaret();
    ShowRibbonState();
  }
  return 1;
}

int KalModTxtCmd::ClipboardLetter(UINT key) const { return m_clipboardKeys.LetterOf(key); }

// Cut and copy are undo steps 12529, a paste 12530; the pasted text takes the ribbon's font.
// A clipboard action that fails takes back what it recorded.
HRESULT KalModTxtCmd::RunClipboardLetter(int letter) {
  HRESULT hr = RunAsUndoStep(letter == 2 ? IDS_UNDO_PASTE : IDS_UNDO_CUT, [&] {
    HRESULT done = letter == 0 ? m_textEdit->CutSelection()
                   : letter == 1 ? m_textEdit->CopySelection()
                                 : m_textEdit->PasteAtSelection();
    if (letter == 2) {
      BSTR font = SysAllocString(m_fontName.c_str());
      m_textEdit->SetFontName(font);
      SysFreeString(font);
      m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
      m_textEdit->GetLanguage(&m_language);
    }
    // The result of the clipboard action alone decides whether the step is kept; those of the font
    // calls do not count.
    return VexKeptUnlessFailed(done);
  });
  // Cutting and pasting move the caret, so positions read earlier no longer hold.
  ReadSelection();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// Keys of the view while editing: the clipboard letters with Ctrl, navigation and Delete
// are the text's and claimed, so that the select tool does not act on them.
LRESULT KalModTxtCmd::OnModifyKeyDown(WPARAM key, LPARAM data) {
  if (!Editing()) return 0;
  // A key pressed with Ctrl during a mouse selection ends the edit and is passed on with 0,
  // unclaimed.
  if (VexKeyHeld(VK_CONTROL) && m_buttonDown) {
    OpenUndoGroup();
    m_textEdit->EndEdit();
    MarkGraphicModified(m_textEdit.get(), IID_IVexGraphic);
    Calculate();
    CloseUndoGroup(0);
    m_textEdit.reset();
    return 0;
  }
  // Without Ctrl the letter is -1 and the key is ordinary typing: C alone is text, while Ctrl+C
  // copies if C is the loaded copy letter.
  const int letter = VexKeyHeld(VK_CONTROL) ? ClipboardLetter(static_cast<UINT>(key)) : -1;
  if (letter >= 0) {
    RunClipboardLetter(letter);
    SyncFromCaret();
    ShowRibbonState();
    return 1;
  }
  // The low word of a keyboard layout handle is its language id, such as 0x0409 for US English. A
  // switch of keyboard is handed to the text before the key, and the encoding is read back for the
  // characters that follow.
  const SHORT keyboard = static_cast<SHORT>(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))));
  if (keyboard != m_language) {
    m_language = keyboard;
    m_textEdit->SetLanguage(keyboard);
    m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
  }
  m_textEdit->KeyDown(static_cast<UINT>(key), HIWORD(data));
  // Enter also accepts a style name typed in the ribbon; with an empty name or one already listed
  // the call changes nothing.
  if (key == VK_RETURN) OnStyleNameTyped();
  // Other keys are passed on with 0. Their characters arrive through OnChar, so the selection and
  // the ribbon are not read again here.
  if (!ModifyClaimsKey(static_cast<UINT>(key))) return 0;
  ReadSelection();
  SyncFromCaret();
  ShowRibbonState();
  return 1;
}

LRESULT KalModTxtCmd::OnModifyKeyUp(WPARAM key, LPARAM data) {
  if (!Editing()) return 0;
  // The release is claimed like the press, so the select tool does not see half a keystroke. Ctrl
  // must still be down for a letter: if Ctrl is let go first, the letter's release is passed on.
  if (VexKeyHeld(VK_CONTROL) && ClipboardLetter(static_cast<UINT>(key)) >= 0) return 1;
  return ModifyClaimsKey(static_cast<UINT>(key)) ? 1 : 0;
}
