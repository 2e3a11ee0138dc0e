/*
 * Shows the common style and options of the selected leaders on the ribbon and writes back one
 * control's value at a time. SetupModify fills m_styleName and m_options from the first leader,
 * drops what the others do not share and calls ShowRibbon. A click or style pick updates the
 * member first, then ApplyRibbonChange runs ApplyTo on the selected leaders, which reads that
 * member again. PlaceEnd serves drags and takes the start lock from the same options.
 */
#include "modldrcmd.h"

#include <algorithm>

#include "annotrib.h"
#include "annstyle.h"
#include "annottgt.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/dimension_style_interfaces.h"
#include "resfile/utf8.h"
#include "win/api.h"

namespace {

// The order is shared by m_options and ModifyLeaderValues::options, and OptionOf takes the id
// minus IDC_LEADER_BREAK_LINE as the index, so the ids must be consecutive in this order: auto
// shape is 1, start lock 4.
constexpr UINT kModifyLeaderOptionIds[] = {IDC_LEADER_BREAK_LINE, IDC_LEADER_AUTO_SHAPE, IDC_LEADER_DIRECTION_LOCK,
                                           IDC_LEADER_CONNECT_LOCK, IDC_LEADER_START_LOCK};
const IID* const kModifyLeaderGeometry[] = {&IID_IVexGraphicContainer, &IID_IVexGeometry2d};

// What one leader shows on the ribbon.
struct ModifyLeaderValues {
  std::string style;
  int options[5] = {};
};

HRESULT ReadLeaderValues(IVexLeader* leader, IVexDimensionFormat* format,
                         ModifyLeaderValues* values) {
  BSTR name = nullptr;
  HRESULT hr = format->GetStyleName(&name);
  values->style = name ? resfile::WideToUtf8Lossy(name) : "";
  SysFreeString(name);
  LONG breakLine = 0, lock = 0, connect = 0, start = 0;
  if (SUCCEEDED(hr)) hr = leader->GetBreakLine(&breakLine);
  if (SUCCEEDED(hr)) hr = leader->GetDirectionLock(&lock);
  if (SUCCEEDED(hr)) hr = leader->GetConnectFlags(&connect);
  if (SUCCEEDED(hr)) hr = leader->GetStartFlags(&start);
  values->options[0] = breakLine == -1;
  // The support face only sets the auto shape connection: the connect-end flags tell it.
  values->options[1] = (connect & kLeaderAutoShapeConnection) == kLeaderAutoShapeConnection;
  // Only 3 counts as locked, the value ApplyTo writes; a lock of 1 shows as unchecked.
  values->options[2] = lock == 3;
  values->options[3] = (connect & kLeaderAttachmentLock) != 0;
  values->options[4] = (start & kLeaderAttachmentLock) != 0;
  return hr;
}

// Sets or clears bits in the low byte and keeps the rest: flags 0x104 with bits 0x02 turned on
// give 0x106, and turned off again 0x104. The bits must lie within 0xFF; a higher one could be set
// but not cleared.
LONG WithBits(LONG flags, LONG bits, bool on) {
  const LONG low = on ? ((flags & 0xFF) | bits) : ((flags & 0xFF) & ~bits);
  return (flags & ~0xFF) | low;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(ModifyLeaderCmd, AnnotateModify, CLSID_ModifyLeaderCmd, kModifyLeaderProgId)

BEGIN_MESSAGE_MAP(ModifyLeaderCmd, AnnotateModify)
  ON_CBN_SELCHANGE(IDC_LEADER_STYLE, OnStylePicked)
  ON_COMMAND_RANGE(IDC_LEADER_BREAK_LINE, IDC_LEADER_START_LOCK, OnOption)
END_MESSAGE_MAP()

ModifyLeaderCmd::ModifyLeaderCmd() : AnnotateModify(CLSID_Leader, true, IDS_UNDO_MODIFY_LEADER) {}

HRESULT ModifyLeaderCmd::CreateRibbon(afx::TargetRef<AnnotateRibbon>& ribbon) {
  return MakeRibbon(IDD_LEADER_RIBBON, ribbon);
}

std::span<const IID* const> ModifyLeaderCmd::GeometryTargets() const { return kModifyLeaderGeometry; }

// ---- The selection into the ribbon -------------------------------------------------------------

HRESULT ModifyLeaderCmd::SetupModify() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  const VexSelection elements = SelectedElements();
  HRESULT hr = S_OK;
  // shared[0] is the style and shared[i + 1] is option i. The first leader's values go straight
  // into the members and the later leaders are compared with them there.
  bool first = true, shared[6] = {true, true, true, true, true, true};
  for (const com::Ref<IUnknown>& element : elements) {
    auto leader = COM_QUERY_AS(IVexLeader, element.get());
    auto support = COM_QUERY_AS(IVexLeaderSupport, element.get());
    auto format = COM_QUERY_AS(IVexDimensionFormat, element.get());
    ModifyLeaderValues values;
    const bool isLeader = leader && support && format;
    if (isLeader) hr = ReadLeaderValues(leader.get(), format.get(), &values);
    if (!isLeader) {
      hr = ClearRibbon(elements.size());
      break;
    }
    if (first) {
      first = false;
      m_styleName = values.style;
      std::copy(std::begin(values.options), std::end(values.options), m_options);
      LocateFirstSelected(element.get(), static_cast<LONG>(elements.size()));
      continue;
    }
    shared[0] = shared[0] && values.style == m_styleName;
    for (int i = 0; i < 5; ++i) shared[i + 1] = shared[i + 1] && values.options[i] == m_options[i];
  }
  if (elements.empty()) CleanAndHideHandles();
  if (hr == 1 || FAILED(hr)) return hr;
  if (!shared[0]) m_styleName.clear();
  for (int i = 0; i < 5; ++i)
    if (!shared[i + 1]) m_options[i] = BST_UNCHECKED;
  return ShowRibbon();
}

// A selection that holds anything but leaders shows nothing.
HRESULT ModifyLeaderCmd::ClearRibbon(size_t selected) {
  if (selected == 1) CleanAndHideHandles();
  m_styleName.clear();
  for (int& option : m_options) option = BST_UNCHECKED;
  ShowRibbon();
  return 1;
}

HRESULT ModifyLeaderCmd::ShowRibbon() {
  CWnd* combo = RibbonControl(IDC_LEADER_STYLE);
  if (!combo) return REPORT(E_OUTOFMEMORY);
  for (int i = 0; i < 5; ++i) {
    if (!RibbonControl(kModifyLeaderOptionIds[i])) return REPORT(E_OUTOFMEMORY);
    SetCheck(kModifyLeaderOptionIds[i], m_options[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  HRESULT hr = AnnotateStyleCombo::FillStyleCombo(m_pDocument, CLSID_DimensionStyle, combo);
  combo->SetWindowText(resfile::Utf8ToWideLossy(m_styleName).c_str());
  return hr;
}

// ---- Ribbon changes ------------------------------------------------------------------------------

int& ModifyLeaderCmd::OptionOf(UINT id) { return m_options[id - IDC_LEADER_BREAK_LINE]; }

void ModifyLeaderCmd::OnOption(UINT id) {
  int& option = OptionOf(id);
  // option refers into m_options and has to change before ApplyRibbonChange, since ApplyTo reads
  // the new state from there.
  option = option == 1 ? 0 : 1;
  ApplyRibbonChange(id);
  Display();
  DrawDynamicLists();
}

void ModifyLeaderCmd::OnStylePicked() {
  CWnd* combo = RibbonControl(IDC_LEADER_STYLE);
  if (!combo) {
    REPORT(E_OUTOFMEMORY);
    return;
  }
  const LRESULT row = combo->SendMessage(CB_GETCURSEL);
  if (row == CB_ERR) return;
  wchar_t name[261] = {};
  // CB_GETLBTEXT copies without a limit, so a name longer than 260 characters, which would leave
  // no room for the terminator, is not taken.
  if (combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(row)) >= 261) return;
  combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name));
  m_styleName = resfile::WideToUtf8Lossy(name);
  ApplyRibbonChange(IDC_LEADER_STYLE);
  Display();
  DrawDynamicLists();
}

HRESULT ModifyLeaderCmd::ApplyRibbonChange(UINT controlId) {
  // Once the change is begun, EndRibbonChange is called in either case and gets the first failure;
  // leaders after a failed one are skipped.
  HRESULT hr = BeginRibbonChange();
  if (FAILED(hr)) return hr;
  for (const com::Ref<IUnknown>& element : SelectedElements())
    if (SUCCEEDED(hr)) hr = ApplyTo(element.get(), controlId);
  if (FAILED(hr)) REPORT(hr);
  return EndRibbonChange(hr);
}

// An element without the interface a change needs is left alone.
HRESULT ModifyLeaderCmd::ApplyTo(IUnknown* element, UINT controlId) {
  if (controlId == IDC_LEADER_STYLE) {
    auto format = COM_QUERY_AS(IVexDimensionFormat, element);
    if (!format || m_styleName.empty()) return S_OK;
    BSTR name = SysAllocString(resfile::Utf8ToWideLossy(m_styleName).c_str());
    HRESULT hr = format->SetStyleName(name);
    SysFreeString(name);
    return hr;
  }
  auto leader = COM_QUERY_AS(IVexLeader, element);
  if (!leader) return S_OK;
  // OptionOf is valid for the five option ids alone, so the style has to be dealt with before this
  // line.
  const bool on = OptionOf(controlId) == 1;
  HRESULT hr = S_OK;
  LONG flags = 0;
  switch (controlId) {
    case IDC_LEADER_BREAK_LINE:
      hr = leader->SetBreakLine(on ? -1 : 0);
      break;
    case IDC_LEADER_DIRECTION_LOCK:
      hr = leader->SetDirectionLock(on ? 3 : 0);
      break;
    case IDC_LEADER_CONNECT_LOCK:
    case IDC_LEADER_AUTO_SHAPE:
      // Auto shape and attachment lock live in the same connect flags, so the flags are read first
      // and just the clicked option's bits change.
      hr = leader->GetConnectFlags(&flags);
      if (SUCCEEDED(hr))
        hr = leader->SetConnectFlags(
            WithBits(flags, controlId == IDC_LEADER_AUTO_SHAPE ? kLeaderAutoShapeConnection : kLeaderAttachmentLock, on));
      break;
    case IDC_LEADER_START_LOCK:
      hr = leader->GetStartFlags(&flags);
      if (SUCCEEDED(hr)) hr = leader->SetStartFlags(WithBits(flags, kLeaderAttachmentLock, on));
      break;
    default:
      break;
  }
  return hr;
}

// ---- Drags -----------------------------------------------------------------------------------------

// The start end takes geometry and containers, the last vertex objects; the inner vertices
// only move.
HRESULT ModifyLeaderCmd::PlaceEnd(IUnknown* element, LONG handle, IUnknown* target, const tagGPosition2d& point) {
  auto leader = COM_QUERY_AS(IVexLeader, element);
  if (!leader) return E_NOINTERFACE;
  auto dispatch = target ? COM_QUERY_AS(IDispatch, target) : com::Ref<IDispatch>();
  HRESULT hr = S_OK;
  if (handle == 0) {
    // The point is set before the attachment; without a target that offers IDispatch, setting the
    // point is all that happens.
    hr = leader->SetStartPoint(point);
    if (SUCCEEDED(hr) && dispatch) hr = leader->AttachStart(dispatch.get());
    // The start lock shown on the ribbon is written after the attachment, with the other flags
    // kept.
    LONG flags = 0;
    if (SUCCEEDED(hr) && dispatch && SUCCEEDED(hr = leader->GetStartFlags(&flags)))
      hr = leader->SetStartFlags(WithBits(flags, kLeaderAttachmentLock, m_options[4] == 1));
  } else if (dispatch) {
    // Any handle but 0 is treated as the connect end here, and it is attached after its point is
    // set.
    hr = leader->SetConnectPoint(point);
    if (SUCCEEDED(hr)) hr = leader->AttachConnect(dispatch.get());
  } else {
    hr = S_FALSE;  // a free last vertex moves as any other
  }
  return hr;
}
