/*
 * Creates dialogs from templates and plays a modal one through without waiting for input. DoModal
 * builds the window, takes a prepared answer from the host, and turns its entries, steps and
 * button into control values and messages. These reach the same handlers a click would, and OnOK
 * and OnCancel finish through EndDialog. m_nModalResult carries the state between them: -1 means
 * still open. The outcome and the control texts are recorded as events before the window is
 * destroyed.
 */
#include "afx/dialog.h"

#include "afx/controllook.h"
#include "afx/dlgtemplate.h"
#include "afx/listgesture.h"
#include "afx/modstate.h"
#include "resfile/resfile.h"
#include "win/host.h"
#include "win/user_refusal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(HINSTANCE resources, UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_hResources(resources) {}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(m_hResources, templateId, parent); }

BOOL CDialog::Create(HINSTANCE resources, UINT templateId, CWnd* parent) {
  m_hResources = resources;
  m_nIDTemplate = templateId;
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  modal_ = false;
  return CreateWindowFromTemplate(WS_POPUP);
}

BOOL CDialog::CreateWindowFromTemplate(DWORD style) {
  HINSTANCE resources = m_hResources ? m_hResources : AfxGetResourceHandle();
  const resfile::Dialog* dialog =
      m_pTemplate ? m_pTemplate : win::FindDialogTemplate(resources, static_cast<int>(m_nIDTemplate));
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!dialog || !AfxCreateFromTemplate(*this, *dialog, parent, style, 0)) return FALSE;
  SendMessage(WM_INITDIALOG, 0, 0);
  // Handlers run during WM_INITDIALOG and may destroy the window, so the handle is tested again.
  return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  modal_ = true;
  // Reset before the window is created, because initialisation may already call EndDialog. For the
  // same reason -1 cannot serve as a result: it would read as still open and end in IDCANCEL.
  m_nModalResult = -1;
  if (!CreateWindowFromTemplate(WS_POPUP | WS_VISIBLE)) {
    modal_ = false;
    return -1;
  }
  // Read now, since handlers may change the caption or destroy the window while the answer is
  // played.
  CString caption;
  GetWindowText(caption);
  AnswerAsUser();
  // Whatever left the dialog open (no answer, a value that failed to validate): the user
  // gives up.
  if (m_nModalResult == -1) Press(IDCANCEL);
  int result = m_nModalResult == -1 ? IDCANCEL : m_nModalResult;
  // Must come before DestroyWindow, as it walks the child windows to read their texts.
  RecordModalEnd(caption, result);
  DestroyWindow();
  modal_ = false;
  return result;
}

void CDialog::AnswerAsUser() {
  auto answer = win::Host::Current().User().Take(win::UserAnswer::Kind::Dialog);
  // An answer meant for another template is not applied, and DoModal then cancels.
  if (!answer || answer->id != static_cast<int>(m_nIDTemplate)) return;
  for (const auto& [id, text] : answer->controls)
    if (m_hWnd) AfxEnterControlValue(m_hWnd, id, text.c_str());
  for (const win::SheetStep& step : answer->steps)
    if (m_nModalResult == -1 && !win::UserStepRefused()) DoStep(step);
  // After a refused step the remaining steps are skipped and Cancel replaces the chosen button. A
  // button of 0 presses nothing, which also leaves the cancelling to DoModal.
  if (m_nModalResult == -1 && answer->button != 0) Press(win::UserStepRefused() ? IDCANCEL : answer->button);
}

void CDialog::RecordModalEnd(const CString& caption, int result) {
  win::Event event;
  event.type = "dialog";
  event.text = caption.Str();
  event.textId = static_cast<long>(m_nIDTemplate);
  event.answer = result;
  win::Host::Current().Events().Append(std::move(event));
  RecordClosedControls();
}

void CDialog::RecordClosedControls() const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    // Leaves out children without a usable id, such as static labels with id -1, which shows up as
    // 0xFFFF in 16 bits.
    if (id <= 0 || id >= 0xFFFF) continue;
    win::Event event;
    event.type = "dialogClosedControl";
    event.caption = std::to_wstring(m_nIDTemplate);
    event.textId = id;
    CString text;
    CWnd::FromHandle(child)->GetWindowText(text);
    event.text = text.Str();
    win::Host::Current().Events().Append(std::move(event));
  }
}

void CDialog::Press(int button) {
  if (!m_hWnd) return;
  HWND control = ::GetDlgItem(m_hWnd, button);
  // The command is sent even if no such control exists, so IDCANCEL works in a dialog without a
  // Cancel button.
  SendMessage(WM_COMMAND, MAKEWPARAM(button, static_cast<int>(BN_CLICKED)), reinterpret_cast<LPARAM>(control));
}

void CDialog::DoStep(const win::SheetStep& step) {
  if (!m_hWnd) return;
  switch (step.action) {
    case win::SheetStep::Action::Grid: AfxGridStep(m_hWnd, step); return;
    case win::SheetStep::Action::Key: PressKey(step.id); return;
    case win::SheetStep::Action::Press: Press(step.id); return;
    case win::SheetStep::Action::Look: Look(step.id); return;
    case win::SheetStep::Action::Type:  // the user clicks into the field, then types
      // Moving the focus first lets focus handlers run before the text changes.
      if (HWND field = ::GetDlgItem(m_hWnd, step.id)) ::SetFocus(field);
      AfxEnterControlValue(m_hWnd, step.id, step.text.c_str());
      return;
    case win::SheetStep::Action::Tick: AfxEnterControlValue(m_hWnd, step.id, step.text.c_str()); return;
    case win::SheetStep::Action::Choose:
      if (!AfxEnterControlValue(m_hWnd, step.id, step.text.c_str())) AfxRefuseChoice(step.id, step.text);
      return;
    default: return;
  }
}

// Event{"sheetControl"} as a sheet's look records it: answer 1 enabled, 0 disabled, -1 missing.
void CDialog::Look(int id) {
  win::Event event;
  event.type = "sheetControl";
  event.textId = id;
  HWND control = AfxGridBelow(m_hWnd, id);
  if (!control) control = ::GetDlgItem(m_hWnd, id);
  event.answer = !control ? -1 : ::IsWindowEnabled(control) ? 1 : 0;
  if (control) AfxLookIntoControl(control, event);
  win::Host::Current().Events().Append(std::move(event));
}

// The key goes down and up in the focused control (else the dialog); Escape that the dialog
// did not take cancels, Return presses OK. Messages the key posted to the dialog are then
// delivered.
void CDialog::PressKey(int vk) {
  HWND target = m_hWnd;
  // Walks up from the focused window, so a focus nested deeper, like the edit field inside a combo
  // box, still counts as belonging to this dialog.
  for (HWND up = ::GetFocus(); up; up = ::GetParent(up))
    if (::GetParent(up) == m_hWnd) target = ::GetFocus();
  for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    // Checked for both messages, because the key going down may already have ended or destroyed
    // the dialog.
    if (m_nModalResult != -1 || !m_hWnd) return;
    MSG msg{target, message, static_cast<WPARAM>(vk), 0, ::GetTickCount(), {0, 0}};
    // A message taken here is neither sent on nor given its default Escape or Return meaning.
    if (PreTranslateMessage(&msg)) continue;
    if (target != m_hWnd) ::SendMessage(target, message, static_cast<WPARAM>(vk), 0);
    if (message == WM_KEYDOWN && vk == VK_ESCAPE) Press(IDCANCEL);
    if (message == WM_KEYDOWN && vk == VK_RETURN) Press(IDOK);
  }
  // What the key posted (a close) arrives before the user's next step.
  MSG posted;
  while (m_hWnd && ::PeekMessage(&posted, m_hWnd, 0, 0, PM_REMOVE)) ::DispatchMessage(&posted);
}

void CDialog::EndDialog(int result) {
  // This just stores the result. A modal window stays until DoModal has recorded and destroyed it;
  // a modeless one is hidden, and destroying it is left to its owner.
  m_nModalResult = result;
  if (!modal_ && m_hWnd) ShowWindow(SW_HIDE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the variables. An override that skips this base method has to do so
  // itself.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the dialog stays open
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLOSE) return CWnd::DefWindowProc(message, wParam, lParam);
  // Closing goes through the Cancel command, so an overridden OnCancel decides here too.
  Press(IDCANCEL);
  return 0;
}
