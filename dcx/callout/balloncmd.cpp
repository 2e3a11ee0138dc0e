#include "balloncmd.h"

#include <cmath>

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
#include "prefkeeper/prefstessel.h"
#include "resfile/utf8.h"
#include "verbframe/messages.h"
#include "verbframe/vexleaflocate2d.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

const IID* const kBalloonTargets[] = {&IID_VexTextTarget, &IID_VexLeaderTarget, &IID_VexDimensionTarget,
                                      &IID_VexBalloonTarget, &IID_VexTargetE,     &IID_VexTargetF,
                                      &IID_VexTargetG,       &IID_VexTargetH,     &IID_IVexGeometry2d};

bool BalloonAnswers(IUnknown* element, REFIID iid) {
  IUnknown* part = nullptr;
  if (!element || FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&part))) || !part) return false;
  part->Release();
  return true;
}

bool AcceptBalloonTarget(IUnknown* element) {
  for (const IID* target : kBalloonTargets)
    if (BalloonAnswers(element, *target)) return true;
  return false;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(BalloonCmd, KalMsgTarget, CLSID_BalloonCmd, kBalloonProgId)

BEGIN_MESSAGE_MAP(BalloonCmd, KalMsgTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_EN_CHANGE(IDC_BALLOON_TEXT, OnTextChange)
  ON_BN_CLICKED(IDC_BALLOON_LEADER_LINE, OnLeaderLine)
  ON_BN_CLICKED(IDC_BALLOON_BREAK_LINE, OnBreakLine)
  ON_BN_CLICKED(IDC_BALLOON_CHAIN, OnChain)
END_MESSAGE_MAP()

BalloonCmd::BalloonCmd() { CmdFrameLockModule(); }

BalloonCmd::~BalloonCmd() {
  ReleaseAndClear(m_tempElement);
  ReleaseAndClear(m_located);
  ReleaseAndClear(m_chainedTo);
  CmdFrameUnlockModule();
}

int BalloonCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT BalloonCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  ExchangePreferences(0);
  if (m_shape == 0) m_leaderLine = 1;
  const UINT prompts[3] = {IDS_BALLOON_FIRST_POINT, IDS_BALLOON_PLACE, IDS_BALLOON_CHAIN};
  LoadPrompts(3, prompts, m_prompts);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  auto* ribbon = new VexRibbon(m_pDocument, this, IDD_BALLOON_RIBBON, resources, nullptr);
  SetValueRibbon(ribbon);
  if (!ribbon->IsBuilt()) return REPORT(E_FAIL);
  if (FAILED(hr = ribbon->AddEditField(IDC_BALLOON_HEIGHT, UOM_TYPE_LENGTH))) return REPORT(hr);
  if (FAILED(hr = ribbon->AddEditField(IDC_BALLOON_SIDES, VexRibbon::kNumber))) return REPORT(hr);
  InitState();
  return SetState();
}

HRESULT BalloonCmd::WakeUp(LONG flags) {
  HRESULT hr = BeginUndoRecording(IDS_UNDO_BALLOON, 0);
  if (FAILED(hr)) REPORT(hr);
  if (FAILED(hr = KalMsgTarget::WakeUp(flags))) return REPORT(hr);
  ShowRibbon();
  return S_OK;
}

HRESULT BalloonCmd::Sleep(LONG flags) {
  if (flags & kVexFinalSleep) ExchangePreferences(1);
  HRESULT hr = ElementCleanup();
  HRESULT slept = KalMsgTarget::Sleep(flags);
  if (FAILED(slept)) REPORT(slept);
  EndUndoRecording(1);
  return FAILED(hr) ? hr : slept;
}

// ---- Preferences -----------------------------------------------------------------------------

HRESULT BalloonCmd::ExchangePreferences(int save) {
  KalPrefsAnnotation prefs;
  struct Key {
    int* member;
    int fallback;
    HRESULT (KalPrefsAnnotation::*get)(int*) const;
    HRESULT (KalPrefsAnnotation::*set)(int);
  } keys[] = {
      {&m_leaderLine, 1, &KalPrefsAnnotation::GetBalloonLeaderLine, &KalPrefsAnnotation::SetBalloonLeaderLine},
      {&m_breakLine, 0, &KalPrefsAnnotation::GetBalloonBreakLine, &KalPrefsAnnotation::SetBalloonBreakLine},
      {&m_chain, 0, &KalPrefsAnnotation::GetBalloonChain, &KalPrefsAnnotation::SetBalloonChain},
  };
  for (const Key& key : keys) {
    if (!save) {
      if (FAILED((prefs.*key.get)(key.member))) *key.member = key.fallback;
    } else if (HRESULT hr = (prefs.*key.set)(*key.member); FAILED(hr)) {
      return REPORT(hr);
    }
  }
  if (!save) {
    if (FAILED(prefs.GetBalloonHeight(&m_height))) m_height = 2.0;
    char* text = nullptr;
    m_text = SUCCEEDED(prefs.GetBalloonText(&text)) && text ? text : "";
    CoTaskMemFree(text);
  } else {
    if (HRESULT hr = prefs.SetBalloonHeight(m_height); FAILED(hr)) return REPORT(hr);
    if (HRESULT hr = prefs.SetBalloonText(m_text.c_str()); FAILED(hr)) return REPORT(hr);
  }
  Key more[] = {
      {&m_shape, 1, &KalPrefsAnnotation::GetBalloonShape, &KalPrefsAnnotation::SetBalloonShape},
      {&m_sides, 3, &KalPrefsAnnotation::GetBalloonSides, &KalPrefsAnnotation::SetBalloonSides},
      {&m_lengthRatio, 2, &KalPrefsAnnotation::GetBalloonLengthRatio, &KalPrefsAnnotation::SetBalloonLengthRatio},
  };
  for (const Key& key : more) {
    if (!save) {
      if (FAILED((prefs.*key.get)(key.member))) *key.member = key.fallback;
    } else if (HRESULT hr = (prefs.*key.set)(*key.member); FAILED(hr)) {
      return REPORT(hr);
    }
  }
  return S_OK;
}

// ---- State -----------------------------------------------------------------------------------

void BalloonCmd::InitState() {
  m_index = 0;
  m_valid[0] = m_valid[1] = 0;
  m_point[0] = m_point[1] = {0.0, 0.0};
  m_kind = 0;
  ReleaseAndClear(m_located);
}

HRESULT BalloonCmd::SetState() {
  if (m_chain && m_chainedTo) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_index == 0 ? 0 : 1]);
}

// The first element under the pointer that a balloon may point at (counted), or null.
IUnknown* BalloonCmd::TargetAt(POINT device) {
  VexLeafLocate2d locate;
  locate.SetInterface(IID_IVexGraphic);
  int zone = 4;
  KalPrefsTessel().GetToleranceZone(&zone);
  if (FAILED(locate.LocateElements(m_pView, 2, device, zone))) return nullptr;
  LONG count = 0;
  locate.GetCount(&count);
  IUnknown* found = nullptr;
  LONG position = 0;
  for (LONG i = 0; i < count && !found; ++i) {
    tagVexLOCATERESULT result;
    LONG next = 0;
    if (FAILED(locate.GetElement(position, &next, &result))) break;
    position = next;
    if (result.element && result.element != m_tempElement && AcceptBalloonTarget(result.element)) {
      result.element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&found));
    }
    if (result.element) result.element->Release();
    if (result.reference) result.reference->Release();
  }
  return found;
}

// ---- Pointer ---------------------------------------------------------------------------------

void BalloonCmd::OnMouseMove(UINT, CPoint point) {
  if (m_index != 1 || !m_tempElement) return;
  if (FAILED(DCToModel(point, &m_point[1]))) return;
  IVexLeader* leader = nullptr;
  if (SUCCEEDED(m_tempElement->QueryInterface(IID_IVexLeader, reinterpret_cast<void**>(&leader)))) {
    leader->MoveOpenEnd(m_point[1].x, m_point[1].y, 0.0, 0);
    leader->Release();
  }
  DrawDynamicLists();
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
    m_point[1] = model;
    m_valid[1] = 1;
    OnMouseMove(0, point);
    Commit();
    SetState();
    return;
  }
  m_point[0] = model;
  m_valid[0] = 1;
  ReleaseAndClear(m_located);
  m_located = TargetAt(point);
  IUnknown* anchor = m_located;
  IVexBalloon* onBalloon = nullptr;
  if (m_chain && m_located && SUCCEEDED(m_located->QueryInterface(IID_IVexBalloon, reinterpret_cast<void**>(&onBalloon)))) {
    onBalloon->Release();
    m_kind = 2;
  } else if (m_chain && m_chainedTo) {
    anchor = m_chainedTo;
    m_kind = 2;
  } else if (!m_leaderLine && !m_located) {
    m_kind = 4;
  } else {
    m_kind = m_located ? 0 : 1;
  }
  if (FAILED(CreateBalloon(anchor, model))) {
    InitState();
    return;
  }
  if (m_kind == 2 || m_kind == 4) {
    Commit();
  } else {
    m_index = 1;
    m_point[1] = model;
  }
  SetState();
}

void BalloonCmd::OnRButtonUp(UINT, CPoint) {
  ElementCleanup();
  InitState();
  ReleaseAndClear(m_chainedTo);
  SetState();
  EndUndoRecording(1);
  BeginUndoRecording(IDS_UNDO_BALLOON, 0);
}

// ---- The balloon -----------------------------------------------------------------------------

HRESULT BalloonCmd::CreateBalloon(IUnknown* element, const tagGPosition2d& point) {
  IUnknown* container = nullptr;
  m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container));
  const tagGPosition position = NumPositionFrom2d(point);
  HRESULT hr = PixCreateBalloon(container, element, &position, 0, &m_tempElement);
  if (container) container->Release();
  if (FAILED(hr) || !m_tempElement) return REPORT(FAILED(hr) ? hr : E_POINTER);
  return ApplyValues();
}

HRESULT BalloonCmd::ApplyValues() {
  if (!m_tempElement) return S_OK;
  IVexBalloon* balloon = nullptr;
  if (SUCCEEDED(m_tempElement->QueryInterface(IID_IVexBalloon, reinterpret_cast<void**>(&balloon)))) {
    balloon->SetShape(m_shape);
    if (m_shape == 2) balloon->SetSides(m_sides);
    balloon->SetHeight(m_height);
    BSTR text = SysAllocString(resfile::Utf8ToWideLossy(m_text).c_str());
    balloon->SetText(text);
    SysFreeString(text);
    balloon->Release();
  }
  IVexLeader* leader = nullptr;
  if (SUCCEEDED(m_tempElement->QueryInterface(IID_IVexLeader, reinterpret_cast<void**>(&leader)))) {
    leader->SetBreakLine(m_breakLine);
    leader->SetLeaderLine(m_kind == 2 ? 0 : m_leaderLine);
    leader->Release();
  }
  DrawDynamicLists();
  return S_OK;
}

HRESULT BalloonCmd::Commit() {
  HRESULT hr = EngRecompute();
  if (FAILED(hr)) REPORT(hr);
  ReleaseAndClear(m_chainedTo);
  if (m_chain) {
    m_chainedTo = m_tempElement;
    m_tempElement = nullptr;
  }
  ReleaseAndClear(m_tempElement);
  InitState();
  EndUndoRecording(0);
  BeginUndoRecording(IDS_UNDO_BALLOON, 0);
  return hr;
}

HRESULT BalloonCmd::ElementCleanup() {
  HRESULT hr = S_OK;
  if (m_tempElement) {
    hr = EngDeleteObject(m_tempElement);
    if (FAILED(hr)) REPORT(hr);
    ReleaseAndClear(m_tempElement);
  }
  DrawDynamicLists();
  return hr;
}

// ---- Ribbon ----------------------------------------------------------------------------------

void BalloonCmd::SetCheck(UINT id, int on) {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  if (CWnd* box = m_pValueRibbon->GetDlgItem(id)) box->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

void BalloonCmd::EnableControl(UINT id, bool enabled) {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  if (CWnd* control = m_pValueRibbon->GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

// Shape 0 (no shape) always has its leader line, and no height of its own.
void BalloonCmd::ShowRibbon() {
  if (!m_pValueRibbon) return;
  m_pValueRibbon->SetDoubleValue(IDC_BALLOON_HEIGHT, m_height, 0);
  m_pValueRibbon->SetDoubleValue(IDC_BALLOON_SIDES, m_sides, 0);
  SetCheck(IDC_BALLOON_LEADER_LINE, m_leaderLine);
  SetCheck(IDC_BALLOON_BREAK_LINE, m_breakLine);
  SetCheck(IDC_BALLOON_CHAIN, m_chain);
  EnableControl(IDC_BALLOON_LEADER_LINE, m_shape != 0);
  EnableControl(IDC_BALLOON_HEIGHT, m_shape != 0);
  EnableControl(IDC_BALLOON_BREAK_LINE, m_leaderLine != 0);
  EnableControl(IDC_BALLOON_SIDES, m_shape == 2);
}

LRESULT BalloonCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  double value = 0.0;
  m_pValueRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  if (fieldId == IDC_BALLOON_HEIGHT) {
    if (value == 0.0) {
      RefuseTypedValue(IDC_BALLOON_HEIGHT, m_height, 0);
      return 1;
    }
    m_height = std::fabs(value);
    m_pValueRibbon->SetDoubleValue(IDC_BALLOON_HEIGHT, m_height, 0);
  } else if (fieldId == IDC_BALLOON_SIDES) {
    const double sides = std::trunc(value);
    if (!(sides >= 3 && sides <= 18)) {
      RefuseTypedValue(IDC_BALLOON_SIDES, m_sides, 0);
      return 1;
    }
    m_sides = static_cast<int>(sides);
    m_pValueRibbon->SetDoubleValue(IDC_BALLOON_SIDES, m_sides, 0);
  } else {
    return 0;
  }
  ApplyValues();
  return 1;
}

void BalloonCmd::OnTextChange() {
  if (!m_pValueRibbon || !m_pValueRibbon->GetSafeHwnd()) return;
  CWnd* edit = m_pValueRibbon->GetDlgItem(IDC_BALLOON_TEXT);
  if (!edit) return;
  wchar_t buffer[256] = {};
  edit->GetWindowText(buffer, 256);
  m_text = resfile::WideToUtf8Lossy(buffer);
  ApplyValues();
}

void BalloonCmd::OnLeaderLine() {
  if (m_shape == 0) return;
  m_leaderLine = !m_leaderLine;
  if (!m_leaderLine) m_breakLine = 0;
  SetCheck(IDC_BALLOON_BREAK_LINE, m_breakLine);
  EnableControl(IDC_BALLOON_BREAK_LINE, m_leaderLine != 0);
  ApplyValues();
}

void BalloonCmd::OnBreakLine() {
  m_breakLine = !m_breakLine;
  ApplyValues();
}

void BalloonCmd::OnChain() {
  m_chain = !m_chain;
  if (!m_chain) ReleaseAndClear(m_chainedTo);
  SetState();
}
