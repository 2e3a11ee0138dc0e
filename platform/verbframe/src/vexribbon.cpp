/*
 * Hosts a command's dialog bar and keeps a value, a unit type and a lock for each edit field in
 * it. Input reaches a field through TypeInto or through messages from child controls; it is
 * parsed, stored and locked, and only then told to the command, which can read the value back.
 * Values set by the program take the other path and send no message. Living ribbons are kept in
 * one shared list, from which the awake ones are found, latest woken first.
 */
#include "verbframe/vexribbon.h"

#include <algorithm>
#include <cwctype>

#include "basekit/typed_value.h"
#include "basekit/units.h"
#include "verbframe/displaydump.h"
#include "verbframe/messages.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

namespace {

// Every ribbon alive, in order of construction.
std::vector<VexRibbon*>& LiveRibbons() {
  // A local static is built on first use, so the list does not depend on the order in which
  // globals are initialized.
  static std::vector<VexRibbon*> ribbons;
  return ribbons;
}

// Grows with each WakeUp, so a larger m_nWakeOrder means a later wake.
unsigned long g_wakeCounter = 0;

bool IsButton(HWND control) {
  wchar_t name[32] = {};
  GetClassName(control, name, 32);
  std::wstring upper(name);
  // Window class names ignore case, so the name is raised to upper case before it is compared.
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper == L"BUTTON" || upper == L"VEXBUTTON";
}

// Each button of the awake ribbons: whether it is checked and whether it is held pressed.
nlohmann::json ButtonsJson() {
  nlohmann::json buttons = nlohmann::json::object();
  std::vector<VexRibbon*> awake = VexRibbon::Awake();
  // Awake lists the latest woken first; walking it backwards writes that ribbon last, so its state
  // wins when two ribbons use the same control id.
  for (auto it = awake.rbegin(); it != awake.rend(); ++it) {
    if (!(*it)->IsBuilt()) continue;
    for (HWND child = GetWindow((*it)->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsButton(child)) continue;
      const LRESULT state = SendMessage(child, BM_GETSTATE, 0, 0);
      buttons[std::to_string(GetDlgCtrlID(child))] = {{"checked", (state & BST_CHECKED) != 0},
                                                      {"pressed", (state & BST_PUSHED) != 0}};
    }
  }
  return buttons;
}

const bool buttonsRegistered = verbframe::RegisterDisplayEntry("buttons", ButtonsJson);

}  // namespace

IMPLEMENT_DYNAMIC(VexRibbon, CDialogBar)

VexRibbon::VexRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, CWnd* hostBar)
    : m_pDocument(document), m_pCommand(command), m_nDialogId(dialogId) {
  // Without a host bar the ribbon makes a frame of its own to be the parent. If that fails too, no
  // bar is created.
  if (!hostBar && m_frame.CreateEx(0, nullptr, L"Ribbon", WS_OVERLAPPEDWINDOW, 0, 0, 800, 40, nullptr, nullptr))
    hostBar = &m_frame;
  // The bar starts hidden; WakeUp shows it.
  if (resources && hostBar && Create(resources, hostBar, dialogId, CBRS_TOP, dialogId)) ShowWindow(SW_HIDE);
  LiveRibbons().push_back(this);
}

VexRibbon::~VexRibbon() {
  // Leaves the list first, so Awake and AwakeWith cannot find a ribbon whose windows are going.
  // The bar is destroyed before the frame that may be its parent.
  std::erase(LiveRibbons(), this);
  if (m_hWnd) DestroyWindow();
  if (m_frame.m_hWnd) m_frame.DestroyWindow();
}

VexRibbon::Field* VexRibbon::FindField(UINT id) {
  auto it = std::find_if(m_fields.begin(), m_fields.end(), [id](const Field& f) { return f.id == id; });
  return it == m_fields.end() ? nullptr : &*it;
}

const VexRibbon::Field* VexRibbon::FindField(UINT id) const { return const_cast<VexRibbon*>(this)->FindField(id); }

HRESULT VexRibbon::AddEditField(UINT id) { return AddEditField(id, UOM_TYPE_LENGTH); }

HRESULT VexRibbon::AddEditField(UINT id, int unitType) {
  if (!IsBuilt() || !GetDlgItem(static_cast<int>(id))) return E_INVALIDARG;
  if (unitType != UOM_TYPE_LENGTH && unitType != UOM_TYPE_ANGLE && unitType != UOM_TYPE_AREA && unitType != kNumber)
    return E_INVALIDARG;
  // Adding a known id again changes only its unit type and rewrites its text; value, lock and
  // format stay, and S_FALSE tells the caller that the field was there.
  if (Field* existing = FindField(id)) {
    existing->unitType = unitType;
    ShowValue(*existing);
    return S_FALSE;
  }
  m_fields.push_back({id, unitType, 0.0, FALSE, kNumberDecimals});
  // The first field added takes the focus until another one is chosen.
  if (!m_nFocusField) m_nFocusField = id;
  ShowValue(m_fields.back());
  return S_OK;
}

HRESULT VexRibbon::GetDoubleValue(UINT id, double* value) const {
  const Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  if (!value) return E_POINTER;
  *value = field->value;
  return S_OK;
}

HRESULT VexRibbon::GetLockValue(UINT id, BOOL* locked) const {
  const Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  if (!locked) return E_POINTER;
  *locked = field->locked;
  return S_OK;
}

// Stores and shows the value without telling the command. focus only notes the field;
// SetCurrentFocus is what moves the keyboard focus there.
HRESULT VexRibbon::SetDoubleValue(UINT id, double value, BOOL focus) {
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  field->value = value;
  ShowValue(*field);
  if (focus) m_nFocusField = id;
  return S_OK;
}

HRESULT VexRibbon::SetFieldUnitType(UINT id, int unitType) {
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  field->unitType = unitType;
  return S_OK;
}

HRESULT VexRibbon::SetFieldFormat(UINT id, const tagUomFormat& format) {
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  field->ownFormat = true;
  field->format = format;
  return S_OK;
}

HRESULT VexRibbon::SetDoubleLockValue(UINT id, double value, BOOL locked, BOOL focus) {
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  // Any nonzero BOOL is stored as TRUE.
  field->locked = locked ? TRUE : FALSE;
  return SetDoubleValue(id, value, focus);
}

bool VexRibbon::Format(const Field& field, double value, GUserText& text) {
  if (field.unitType == kNumber) return FormatNumber(value, field.decimals, text) != 0;
  return FormatUnit(field.unitType, value, text, field.ownFormat ? &field.format : nullptr, field.unit) != 0;
}

// A value beyond the range of its kind is no value of the field: it is refused as text that
// is none, so no command hears it.
bool VexRibbon::Parse(const Field& field, const wchar_t* text, double* value) {
  double parsed = 0.0;
  const bool read = field.unitType == kNumber ? ParseNumber(text, &parsed) != 0
                                              : ParseUnit(field.unitType, field.unit, text, &parsed) != 0;
  if (!read || !UomTypedValueInRange(field.unitType, parsed)) return false;
  *value = parsed;
  return true;
}

void VexRibbon::ShowValue(const Field& field) {
  GUserText text;
  // A value that cannot be formatted shows as an empty field, while the stored value stays as it
  // is.
  if (!Format(field, field.value, text)) text = L"";
  SetDlgItemText(static_cast<int>(field.id), text.c_str());
}

HRESULT VexRibbon::SetCurrentFocus() {
  if (!IsBuilt() || !m_nFocusField) return S_FALSE;
  if (CWnd* control = GetDlgItem(static_cast<int>(m_nFocusField))) control->SetFocus();
  return S_OK;
}

HRESULT VexRibbon::WakeUp(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = true;
  m_nWakeOrder = ++g_wakeCounter;
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT VexRibbon::Sleep(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = false;
  ShowWindow(SW_HIDE);
  return S_OK;
}

HRESULT VexRibbon::SetAccelerators(int length, const char* characters) {
  if (length < 0 || (length > 0 && !characters)) return E_INVALIDARG;
  // The length decides how much is copied, so the characters need no terminator. A null pointer
  // gets this far only with length 0 and clears the set.
  m_accelerators.assign(characters ? characters : "", static_cast<size_t>(length));
  return S_OK;
}

HRESULT VexRibbon::SetCmdForAccelerators(CCmdTarget* target) {
  m_pAcceleratorTarget = target;
  return S_OK;
}

// ---- The user's side ------------------------------------------------------------------------

LRESULT VexRibbon::SendToCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  // Accelerators go to their own target if one is set; other messages, and accelerators without
  // such a target, go to the ribbon's command.
  CCmdTarget* target = message == VexRibbonAccelerator && m_pAcceleratorTarget ? m_pAcceleratorTarget : m_pCommand;
  if (!target) return 0;
  // The command may end (and release this ribbon) while it handles the message.
  InternalAddRef();
  target->ExternalAddRef();
  LRESULT result = 0;
  // A VexMsgTarget gets the message through its own WindowProc, with no document or view; another
  // kind of target gets it through its message map.
  if (auto* command = DYNAMIC_DOWNCAST(VexMsgTarget, target))
    command->WindowProc(nullptr, nullptr, message, wParam, lParam, &result);
  else
    target->OnWndMsg(message, wParam, lParam, &result);
  target->ExternalRelease();
  InternalRelease();
  return result;
}

HRESULT VexRibbon::TypeInto(UINT id, const wchar_t* text) {
  if (!text) return E_POINTER;
  std::wstring typed(text);
  // Accelerators are tried before the field, so a lone "5" that is in the set is sent as an
  // accelerator and not read as a value. The set holds narrow characters, hence the limit to those
  // below 0x80.
  if (typed.size() == 1 && typed[0] < 0x80 && m_accelerators.find(static_cast<char>(typed[0])) != std::string::npos) {
    SendToCommand(VexRibbonAccelerator, typed[0], 0);
    return S_OK;
  }
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  double value = 0.0;
  if (!Parse(*field, text, &value)) {
    // Refused text is replaced by the last good value; the lock and the focus field stay, and the
    // command hears nothing.
    MessageBeep(static_cast<UINT>(-1));
    ShowValue(*field);
    return E_INVALIDARG;
  }
  // The field is complete before the command is told, because the command may read it while
  // handling the message. It may also release the ribbon then, so no member is touched afterwards.
  field->value = value;
  field->locked = TRUE;
  m_nFocusField = id;
  ShowValue(*field);
  SendToCommand(VexValueEntered, id, 0);
  return S_OK;
}

LRESULT VexRibbon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Child controls report here with their control id in wParam.
  if (message == VexValueEntered || message == VexUnitComboChanged) return OnChildValue(message, static_cast<UINT>(wParam));
  if (message == VexScalarFormatChanged) {
    Field* field = FindField(static_cast<UINT>(wParam));
    // Decimals belong to plain number fields only; units, handled below, belong only to the
    // others. The answer 1 tells the sender that the change was taken, 0 that it was not.
    if (!field || field->unitType != kNumber) return 0;
    field->decimals = static_cast<int>(lParam);
    ShowValue(*field);
    return 1;
  }
  if (message == VexUnitComboUnitChanged) {
    Field* field = FindField(static_cast<UINT>(wParam));
    if (!field || field->unitType == kNumber) return 0;
    field->unit = static_cast<int>(lParam);
    ShowValue(*field);
    return 1;
  }
  return CDialogBar::WindowProc(message, wParam, lParam);
}

LRESULT VexRibbon::OnChildValue(UINT message, UINT id) {
  // An id that is no field skips the parsing and goes straight to the command. For a field, the
  // text is read from the control itself, and a refused value ends here with 0.
  if (Field* field = FindField(id)) {
    double value = 0.0;
    if (!Parse(*field, FieldText(id).c_str(), &value)) {
      MessageBeep(static_cast<UINT>(-1));
      ShowValue(*field);
      return 0;
    }
    field->value = value;
    field->locked = TRUE;
    m_nFocusField = id;
  }
  return SendToCommand(message, id, 0);
}

HRESULT VexRibbon::Unlock(UINT id) {
  Field* field = FindField(id);
  if (!field) return E_INVALIDARG;
  // A field that is not locked sends no message, so the command hears of a real change only. The
  // value stays after unlocking.
  if (!field->locked) return S_FALSE;
  field->locked = FALSE;
  SendToCommand(VexValueUnlocked, id, 0);
  return S_OK;
}

HRESULT VexRibbon::PressButton(UINT id) {
  CWnd* control = IsBuilt() ? GetDlgItem(static_cast<int>(id)) : nullptr;
  if (!control) return E_INVALIDARG;
  // The click is handled before SendMessage returns, and its handler may end the command and
  // release this ribbon; the extra reference keeps it alive until then.
  InternalAddRef();
  control->SendMessage(BM_CLICK);
  InternalRelease();
  return S_OK;
}

namespace {

bool VexRibbonTakesTyping(HWND control) {
  wchar_t name[32] = {};
  GetClassName(control, name, 32);
  std::wstring upper(name);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return (upper == L"EDIT" || upper == L"COMBOBOX") && IsWindowEnabled(control);
}

// window is ancestor or one of its descendants.
bool VexRibbonHolds(HWND ancestor, HWND window) {
  // Climbs the parents because the focus may sit in a control's inner window, such as the edit
  // inside a combo box, and not in the ribbon's direct child.
  for (; window; window = GetParent(window))
    if (window == ancestor) return true;
  return false;
}

}  // namespace

HRESULT VexRibbon::NextFocus() {
  if (!IsBuilt()) return E_FAIL;
  HWND focus = ::GetFocus();
  HWND first = nullptr, next = nullptr;
  bool passedFocus = false;
  for (HWND child = GetWindow(m_hWnd, GW_CHILD); child && !next; child = GetWindow(child, GW_HWNDNEXT)) {
    bool takes = VexRibbonTakesTyping(child);
    if (takes && !first) first = child;
    // Tested before passedFocus is set for this child, so the focused control never picks itself.
    // With fields A, B and C and the focus in B, next becomes C; with it in C, next stays null and
    // the walk wraps round to A. A focus outside the ribbon also leads to A.
    if (takes && passedFocus) next = child;
    if (VexRibbonHolds(child, focus)) passedFocus = true;
  }
  HWND target = next ? next : first;
  if (!target) return E_FAIL;
  ::SetFocus(target);
  m_nFocusField = static_cast<UINT>(::GetDlgCtrlID(target));
  return S_OK;
}

BOOL VexRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (CDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // An entry chosen from a field's list is the field's new value, told as a unit combo box
  // tells its choices.
  if (nCode == CBN_SELCHANGE && FindField(nID) && !pHandlerInfo) {
    OnChildValue(VexUnitComboChanged, nID);
    return TRUE;
  }
  // Edit fields tell of their own changes; only commands (buttons) go on to the command.
  if (nCode != CN_COMMAND || FindField(nID) || !m_pCommand) return FALSE;
  return m_pCommand->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

std::vector<UINT> VexRibbon::FieldIds() const {
  std::vector<UINT> ids;
  for (const Field& f : m_fields) ids.push_back(f.id);
  return ids;
}

int VexRibbon::FieldUnitType(UINT id) const {
  const Field* field = FindField(id);
  return field ? field->unitType : 0;
}

std::wstring VexRibbon::FieldText(UINT id) const {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  return std::wstring(static_cast<const wchar_t*>(text));
}

std::vector<VexRibbon*> VexRibbon::Awake() {
  std::vector<VexRibbon*> awake;
  for (VexRibbon* r : LiveRibbons())
    if (r->m_bAwake) awake.push_back(r);
  // Latest woken first, the order AwakeWith relies on when several ribbons have the same id.
  std::sort(awake.begin(), awake.end(), [](VexRibbon* a, VexRibbon* b) { return a->m_nWakeOrder > b->m_nWakeOrder; });
  return awake;
}

VexRibbon* VexRibbon::AwakeWith(UINT id) {
  std::vector<VexRibbon*> awake = Awake();
  // Fields are searched in all awake ribbons before plain controls, so a field in an earlier woken
  // ribbon beats a mere control in a later one.
  for (VexRibbon* r : awake)
    if (r->FindField(id)) return r;
  for (VexRibbon* r : awake)
    if (r->GetDlgItem(static_cast<int>(id))) return r;
  return nullptr;
}
