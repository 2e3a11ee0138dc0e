/*
 * Runs an interactive command that builds a leader from two clicks, with m_index (0, then 1)
 * selecting the point, end mode and prompt in use. Mouse messages run a locate, AcceptElement
 * judges what it finds, and TrackElement or PlacePoint passes the outcome to the leader through
 * m_leader. The first PlacePoint creates the temporary element, and the second completes the pair
 * of valid points that ReadyForCommit asks for. m_pTempElement holds the leader in progress until
 * Commit hands it over or ElementCleanup deletes it; both paths need InitState before the next
 * leader starts.
 */
#include "addldrcmd.h"

#include "annotrib.h"
#include "annstyle.h"
#include "annottgt.h"
#include "drawcore/dimension_style_interfaces.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "basekit/errors.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefsannotation.h"
#include "prefkeeper/prefslocate.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// The start end: containers and 2D geometry; the connect end: the eight object ids; either:
// all ten.
std::vector<const IID*> LeaderModeTable(LeaderEnd end) {
  std::vector<const IID*> table;
  // kEither passes both this test and the next, so it collects both halves of the table.
  if (end != LeaderEnd::kStart) table.assign(AnnotateObjectTargets().begin(), AnnotateObjectTargets().end());
  if (end != LeaderEnd::kConnect) table.insert(table.end(), {kAnnotateContainerTarget, kAnnotateGeometryTarget});
  return table;
}

// Looks only at the direct members, so a curve inside a nested group does not count. An element
// that is no container, or one that cannot list its members, gives false. The walk stops at the
// first curve found.
bool LeaderGroupHoldsCurve(IUnknown* group) {
  IVexGraphicContainer* container = nullptr;
  if (FAILED(group->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&container)))) return false;
  IEnumUnknown* members = nullptr;
  bool found = false;
  if (SUCCEEDED(container->EnumMembers(&members)) && members) {
    IUnknown* member = nullptr;
    ULONG fetched = 0;
    while (!found && members->Next(1, &member, &fetched) == S_OK && fetched == 1) {
      for (const IID* curve : {&IID_IVexLine2d, &IID_IVexArc2d, &IID_IVexEllipse2d, &IID_IVexCircle2d, &IID_IVexBspline2d})
        found = found || AnnotateAnswers(member, *curve);
      member->Release();
    }
    members->Release();
  }
  container->Release();
  return found;
}

// The command pointer is the this that WakeUp gives to SetupHoverLocate. The one-argument
// AcceptElement is used, so the filter follows the end mode of the current point.
int LeaderLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<AddLeaderCmd*>(command);
  return self ? self->AcceptElement(element) : 0;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(AddLeaderCmd, AnnotateBase, CLSID_AddLeaderCmd, kAddLeaderProgId)

BEGIN_MESSAGE_MAP(AddLeaderCmd, AnnotateBase)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYUP()
  ON_WM_TIMER()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
  ON_BN_CLICKED(IDC_LEADER_BREAK_LINE, OnBreakLine)
  ON_BN_CLICKED(IDC_LEADER_AUTO_SHAPE, OnAutoShape)
  ON_BN_CLICKED(IDC_LEADER_DIRECTION_LOCK, OnDirectionLock)
  ON_BN_CLICKED(IDC_LEADER_CONNECT_LOCK, OnConnectLock)
  ON_BN_CLICKED(IDC_LEADER_START_LOCK, OnStartLock)
  ON_CBN_SELCHANGE(IDC_LEADER_STYLE, OnStylePicked)
  ON_CONTROL(CBN_KILLFOCUS, IDC_LEADER_STYLE, OnStyleNameTyped)
END_MESSAGE_MAP()

AddLeaderCmd::AddLeaderCmd() : AnnotateBase(AnnotateKeys::kLeader, IDS_UNDO_LEADER) { CmdInit(); }

AddLeaderCmd::~AddLeaderCmd() = default;

void AddLeaderCmd::CmdInit() {
  AnnotateBase::CmdInit();
  // Together with kNoPointer this makes the first mouse move differ from the remembered one, so
  // OnMouseMove does not drop it as a repeat.
  m_lastFlags = static_cast<UINT>(-1);
  m_pause.SetPointer(VexPauseLocate::kNoPointer);
  m_pause.SetPickListOpen(false);
  m_ribbonReady = false;
}

UINT AddLeaderCmd::PickListCursor(int toleranceZone) {
  // The clamp keeps the subtraction inside the cursor table: with zones 3 to 12, a tolerance of 20
  // becomes 12 and reads index 9, and a tolerance of 1 becomes 3 and reads index 0.
  const int zone = std::clamp(toleranceZone, kCalloutFirstZone, kCalloutLastZone);
  return kCalloutPickListCursors[zone - kCalloutFirstZone];
}

UINT AddLeaderCmd::LocateCursor(int toleranceZone) {
  const int zone = std::clamp(toleranceZone, kCalloutFirstZone, kCalloutLastZone);
  // The cursor ids have to be consecutive, one for each zone: zone 5 gives the first id plus 2.
  return kCalloutLocateCursorFirst + static_cast<UINT>(zone - kCalloutFirstZone);
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT AddLeaderCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = AnnotateBase::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // The stored terminator replaces the dimension style's; a failed read keeps the default.
  ExchangePreferences(AnnotateKeys::kLeader, AnnotateExchange::kLoad);
  const UINT prompts[2] = {IDS_LEADER_FIRST_POINT, IDS_LEADER_SECOND_POINT};
  LoadPrompts(2, prompts, m_prompts);
  afx::TargetRef<AnnotateRibbon> ribbon;
  hr = MakeRibbon(IDD_LEADER_RIBBON, ribbon);
  // The ribbon is handed over before the result is checked, so the base holds whatever MakeRibbon
  // produced even when Init then fails.
  SetValueRibbon(std::move(ribbon));
  if (FAILED(hr)) return REPORT(hr);
  AnnotateStyleCombo::FillStyleCombo(m_pDocument, CLSID_DimensionStyle, StyleCombo());
  InitState();
  return SetState();
}

HRESULT AddLeaderCmd::WakeUp(LONG flags) {
  HRESULT hr = AnnotateBase::WakeUp(flags);
  if (FAILED(hr)) return hr;
  int topDown = 1;
  KalPrefsLocate().GetLocateTopDown(&topDown);
  // The filter decides what the hover highlights. Before the first point a click answers
  // every element under the pointer and the command takes the first it accepts (none
  // accepted: no point is placed); once the leader exists it lies under the pointer too, and
  // the filter then decides what a click and a pause find too (SetState).
  hr = m_hoverLocate.SetupHoverLocate(5, topDown, m_toleranceZone, m_pView, 1, this, LeaderLocateFilter);
  if (FAILED(hr)) return REPORT(hr);
  m_pause.SetCursors(LocateCursor(m_toleranceZone), PickListCursor(m_toleranceZone));
  m_pause.ShowNormalCursor();
  ShowChecks();
  // Set only after the check boxes show the members, because OnBreakLine ignores clicks until this
  // is true.
  m_ribbonReady = true;
  return S_OK;
}

HRESULT AddLeaderCmd::Sleep(LONG flags) {
  m_ribbonReady = false;
  m_hoverLocate.ClearHighlight();
  // A flag left set here would make OnMouseMove and OnLButtonUp return at once after the next
  // wake-up, with no list on screen to clear it.
  if (m_pause.PickListOpen()) {
    m_hoverLocate.CloseSelectionControl();
    m_pause.SetPickListOpen(false);
  }
  return AnnotateBase::Sleep(flags);
}

// ---- State -----------------------------------------------------------------------------------

HRESULT AddLeaderCmd::InitState() {
  AnnotateBase::InitState();
  // Only the first mode needs a reset: PlacePoint sets both once the first point shows which end
  // it takes.
  m_endMode[0] = LeaderEnd::kEither;
  m_pause.SetPointer(VexPauseLocate::kNoPointer);
  ReleaseFaces();
  m_startElement.reset();
  return S_OK;
}

HRESULT AddLeaderCmd::SetState() {
  m_hoverLocate.SetNWLocateFilter(m_index == 1 ? 1 : 0);
  return SetPrompt(m_prompts[m_index == 0 ? 0 : 1]);
}

LONG AddLeaderCmd::ConnectFlags(LONG current) const {
  // The other bits pass through unchanged, so a caller can read the leader's flags, run them
  // through here and write them back without losing a lock.
  const LONG others = current & ~kLeaderAutoShapeConnection;
  return m_autoShape ? (others | kLeaderAutoShapeConnection) : others;
}

// ---- Locate ----------------------------------------------------------------------------------

int AddLeaderCmd::AcceptElement(IUnknown* element, LeaderEnd end) const {
  // An element is accepted when it answers one of the interfaces for the end and its class raises
  // no objection. Groups and classes that delegate to a face need a further test. No element gives
  // 0.
  if (!element) return 0;
  bool accepted = false;
  for (const IID* target : LeaderModeTable(end)) {
    if (accepted) break;
    if (!AnnotateAnswers(element, *target)) continue;
    const CLSID kind = AnnotateClassOf(element);
    if (AnnotateNeverTarget(kind)) continue;
    if (kind == CLSID_Group) {
      // A group is a target only for the curves in it, so one that holds just text, for example,
      // is refused.
      accepted = LeaderGroupHoldsCurve(element);
      continue;
    }
    if (AnnotateDelegatesFace(kind)) {
      IVexFaceManager* manager = nullptr;
      IUnknown* face = nullptr;
      if (SUCCEEDED(element->QueryInterface(IID_IVexFaceManager, reinterpret_cast<void**>(&manager)))) {
        if (SUCCEEDED(manager->GetFace(IID_IVexClassInfo, reinterpret_cast<void**>(&face))) && face) {
          // The face is judged for the same end by a recursive call. Comparing identities first
          // stops an element that returns itself as its face from recursing forever.
          accepted = !AnnotateSameObject(face, element) && AcceptElement(face, end);
          face->Release();
        }
        manager->Release();
      }
      continue;
    }
    accepted = true;
  }
  // The leader in progress is refused whatever it answers, since it would otherwise be attached to
  // itself.
  return accepted && !AnnotateSameObject(element, m_pTempElement) ? 1 : 0;
}

// ---- Pointer ---------------------------------------------------------------------------------

void AddLeaderCmd::OnMouseMove(UINT flags, CPoint point) {
  if (m_pause.PickListOpen() || !m_pView) return;
  const POINT last = m_pause.Pointer();
  // Windows can send a move without any movement. Handling it would restart the pause each time,
  // and the pick-list cursor might never appear.
  if (flags == m_lastFlags && point.x == last.x && point.y == last.y) return;
  m_lastFlags = flags;
  m_pause.SetPointer(point);
  m_pause.DropPickListCursor();
  if (FAILED(DCToModel(point, &m_point[m_index]))) return;
  // The pause is stopped for the locate and restarted after it, so the waiting time counts from
  // the end of this move's search.
  m_pause.Cancel();
  m_hoverLocate.MoveLocate(m_pView, point);
  m_pause.Restart();
  IUnknown* hovered = m_hoverLocate.Highlighted();
  // A free end snaps to what sensing finds at the pointer.
  if (!hovered || AnnotateSameObject(hovered, m_startElement.get())) SensePoint(point, 1);
  // The point is read again here because SensePoint may have replaced m_point[m_index] with a
  // snapped position.
  TrackElement(hovered, m_point[m_index]);
  Transition();
}

void AddLeaderCmd::OnLButtonUp(UINT, CPoint point) {
  if (m_pause.PickListOpen() || !m_pView) return;
  tagGPosition2d model{};
  if (FAILED(DCToModel(point, &model))) return;
  // A second point on the first would make a leader of no length.
  if (m_index == 1 && NumPoints2dEqual(model, m_point[0])) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  // Stored before the locate because the click may open the pick list; OnSelectionControlClick
  // then places the leader at this point, not at the position of the list entry.
  m_point[m_index] = model;
  m_hoverLocate.ClearHighlight();
  m_pause.Cancel();
  IUnknown** elements = nullptr;
  LONG count = 0;
  HRESULT hr = m_hoverLocate.ClickLocate(m_pView, point, m_pause.PutPickListOpen(), &elements, &count);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // With the list open nothing is decided yet: the elements are freed and placement continues in
  // OnSelectionControlClick.
  if (m_pause.PickListOpen()) {
    VexHoverLocate2d::FreeElements(elements, count);
    return;
  }
  // The leader being placed lies under the pointer too: it is never a target, and a click
  // that finds nothing else is a click on empty space.
  IUnknown* chosen = nullptr;
  // Separates empty space from a click on unsuitable elements. With only the leader found, others
  // is 0 and a free point is placed; with two refused elements it is 2, chosen stays null and no
  // point is placed.
  LONG others = 0;
  for (LONG i = 0; i < count && !chosen; ++i) {
    if (AnnotateSameObject(elements[i], m_pTempElement)) continue;
    ++others;
    if (AcceptElement(elements[i])) chosen = elements[i];
  }
  if (!chosen && others == 0) {
    SensePoint(point, 0);
    model = m_point[m_index];
  }
  // Tested a second time because sensing may have moved the point onto the first one.
  if (m_index == 1 && NumPoints2dEqual(model, m_point[0])) {
    MessageBeep(static_cast<UINT>(-1));
  } else if (chosen || others == 0) {
    PlacePoint(chosen, model);
  }
  // chosen points into this array, so the array has to live until PlacePoint has returned.
  VexHoverLocate2d::FreeElements(elements, count);
  Transition();
}

// A right click drops the leader in progress; the undo group always restarts.
void AddLeaderCmd::OnRButtonUp(UINT, CPoint) {
  if (!m_pause.PickListOpen()) {
    m_pause.Restart();
    // The order matters: the unfinished leader is deleted while m_pTempElement still names it,
    // then the state is reset, and SetState picks the prompt for that state.
    ElementCleanup();
    InitState();
    SetState();
  }
  RestartUndoGroup();
}

void AddLeaderCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  m_pause.CloseOnEscape(key, m_hoverLocate);
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

void AddLeaderCmd::OnTimer(UINT_PTR id) {
  // A failing locate leaves the cursor as it is.
  if (m_pause.IsPause(id)) KalPauseShowCursor(m_pause, m_hoverLocate);
}

LRESULT AddLeaderCmd::OnSelectionControlMove(WPARAM entry, LPARAM) {
  KalPickListMove(*this, m_hoverLocate, entry);
  return 0;
}

LRESULT AddLeaderCmd::OnSelectionControlClick(WPARAM entry, LPARAM) {
  // Cleared whatever the choice turns out to be, so that mouse moves and clicks work again even if
  // the entry is refused.
  m_pause.SetPickListOpen(false);
  IVexGraphic* element = nullptr;
  m_hoverLocate.ClickOverSelectionControl(static_cast<LONG>(entry), &element);
  if (element && AcceptElement(element)) {
    // Does nothing for the first point, as no leader exists yet; for the second it attaches the
    // open end before PlacePoint completes it.
    TrackElement(element, m_point[m_index]);
    PlacePoint(element, m_point[m_index]);
    Transition();
  }
  // The element arrives with a reference of its own, which is dropped after its last use.
  if (element) element->Release();
  m_pause.ShowNormalCursor();
  return 0;
}

// ---- The leader ------------------------------------------------------------------------------

HRESULT AddLeaderCmd::AttachEnd(IUnknown* element, LeaderEnd end) {
  IDispatch* dispatch = nullptr;
  HRESULT hr = element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) return REPORT(hr);
  if (end == LeaderEnd::kConnect) {
    hr = m_leader->AttachConnect(dispatch);
    LONG flags = 0;
    m_leader->GetConnectFlags(&flags);
    // The auto shape bit is written again after each attachment, so a setting made before the
    // leader existed, or while its end was free, takes effect here.
    if (SUCCEEDED(hr)) hr = m_leader->SetConnectFlags(ConnectFlags(flags));
  } else {
    hr = m_leader->AttachStart(dispatch);
  }
  dispatch->Release();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The open end follows the pointer; over an accepted element (never the start element) it
// attaches there.
HRESULT AddLeaderCmd::TrackElement(IUnknown* element, const tagGPosition2d& point) {
  if (m_index != 1 || !m_leader) return S_OK;
  // Over the start element the open end stays where it last was, which keeps both ends from
  // attaching to the same object.
  if (element && AnnotateSameObject(element, m_startElement.get())) return S_OK;
  HRESULT hr = S_OK;
  const LeaderEnd end = m_endMode[1];
  if (element) {
    hr = AttachEnd(element, end);
    // An attached start end also gets the pointer's position, while an attached connect end is
    // left without one.
    if (SUCCEEDED(hr) && end != LeaderEnd::kConnect) hr = m_leader->SetStartPoint(point);
  } else {
    hr = end == LeaderEnd::kConnect ? m_leader->SetConnectPoint(point) : m_leader->SetStartPoint(point);
  }
  m_located = com::IdentityOf(element);
  return hr;
}

HRESULT AddLeaderCmd::PlacePoint(IUnknown* element, const tagGPosition2d& point) {
  m_located = com::IdentityOf(element);
  if (m_index == 0) {
    // The modes, m_located and m_point[0] have to be set before CreateElement, because
    // CreateLeader reads them to decide which end to attach and where.
    m_endMode[0] = LeaderEnd::kStart;
    m_endMode[1] = LeaderEnd::kConnect;
    // An object (neither geometry nor a container) takes the connect end first.
    if (m_located && !AcceptElement(m_located.get(), LeaderEnd::kStart)) {
      m_endMode[0] = LeaderEnd::kConnect;
      m_endMode[1] = LeaderEnd::kStart;
    }
    m_startElement = m_located;
    m_point[0] = point;
    HRESULT hr = CreateElement();
    if (FAILED(hr)) return hr;
    m_valid[0] = true;
    // Advanced only after creation has succeeded, since CreateElement reads m_point[m_index] and a
    // failure must leave the command waiting for its first point.
    m_index = 1;
    m_point[1] = point;
    return S_OK;
  }
  HRESULT hr = S_OK;
  if (m_located) {
    hr = AttachEnd(m_located.get(), m_endMode[1]);
    if (SUCCEEDED(hr) && m_endMode[1] != LeaderEnd::kConnect) hr = m_leader->SetStartPoint(point);
    ShowTemporaryElement();
  } else {
    hr = m_endMode[1] == LeaderEnd::kConnect ? m_leader->SetConnectPoint(point) : m_leader->SetStartPoint(point);
  }
  // A failed attachment leaves this false, so ReadyForCommit answers 0 and the leader stays open
  // for another click.
  if (SUCCEEDED(hr)) m_valid[1] = true;
  return hr;
}

HRESULT AddLeaderCmd::CreateLeader(IUnknown* element, const tagGPosition2d& point) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  IUnknown* container = nullptr;
  m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container));
  const tagGPosition position = NumPositionFrom2d(point);
  // Both ends start at the clicked position, so the new leader has no length until the open end is
  // moved.
  HRESULT hr = PixCreateLeader(container, nullptr, &position, 0, nullptr, &position, 0, &m_pTempElement);
  if (container) container->Release();
  // A call that succeeds without returning an element counts as a failure too.
  if (FAILED(hr) || !m_pTempElement) return REPORT(FAILED(hr) ? hr : E_FAIL);
  TakeFaces(m_pTempElement);
  if (!m_leader) return REPORT(E_FAIL);
  m_leader->SetBreakLine(m_breakLine);
  m_leader->SetLeaderLine(-1);
  if (element) {
    if (m_endMode[0] == LeaderEnd::kConnect) {
      m_leader->SetConnectPoint(point);
      hr = AttachEnd(element, LeaderEnd::kConnect);
    } else {
      m_leader->SetStartPoint(point);
      hr = AttachEnd(element, LeaderEnd::kStart);
      if (SUCCEEDED(hr)) hr = m_leader->SetStartFlags(0);
    }
    if (FAILED(hr)) return hr;
  }
  // OnDirectionLock uses the same two values, 3 for locked and 0 for free, so the two places have
  // to change together.
  hr = m_leader->SetDirectionLock(m_directionLock ? 3 : 0);
  ShowTemporaryElement();
  return hr;
}

int AddLeaderCmd::ReadyForCommit() { return m_valid[0] && m_valid[1] ? 1 : 0; }

int AddLeaderCmd::ReadyForDynamics() { return m_valid[0]; }

HRESULT AddLeaderCmd::CommitToDataBase() { return Commit(); }

HRESULT AddLeaderCmd::CreateElement() {
  // A leader already in progress is kept, so a repeated call cannot create a second one.
  if (m_pTempElement) return S_OK;
  return CreateLeader(m_located.get(), m_point[m_index]);
}

HRESULT AddLeaderCmd::DoFeedBack() {
  ShowTemporaryElement();
  return DrawDynamicLists();
}

// The locks are the leader's from now on; the leader stays as one undo step.
HRESULT AddLeaderCmd::Commit() {
  if (m_leader) {
    LONG flags = 0;
    m_leader->GetConnectFlags(&flags);
    // Only the lock bit changes, set or cleared to match the ribbon, so the auto shape bit written
    // by AttachEnd survives. The start flags below are treated the same way.
    m_leader->SetConnectFlags(m_connectLock ? (flags | kLeaderAttachmentLock) : (flags & ~kLeaderAttachmentLock));
    m_leader->GetStartFlags(&flags);
    m_leader->SetStartFlags(m_startLock ? (flags | kLeaderAttachmentLock) : (flags & ~kLeaderAttachmentLock));
  }
  // A failed recompute is reported and returned, but the leader is still handed over and the state
  // still reset.
  HRESULT hr = EngRecompute();
  if (FAILED(hr)) REPORT(hr);
  // The handover needs m_pTempElement, so it comes before the pointer is cleared. Clearing drops
  // only the command's reference; the leader itself stays in the document, unlike in
  // ElementCleanup.
  HandOverCommitted(m_pTempElement);
  InitState();
  ReleaseAndClear(m_pTempElement);
  RecordUndoStep();
  return hr;
}

HRESULT AddLeaderCmd::ElementCleanup() {
  m_hoverLocate.ClearHighlight();
  m_dynamics.Clear(1);
  HRESULT hr = S_OK;
  if (m_pTempElement) {
    // The leader's interfaces are let go before the object is deleted, so the command keeps no
    // pointer into a deleted element.
    ReleaseFaces();
    hr = EngDeleteObject(m_pTempElement);
    if (FAILED(hr)) REPORT(hr);
    // Cleared even when the deletion failed, because CreateElement would otherwise take the old
    // element for a leader still in progress. m_index is not touched, so callers reset it through
    // InitState.
    ReleaseAndClear(m_pTempElement);
    m_startElement.reset();
  }
  DrawDynamicLists();
  return hr;
}

// ---- Ribbon ----------------------------------------------------------------------------------

void AddLeaderCmd::ShowChecks() {
  SetCheck(IDC_LEADER_BREAK_LINE, m_breakLine);
  SetCheck(IDC_LEADER_AUTO_SHAPE, m_autoShape);
  SetCheck(IDC_LEADER_DIRECTION_LOCK, m_directionLock);
  SetCheck(IDC_LEADER_CONNECT_LOCK, m_connectLock);
  SetCheck(IDC_LEADER_START_LOCK, m_startLock);
}

void AddLeaderCmd::OnBreakLine() {
  if (m_ribbonReady) ToggleBreakLine();
}

void AddLeaderCmd::OnAutoShape() {
  // Without a leader only the member changes, and AttachEnd applies it later through ConnectFlags.
  m_autoShape = !m_autoShape;
  if (!m_leader) return;
  LONG flags = 0;
  m_leader->GetConnectFlags(&flags);
  m_leader->SetConnectFlags(ConnectFlags(flags));
}

void AddLeaderCmd::OnDirectionLock() {
  m_directionLock = !m_directionLock;
  if (m_leader) m_leader->SetDirectionLock(m_directionLock ? 3 : 0);
}

// Only the member changes here. Commit writes both locks, so the last setting before the second
// point counts.
void AddLeaderCmd::OnConnectLock() { m_connectLock = !m_connectLock; }

void AddLeaderCmd::OnStartLock() { m_startLock = !m_startLock; }

void AddLeaderCmd::OnStylePicked() { SelectStyle(); }

// A style made while no leader is in progress is a step of its own, so that ending the
// command does not take it back.
void AddLeaderCmd::OnStyleNameTyped() {
  // Only S_OK records a step; any other success code is treated as no new style.
  if (CreateStyleFromName() == S_OK && !m_pTempElement) RecordUndoStep();
}
