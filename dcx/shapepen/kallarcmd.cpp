/*
 * Drives a line command and a tangent arc command as sub-commands and joins what they place into
 * one chain. Init creates both and leaves the line current; after that the client callbacks and
 * the ribbon handlers lead to SwitchTo when the other sub-command is to take over. ElementPlaced
 * keeps the last element, its end point and the key point of that end, and SwitchTo passes these
 * on. ResetChain has to clear this shared state when a chain closes or is restarted, or the next
 * line would begin at an old end.
 */
#include "kallarcmd.h"

#include <string>

#include "afx/targetref.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "shapeids.h"
#include "planar/arcs.h"
#include "planar/lines.h"
#include "planar/records.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\shapepen\\KALLARCMD"

namespace {

// Key points of a placed element at its end: a line's end, an arc's end.
constexpr LONG kLineEndKeyPoint = 1;
constexpr LONG kArcEndKeyPoint = 2;

// The driver's ribbon is put to sleep on every sleep that sets these flags and woken
// likewise: the final sleep or first wake and the put aside.
constexpr LONG kRibbonSleepFlags = kVexFinalSleep | kVexSleepAside;

}  // namespace

IMPLEMENT_VEX_COMMAND(KalLineArcCmd, KalCmdDriver, CLSID_KalLineArcCmd, kLineArcProgId)

BEGIN_MESSAGE_MAP(KalLineArcCmd, KalCmdDriver)
  ON_MESSAGE(VexRibbonAccelerator, OnRibbonAccelerator)
  ON_COMMAND(IDC_LINEARC_ARC, OnArc)
  ON_COMMAND(IDC_LINEARC_LINE, OnLine)
END_MESSAGE_MAP()

KalLineArcCmd::KalLineArcCmd() { CmdInit(); }

KalLineArcCmd::KalLineArcCmd(IUnknown* outer) : KalCmdDriver(outer) { CmdInit(); }

void KalLineArcCmd::CmdInit() {
  EnableAutomation();
  // Both constructors come through here, so an object takes one module lock, which its destructor
  // gives back.
  CmdFrameLockModule();
}

KalLineArcCmd::~KalLineArcCmd() {
  // The sub-commands go while the module is still locked.
  m_pLinePlacement.reset();
  m_pLineCmd.reset();
  m_pArcPlacement.reset();
  m_pArcCmd.reset();
  m_pTangentElement.reset();
  m_pDriverRibbon.reset();
  CmdFrameUnlockModule();
}

int KalLineArcCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalLineArcCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalCmdDriver::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  MakeStandardRibbon(IDD_STANDARD_OPEN);
  m_pDriverRibbon.reset();
  m_pDriverRibbon =
      afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, IDD_LINEARC_RIBBON, resources, nullptr));
  // The chain is reset before the sub-commands exist, so the line is current from the start. The
  // line command gets the caller's arguments, the arc command its own argument for the tangent
  // construction.
  ResetChain();
  if (FAILED(hr = CreateSubCommand(CLSID_KalLineCmd, m_pLineCmd, m_pLinePlacement))) return hr;
  m_pLineCmd->Init(document, view, arguments);
  hr = CreateSubCommand(CLSID_KalArcCmd, m_pArcCmd, m_pArcPlacement);
  if (FAILED(hr)) return hr;
  m_pArcCmd->Init(document, view, kArcTangentArgument);
  return hr;
}

// A sub-command shows its value ribbon but no standard ribbon (the driver's is shown), takes
// no free-hand strokes, and tells this driver of its progress.
HRESULT KalLineArcCmd::CreateSubCommand(REFCLSID clsid, com::Ref<IVexCommand>& command,
                                        com::Ref<IVexPlacementCommand>& placement) {
  placement.reset();
  HRESULT hr = CreateCmd(clsid, command.put(), placement.put());
  if (FAILED(hr)) return hr;
  placement->SetShowRibbonBar(0, 1);
  placement->SetAllowFreeForm(0);
  placement->SetClient(GetClientInterface());
  return hr;
}

bool KalLineArcCmd::DriverRibbonShown() const {
  return m_pDriverRibbon && m_pDriverRibbon->IsBuilt() && IsWindow(m_pDriverRibbon->GetSafeHwnd());
}

HRESULT KalLineArcCmd::WakeUp(LONG flags) {
  if (!DriverRibbonShown()) return S_OK;
  HRESULT hr = KalCmdDriver::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (flags & kRibbonSleepFlags) m_pDriverRibbon->WakeUp(kVexWakeAgain);
  if (Command(m_current) && Placement(m_current)) hr = StartCmd(Command(m_current), Placement(m_current), flags);
  SetClientOfBoth(GetClientInterface());
  return hr;
}

HRESULT KalLineArcCmd::Sleep(LONG flags) {
  if (!DriverRibbonShown()) return S_OK;
  // The clients are taken away before anything is stopped, so that a sub-command has no driver to
  // report to while it goes to sleep. WakeUp sets them again as its last step.
  SetClientOfBoth(nullptr);
  StopCmd(flags);
  if (flags & kVexFinalSleep) {
    // The sub-command that is not current gets its final sleep too.
    SwitchTo(m_current == kArc ? kLine : kArc, 0);
    StopCmd(flags);
  }
  if (flags & kRibbonSleepFlags) m_pDriverRibbon->Sleep(kVexSleepForNow);
  // Without the ribbon DriverRibbonShown is false, so a later WakeUp or Sleep returns S_OK at once
  // until Init has built a new one.
  if (flags & kVexFinalSleep) m_pDriverRibbon.reset();
  return KalCmdDriver::Sleep(flags);
}

void KalLineArcCmd::SetClientOfBoth(IVexPlacementCommandClient* client) {
  if (m_pLinePlacement) m_pLinePlacement->SetClient(client);
  if (m_pArcPlacement) m_pArcPlacement->SetClient(client);
}

// ---- The chain -------------------------------------------------------------------------------

void KalLineArcCmd::ResetChain() {
  m_current = kLine;
  m_tangentKeyPoint = kLineEndKeyPoint;
  m_pTangentElement.reset();
  m_firstOfChain = true;
}

// The target becomes the active sub-command, restarted; once the chain has begun, a change
// of sub-command hands the new one the last end point and the element it ends.
HRESULT KalLineArcCmd::SwitchTo(int target, LONG startFlags) {
  IVexCommand* command = Command(target);
  IVexPlacementCommand* placement = Placement(target);
  // A missing sub-command is no error here: nothing is started and m_current stays as it is.
  if (!command || !placement) return S_OK;
  HRESULT hr = StartCmd(command, placement, startFlags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = placement->ResetCommand())) return REPORT(hr);
  // This test needs the old m_current, which is why the member is updated only afterwards. In a
  // new chain there is no end to hand over, and restarting the current sub-command hands over
  // nothing either. The point goes first, then the element it ends, with key point 1 for a line or
  // 2 for an arc.
  if (!m_firstOfChain && target != m_current) {
    SetPoint(0, m_handOver);
    if (m_pTangentElement) SetTangentElement(m_pTangentElement.get(), m_handOver, m_tangentKeyPoint);
  }
  m_current = target;
  return S_OK;
}

HRESULT KalLineArcCmd::ReadEnds(IUnknown* element, tagGPosition2d* start, tagGPosition2d* end, LONG* keyPoint) {
  int status = 0;
  // The element is tried as a line first and then as an arc; one that offers neither interface
  // fails with the error of the second query. Callers may use the results only on success.
  if (auto line = COM_QUERY_AS(IVexLineGeometry, element)) {
    G2dLine record{};
    HRESULT hr = line->GetLine(&record);
    if (FAILED(hr)) return hr;
    G2dLineEndPoints(&record, start, end, &status);
    *keyPoint = kLineEndKeyPoint;
    return status ? E_FAIL : S_OK;
  }
  HRESULT hr = S_OK;
  auto arc = COM_QUERY_AS(IVexArcGeometry, element, &hr);
  if (FAILED(hr)) return hr;
  G2dArc record{};
  if (FAILED(hr = arc->GetArc(&record))) return hr;
  G2dArcEndPoints(&record, start, end, &status);
  if (status) return E_FAIL;
  tagGPosition2d tangent{};
  G2dArcEndTangent(&record, 1, &tangent, &status);
  *keyPoint = kArcEndKeyPoint;
  return status ? E_FAIL : S_OK;
}

// ---- Client callbacks ------------------------------------------------------------------------

HRESULT KalLineArcCmd::ElementPlaced(IUnknown* element) {
  if (!element) return REPORT(E_POINTER);
  tagGPosition2d start{}, end{};
  LONG keyPoint = kLineEndKeyPoint;
  HRESULT hr = ReadEnds(element, &start, &end, &keyPoint);
  if (FAILED(hr)) return REPORT(hr);
  // The chain state changes only once the ends have been read, so a failed read leaves the chain
  // as it was.
  m_tangentKeyPoint = keyPoint;
  m_handOver = end;
  m_pTangentElement = com::Ref<IUnknown>(element);
  bool closed = false;
  if (m_firstOfChain) {
    m_firstOfChain = false;
    m_chainStart = start;
  } else {
    // A chain can close only from its second element on. After a line from (0,0) to (4,0) the
    // chain start is (0,0); an arc that then ends at (0,0) closes the chain, one that ends at
    // (4,2) does not.
    closed = NumPoints2dEqual(m_chainStart, end) != 0;
  }
  // ResetChain makes the line current, so after a closing arc the test of m_current below no
  // longer sees the arc; that is why closed is tested beside it. The reset also keeps SwitchTo
  // from handing the old end to the new chain.
  if (closed) ResetChain();
  // The line goes on by itself after a line; after an arc, or a closed chain, it takes over.
  if (m_current == kArc || closed) return SwitchTo(kLine, 1);
  return S_OK;
}

HRESULT KalLineArcCmd::RibbonMade(REFCLSID command, VexRibbon* ribbon) {
  if (!ribbon) return REPORT(E_POINTER);
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return E_FAIL;
  GUserText arcKey;
  // OnRibbonAccelerator tells the two keys apart by position, 0 for the line and 1 for the arc.
  // The line's string must therefore be loaded first and be one character long.
  m_accelerators.LoadStringResource(resources, IDS_LINEARC_LINE_KEY);
  m_accelerators.ToUpper(0);
  arcKey.LoadStringResource(resources, IDS_LINEARC_ARC_KEY);
  arcKey.ToUpper(0);
  m_accelerators += arcKey;
  std::string ansi(static_cast<size_t>(m_accelerators.GetBytesNeededForCodePage(CP_ACP)), '\0');
  HRESULT hr = m_accelerators.GetDataAsCodePage(CP_ACP, ansi.data(), static_cast<int>(ansi.size()));
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = ribbon->SetAccelerators(m_accelerators.Length(), ansi.c_str()))) return REPORT(hr);
  if (FAILED(hr = ribbon->SetCmdForAccelerators(this))) return REPORT(hr);
  return S_OK;
}

HRESULT KalLineArcCmd::Restarted() {
  // Read before ResetChain, which makes the line current and would hide that the arc has to be
  // replaced.
  bool arcWasCurrent = m_current == kArc;
  ResetChain();
  return arcWasCurrent ? SwitchTo(kLine, 1) : S_OK;
}

HRESULT KalLineArcCmd::ValueEntered(LONG fieldId, double value) { return S_OK; }

// ---- Switching -------------------------------------------------------------------------------

LRESULT KalLineArcCmd::OnRibbonAccelerator(WPARAM character, LPARAM) {
  const std::wstring& keys = m_accelerators.Str();
  if (keys.size() > 1 && character == static_cast<WPARAM>(keys[1]))
    OnArc();
  else if (!keys.empty() && character == static_cast<WPARAM>(keys[0]))
    OnLine();
  return 0;
}

void KalLineArcCmd::OnArc() {
  // SwitchTo resets its target even when that is already current, so a request for the active
  // sub-command has to stop here or it would lose its input.
  if (m_current == kLine) SwitchTo(kArc, 1);
}

void KalLineArcCmd::OnLine() {
  if (m_current == kArc) SwitchTo(kLine, 1);
}
