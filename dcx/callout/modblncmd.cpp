/*
 * Shows the common values of the selected balloons on the ribbon and writes ribbon edits back to
 * them. ReadSelection compares the balloons and fills the members, which ShowRibbon then copies to
 * the controls. Each edit handler sets a bit in m_changed and calls ApplyChanges, which passes the
 * balloons to ApplyTo between BeginRibbonChange and EndRibbonChange. Edits are taken only while
 * Listening holds, so notifications are ignored while the command sleeps or fills its own
 * controls. PlaceEnd handles dropped leader ends separately and uses no ribbon state.
 */
#include "modblncmd.h"

#include "annotrib.h"
#include "annstyle.h"
#include "blnowner.h"
#include "annottgt.h"
#include "basekit/units.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/dimension_style_interfaces.h"
#include "resfile/utf8.h"
#include "verbframe/messages.h"
#include "win/api.h"

namespace {

const IID* const kModifyBalloonGeometry[] = {&IID_IVexGeometry2d};

// What one balloon shows on the ribbon.
struct ModifyBalloonValues {
  // These defaults stand wherever a value is not read: sides stays 3 for a shape that is not the
  // polygon, so two such balloons compare equal on sides.
  LONG shape = 1;
  LONG sides = 3;
  double height = 2.0;
  std::string text;
  int leaderLine = BST_UNCHECKED;
  int breakLine = BST_UNCHECKED;
  std::string style;
};

std::string ModifyBalloonText(BSTR text) { return text ? resfile::WideToUtf8Lossy(text) : std::string(); }

// The balloon calls stop at the first failure, which is the result. The leader and style reads are
// extras: an element without those interfaces keeps the defaults, and their results do not reach
// the caller.
HRESULT ReadBalloonValues(IUnknown* element, IVexBalloon* balloon, ModifyBalloonValues* values) {
  HRESULT hr = balloon->GetShape(&values->shape);
  if (SUCCEEDED(hr) && values->shape == kBalloonPolygonShape) hr = balloon->GetSides(&values->sides);
  if (SUCCEEDED(hr)) hr = balloon->GetHeight(&values->height);
  BSTR text = nullptr;
  if (SUCCEEDED(hr)) hr = balloon->GetText(&text);
  values->text = ModifyBalloonText(text);
  SysFreeString(text);
  if (auto leader = COM_QUERY_AS(IVexLeader, element)) {
    LONG line = 0, breakLine = 0;
    leader->GetLeaderLine(&line);
    leader->GetBreakLine(&breakLine);
    values->leaderLine = line == -1 ? BST_CHECKED : BST_UNCHECKED;
    values->breakLine = breakLine == -1 ? BST_CHECKED : BST_UNCHECKED;
  }
  if (auto format = COM_QUERY_AS(IVexDimensionFormat, element)) {
    BSTR name = nullptr;
    format->GetStyleName(&name);
    values->style = ModifyBalloonText(name);
    SysFreeString(name);
  }
  return hr;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(ModifyBalloonCmd, AnnotateModify, CLSID_ModifyBalloonCmd, kModifyBalloonProgId)

BEGIN_MESSAGE_MAP(ModifyBalloonCmd, AnnotateModify)
  ON_MESSAGE(VexValueEntered, OnTypedValue)
  ON_CBN_SELCHANGE(IDC_BALLOON_STYLE, OnStylePicked)
  ON_EN_CHANGE(IDC_BALLOON_TEXT, OnTextChange)
  ON_BN_CLICKED(IDC_BALLOON_SHAPE, OnShapeButton)
  ON_CBN_SELCHANGE(IDC_BALLOON_SHAPE_SET, OnShapePicked)
  ON_BN_CLICKED(IDC_BALLOON_BREAK_LINE, OnBreakLine)
END_MESSAGE_MAP()

ModifyBalloonCmd::ModifyBalloonCmd() : AnnotateModify(CLSID_Balloon, false, IDS_UNDO_MODIFY_BALLOON) {}

HRESULT ModifyBalloonCmd::CreateRibbon(afx::TargetRef<AnnotateRibbon>& ribbon) {
  return m_shapes.Create(m_pDocument, this, m_shape, ribbon);
}

HRESULT ModifyBalloonCmd::WakeUp(LONG flags) {
  HRESULT hr = AnnotateModify::WakeUp(flags);
  // Set after the base has woken, so control notifications that arrive during its wake-up are
  // ignored by Listening.
  m_awake = true;
  return hr;
}

HRESULT ModifyBalloonCmd::Sleep(LONG flags) {
  m_awake = false;
  m_shapes.ShowShape(-1, m_sides);
  if (flags & kVexFinalSleep) m_shapes.Destroy();
  return KalModify::Sleep(flags);
}

std::span<const IID* const> ModifyBalloonCmd::GeometryTargets() const { return kModifyBalloonGeometry; }

// ---- The selection into the ribbon -------------------------------------------------------------

HRESULT ModifyBalloonCmd::SetupModify() {
  // SetWindowText on an edit control can raise EN_CHANGE at once. Without this flag, filling the
  // text field could run OnTextChange and write the shown text to all selected balloons.
  m_filling = true;
  HRESULT hr = ReadSelection();
  m_filling = false;
  return hr;
}

HRESULT ModifyBalloonCmd::ReadSelection() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  // Bits left over from an earlier selection must not be written to this one.
  m_changed = 0;
  const VexSelection elements = SelectedElements();
  ModifyBalloonValues common;
  // One mark per value, in the order shape, sides, height, text, leader line, break line, style.
  // The first balloon fills common and each later one can only clear marks: heights 3.0, 3.0 and
  // 4.0 clear shared[2], so m_height becomes 2.0.
  bool shared[7] = {true, true, true, true, true, true, true};
  HRESULT hr = S_OK;
  for (size_t i = 0; i < elements.size() && hr == S_OK; ++i) {
    IVexBalloon* balloon = ElementAs<IVexBalloon>(elements[i].get(), IID_IVexBalloon);
    if (!balloon) {
      if (elements.size() == 1) CleanAndHideHandles();
      for (bool& mark : shared) mark = false;
      // 1 is S_FALSE, a success code: the ribbon is still shown, with the defaults, and the caller
      // learns that the selection holds something other than balloons.
      hr = 1;
      break;
    }
    ModifyBalloonValues values;
    hr = ReadBalloonValues(elements[i].get(), balloon, &values);
    balloon->Release();
    if (FAILED(hr)) break;
    if (i == 0) {
      common = values;
      LocateFirstSelected(elements[i].get(), static_cast<LONG>(elements.size()));
      continue;
    }
    shared[0] = shared[0] && values.shape == common.shape;
    shared[1] = shared[1] && values.sides == common.sides;
    shared[2] = shared[2] && values.height == common.height;
    shared[3] = shared[3] && values.text == common.text;
    shared[4] = shared[4] && values.leaderLine == common.leaderLine;
    shared[5] = shared[5] && values.breakLine == common.breakLine;
    shared[6] = shared[6] && values.style == common.style;
  }
  if (elements.empty()) {
    CleanAndHideHandles();
    for (bool& mark : shared) mark = false;
  }
  m_shape = shared[0] ? static_cast<int>(common.shape) : 1;
  m_sides = shared[1] ? static_cast<int>(common.sides) : 3;
  m_height = shared[2] ? common.height : 2.0;
  m_text = shared[3] ? common.text : "";
  m_leaderLine = shared[4] ? common.leaderLine : BST_UNCHECKED;
  m_breakLine = shared[5] ? common.breakLine : BST_UNCHECKED;
  m_styleName = shared[6] ? common.style : "";
  // A failed read leaves the controls as they were, though the members have already been set. The
  // 1 for a selection with a non-balloon outranks whatever ShowRibbon returns.
  if (FAILED(hr)) return hr;
  HRESULT shown = ShowRibbon();
  return hr == 1 ? hr : shown;
}

HRESULT ModifyBalloonCmd::ShowRibbon() {
  CWnd* combo = RibbonControl(IDC_BALLOON_STYLE);
  CWnd* height = RibbonControl(IDC_BALLOON_HEIGHT);
  CWnd* text = RibbonControl(IDC_BALLOON_TEXT);
  CWnd* leaderLine = RibbonControl(IDC_BALLOON_LEADER_LINE);
  CWnd* breakLine = RibbonControl(IDC_BALLOON_BREAK_LINE);
  CWnd* shapeButton = RibbonControl(IDC_BALLOON_SHAPE);
  if (!combo || !height || !text || !leaderLine || !breakLine || !shapeButton) return REPORT(E_OUTOFMEMORY);
  HRESULT hr = AnnotateStyleCombo::FillStyleCombo(m_pDocument, CLSID_DimensionStyle, combo);
  combo->EnableWindow(TRUE);
  combo->SetWindowText(resfile::Utf8ToWideLossy(m_styleName).c_str());
  m_pValueRibbon->SetDoubleLockValue(IDC_BALLOON_HEIGHT, m_height, 0, 0);
  height->EnableWindow(m_shape != 0);
  text->SetWindowText(resfile::Utf8ToWideLossy(m_text).c_str());
  m_shapes.Select(m_shape);
  shapeButton->EnableWindow(TRUE);
  SetCheck(IDC_BALLOON_LEADER_LINE, m_leaderLine);
  // This button only displays the state: nothing in this class's message map handles it, and
  // m_leaderLine changes solely when the selection is read.
  leaderLine->EnableWindow(FALSE);
  SetCheck(IDC_BALLOON_BREAK_LINE, m_breakLine);
  breakLine->EnableWindow(TRUE);
  m_shapes.ShowShape(m_shape, m_sides);
  return hr;
}

// ---- Changes -----------------------------------------------------------------------------------------

HRESULT ModifyBalloonCmd::ApplyChanges() {
  // Once this succeeds the function must reach EndRibbonChange, which receives the first failure;
  // after a failure the remaining balloons are skipped.
  HRESULT hr = BeginRibbonChange();
  if (FAILED(hr)) return hr;
  std::wstring text;
  if (m_changed & kChangedText) {
    CWnd* edit = RibbonControl(IDC_BALLOON_TEXT);
    if (!edit) hr = REPORT(E_OUTOFMEMORY);
    // The text comes straight from the control, cut to 255 characters plus the terminator, and is
    // read once for all balloons.
    wchar_t buffer[256] = {};
    if (edit) edit->GetWindowText(buffer, 256);
    text = buffer;
  }
  for (const com::Ref<IUnknown>& element : SelectedElements())
    if (SUCCEEDED(hr)) hr = ApplyTo(element.get(), text);
  m_changed = 0;
  return EndRibbonChange(hr);
}

// Writes just the values whose bits are set in m_changed, each step running only if the ones
// before it succeeded. Both interfaces are demanded up front, so a balloon without a leader face
// fails even for a height change, before anything is written to it.
HRESULT ModifyBalloonCmd::ApplyTo(IUnknown* element, const std::wstring& text) {
  auto balloon = COM_QUERY_AS(IVexBalloon, element);
  auto leader = COM_QUERY_AS(IVexLeader, element);
  HRESULT hr = balloon && leader ? S_OK : REPORT(E_NOINTERFACE);
  if (SUCCEEDED(hr) && (m_changed & kChangedShape)) hr = balloon->SetShape(m_shape);
  // Sides go after the shape and only to polygons. Switching to the polygon with m_sides at 3
  // calls SetShape, then SetSides(3); if 6 is then typed and taken, just kChangedSides is set and
  // SetSides(6) is called alone. For any other shape a typed side count stays in m_sides.
  if (SUCCEEDED(hr) && (m_changed & (kChangedShape | kChangedSides)) && m_shape == kBalloonPolygonShape)
    hr = balloon->SetSides(m_sides);
  if (SUCCEEDED(hr) && (m_changed & kChangedHeight)) hr = balloon->SetHeight(m_height);
  if (SUCCEEDED(hr) && (m_changed & kChangedText)) {
    BSTR typed = SysAllocString(text.c_str());
    hr = balloon->SetText(typed);
    SysFreeString(typed);
  }
  if (SUCCEEDED(hr) && (m_changed & kChangedLines)) {
    hr = leader->SetBreakLine(m_breakLine == BST_CHECKED ? -1 : 0);
    if (SUCCEEDED(hr)) hr = leader->SetLeaderLine(m_leaderLine == BST_CHECKED ? -1 : 0);
  }
  // An empty name stands for differing styles and is never written; an element without a dimension
  // format keeps its style without failing the change.
  if (SUCCEEDED(hr) && (m_changed & kChangedStyle) && !m_styleName.empty()) {
    if (auto format = COM_QUERY_AS(IVexDimensionFormat, element)) {
      BSTR name = SysAllocString(resfile::Utf8ToWideLossy(m_styleName).c_str());
      hr = format->SetStyleName(name);
      SysFreeString(name);
    }
  }
  return hr;
}

LRESULT ModifyBalloonCmd::OnTypedValue(WPARAM fieldId, LPARAM) {
  SetLock(static_cast<UINT>(fieldId), 0);
  return 0;
}

// A refused value beeps and the field shows the kept one again; nothing is changed.
HRESULT ModifyBalloonCmd::SetLock(UINT fieldId, LONG) {
  if (!Listening()) return 1;
  VexRibbon* ribbon = fieldId == IDC_BALLOON_SIDES ? m_shapes.SidesRibbon() : m_pValueRibbon.get();
  if (!ribbon) return 1;
  double value = 0.0;
  ribbon->GetDoubleValue(fieldId, &value);
  if (fieldId == IDC_BALLOON_HEIGHT) {
    const bool taken = TakeBalloonHeight(value, &m_height);
    ribbon->SetDoubleLockValue(fieldId, m_height, 0, 1);
    if (!taken) {
      Beep();
      return 1;
    }
    m_changed |= kChangedHeight;
  } else if (fieldId == IDC_BALLOON_SIDES) {
    const bool taken = TakeBalloonSides(value, &m_sides);
    ribbon->SetDoubleLockValue(fieldId, m_sides, 0, taken ? 0 : 1);
    if (!taken) {
      Beep();
      return 1;
    }
    m_changed |= kChangedSides;
  } else {
    return 1;
  }
  HRESULT hr = ApplyChanges();
  return FAILED(hr) ? hr : 1;
}

void ModifyBalloonCmd::OnStylePicked() {
  if (!Listening()) return;
  CWnd* combo = RibbonControl(IDC_BALLOON_STYLE);
  const LRESULT row = combo ? combo->SendMessage(CB_GETCURSEL) : CB_ERR;
  // CB_GETLBTEXT has no length limit, so the name is measured first: 260 characters and the
  // terminator fill the buffer, and a longer name is skipped.
  if (row != CB_ERR && combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(row)) < 261) {
    wchar_t name[261] = {};
    combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name));
    m_styleName = resfile::WideToUtf8Lossy(name);
    m_changed |= kChangedStyle;
    ApplyChanges();
  }
  Display();
  DrawDynamicLists();
}

void ModifyBalloonCmd::OnTextChange() {
  if (!Listening()) return;
  m_changed |= kChangedText;
  ApplyChanges();
}

void ModifyBalloonCmd::OnShapeButton() {
  if (Listening()) m_shapes.OpenPicker();
}

// Shape 0 has no outline and needs its leader line: refused while the line is off.
void ModifyBalloonCmd::OnShapePicked() {
  if (!Listening()) return;
  const int shape = m_shapes.Selected();
  if (shape >= 0 && shape != m_shape) {
    if (shape == 0 && m_leaderLine != BST_CHECKED) {
      m_shapes.Select(m_shape);
    } else {
      m_shape = shape;
      m_changed |= kChangedShape | (shape == kBalloonPolygonShape ? kChangedSides : 0);
      m_shapes.ShowShape(m_shape, m_sides);
      if (CWnd* height = RibbonControl(IDC_BALLOON_HEIGHT)) height->EnableWindow(m_shape != 0);
      ApplyChanges();
    }
  }
  Display();
  DrawDynamicLists();
}

void ModifyBalloonCmd::OnBreakLine() {
  if (!Listening()) return;
  // Where the balloons differ m_breakLine is unchecked, so the first click turns the break line on
  // for all of them.
  m_breakLine = m_breakLine == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  m_changed |= kChangedLines;
  ApplyChanges();
  Display();
  DrawDynamicLists();
}

// ---- Drags -----------------------------------------------------------------------------------------

HRESULT ModifyBalloonCmd::ReadStartAnchor(IUnknown* element, IUnknown** anchor) {
  *anchor = nullptr;
  return BalloonLeaderOwner(element).ReadAnchor(anchor);
}

// The anchor end re-attaches to a target through the balloon's leader owner; only
// IVexLeaderSupport also places it free. The last vertex goes through IVexLeaderSupport alone.
HRESULT ModifyBalloonCmd::PlaceEnd(IUnknown* element, LONG handle, IUnknown* target, const tagGPosition2d& point) {
  if (handle == 0) {
    const BalloonLeaderOwner owner(element);
    if (target && owner.Found()) return owner.Attach(target, point);
    // Without leader support a free drop changes nothing, yet it returns S_OK and not the S_FALSE
    // used below.
    if (!owner.IsLeaderSupport()) return S_OK;
  }
  auto support = COM_QUERY_AS(IVexLeaderSupport, element);
  if (!support) return S_FALSE;
  // A target without IDispatch is treated as no target, so the end is placed at the point.
  auto dispatch = target ? COM_QUERY_AS(IDispatch, target) : com::Ref<IDispatch>();
  HRESULT hr = S_OK;
  if (handle == 0)
    hr = dispatch ? support->AttachStartTo(dispatch.get(), point.x, point.y) : support->PlaceStart(point.x, point.y);
  else
    hr = dispatch ? support->AttachLastTo(dispatch.get(), point.x, point.y) : support->PlaceLast(point.x, point.y);
  return hr;
}
