#include "addldrcmd.h"

#include <algorithm>

#include "basekit/errors.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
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

// Classes that never take a leader's end, and the class whose elements answer through
// their face manager.
VEX_IID(kLeaderNeverA, FC5D20D0-36D3-11CE-956A-08003601DFE5);
VEX_IID(kLeaderNeverB, 3D4773E0-3782-11CE-956A-08003601DFE5);
VEX_IID(kLeaderNeverC, 24D10655-0917-11D1-BC33-08003609D002);
VEX_IID(kLeaderFaceDelegating, 0E3DACF0-0C53-11CE-9877-08003601CAB2);

const IID* const kLeaderModeTable[] = {&IID_VexTextTarget,  &IID_VexLeaderTarget, &IID_VexDimensionTarget,
                                       &IID_VexBalloonTarget, &IID_VexTargetE,     &IID_VexTargetF,
                                       &IID_VexTargetG,       &IID_VexTargetH,     &IID_IVexGraphicContainer,
                                       &IID_IVexGeometry2d};
// Mode 0: the last two; mode 1: the first eight; mode 2: all ten.
struct LeaderModeRange {
  int first;
  int count;
};
constexpr LeaderModeRange kLeaderModes[] = {{8, 2}, {0, 8}, {0, 10}};

bool LeaderAnswers(IUnknown* element, REFIID iid) {
  IUnknown* part = nullptr;
  if (!element || FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&part))) || !part) return false;
  part->Release();
  return true;
}

CLSID LeaderClassOf(IUnknown* element) {
  CLSID kind = GUID_NULL;
  IVexClassInfo* info = nullptr;
  if (SUCCEEDED(element->QueryInterface(IID_IVexClassInfo, reinterpret_cast<void**>(&info)))) {
    info->GetClassId(&kind);
    info->Release();
  }
  return kind;
}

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
        found = found || LeaderAnswers(member, *curve);
      member->Release();
    }
    members->Release();
  }
  container->Release();
  return found;
}

IUnknown* LeaderIdentity(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (object) object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  return identity;
}

bool LeaderSameObject(IUnknown* a, IUnknown* b) {
  IUnknown* x = LeaderIdentity(a);
  IUnknown* y = LeaderIdentity(b);
  const bool same = x && x == y;
  if (x) x->Release();
  if (y) y->Release();
  return same;
}

int LeaderLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<AddLeaderCmd*>(command);
  return self ? self->AcceptElement(element, -1) : 0;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(AddLeaderCmd, KalMsgTarget, CLSID_AddLeaderCmd, kAddLeaderProgId)

BEGIN_MESSAGE_MAP(AddLeaderCmd, KalMsgTarget)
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
END_MESSAGE_MAP()

AddLeaderCmd::AddLeaderCmd() { CmdFrameLockModule(); }

AddLeaderCmd::~AddLeaderCmd() {
  ReleaseFaces();
  ReleaseAndClear(m_tempElement);
  ReleaseAndClear(m_startElement);
  CmdFrameUnlockModule();
}

int AddLeaderCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

UINT AddLeaderCmd::PickListCursor(int toleranceZone) {
  const int zone = std::clamp(toleranceZone, kCalloutFirstZone, kCalloutLastZone);
  return kCalloutPickListCursors[zone - kCalloutFirstZone];
}

UINT AddLeaderCmd::LocateCursor(int toleranceZone) {
  const int zone = std::clamp(toleranceZone, kCalloutFirstZone, kCalloutLastZone);
  return kCalloutLocateCursorFirst + static_cast<UINT>(zone - kCalloutFirstZone);
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT AddLeaderCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // The stored terminator replaces the dimension style's; a failed read keeps the default.
  ExchangePreferences(0);
  const UINT prompts[2] = {IDS_LEADER_FIRST_POINT, IDS_LEADER_SECOND_POINT};
  LoadPrompts(2, prompts, m_prompts);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  auto* ribbon = new VexRibbon(m_pDocument, this, IDD_LEADER_RIBBON, resources, nullptr);
  SetValueRibbon(ribbon);
  if (!ribbon->IsBuilt()) return REPORT(E_FAIL);
  InitState();
  return SetState();
}

HRESULT AddLeaderCmd::WakeUp(LONG flags) {
  HRESULT hr = BeginUndoRecording(IDS_UNDO_LEADER, 0);
  if (FAILED(hr)) REPORT(hr);
  if (FAILED(hr = KalMsgTarget::WakeUp(flags))) return REPORT(hr);
  KalPrefsTessel().GetToleranceZone(&m_toleranceZone);
  int topDown = 1;
  KalPrefsLocate().GetLocateTopDown(&topDown);
  // The filter decides what the hover highlights. Before the first point a click answers
  // every element under the pointer and the command takes the first it accepts (none
  // accepted: no point is placed); once the leader exists it lies under the pointer too, and
  // the filter then decides what a click and a pause find too (SetState).
  hr = m_hoverLocate.SetupHoverLocate(5, topDown, m_toleranceZone, m_pView, 1, this, LeaderLocateFilter);
  if (FAILED(hr)) return REPORT(hr);
  SetCustomCursor(LocateCursor(m_toleranceZone));
  m_pickListCursor = 0;
  ShowChecks();
  m_ribbonReady = 1;
  return S_OK;
}

HRESULT AddLeaderCmd::Sleep(LONG flags) {
  if (flags & kVexFinalSleep) ExchangePreferences(1);
  m_ribbonReady = 0;
  HRESULT hr = ElementCleanup();
  m_hoverLocate.ClearHighlight();
  if (m_pickListOpen) {
    m_hoverLocate.CloseSelectionControl();
    m_pickListOpen = 0;
  }
  HRESULT slept = KalMsgTarget::Sleep(flags);
  if (FAILED(slept)) REPORT(slept);
  EndUndoRecording(1);
  return FAILED(hr) ? hr : slept;
}

// ---- Preferences -----------------------------------------------------------------------------

// Load: a failed read keeps the member's default. Save: stops at the first failing key.
HRESULT AddLeaderCmd::ExchangePreferences(int save) {
  KalPrefsAnnotation prefs;
  struct Key {
    int* member;
    int fallback;
    HRESULT (KalPrefsAnnotation::*get)(int*) const;
    HRESULT (KalPrefsAnnotation::*set)(int);
  } keys[] = {
      {&m_terminatorType, 1, &KalPrefsAnnotation::GetLeaderTerminatorType, &KalPrefsAnnotation::SetLeaderTerminatorType},
      {&m_breakLine, 0, &KalPrefsAnnotation::GetLeaderLeaderLine, &KalPrefsAnnotation::SetLeaderLeaderLine},
      {&m_autoShape, 0, &KalPrefsAnnotation::GetLeaderAutoShapeConnectionBehavior,
       &KalPrefsAnnotation::SetLeaderAutoShapeConnectionBehavior},
      {&m_directionLock, 0, &KalPrefsAnnotation::GetLeaderAlongBreakLineDirectionLock,
       &KalPrefsAnnotation::SetLeaderAlongBreakLineDirectionLock},
      {&m_connectLock, 0, &KalPrefsAnnotation::GetLeaderConnectObjectAttachmentLock,
       &KalPrefsAnnotation::SetLeaderConnectObjectAttachmentLock},
      {&m_startLock, 0, &KalPrefsAnnotation::GetLeaderStartObjectAttachmentLock,
       &KalPrefsAnnotation::SetLeaderStartObjectAttachmentLock},
  };
  for (const Key& key : keys) {
    if (!save) {
      if (FAILED((prefs.*key.get)(key.member))) *key.member = key.fallback;
      continue;
    }
    HRESULT hr = (prefs.*key.set)(*key.member);
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

// ---- State -----------------------------------------------------------------------------------

void AddLeaderCmd::InitState() {
  m_index = 0;
  m_valid[0] = m_valid[1] = 0;
  m_endMode[0] = 2;
  m_lastPointer = {-500, -500};
  ReleaseFaces();
  ReleaseAndClear(m_startElement);
}

HRESULT AddLeaderCmd::SetState() {
  m_hoverLocate.SetNWLocateFilter(m_index == 1 ? 1 : 0);
  return SetPrompt(m_prompts[m_index == 0 ? 0 : 1]);
}

void AddLeaderCmd::ReleaseFaces() {
  ReleaseAndClear(m_leader);
  ReleaseAndClear(m_located);
}

HWND AddLeaderCmd::ViewWindow() const {
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  return window;
}

LONG AddLeaderCmd::ConnectFlags(LONG current) const {
  const LONG others = current & ~kLeaderAutoShapeConnection;
  return m_autoShape ? (others | kLeaderAutoShapeConnection) : others;
}

// ---- Locate ----------------------------------------------------------------------------------

// mode -1: the end mode of the current point.
int AddLeaderCmd::AcceptElement(IUnknown* element, int mode) const {
  if (mode < 0) mode = m_endMode[m_index];
  if (!element || mode < 0 || mode > 2) return 0;
  bool accepted = false;
  const LeaderModeRange range = kLeaderModes[mode];
  for (int i = range.first; i < range.first + range.count && !accepted; ++i) {
    if (!LeaderAnswers(element, *kLeaderModeTable[i])) continue;
    const CLSID kind = LeaderClassOf(element);
    if (kind == kLeaderNeverA || kind == kLeaderNeverB || kind == kLeaderNeverC || kind == CLSID_Symbol ||
        kind == CLSID_Rectangle2d)
      continue;
    if (kind == CLSID_Group) {
      accepted = LeaderGroupHoldsCurve(element);
      continue;
    }
    if (kind == kLeaderFaceDelegating) {
      IVexFaceManager* manager = nullptr;
      IUnknown* face = nullptr;
      if (SUCCEEDED(element->QueryInterface(IID_IVexFaceManager, reinterpret_cast<void**>(&manager)))) {
        if (SUCCEEDED(manager->GetFace(IID_IVexClassInfo, reinterpret_cast<void**>(&face))) && face) {
          accepted = !LeaderSameObject(face, element) && AcceptElement(face, mode);
          face->Release();
        }
        manager->Release();
      }
      continue;
    }
    accepted = true;
  }
  return accepted && !LeaderSameObject(element, m_tempElement) ? 1 : 0;
}

// ---- Pointer ---------------------------------------------------------------------------------

void AddLeaderCmd::OnMouseMove(UINT flags, CPoint point) {
  if (m_pickListOpen || !m_pView) return;
  if (flags == m_lastFlags && point.x == m_lastPointer.x && point.y == m_lastPointer.y) return;
  m_lastFlags = flags;
  m_lastPointer = point;
  if (m_pickListCursor) {
    SetCustomCursor(LocateCursor(m_toleranceZone));
    m_pickListCursor = 0;
  }
  if (FAILED(DCToModel(point, &m_point[m_index]))) return;
  const HWND window = ViewWindow();
  KillTimer(window, kPauseTimer);
  m_hoverLocate.MoveLocate(m_pView, point);
  SetTimer(window, kPauseTimer, kPauseMilliseconds, nullptr);
  TrackElement(m_hoverLocate.Highlighted(), m_point[m_index]);
  DrawDynamicLists();
}

void AddLeaderCmd::OnLButtonUp(UINT, CPoint point) {
  if (m_pickListOpen || !m_pView) return;
  tagGPosition2d model{};
  if (FAILED(DCToModel(point, &model))) return;
  // A second point on the first would make a leader of no length.
  if (m_index == 1 && NumPoints2dEqual(model, m_point[0])) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  m_point[m_index] = model;
  m_hoverLocate.ClearHighlight();
  KillTimer(ViewWindow(), kPauseTimer);
  int pickListShown = 0;
  IUnknown** elements = nullptr;
  LONG count = 0;
  HRESULT hr = m_hoverLocate.ClickLocate(m_pView, point, &pickListShown, &elements, &count);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (pickListShown) {
    m_pickListOpen = 1;
    VexHoverLocate2d::FreeElements(elements, count);
    return;
  }
  // The leader being placed lies under the pointer too: it is never a target, and a click
  // that finds nothing else is a click on empty space.
  IUnknown* chosen = nullptr;
  LONG others = 0;
  for (LONG i = 0; i < count && !chosen; ++i) {
    if (LeaderSameObject(elements[i], m_tempElement)) continue;
    ++others;
    if (AcceptElement(elements[i], m_endMode[m_index])) chosen = elements[i];
  }
  if (chosen || others == 0) PlacePoint(chosen, model);
  VexHoverLocate2d::FreeElements(elements, count);
  if (m_valid[0] && m_valid[1]) Commit();
  SetState();
}

// A right click drops the leader in progress; the undo group always restarts.
void AddLeaderCmd::OnRButtonUp(UINT, CPoint) {
  if (!m_pickListOpen) {
    SetTimer(ViewWindow(), kPauseTimer, kPauseMilliseconds, nullptr);
    ElementCleanup();
    InitState();
    SetState();
  }
  EndUndoRecording(1);
  BeginUndoRecording(IDS_UNDO_LEADER, 0);
}

void AddLeaderCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE && m_pickListOpen) {
    m_hoverLocate.CloseSelectionControl();
    m_pickListOpen = 0;
  }
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

void AddLeaderCmd::OnTimer(UINT_PTR id) {
  if (id != kPauseTimer) return;
  KillTimer(ViewWindow(), kPauseTimer);
  LONG count = 0;
  if (FAILED(m_hoverLocate.PauseLocate(m_pView, m_lastPointer, &count))) return;
  m_pickListCursor = count >= 2 ? 1 : 0;
  SetCustomCursor(m_pickListCursor ? PickListCursor(m_toleranceZone) : LocateCursor(m_toleranceZone));
}

LRESULT AddLeaderCmd::OnSelectionControlMove(WPARAM entry, LPARAM) {
  m_hoverLocate.MoveOverSelectionControl(static_cast<LONG>(entry));
  DrawDynamicLists();
  return 0;
}

LRESULT AddLeaderCmd::OnSelectionControlClick(WPARAM entry, LPARAM) {
  m_pickListOpen = 0;
  IVexGraphic* element = nullptr;
  m_hoverLocate.ClickOverSelectionControl(static_cast<LONG>(entry), &element);
  if (element && AcceptElement(element, m_endMode[m_index])) {
    TrackElement(element, m_point[m_index]);
    PlacePoint(element, m_point[m_index]);
    if (m_valid[0] && m_valid[1]) Commit();
    SetState();
  }
  if (element) element->Release();
  SetCustomCursor(LocateCursor(m_toleranceZone));
  m_pickListCursor = 0;
  return 0;
}

// ---- The leader ------------------------------------------------------------------------------

HRESULT AddLeaderCmd::AttachEnd(IUnknown* element, int mode) {
  IDispatch* dispatch = nullptr;
  HRESULT hr = element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) return REPORT(hr);
  if (mode == 1) {
    hr = m_leader->AttachConnect(dispatch);
    LONG flags = 0;
    m_leader->GetConnectFlags(&flags);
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
  if (element && LeaderSameObject(element, m_startElement)) return S_OK;
  HRESULT hr = S_OK;
  const int mode = m_endMode[1];
  if (element) {
    hr = AttachEnd(element, mode);
    if (SUCCEEDED(hr) && mode != 1) hr = m_leader->SetStartPoint(point);
  } else {
    hr = mode == 1 ? m_leader->SetConnectPoint(point) : m_leader->SetStartPoint(point);
  }
  ReleaseAndClear(m_located);
  m_located = LeaderIdentity(element);
  return hr;
}

HRESULT AddLeaderCmd::PlacePoint(IUnknown* element, const tagGPosition2d& point) {
  ReleaseAndClear(m_located);
  m_located = LeaderIdentity(element);
  if (m_index == 0) {
    m_endMode[0] = 0;
    m_endMode[1] = 1;
    // An object (neither geometry nor a container) takes the connect end first.
    if (m_located && !AcceptElement(m_located, 0)) m_endMode[0] = 1, m_endMode[1] = 0;
    ReleaseAndClear(m_startElement);
    m_startElement = m_located;
    if (m_startElement) m_startElement->AddRef();
    m_point[0] = point;
    HRESULT hr = CreateLeader(m_located, point);
    if (FAILED(hr)) return hr;
    m_valid[0] = 1;
    m_index = 1;
    m_point[1] = point;
    return S_OK;
  }
  HRESULT hr = S_OK;
  if (m_located) {
    hr = AttachEnd(m_located, m_endMode[1]);
    if (SUCCEEDED(hr) && m_endMode[1] != 1) hr = m_leader->SetStartPoint(point);
  } else {
    hr = m_endMode[1] == 1 ? m_leader->SetConnectPoint(point) : m_leader->SetStartPoint(point);
  }
  if (SUCCEEDED(hr)) m_valid[1] = 1;
  return hr;
}

HRESULT AddLeaderCmd::CreateLeader(IUnknown* element, const tagGPosition2d& point) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  IUnknown* container = nullptr;
  m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container));
  const tagGPosition position = NumPositionFrom2d(point);
  HRESULT hr = PixCreateLeader(container, nullptr, &position, 0, nullptr, &position, 0, &m_tempElement);
  if (container) container->Release();
  if (FAILED(hr) || !m_tempElement) return REPORT(FAILED(hr) ? hr : E_FAIL);
  if (FAILED(hr = m_tempElement->QueryInterface(IID_IVexLeader, reinterpret_cast<void**>(&m_leader))))
    return REPORT(E_FAIL);
  m_leader->SetBreakLine(m_breakLine);
  m_leader->SetLeaderLine(-1);
  if (element) {
    if (m_endMode[0] == 1) {
      m_leader->SetConnectPoint(point);
      hr = AttachEnd(element, 1);
    } else {
      m_leader->SetStartPoint(point);
      hr = AttachEnd(element, 0);
      if (SUCCEEDED(hr)) hr = m_leader->SetStartFlags(0);
    }
    if (FAILED(hr)) return hr;
  }
  return m_leader->SetDirectionLock(m_directionLock ? 3 : 0);
}

// The locks are the leader's from now on; the leader stays as one undo step.
HRESULT AddLeaderCmd::Commit() {
  if (m_leader) {
    LONG flags = 0;
    m_leader->GetConnectFlags(&flags);
    m_leader->SetConnectFlags(m_connectLock ? (flags | kLeaderAttachmentLock) : (flags & ~kLeaderAttachmentLock));
    m_leader->GetStartFlags(&flags);
    m_leader->SetStartFlags(m_startLock ? (flags | kLeaderAttachmentLock) : (flags & ~kLeaderAttachmentLock));
  }
  HRESULT hr = EngRecompute();
  if (FAILED(hr)) REPORT(hr);
  InitState();
  ReleaseAndClear(m_tempElement);
  EndUndoRecording(0);
  BeginUndoRecording(IDS_UNDO_LEADER, 0);
  return hr;
}

HRESULT AddLeaderCmd::ElementCleanup() {
  m_hoverLocate.ClearHighlight();
  HRESULT hr = S_OK;
  if (m_tempElement) {
    ReleaseFaces();
    hr = EngDeleteObject(m_tempElement);
    if (FAILED(hr)) REPORT(hr);
    ReleaseAndClear(m_tempElement);
    ReleaseAndClear(m_startElement);
  }
  DrawDynamicLists();
  return hr;
}

// ---- Ribbon ----------------------------------------------------------------------------------

void AddLeaderCmd::SetCheck(UINT id, int on) {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  if (CWnd* box = m_pValueRibbon->GetDlgItem(id)) box->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

void AddLeaderCmd::ShowChecks() {
  SetCheck(IDC_LEADER_BREAK_LINE, m_breakLine);
  SetCheck(IDC_LEADER_AUTO_SHAPE, m_autoShape);
  SetCheck(IDC_LEADER_DIRECTION_LOCK, m_directionLock);
  SetCheck(IDC_LEADER_CONNECT_LOCK, m_connectLock);
  SetCheck(IDC_LEADER_START_LOCK, m_startLock);
}

void AddLeaderCmd::OnBreakLine() {
  if (!m_ribbonReady) return;
  m_breakLine = !m_breakLine;
  if (m_leader) m_leader->SetBreakLine(m_breakLine);
}

void AddLeaderCmd::OnAutoShape() {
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

void AddLeaderCmd::OnConnectLock() { m_connectLock = !m_connectLock; }

void AddLeaderCmd::OnStartLock() { m_startLock = !m_startLock; }
