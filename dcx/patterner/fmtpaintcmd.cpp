/*
 * Copies the line format of one selected element onto elements the user clicks or fences. WakeUp
 * takes the source through TakeSource, which empties the select set so that it can hold the
 * targets of each pick in turn. OnMouseMove tracks the rubber band, and the button's release hands
 * the point to Pick, which locates, selects and highlights the targets, paints them through
 * PaintSelection and PaintTarget, and then records the undo step or rolls it back. m_bDragging and
 * m_bFence carry the state from press to release. Sleep puts the source back into the select set.
 */
#include "fmtpaintcmd.h"

#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "control/vexbutton.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "patternerids.h"
#include "planar/rects.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexleaflocate2d.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(FormatPainterCmd, KalMsgTarget, CLSID_FormatPainterCmd, kFormatPainterProgId)

BEGIN_MESSAGE_MAP(FormatPainterCmd, KalMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_COMMAND(IDC_PAINTER_MODE, OnModeButton)
END_MESSAGE_MAP()

namespace {

// Indexes into m_prompts, in the same order as kTexts in Init; reordering one without the other
// shows the wrong text.
enum Prompt { kPrompt, kKeepPrompt, kNothing, kTooMany };

}  // namespace

FormatPainterCmd::~FormatPainterCmd() { SysFreeString(m_styleName); }

HRESULT FormatPainterCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  static constexpr UINT kTexts[] = {IDS_PAINTER_PROMPT, IDS_PAINTER_PROMPT_KEEP, IDS_PAINTER_NOTHING,
                                    IDS_PAINTER_TOO_MANY};
  HRESULT hr = LoadPrompts(4, kTexts, m_prompts);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = KalMsgTarget::Init(document, view, arguments))) return REPORT(hr);
  LONG count = 0;
  hr = m_pSelectSet ? m_pSelectSet->GetCount(&count) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  // The ribbon is made for exactly one selected element. With another count Init still succeeds,
  // and WakeUp tells the user and ends the command.
  if (count != 1) return hr;
  VexRibbon* ribbon = MakeValueRibbon(IDD_PAINTER_RIBBON);
  VexButton button;
  // The button object is local to this block, so it is attached just long enough to set the check
  // style and detached before it goes out of scope.
  if (ribbon->GetDlgItem(IDC_PAINTER_MODE) && button.SubclassDlgItem(IDC_PAINTER_MODE, ribbon)) {
    button.SetButtonStyle(VexButton::kCheck);
    button.UnsubclassWindow();
  }
  return hr;
}

HRESULT FormatPainterCmd::WakeUp(LONG flags) {
  OpenUndoGroup();
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  m_highlight.AttachView(m_pView, 0);
  m_highlight.Clear(1);
  m_pSource.reset();
  m_pSymbology.reset();
  KalPrefsColor().GetColor(1, &m_bandColour);
  m_bDragging = m_bFence = false;
  LONG count = 0;
  if (m_pSelectSet) m_pSelectSet->GetCount(&count);
  // Without a select set the count stays 0, so that case takes the message for an empty selection
  // below.
  if (count == 1) {
    if (FAILED(hr = TakeSource())) return hr;
    ShowMode();
    return S_OK;
  }
  const int message = count == 0 ? kNothing : kTooMany;
  win::MessageBoxWithId(nullptr, static_cast<long>(count == 0 ? IDS_PAINTER_NOTHING : IDS_PAINTER_TOO_MANY),
                        m_prompts[message].c_str(), L"", MB_TASKMODAL);
  CloseUndoGroup();
  EndCommand();
  return S_OK;
}

HRESULT FormatPainterCmd::Sleep(LONG flags) {
  ClearPrompt();
  SysFreeString(m_styleName);
  m_styleName = nullptr;
  EraseBand();
  // The source is selected again before its reference is dropped below. Whatever the last pick
  // left in the set is cleared first, so the source ends up there alone.
  if (m_pSource && m_pSelectSet) {
    m_pSelectSet->Clear();
    m_highlight.Clear(1);
    m_pSelectSet->Add(m_pSource.get());
  }
  CloseUndoGroup();
  m_pSource.reset();
  m_pSymbology.reset();
  return KalMsgTarget::Sleep(flags);
}

void FormatPainterCmd::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

// The one selected element becomes the source; its line format is kept, and the select set
// is emptied for the targets.
HRESULT FormatPainterCmd::TakeSource() {
  m_pSource = VexFirstSelected(m_pSelectSet);
  if (!m_pSource) return REPORT(E_FAIL);
  // A source without a line format is no error here: m_pSymbology stays null, and PaintTarget then
  // answers S_FALSE for each target. Sleep has freed and nulled m_styleName, so the name written
  // here replaces no live string.
  HRESULT hr = m_pSource->QueryInterface(IID_IVexLinearSymbology, m_pSymbology.put_void());
  if (SUCCEEDED(hr) && FAILED(hr = m_pSymbology->GetStyleName(&m_styleName))) return REPORT(hr);
  if (FAILED(hr = m_pSelectSet->Clear())) return REPORT(hr);
  return S_OK;
}

void FormatPainterCmd::ShowMode() {
  SetCustomCursor(m_bKeepMode ? IDC_PAINTER_CURSOR_KEEP : IDC_PAINTER_CURSOR);
  SetPrompt(m_prompts[m_bKeepMode ? kKeepPrompt : kPrompt]);
}

void FormatPainterCmd::OnModeButton() {
  m_bKeepMode = !m_bKeepMode;
  ShowMode();
}

// ---- The rubber band ---------------------------------------------------------------------------

void FormatPainterCmd::OnLButtonDown(UINT flags, CPoint point) {
  m_press = m_corner = point;
}

void FormatPainterCmd::OnMouseMove(UINT flags, CPoint point) {
  if (point == m_last) return;
  m_last = point;
  // The first move with the left button down starts the drag, not the press itself. A press and
  // release without a move between them therefore stays a click.
  if (flags & MK_LBUTTON) m_bDragging = true;
  if (!m_bDragging) {
    m_bFence = false;
    return;
  }
  DrawBand(point);
  m_corner = point;
  m_bFence = true;
}

// The band from the press point to corner, shown beside the document; nothing while the
// corner is the press point.
HRESULT FormatPainterCmd::DrawBand(CPoint corner) {
  if (corner == m_press) {
    EraseBand();
    return S_OK;
  }
  tagGPosition2d a{}, b{};
  // The mouse points are in device coordinates, while the band is displayed as a model curve, so
  // both corners are converted.
  HRESULT hr = DCToModel(m_press, &a);
  if (SUCCEEDED(hr)) hr = DCToModel(corner, &b);
  if (FAILED(hr)) return REPORT(E_FAIL);
  tagGCurve2d band{};
  int status = 0;
  G2dRectFromCorners(&band.rect, &a, &b, &status);
  if (status) return S_FALSE;
  if (FAILED(hr = m_band.DisplayElement(m_pView, 1, band, G2D_KIND_RECT, 1, 0, m_bandColour))) return REPORT(hr);
  return DrawDynamicLists();
}

void FormatPainterCmd::EraseBand() {
  if (!m_pView) return;
  m_band.ClearElements(m_pView, 1);
  DrawDynamicLists();
}

// ---- Picks -------------------------------------------------------------------------------------

void FormatPainterCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) EraseBand();
  Pick(point);
  m_bDragging = false;
}

void FormatPainterCmd::OnRButtonUp(UINT flags, CPoint point) {
  CloseUndoGroup();
  EndCommand();
}

// The picked elements join the select set and are highlighted; each that has a line format
// takes the source's, and the pick is one undo step.
HRESULT FormatPainterCmd::Pick(CPoint point) {
  if (!m_pSelectSet || !m_pSource) return S_FALSE;
  VexLeafLocate2d locate;
  locate.SetInterface(IID_IVexGraphic);
  // A drag that comes back to its press point encloses nothing and counts as a click.
  const bool fence = m_bFence && point != m_press;
  HRESULT located = S_OK;
  if (fence) {
    // The drag may run in either direction, so the corners are sorted. A press at (40, 90)
    // released at (10, 20) gives left 10, top 20, right 40, bottom 90.
    const RECT rectangle{std::min(m_press.x, point.x), std::min(m_press.y, point.y), std::max(m_press.x, point.x),
                         std::max(m_press.y, point.y)};
    located = locate.LocateElements(m_pView, 2, rectangle);
  } else {
    int zone = 3;
    KalPrefsTessel().GetToleranceZone(&zone);
    located = locate.LocateElements(m_pView, 2, point, zone);
  }
  tagVexLOCATERESULT result;
  for (LONG at = 0; locate.GetElement(at, &at, &result) == S_OK; VexFreeLocateResult(&result)) {
    // Elements that merely touch or cross the fence are passed over. The continue still runs the
    // loop's step, which frees the result.
    if (fence && !(result.relation & kVexLocateInside)) continue;
    m_pSelectSet->Add(result.element);
    m_highlight.AddElement(result.element, 1);
    // A click takes the first element found and stops. The break skips the loop's step, so the
    // result is freed by hand first.
    if (!fence) {
      VexFreeLocateResult(&result);
      break;
    }
  }
  DrawDynamicLists();
  LONG count = 0;
  m_pSelectSet->GetCount(&count);
  if ((SUCCEEDED(located) || located == E_FAIL) && count > 0) {
    bool painted = false;
    HRESULT hr = PaintSelection(&painted);
    // The set is emptied whether or not the painting succeeded, so the next pick does not paint
    // these elements again.
    m_pSelectSet->Clear();
    if (FAILED(hr)) {
      RestartUndoGroup();
      return hr;
    }
    RecordUndoStep();
    Calculate();
  }
  return located;
}

HRESULT FormatPainterCmd::PaintSelection(bool* painted) {
  return VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& target) {
    const HRESULT hr = PaintTarget(target.get(), painted);
    // A target that was skipped answers S_FALSE, which is turned into S_OK here; the walk sees
    // either a failure or plain success.
    return FAILED(hr) ? hr : S_OK;
  });
}

// The source's line style name, colour, width and dash written to a target with a line
// format of its own, announced before and recomputed after.
HRESULT FormatPainterCmd::PaintTarget(IUnknown* target, bool* painted) {
  if (!m_pSymbology) return S_FALSE;
  com::Ref<IVexLinearSymbology> symbology;
  if (FAILED(target->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()))) return S_FALSE;
  COLORREF colour = 0;
  double width = 0.0;
  BSTR dash = nullptr;
  HRESULT hr = m_pSymbology->GetColor(&colour);
  if (SUCCEEDED(hr)) hr = m_pSymbology->GetWidth(&width);
  if (SUCCEEDED(hr)) hr = m_pSymbology->GetDashName(&dash);
  // The source is read completely before the target is announced, so a failed read leaves the
  // target untouched.
  if (SUCCEEDED(hr)) hr = MarkGraphicModified(target, IID_IVexSymbology);
  // The style name goes first and the source's own colour, width and dash after it, so these have
  // the last word. A null style name or dash is not written, and the target keeps what it has.
  if (SUCCEEDED(hr) && m_styleName) hr = symbology->SetStyleName(m_styleName);
  if (SUCCEEDED(hr)) hr = symbology->SetColor(colour);
  if (SUCCEEDED(hr)) hr = symbology->SetWidth(width);
  if (SUCCEEDED(hr) && dash) hr = symbology->SetDashName(dash);
  // Each step above runs only while hr is good, so control reaches this line on failure too and
  // the dash name is freed either way; SysFreeString accepts null.
  SysFreeString(dash);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = EngRecompute())) return REPORT(hr);
  *painted = true;
  return S_OK;
}
