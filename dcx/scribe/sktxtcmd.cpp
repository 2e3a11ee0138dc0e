#include "sktxtcmd.h"

#include <cmath>
#include <array>
#include <numbers>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/ustyle.h"
#include "drawcore/mainframe.h"
#include "drawcore/text/text_content.h"
#include "picturex/picturex.h"
#include "planar/rects.h"
#include "prefkeeper/prefstextbox.h"
#include "scribeids.h"
#include "style/style.h"
#include "boxbar.h"
#include "sktxtrib.h"
#include "verbframe/messages.h"
#include "verbframe/vexdialogbar.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalScribe, TextTarget, CLSID_KalScribe, kScribeProgId)

BEGIN_MESSAGE_MAP(KalScribe, TextTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

namespace {

// The flag of a text style made from another by a change on the ribbon.
constexpr LONG kStyleLocalChange = 0x200;

// Set when a text command found no active text style to start from: the command then
// stops at its wake-up instead of running without one.
bool g_activeStyleUnreadable = false;

// No text colour chosen: what is typed keeps the text's own colour.

constexpr UINT kBoxFields[] = {IDC_BOX_HEIGHT, IDC_BOX_WIDTH, IDC_BOX_ANGLE};

// An angle shown in 0 to 360 degrees.
double Normalised(double angle) {
  double turn = 2 * std::numbers::pi;
  angle = std::fmod(angle, turn);
  return angle < 0 ? angle + turn : angle;
}

}  // namespace

KalScribe::KalScribe() : TextTarget(IDS_UNDO_TEXT) { CmdInit(); }

KalScribe::~KalScribe() = default;

void KalScribe::CmdInit() {
  TextTarget::CmdInit();
  m_boxHeight = m_boxWidth = m_boxAngle = 0.0;
  m_boxHeightLocked = m_boxWidthLocked = m_boxAngleLocked = false;
  m_borderKind = kBoxBorderNone;
  m_undoOpen = false;
  m_viewScale = 1.0;
  m_colour = kNoColour;
  g_activeStyleUnreadable = false;
  LoadPrompts(2, std::array<UINT, 2>{IDS_TEXT_PLACING, IDS_TEXT_TYPING}.data(), m_prompts);
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT KalScribe::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = TextTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  if (!m_pDocument) return REPORT(E_POINTER);
  m_sensing.Initialize();
  m_sensing.SetPlacementMode(1);
  OpenUndoGroup();
  m_undoOpen = true;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  m_ribbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXT_RIBBON, resources, nullptr, kScribeOwner));
  if (FAILED(hr = m_ribbon->AddTemplateFields())) return REPORT(hr);
  if (FAILED(hr = LoadClipboardLetters())) return hr;
  if (FAILED(hr = CreateBoxBar(resources))) return hr;
  m_boxRibbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXTBOX_RIBBON, resources, m_boxBar, kScribeOwner));
  if (FAILED(hr = m_boxRibbon->AddTemplateFields())) return REPORT(hr);
  m_boxRibbon->WakeUp();
  ReadTextBoxPreferences();
  if (FAILED(hr = ApplyToActiveStyle(0, 0))) {
    if (hr == STY_E_NO_ACTIVE_STYLE) g_activeStyleUnreadable = true;
    return REPORT(hr);
  }
  if (FAILED(hr = m_ribbon->BuildDropDowns(IDC_JUSTIFY_SET, IDC_BORDER_SET))) return hr;
  ResetTyping();
  return S_OK;
}

HRESULT KalScribe::WakeUp(LONG flags) {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  if (g_activeStyleUnreadable) return m_pCmdMgr ? m_pCmdMgr->StopCommand() : REPORT(E_POINTER);
  HRESULT hr = TextTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  ReadViewScale();
  if (m_boxRibbon) m_boxRibbon->WakeUp();
  if (m_boxRibbon && m_boxRibbonShown) ShowBoxBar(TRUE);
  m_ribbon->ShowJustification(m_justification);
  if (!(flags & kVexFirstWake)) {
    m_sensing.RestoreBitmap();
    m_sensing.ShowConstraintBitmaps(m_pView);
    DrawDynamicLists();
  }
  m_ribbon->ShowColor(m_colour);
  if (!m_undoOpen) {
    OpenUndoGroup();
    m_undoOpen = true;
  }
  ShowBoxValues();
  return S_OK;
}

// Leaving the command finishes the box being typed as its own step; the group left open
// then holds nothing and is closed as nothing done.
HRESULT KalScribe::Sleep(LONG flags) {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  EndTyping();
  if (m_boxRibbon) m_boxRibbon->Sleep();
  if (m_boxRibbon && m_boxRibbonShown) ShowBoxBar(FALSE);
  if (m_boxRibbon) WriteTextBoxPreferences();
  if (flags & kVexFinalSleep) {
    m_boxRibbon.reset();
    DestroyBoxBar();
    TextTarget::Sleep(flags);
  } else {
    ResetTyping();
  }
  if (flags & kVexFinalSleep) ClearSensing();
  m_sensing.RestoreBitmap();
  DrawDynamicLists();
  CloseUndoGroup();
  m_undoOpen = false;
  return S_OK;
}

// The box ribbon shows the outline's size while the user drags it.
HRESULT KalScribe::OnIdle(LONG count) {
  HRESULT hr = TextTarget::OnIdle(count);
  if (FAILED(hr)) return hr;
  if (m_idleRefresh) {
    if (m_outlineShown) {
      if (!m_boxHeightLocked) m_boxHeight = m_outlineHeight;
      if (!m_boxWidthLocked) m_boxWidth = m_outlineWidth;
    }
    ShowBoxValues();
    m_idleRefresh = false;
    if (m_typingState != TypingState::kTyping && m_boxRibbon) m_boxRibbon->SetCurrentFocus();
  }
  if (m_ribbon) m_ribbon->ShowBoxBarButton(m_boxBar);
  ShowFlow();
  m_sensing.OnIdle(m_pView);
  return 1;
}

// ---- Typing state ----------------------------------------------------------------------------

void KalScribe::ResetTyping() {
  TextTarget::ResetTyping();
  m_placedByClick = m_idleRefresh = m_outlineShown = false;
  m_corner = BoxCorner::kFirst;
  m_finishPending = m_secondCornerSet = m_firstCornerSet = false;
  StateStep();
  if (m_ribbon && m_ribbon->IsBuilt()) m_ribbon->CheckDlgButton(IDC_TEXT_BOX_RIBBON, m_boxRibbonShown);
  ShowBoxValues();
  ShowFlow();
}

// A box made by a click and left empty goes again and closes no step; any other box is
// finished now as one undo step.
HRESULT KalScribe::EndTyping() {
  if (!m_textEdit) return S_OK;
  SHORT empty = 0;
  if (m_placedByClick && SUCCEEDED(m_textEdit->IsEmpty(&empty)) && empty) {
    m_textEdit->EndEdit();
    IVexElementUpdate* update = nullptr;
    HRESULT hr = m_textEdit->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(&update));
    if (SUCCEEDED(hr)) {
      hr = update->RemoveSelf();
      update->Release();
    } else {
      hr = DeleteGraphic(m_textEdit.get());
    }
    if (FAILED(hr)) REPORT(hr);
    m_textEdit.reset();
    return Calculate();
  }
  m_finishPending = true;
  return Transition();
}

// Reading takes the ribbon's state from the active text style. Writing makes the change of
// one control a new active text style made from the active one (nothing when the values
// come out the same).
HRESULT KalScribe::ApplyToActiveStyle(int write, UINT controlId) {
  com::Ref<IUnknown> active;
  HRESULT hr = HGetActiveTextStyle(m_pDocument, active.put());
  if (FAILED(hr) || !active) return REPORT(FAILED(hr) ? hr : E_FAIL);
  auto paragraph = COM_QUERY_AS(IVexTextParaPart, active.get(), &hr);
  if (!paragraph) return REPORT(hr);
  com::Ref<IUnknown> characters;
  if (FAILED(hr = CharacterPartOf(active.get(), characters))) return REPORT(hr);
  return write ? WriteActiveStyle(controlId, active.get(), paragraph.get(), characters.get())
               : ReadActiveStyle(active.get(), paragraph.get(), characters.get());
}

// A text style without a character style of its own takes its nearest parent's.
HRESULT KalScribe::CharacterPartOf(IUnknown* textStyle, com::Ref<IUnknown>& characters) {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IUnknown> style(textStyle);
  for (;;) {
    HRESULT hr = S_OK;
    auto paragraph = COM_QUERY_AS(IVexTextParaPart, style.get(), &hr);
    if (!paragraph) return hr;
    if (FAILED(hr = paragraph->GetCharPart(characters.put()))) return hr;
    if (characters) return S_OK;
    auto library = COM_QUERY_AS(IVexLibraryStyle, style.get(), &hr);
    LONG id = 0;
    if (!library || FAILED(hr = library->GetLibraryId(&id))) return FAILED(hr) ? hr : E_FAIL;
    if (!librarian && FAILED(hr = GetStyleLibrarian(m_pDocument, librarian.put()))) return hr;
    if (FAILED(hr = librarian->GetParentId(id, &id)) || id == 0) return FAILED(hr) ? hr : E_FAIL;
    if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return hr;
  }
}

HRESULT KalScribe::ReadActiveStyle(IUnknown* active, IVexTextParaPart* paragraph, IUnknown* characters) {
  BYTE justification = 0;
  HRESULT hr = paragraph->GetJustificationByte(&justification);
  if (FAILED(hr)) return REPORT(hr);
  if (justification <= 2) m_justification = justification;
  auto charStyle = COM_QUERY_AS(IVexTextCharStyle, characters, &hr);
  auto paraStyle = charStyle ? COM_QUERY_AS(IVexTextParaStyle, active, &hr) : com::Ref<IVexTextParaStyle>();
  if (!paraStyle) return REPORT(hr);
  if (FAILED(hr = charStyle->GetColor(&m_colour))) return REPORT(hr);
  LONG kind = kVexTextPaperUnits;
  if (m_boxRibbon && m_boxRibbon->IsBuilt()) {
    if (FAILED(hr = paraStyle->GetUnitKind(&kind))) return REPORT(hr);
    KalTxtRibbon::ShowSizesOnPaper(nullptr, m_boxRibbon.get(), kind == kVexTextPaperUnits);
  }
  return ExchangeStyleParts(0, 0, paraStyle.get(), charStyle.get());
}

HRESULT KalScribe::WriteActiveStyle(UINT controlId, IUnknown* active, IVexTextParaPart* paragraph, IUnknown* characters) {
  HRESULT hr = S_OK;
  auto charPart = COM_QUERY_AS(IVexTextCharPart, characters, &hr);
  if (!charPart) return REPORT(hr);
  VexTextCharData charData{};
  VexTextParaData paraData{};
  com::Ref<IUnknown> rawChar, rawPara;
  if (FAILED(hr = charPart->GetCharData(&charData)) || FAILED(hr = HCreateRawStyleTextChar(rawChar.put())) ||
      FAILED(hr = paragraph->GetParaData(&paraData)) || FAILED(hr = HCreateRawStyleTextPara(rawPara.put())))
    return REPORT(hr);
  auto rawCharPart = COM_QUERY_AS(IVexTextCharPart, rawChar.get(), &hr);
  auto rawParaPart = rawCharPart ? COM_QUERY_AS(IVexTextParaPart, rawPara.get(), &hr) : com::Ref<IVexTextParaPart>();
  auto rawCharStyle = rawParaPart ? COM_QUERY_AS(IVexTextCharStyle, rawChar.get(), &hr) : com::Ref<IVexTextCharStyle>();
  auto rawParaStyle = rawCharStyle ? COM_QUERY_AS(IVexTextParaStyle, rawPara.get(), &hr) : com::Ref<IVexTextParaStyle>();
  if (!rawParaStyle) return REPORT(hr);
  if (FAILED(hr = rawCharPart->SetCharData(&charData)) || FAILED(hr = rawParaPart->SetParaData(&paraData, 0))) return REPORT(hr);
  if (controlId == IDC_TEXT_JUSTIFY) hr = rawParaStyle->SetJustification(m_justification);
  if (controlId == IDC_TEXT_COLOR) hr = rawCharStyle->SetColor(m_colour);
  if (FAILED(hr) || FAILED(hr = ExchangeStyleParts(1, controlId, rawParaStyle.get(), rawCharStyle.get()))) return REPORT(hr);
  com::Ref<IUnknown> made;
  if (FAILED(hr = StyCreateTextStyle(made.put(), m_pDocument, characters, rawChar.get(), nullptr))) return REPORT(hr);
  if (!made) return S_OK;
  auto library = COM_QUERY_AS(IVexLibraryStyle, made.get(), &hr);
  if (!library || FAILED(hr = rawParaPart->SetCharStyle(library.get(), 0))) return REPORT(hr);
  LONG flags = 0;
  if (FAILED(hr = rawParaPart->GetFlags(&flags)) || FAILED(hr = rawParaPart->SetFlags(flags | kStyleLocalChange))) return REPORT(hr);
  if (FAILED(hr = HAddParaToLibrary(m_pDocument, active, rawPara.get(), nullptr))) return REPORT(hr);
  if (FAILED(hr = HSetActiveTextStyle(m_pDocument, rawPara.get()))) return REPORT(hr);
  return S_OK;
}

// A view that cannot say its scale is taken at the sheet's own; one without the interface
// leaves the scale as it was.
void KalScribe::ReadViewScale() {
  auto scale = m_pView ? COM_QUERY_AS(IVexViewScale, m_pView) : com::Ref<IVexViewScale>();
  if (scale && FAILED(scale->GetDrawingScale(&m_viewScale))) m_viewScale = 1.0;
}

// ---- Placement -------------------------------------------------------------------------------

double KalScribe::MinimumHeight() const { return (m_charSize + m_paraValues[0] + m_paraValues[1]) / m_viewScale; }

// The corner under the pointer, snapped to what sensing finds there.
void KalScribe::TakeCorner(CPoint point) {
  m_corners[m_corner == BoxCorner::kFirst ? 0 : 1] = ModelPoint(point);
  m_sensing.Locate(m_pView, point, 1);
  HRESULT hr = SenseCorner();
  if (FAILED(hr)) REPORT(hr);
}

// The corner snaps to a key point, a crossing or an element near it, and the glyphs of what
// was sensed show; a text box keeps no relationship, so nothing sensed is ever committed.
HRESULT KalScribe::SenseCorner() {
  ClearSensing();
  tagGPosition2d& corner = m_corners[m_corner == BoxCorner::kFirst ? 0 : 1];
  m_sensedPoint = corner;
  HRESULT hr = PixCreatePoint(nullptr, &m_sensedPoint, 0, m_sensePoint.put(), 1);
  if (FAILED(hr)) return hr;
  m_sensing.SetTarget(m_sensePoint.get());
  hr = m_sensing.Evaluate(m_pView, m_pDocument, &corner, &m_sensedRelations, 0);
  m_sensing.SetTarget(nullptr);
  if (FAILED(hr)) return hr;
  m_sensing.RestoreBitmap();
  m_sensing.SetupFeedBack(m_pView);
  m_sensing.ShowConstraintBitmaps(m_pView);
  return DrawDynamicLists();
}

HRESULT KalScribe::ClearSensing() {
  m_sensing.Clear();
  m_sensedRelations.Release();
  DeleteFromDocumentAndClear(m_sensePoint);
  return S_OK;
}

void KalScribe::OnLButtonDown(UINT flags, CPoint point) {
  TextTarget::OnLButtonDown(flags, point);
  m_sensing.RestoreBitmap();
  bool typing = m_typingState == TypingState::kTyping;
  if (typing && !m_overText) {
    EndTyping();
    ResetTyping();
    typing = false;
  }
  if (!typing) {
    if (m_viewWindow) SetCapture(m_viewWindow);
    TakeCorner(point);
    m_firstCornerSet = true;
    m_corners[1] = m_corners[0];
  }
  Transition();
}

void KalScribe::OnMouseMove(UINT flags, CPoint point) {
  TextTarget::OnMouseMove(flags, point);
  if (m_typingState == TypingState::kTyping) return;
  TakeCorner(point);
  Transition();
}

void KalScribe::OnLButtonUp(UINT flags, CPoint point) {
  TextTarget::OnLButtonUp(flags, point);
  if (m_typingState == TypingState::kTyping) {
    Transition();
    return;
  }
  if (m_viewWindow && GetCapture() == m_viewWindow) ReleaseCapture();
  if (!m_firstCornerSet) return;
  TakeCorner(point);
  m_sensing.Clear();
  m_sensing.RestoreBitmap();
  DrawDynamicLists();
  m_secondCornerSet = true;
  HRESULT hr = CreateBox();
  if (FAILED(hr)) {
    REPORT(hr);
    m_firstCornerSet = m_secondCornerSet = false;
  }
  Transition();
}

void KalScribe::OnRButtonUp(UINT flags, CPoint point) {
  TextTarget::OnRButtonUp(flags, point);
  m_boxHeight = m_boxWidth = m_boxAngle = 0.0;
  m_boxHeightLocked = m_boxWidthLocked = m_boxAngleLocked = false;
  ShowBoxValues();
}

HRESULT KalScribe::Transition() {
  HRESULT hr = S_OK;
  if (m_finishPending) {
    m_sensing.RestoreBitmap();
    m_sensing.Clear();
    hr = FinishTextBox();
    RecordUndoStep();
    m_undoOpen = true;
  } else if (m_firstCornerSet || (m_boxHeightLocked && m_boxWidthLocked)) {
    if (m_typingState != TypingState::kTyping) {
      m_idleRefresh = true;
      ComputeOutline();
    } else if (m_overText) {
      ReadSelection();
    }
  }
  StateStep();
  return hr;
}

void KalScribe::StateStep() {
  if (m_firstCornerSet) {
    if (!m_secondCornerSet) {
      m_typingState = TypingState::kPlacing;
      m_corner = BoxCorner::kSecond;
    } else if (m_finishPending) {
      if (m_typingState == TypingState::kTyping) {
        m_firstCornerSet = m_secondCornerSet = m_finishPending = false;
        m_typingState = TypingState::kPlacing;
        m_corner = BoxCorner::kFirst;
        SetBoxFieldsEnabled(true);
      }
    } else {
      m_typingState = TypingState::kTyping;
      m_corner = BoxCorner::kPlaced;
      SetBoxFieldsEnabled(false);
    }
  } else if (m_typingState == TypingState::kTyping) {
    m_typingState = TypingState::kPlacing;
    m_corner = BoxCorner::kFirst;
    SetBoxFieldsEnabled(true);
  }
  SetPrompt(m_prompts[m_typingState == TypingState::kTyping ? 1 : 0]);
}

void KalScribe::SetBoxFieldsEnabled(bool enabled) {
  if (!m_boxRibbon || !m_boxRibbon->IsBuilt()) return;
  for (UINT id : kBoxFields)
    if (CWnd* field = m_boxRibbon->GetDlgItem(static_cast<int>(id))) field->EnableWindow(enabled);
}

// The outline lies right of and below the first corner, at least one line high and one
// character wide; a typed size or angle holds.
void KalScribe::ComputeOutline() {
  double m = MinimumHeight();
  double dx = std::abs(m_corners[1].x - m_corners[0].x), dy = std::abs(m_corners[1].y - m_corners[0].y);
  bool sized = m_boxHeightLocked && m_boxWidthLocked && m_boxHeight != 0 && m_boxWidth != 0;
  if (!sized && dx < m && dy < m) {
    if (m_outlineShown) ShowOutline(FALSE);
    m_outlineShown = false;
    return;
  }
  m_outlineHeight = m_boxHeightLocked ? m_boxHeight : std::max(dy, m);
  m_outlineWidth = m_boxWidthLocked ? m_boxWidth : std::max(dx, m_charSize / m_viewScale);
  if (!m_boxAngleLocked) m_boxAngle = 0.0;
  m_outlineShown = true;
  ShowOutline(TRUE);
}

HRESULT KalScribe::ShowOutline(BOOL show) {
  HRESULT hr = m_dynamics.ClearElements(m_pView, 1);
  if (SUCCEEDED(hr) && show) {
    tagGCurve2d outline{};
    int status = 0;
    G2dRectFromOriginSize(&outline.rect, &m_corners[0], m_outlineWidth, -m_outlineHeight, Normalised(m_boxAngle), &status);
    if (status != 0) return E_FAIL;
    hr = m_dynamics.DisplayElement(m_pView, 1, outline, G2D_KIND_RECT, 0, 0, 0);
  }
  if (FAILED(hr)) return REPORT(hr);
  return DrawDynamicLists();
}

HRESULT KalScribe::CreateBox() {
  double m = MinimumHeight();
  double dx = std::abs(m_corners[1].x - m_corners[0].x), dy = std::abs(m_corners[1].y - m_corners[0].y);
  tagGPosition origin{m_corners[0].x, m_corners[0].y, 0.0};
  IUnknown* box = nullptr;
  HRESULT hr = S_OK;
  m_placedByClick = false;
  if (dx >= m || dy >= m || m_boxHeightLocked || m_boxWidthLocked) {
    ComputeOutline();
    double height = -m_outlineHeight, width = m_outlineWidth, angle = m_boxAngleLocked ? m_boxAngle : 0.0;
    hr = PixCreateTextBoxInRect(nullptr, &origin, &height, &width, &angle, drawcore::kTextSizeModel, 0, &box, 0);
  } else {
    hr = PixCreateTextBox(nullptr, &origin, 0, &box, 0);
    m_placedByClick = true;
  }
  if (SUCCEEDED(hr)) {
    hr = SetUpBox(box);
    box->Release();
    ShowOutline(FALSE);
    m_outlineShown = false;
    if (SUCCEEDED(hr)) StateStep();  // typing starts
  }
  // Sensing ends with the box, made or not; a failed creation is the caller's to report.
  HRESULT cleared = ClearSensing();
  return FAILED(hr) ? hr : cleared;
}

// The box's justifications and angle, without moving its corner from the press point;
// then typing starts in the ribbon's format.
HRESULT KalScribe::SetUpBox(IUnknown* box) {
  IVexTextBox* textBox = nullptr;
  HRESULT hr = box->QueryInterface(IID_IVexTextBox, reinterpret_cast<void**>(&textBox));
  if (FAILED(hr)) return REPORT(hr);
  IVexTextBoxPlacement* placement = nullptr;
  if (FAILED(hr = box->QueryInterface(IID_IVexTextBoxPlacement, reinterpret_cast<void**>(&placement)))) {
    textBox->Release();
    return REPORT(hr);
  }
  textBox->SetAngle(m_boxAngleLocked ? m_boxAngle : 0.0);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, far = 0;
  placement->GetReferencePoints(&x0, &y0, &far, &far);
  KalPrefsTextBox preferences;
  int horizontal = 0, vertical = 1;
  if (FAILED(preferences.GetHorizontalJustification(&horizontal))) horizontal = 0;
  if (FAILED(preferences.GetVerticalJustification(&vertical))) vertical = 1;
  textBox->SetHorizontalJustification(horizontal);
  textBox->SetVerticalJustification(vertical);
  placement->GetReferencePoints(&x1, &y1, &far, &far);
  placement->Release();
  if (std::abs(x1 - x0) > NumZeroTolerance() || std::abs(y1 - y0) > NumZeroTolerance()) {
    double x = 0, y = 0, z = 0;
    textBox->GetOrigin(&x, &y, &z);
    textBox->SetOrigin(x - (x1 - x0), y - (y1 - y0), 0.0);
  }
  hr = ApplyTextBoxPreferences(textBox);
  textBox->Release();
  if (FAILED(hr)) return hr;
  m_textEdit.reset();
  if (FAILED(hr = box->QueryInterface(IID_IVexTextEdit, m_textEdit.put_void()))) return REPORT(hr);
  if (!m_pGraphicView) return REPORT(E_POINTER);
  if (FAILED(hr = m_textEdit->BeginEdit(m_pGraphicView))) return REPORT(hr);
  return SyncCaretFormat(1);
}

// ---- Text box preferences --------------------------------------------------------------------

// The border kind and flow orientation start as the preferences left them (0 when unreadable).
void KalScribe::ReadTextBoxPreferences() {
  KalPrefsTextBox preferences;
  int border = 0, shadow = 0, flow = 0;
  if (FAILED(preferences.GetBorder(&border))) border = 0;
  if (FAILED(preferences.GetShadow(&shadow))) shadow = 0;
  m_borderKind = TextBoxBorderKind(border != 0, shadow != 0);
  const bool hasFlowButtons = m_boxRibbon && m_boxRibbon->GetDlgItem(IDC_BOX_FLOW_ACROSS);
  m_flowOrientation = hasFlowButtons && SUCCEEDED(preferences.GetFlowOri(&flow)) ? flow : 0;
}

void KalScribe::WriteTextBoxPreferences() {
  KalPrefsTextBox preferences;
  if (m_ribbon && m_ribbon->GetDlgItem(IDC_TEXT_BORDER)) {
    preferences.SetBorder(m_borderKind != kBoxBorderNone);
    preferences.SetShadow(m_borderKind == kBoxBorderShadowed);
  }
  if (m_boxRibbon && m_boxRibbon->GetDlgItem(IDC_BOX_FLOW_ACROSS)) preferences.SetFlowOri(m_flowOrientation);
}

// A new box takes the text box defaults, each where its preference reads.
HRESULT KalScribe::ApplyTextBoxPreferences(IVexTextBox* box) {
  KalPrefsTextBox preferences;
  int value = 0;
  double length = 0.0;
  COLORREF color = 0;
  if (SUCCEEDED(preferences.GetTextBoxAlignment(&value))) box->SetTextBoxAlignment(value >= 0 && value <= 3 ? value : 0);
  if (FAILED(preferences.GetLeftMargin(&length))) length = 0.0;
  box->SetLeftMargin(length);
  if (FAILED(preferences.GetRightMargin(&length))) length = 0.0;
  box->SetRightMargin(length);
  if (FAILED(preferences.GetTopMargin(&length))) length = 0.0;
  box->SetTopMargin(length);
  if (FAILED(preferences.GetBottomMargin(&length))) length = 0.0;
  box->SetBottomMargin(length);
  SetTextBoxBorder(box, m_borderKind);
  box->SetFlowOri(m_flowOrientation);
  if (SUCCEEDED(preferences.GetParagraphSeparators(&value))) box->SetParagraphSeparators(value ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(preferences.GetShadowOffset(&length))) box->SetShadowOffset(length);
  if (SUCCEEDED(preferences.GetFill(&value))) box->SetFill(value ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(preferences.GetFillColor(&color))) box->SetFillColor(color);
  BSTR lineStyle = nullptr;
  HRESULT hr = preferences.GetBorderLineStyle(&lineStyle);
  if (hr == E_OUTOFMEMORY) return REPORT(hr);
  if (SUCCEEDED(hr)) box->SetBorderLineStyle(lineStyle);
  SysFreeString(lineStyle);
  if (FAILED(preferences.GetBorderType(&value))) value = 1;
  box->SetBorderType(value);
  if (SUCCEEDED(preferences.GetBorderColor(&color))) box->SetBorderColor(color);
  if (SUCCEEDED(preferences.GetBorderLineWidth(&length))) box->SetBorderLineWidth(length);
  return S_OK;
}

// ---- The box ribbon --------------------------------------------------------------------------

void KalScribe::ShowBoxValues() {
  if (!m_boxRibbon || !m_boxRibbon->IsBuilt()) return;
  m_boxRibbon->SetDoubleLockValue(IDC_BOX_HEIGHT, m_boxHeight, m_boxHeightLocked, 0);
  m_boxRibbon->SetDoubleLockValue(IDC_BOX_WIDTH, m_boxWidth, m_boxWidthLocked, 0);
  m_boxRibbon->SetDoubleLockValue(IDC_BOX_ANGLE, Normalised(m_boxAngle), m_boxAngleLocked, 0);
}

// A typed height or width is taken without its sign; one below the zero tolerance is
// refused with a beep and the field shows the previous value.
LRESULT KalScribe::OnValueEntered(WPARAM fieldId, LPARAM lParam) {
  if (fieldId != IDC_BOX_HEIGHT && fieldId != IDC_BOX_WIDTH && fieldId != IDC_BOX_ANGLE) return 0;
  double value = 0.0;
  m_boxRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  if (fieldId == IDC_BOX_ANGLE) {
    m_boxAngle = value;
    m_boxAngleLocked = true;
  } else if (std::abs(value) < NumZeroTolerance()) {
    Beep();
  } else {
    (fieldId == IDC_BOX_HEIGHT ? m_boxHeight : m_boxWidth) = std::abs(value);
    (fieldId == IDC_BOX_HEIGHT ? m_boxHeightLocked : m_boxWidthLocked) = TRUE;
  }
  Transition();
  ShowBoxValues();
  return 1;
}

LRESULT KalScribe::OnValueUnlocked(WPARAM fieldId, LPARAM lParam) {
  switch (fieldId) {
    case IDC_BOX_HEIGHT: m_boxHeight = 0.0, m_boxHeightLocked = false; break;
    case IDC_BOX_WIDTH: m_boxWidth = 0.0, m_boxWidthLocked = false; break;
    case IDC_BOX_ANGLE: m_boxAngle = 0.0, m_boxAngleLocked = false; break;
    default: return 0;
  }
  if (m_boxRibbon) m_boxRibbon->SetDoubleLockValue(static_cast<UINT>(fieldId), 0.0, 0, 1);
  Transition();
  return 0;
}

// ---- Justification, border, flow and colour ----------------------------------------------------

HRESULT KalScribe::SyncCaretFormat(int write) {
  if (!m_textEdit) return S_OK;
  if (auto box = COM_QUERY_AS(IVexTextBox, m_textEdit.get()); !box) return REPORT(E_NOINTERFACE);
  HRESULT hr = TextTarget::SyncCaretFormat(write);
  if (FAILED(hr)) return hr;
  hr = ExchangeJustificationAndColour(write);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalScribe::UpdateRibbon() {
  HRESULT hr = TextTarget::UpdateRibbon();
  if (!m_ribbon || !m_ribbon->IsBuilt()) return hr;
  m_ribbon->ShowBorder(m_borderKind);
  m_ribbon->ShowColor(m_colour);
  m_ribbon->ShowJustification(m_justification);
  return hr;
}

// ---- The box bar -----------------------------------------------------------------------------

HRESULT KalScribe::CreateBoxBar(HINSTANCE resources) {
  HRESULT hr = CreateTextBoxBar(m_ribbon.get(), resources, &m_boxBar);
  return FAILED(hr) ? REPORT(hr) : hr;
}

void KalScribe::DestroyBoxBar() { DestroyTextBoxBar(m_boxBar); }

// The ribbon destroys itself and its bar once the command has let go of them.
void KalScribe::BoxRibbonClosed() {
  WriteTextBoxPreferences();
  if (m_boxRibbon) m_boxRibbon->Sleep();
  m_boxRibbon.detach();  // its own reference now: the ribbon lets go of it as it closes
  m_boxBar = nullptr;
}
