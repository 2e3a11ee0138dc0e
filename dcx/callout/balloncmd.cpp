/*
 * Places balloons by clicks: the first fixes the anchor point and the element hit there, the
 * second the balloon's own place. The mouse handlers fill m_point and m_valid and call Transition;
 * CreateElement makes the temporary balloon, ApplyValues writes the ribbon's values through its
 * faces, DoFeedBack moves it, and Commit hands it over and starts the next. m_index tells which
 * point is awaited, m_kind how the balloon hangs. Many ribbon changes go through RecreateBalloon,
 * which deletes the temporary balloon and builds it again on the same anchor. With chaining on,
 * m_chainedTo keeps the committed balloon for the next one.
 */
#include "balloncmd.h"

#include "annotrib.h"
#include "annottgt.h"
#include "annstyle.h"
#include "drawcore/dimension_style_interfaces.h"

#include <cmath>
#include <utility>

#include "basekit/units.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/runtime.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefsannotation.h"
#include "resfile/utf8.h"
#include "verbframe/messages.h"
#include "verbframe/vexleaflocate2d.h"
#include "verbframe/vexribbon.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexsensingclasses.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(BalloonCmd, AnnotateBase, CLSID_BalloonCmd, kBalloonProgId)

BEGIN_MESSAGE_MAP(BalloonCmd, AnnotateBase)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_EN_CHANGE(IDC_BALLOON_TEXT, OnTextChange)
  ON_BN_CLICKED(IDC_BALLOON_LEADER_LINE, OnLeaderLine)
  ON_BN_CLICKED(IDC_BALLOON_BREAK_LINE, OnBreakLine)
  ON_BN_CLICKED(IDC_BALLOON_CHAIN, OnChain)
  ON_BN_CLICKED(IDC_BALLOON_SHAPE, OnShapeButton)
  ON_CBN_SELCHANGE(IDC_BALLOON_SHAPE_SET, OnShapePicked)
  ON_CBN_SELCHANGE(IDC_BALLOON_STYLE, OnStylePicked)
  ON_CONTROL(CBN_KILLFOCUS, IDC_BALLOON_STYLE, OnStyleNameTyped)
END_MESSAGE_MAP()

BalloonCmd::BalloonCmd() : AnnotateBase(AnnotateKeys::kBalloon, IDS_UNDO_BALLOON) { CmdInit(); }

BalloonCmd::~BalloonCmd() = default;

void BalloonCmd::CmdInit() {
  AnnotateBase::CmdInit();
  m_kind = Kind::kAttached;
  // OnMouseMove drops a point equal to the last one, so the start value must be one that no real
  // move has.
  m_lastPointer = kBalloonNoPointer;
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT BalloonCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = AnnotateBase::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  ExchangePreferences(AnnotateKeys::kBalloon, AnnotateExchange::kLoad);
  // The loaded preferences may pair shape 0 with no leader line; that pair would show nothing, so
  // the line is forced on.
  if (m_shape == 0) m_leaderLine = true;
  const UINT prompts[3] = {IDS_BALLOON_FIRST_POINT, IDS_BALLOON_PLACE, IDS_BALLOON_CHAIN};
  LoadPrompts(3, prompts, m_prompts);
  afx::TargetRef<AnnotateRibbon> ribbon;
  // The preferences have to be loaded by now, as the ribbon is made for the shape they give.
  hr = m_shapes.Create(m_pDocument, this, m_shape, ribbon);
  SetValueRibbon(std::move(ribbon));
  if (FAILED(hr)) return REPORT(hr);
  // The result is not looked at: when the styles cannot be listed, the command starts all the
  // same.
  AnnotateStyleCombo::FillStyleCombo(m_pDocument, CLSID_DimensionStyle, StyleCombo());
  InitState();
  return SetState();
}

HRESULT BalloonCmd::WakeUp(LONG flags) {
  HRESULT hr = AnnotateBase::WakeUp(flags);
  if (FAILED(hr)) return hr;
  // The sleep took the balloon in progress away: it is shown again where it was.
  RecreateBalloon();
  ShowRibbon();
  return S_OK;
}

HRESULT BalloonCmd::Sleep(LONG flags) {
  m_shapes.ShowShape(-1, m_sides);
  // A sleep that is not final keeps the shape controls, which ShowRibbon uses again on the next
  // WakeUp.
  if (flags & kVexFinalSleep) m_shapes.Destroy();
  return AnnotateBase::Sleep(flags);
}

// ---- State -----------------------------------------------------------------------------------

// Each balloon starts sensing afresh: the classes of the preferences, and no balloon
// committed before is lined up with.
HRESULT BalloonCmd::InitState() {
  AnnotateBase::InitState();
  m_point[0] = m_point[1] = {0.0, 0.0};
  m_kind = Kind::kAttached;
  m_attached = true;
  ReleaseFaces();
  m_pSMHelper->Clear();
  // The old classes are forgotten before the defaults are set; the other way round the defaults
  // would go too.
  if (IVexSensingClasses* classes = m_pSMHelper->SensingClasses()) classes->ForgetClasses();
  m_pSMHelper->DefaultConstraintClasses();
  return S_OK;
}

// Once the first point is placed the second is awaited, starting where the first lies. The
// second point is where the balloon itself goes: it senses nothing.
HRESULT BalloonCmd::SetState() {
  if (m_valid[0] && m_index == 0) {
    m_index = 1;
    m_point[1] = m_point[0];
  }
  if (m_valid[0]) {
    if (IVexSensingClasses* classes = m_pSMHelper->SensingClasses()) classes->ForgetClasses();
  }
  // The chain prompt goes before the others, whichever point is awaited.
  if (m_chain && m_chainedTo) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_index == 0 ? 0 : 1]);
}

// The eight object ids, then 2D geometry.
int BalloonCmd::AcceptBalloonTarget(IUnknown* element) {
  bool accepted = AnnotateAnswers(element, *kAnnotateGeometryTarget);
  // The first id answered settles it: once accepted is true, the remaining ids are not asked for.
  for (const IID* target : AnnotateObjectTargets()) accepted = accepted || AnnotateAnswers(element, *target);
  if (accepted) m_highlight.AddElement(element, 1);
  return accepted ? 1 : 0;
}

// Goes through the elements under a device point and highlights those a balloon may point at. With
// keep, the walk ends at the first one accepted, and out receives a counted reference the caller
// must release. Without keep, the walk runs through all results, and the return value is that of
// the last element tested: accepted, then refused gives 0, although the first stays highlighted.
int BalloonCmd::LocateAt(POINT device, IUnknown** out, bool keep) {
  if (out) *out = nullptr;
  VexLeafLocate2d locate;
  locate.SetInterface(IID_IVexGraphic);
  if (FAILED(locate.LocateElements(m_pView, 2, device, m_toleranceZone))) return 0;
  LONG count = 0;
  locate.GetCount(&count);
  int accepted = 0;
  bool found = false;
  LONG position = 0;
  for (LONG i = 0; i < count && !found; ++i) {
    tagVexLOCATERESULT result;
    LONG next = 0;
    if (FAILED(locate.GetElement(position, &next, &result))) break;
    position = next;
    // The balloon in progress can lie under the pointer itself and must not become its own anchor.
    if (result.element && result.element != m_pTempElement) {
      accepted = AcceptBalloonTarget(result.element);
      if (accepted && keep) {
        found = true;
        if (out) result.element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
      }
    }
    // GetElement hands over counted references. They are released on each turn, the last one
    // included; what out received has a count of its own.
    if (result.element) result.element->Release();
    if (result.reference) result.reference->Release();
  }
  return accepted;
}

// ---- Pointer ---------------------------------------------------------------------------------

// Before the first point the pointer shows every target a balloon may point at.
void BalloonCmd::OnMouseMove(UINT, CPoint point) {
  if (!m_pView || !m_pDocument) {
    REPORT(E_POINTER);
    return;
  }
  if (point == m_lastPointer) return;
  m_lastPointer = point;
  // The raw point goes straight into the awaited slot; for the second point, SensePoint then works
  // on it.
  if (FAILED(DCToModel(point, &m_point[m_index]))) return;
  // The highlights of the last position go first, or elements the pointer has left would stay lit.
  m_highlight.Clear(1);
  if (m_index == 0) {
    m_pSMHelper->Locate(m_pView, point, 1);
    LocateAt(point, nullptr, false);
  } else if (m_pTempElement) {
    SensePoint(point, 1);
  }
  Transition();
}

HRESULT BalloonCmd::DoFeedBack() {
  // The open end follows the pointer only while the second point is awaited; before that there is
  // no anchor for it to swing around.
  if (m_leader && m_index == 1) m_leader->MoveOpenEnd(m_point[1].x, m_point[1].y, 0.0, 0);
  ShowTemporaryElement();
  return DrawDynamicLists();
}

void BalloonCmd::OnLButtonUp(UINT, CPoint point) {
  if (!m_pView || !m_pDocument) return;
  tagGPosition2d model{};
  if (FAILED(DCToModel(point, &model))) return;
  if (m_index == 1) {
    // A balloon placed on its own anchor point would have no leader to show.
    if (NumPoints2dEqual(model, m_point[0])) {
      Beep();
      return;
    }
    // The point is stored and sensed before it is marked valid, because m_valid[1] is what makes
    // ReadyForCommit say yes.
    m_point[1] = model;
    SensePoint(point, 1);
    m_valid[1] = true;
    Transition();
    return;
  }
  m_point[0] = model;
  m_valid[0] = true;
  m_located.reset();
  LocateAt(point, m_located.put(), true);
  // An element that was hit fixes the anchor; sensing is for a click that hit none.
  if (!m_located) SensePoint(point, 0);
  com::Ref<IUnknown> anchor;
  // Sorts the first click into a kind. With chaining on, a balloon that was hit is chained to;
  // failing that, the last committed one is, even if another element was hit. Otherwise a hit
  // gives kAttached. A click on empty space gives kLeaderLine with the leader line on and kFree
  // with it off.
  if (m_chain && m_located && COM_QUERY_AS(IVexBalloon, m_located.get())) {
    m_kind = Kind::kChained;
  } else if (m_chain && m_chainedTo) {
    anchor = m_chainedTo;
    m_kind = Kind::kChained;
  } else if (!m_leaderLine && !m_located) {
    m_kind = Kind::kFree;
  } else {
    m_kind = m_located ? Kind::kAttached : Kind::kLeaderLine;
  }
  // The anchor of a running chain takes the place of whatever lay under the pointer.
  if (anchor) m_located = std::move(anchor);
  if (FAILED(Transition())) InitState();
}

void BalloonCmd::OnRButtonUp(UINT, CPoint) {
  ElementCleanup();
  InitState();
  // SetState reads m_chainedTo to choose the prompt, so the chain is dropped before it. m_chain
  // stays on, and the next balloon can begin a new chain.
  m_chainedTo.reset();
  SetState();
  RestartUndoGroup();
}

// ---- The balloon -----------------------------------------------------------------------------

int BalloonCmd::ReadyForCommit() {
  if (!m_valid[0]) return 0;
  if (m_valid[1]) return 1;
  // Two kinds need no second click. A chained balloon is ready as soon as its first point is
  // valid. A free one must have been made first: InitState sets m_attached to true, and
  // CreateBalloon turns it false when it is given no element.
  return m_kind == Kind::kChained || (m_kind == Kind::kFree && !m_attached) ? 1 : 0;
}

int BalloonCmd::ReadyForDynamics() { return m_valid[0] || m_kind == Kind::kChained ? 1 : 0; }

HRESULT BalloonCmd::CommitToDataBase() { return Commit(); }

HRESULT BalloonCmd::CreateElement() {
  // One temporary balloon at a time: an existing one is kept, so whoever wants a new one calls
  // ElementCleanup first.
  if (m_pTempElement) return S_OK;
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  return CreateBalloon(m_located.get(), m_point[m_index]);
}

HRESULT BalloonCmd::CreateBalloon(IUnknown* element, const tagGPosition2d& point) {
  IUnknown* container = nullptr;
  m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container));
  const tagGPosition position = NumPositionFrom2d(point);
  HRESULT hr = PixCreateBalloon(container, element, &position, 0, &m_pTempElement);
  if (container) container->Release();
  if (FAILED(hr) || !m_pTempElement) return REPORT(FAILED(hr) ? hr : E_POINTER);
  // Recorded from the element really passed, since ReadyForCommit relies on it for free balloons.
  m_attached = element != nullptr;
  // ApplyValues writes through these faces and skips those that are null, so they must be taken
  // before it runs.
  TakeFaces(m_pTempElement);
  hr = ApplyValues();
  ShowTemporaryElement();
  return hr;
}

// Builds the temporary balloon again with the present values, without a new click. The anchor is
// located anew from m_point[0] turned back into device units, so a balloon hangs on what lies
// there now. Without a first point there is nothing to rebuild, and that counts as success.
HRESULT BalloonCmd::RecreateBalloon() {
  if (!m_valid[0] || !m_pView) return S_OK;
  POINT device{};
  HRESULT hr = ModelToDC(m_point[0], &device);
  if (FAILED(hr)) return REPORT(hr);
  // Erased from the display while it still exists; ElementCleanup then deletes it and drops the
  // pointer.
  if (m_pTempElement) m_dynamics.EraseElement(m_pTempElement, 0);
  ElementCleanup();
  m_located.reset();
  // CreateElement takes the point at m_index, so the index is 0 while the balloon is made at its
  // anchor. With anchor (2, 3) and second point (5, 7) it is created at (2, 3); the index goes
  // back to 1, and DoFeedBack moves the open end to (5, 7). The index is put back before the
  // result is tested, so a failure does not lose it.
  const int index = std::exchange(m_index, 0);
  LocateAt(device, m_located.put(), true);
  hr = CreateElement();
  m_index = index;
  if (FAILED(hr)) return hr;
  return DoFeedBack();
}

HRESULT BalloonCmd::ApplyValues() {
  if (!m_pTempElement) return S_OK;
  if (m_balloon) {
    m_balloon->SetShape(m_shape);
    // The number of sides is written for shape 2 alone.
    if (m_shape == 2) m_balloon->SetSides(m_sides);
    ApplyHeight();
    BSTR text = SysAllocString(resfile::Utf8ToWideLossy(m_text).c_str());
    m_balloon->SetText(text);
    SysFreeString(text);
  }
  if (m_leader) {
    m_leader->SetBreakLine(m_breakLine);
    // A chained balloon gets no leader line, whatever the ribbon's check box says; m_leaderLine
    // itself is kept for the next balloon.
    m_leader->SetLeaderLine(m_kind == Kind::kChained ? 0 : m_leaderLine);
  }
  if (m_format) m_format->SetTerminatorType(m_terminatorType);
  DrawDynamicLists();
  return S_OK;
}

HRESULT BalloonCmd::Commit() {
  HRESULT hr = EngRecompute();
  // A failed recompute is reported but does not stop the commit: the balloon is handed over, and
  // the failure is returned at the end.
  if (FAILED(hr)) REPORT(hr);
  HandOverCommitted(m_pTempElement);
  m_chainedTo.reset();
  // The reference moves into m_chainedTo and leaves m_pTempElement null, so the release below has
  // nothing to do. Without chaining, that release gives up the command's reference.
  if (m_chain) m_chainedTo = com::Ref<IUnknown>::Adopt(std::exchange(m_pTempElement, nullptr));
  ReleaseAndClear(m_pTempElement);
  InitState();
  RecordUndoStep();
  return hr;
}

HRESULT BalloonCmd::ElementCleanup() {
  HRESULT hr = S_OK;
  m_highlight.Clear(1);
  m_dynamics.Clear(1);
  if (m_pTempElement) {
    // The faces are references to the same element, so they go before it is deleted.
    ReleaseFaces();
    hr = EngDeleteObject(m_pTempElement);
    if (FAILED(hr)) REPORT(hr);
    // The pointer is dropped even when the deletion failed, so that CreateElement can make a new
    // balloon.
    ReleaseAndClear(m_pTempElement);
  }
  DrawDynamicLists();
  return hr;
}

// ---- Ribbon ----------------------------------------------------------------------------------

void BalloonCmd::ShowSidesRibbon() {
  m_shapes.ShowShape(m_shape, m_sides);
  if (m_shape == kBalloonPolygonShape && m_balloon) RecreateBalloon();
}

// Shape 0 (no shape) always has its leader line, and no height of its own.
void BalloonCmd::ShowRibbon() {
  if (!m_pValueRibbon) return;
  m_pValueRibbon->SetDoubleValue(IDC_BALLOON_HEIGHT, m_height, 0);
  m_shapes.Select(m_shape);
  ShowSidesRibbon();
  SetCheck(IDC_BALLOON_LEADER_LINE, m_leaderLine);
  SetCheck(IDC_BALLOON_BREAK_LINE, m_breakLine);
  SetCheck(IDC_BALLOON_CHAIN, m_chain);
  EnableControl(IDC_BALLOON_LEADER_LINE, m_shape != 0);
  EnableControl(IDC_BALLOON_HEIGHT, m_shape != 0);
  // A break line is part of the leader line, so it can be chosen only while there is one.
  EnableControl(IDC_BALLOON_BREAK_LINE, m_leaderLine);
}

LRESULT BalloonCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  // The sides field sits in a ribbon of its own; the other values are read from the main ribbon.
  VexRibbon* ribbon = fieldId == IDC_BALLOON_SIDES ? m_shapes.SidesRibbon() : m_pValueRibbon.get();
  if (!ribbon) return 0;
  double value = 0.0;
  ribbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  if (fieldId == IDC_BALLOON_HEIGHT) {
    if (!TakeBalloonHeight(value, &m_height)) {
      // A refused height ends here with the message handled, and the balloon is not rebuilt.
      RefuseTypedValue(IDC_BALLOON_HEIGHT, m_height, 0);
      return 1;
    }
    ribbon->SetDoubleValue(IDC_BALLOON_HEIGHT, m_height, 0);
  } else if (fieldId == IDC_BALLOON_SIDES) {
    const bool taken = TakeBalloonSides(value, &m_sides);
    if (!taken) Beep();
    ribbon->SetDoubleLockValue(IDC_BALLOON_SIDES, m_sides, 0, taken ? 0 : 1);
    if (!taken) return 1;
  } else {
    return 0;
  }
  RecreateBalloon();
  return 1;
}

void BalloonCmd::OnTextChange() {
  ApplyText();
  DrawDynamicLists();
}

// A balloon hung on an element starts again: the leader line decides how it is placed.
void BalloonCmd::OnLeaderLine() {
  if (m_shape == 0) return;
  ToggleLeaderLine();
  // A kLeaderLine or kChained balloon does not start again; ApplyValues below writes the new
  // setting to it. After a restart the temporary balloon is gone, and that call does nothing.
  if ((m_kind == Kind::kAttached || m_kind == Kind::kFree) && m_balloon) {
    InitState();
    ElementCleanup();
    SetState();
  }
  // Without a leader line a break line cannot stay on, so the flag is cleared before the check box
  // shows it.
  if (!m_leaderLine) m_breakLine = false;
  SetCheck(IDC_BALLOON_BREAK_LINE, m_breakLine);
  EnableControl(IDC_BALLOON_BREAK_LINE, m_leaderLine);
  ApplyValues();
  FocusText();
}

void BalloonCmd::OnBreakLine() {
  ToggleBreakLine();
  if (m_balloon) RecreateBalloon();
  DoFeedBack();
  FocusText();
}

// A balloon being chained is rebuilt: it chains no longer, or chains again.
void BalloonCmd::OnChain() {
  ToggleChain();
  if (!m_chain) m_chainedTo.reset();
  if (m_kind == Kind::kChained && m_balloon) RecreateBalloon();
  SetState();
  FocusText();
}

// Puts the focus back into the text field, so that typing can go on after a click on one of the
// ribbon's boxes.
void BalloonCmd::FocusText() {
  CWnd* text = m_pValueRibbon && m_pValueRibbon->GetSafeHwnd() ? m_pValueRibbon->GetDlgItem(IDC_BALLOON_TEXT) : nullptr;
  if (!text) {
    REPORT(E_OUTOFMEMORY);
    return;
  }
  text->SetFocus();
}

void BalloonCmd::OnShapeButton() { m_shapes.OpenPicker(); }

// Shape 0 has no outline: its leader line is always on.
void BalloonCmd::OnShapePicked() {
  const int shape = m_shapes.Selected();
  // A negative value means that nothing is picked. Picking the present shape again is ignored too,
  // which spares a rebuild.
  if (shape < 0 || shape == m_shape) return;
  m_shape = shape;
  if (m_shape == 0) m_leaderLine = true;
  ShowRibbon();
  RecreateBalloon();
}

// The balloon being placed is made anew in the style now active.
void BalloonCmd::OnStylePicked() {
  SelectStyle();
  if (m_balloon) RecreateBalloon();
}

// A name already listed (or refused) changes nothing; a new style made while no balloon is in
// progress is a step of its own, so that ending the command does not take it back.
void BalloonCmd::OnStyleNameTyped() {
  const HRESULT hr = CreateStyleFromName();
  if (hr == S_OK && !m_pTempElement) RecordUndoStep();
  if (hr != S_FALSE && m_balloon) RecreateBalloon();
}
