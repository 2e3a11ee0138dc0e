#include "sktxtedt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "boxbar.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/udisp.h"
#include "style/style.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "numerics/numerics.h"
#include "scribeids.h"
#include "sktxtrib.h"
#include "verbframe/paperunits.h"
#include "verbframe/vexdialogbar.h"
#include "com/runtime.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"
#include "win/keyboard.h"

IMPLEMENT_VEX_COMMAND(KalTextEdt, TextTarget, CLSID_KalTextEdt, kTextEditProgId)

BEGIN_MESSAGE_MAP(KalTextEdt, TextTarget)
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_CHAR()
  ON_MESSAGE(WM_IME_CHAR, OnImeChar)
END_MESSAGE_MAP()

namespace {

// The in-place text edit command's own key of the application: its callback server.
constexpr wchar_t kTextEditCallbackKey[] = L"\\CLSID\\{1BE2048A-3119-11d2-BC8A-08003649F702}\\";
// Registry texts are read into a buffer of this many bytes; a longer value counts as none.
constexpr DWORD kTextEditRegistryBytes = 256;
// The engine's application object, as the callback server is given it.
VEX_IID(IID_TextEditApplication, 2D38416E-2A99-11D0-9DD8-080036D82702);

// The default text value of a key under HKEY_LOCAL_MACHINE; empty when the key is missing,
// the value is not text, or it does not end within the buffer.
std::wstring TextEditRegistryText(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  std::array<BYTE, kTextEditRegistryBytes> buffer{};
  DWORD type = 0, size = kTextEditRegistryBytes;
  LONG read = RegQueryValueEx(opened, nullptr, nullptr, &type, buffer.data(), &size);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS || type != REG_SZ) return {};
  const auto* text = reinterpret_cast<const wchar_t*>(buffer.data());
  const size_t characters = std::min<size_t>(size, kTextEditRegistryBytes) / sizeof(wchar_t);
  const size_t length = std::wstring_view(text, characters).find(L'\0');
  return length == std::wstring_view::npos ? std::wstring() : std::wstring(text, length);
}


}  // namespace

KalTextEdt::KalTextEdt() : TextTarget(IDS_UNDO_TEXT_EDIT) {
  m_clipboardBreaksTyping = false;
  CmdInit();
}

KalTextEdt::~KalTextEdt() = default;

void KalTextEdt::CmdInit() {
  TextTarget::CmdInit();
  m_lastMouse = {0, -500, -500};
  m_viewScale = 1.0;
  m_colour = kNoColour;
  m_styleName.clear();
  m_callbackServer.clear();
  m_undoMode.clear();
  LoadPrompts(2, std::array<UINT, 2>{IDS_TEXT_PLACING, IDS_TEXT_TYPING}.data(), m_prompts);
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT KalTextEdt::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  ReadRegistrySettings();
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);  // the selection stays
  if (FAILED(hr)) return hr;
  if (FAILED(hr = BindFirstSelected())) return hr;
  m_sensing.Initialize();
  return BuildRibbons();
}

// The application's program id names the key; "Undo" is read only for a named server.
void KalTextEdt::ReadRegistrySettings() {
  CLSID application{};
  LPOLESTR programId = nullptr;
  if (FAILED(EngGetApplicationClsid(&application)) || FAILED(ProgIDFromCLSID(application, &programId)) || !programId)
    return;
  const std::wstring key = std::wstring(L"SOFTWARE\\Norvel\\Applications\\") + programId + kTextEditCallbackKey;
  CoTaskMemFree(programId);
  m_callbackServer = TextEditRegistryText(key + L"CallbackServer");
  if (!m_callbackServer.empty()) m_undoMode = TextEditRegistryText(key + L"Undo");
}

// The first selected element is the box edited; an empty selection leaves none.
HRESULT KalTextEdt::BindFirstSelected() {
  LONG count = 0;
  if (!m_pSelectSet || FAILED(m_pSelectSet->GetCount(&count)) || count < 1) return S_OK;
  const com::Ref<IUnknown> first = VexFirstSelected(m_pSelectSet);
  if (!first) return REPORT(E_FAIL);
  m_textEdit.reset();
  HRESULT hr = S_OK;
  if (FAILED(hr = first->QueryInterface(IID_IVexTextEdit, m_textEdit.put_void()))) return REPORT(hr);
  auto box = COM_QUERY_AS(IVexTextBox, first.get(), &hr);
  if (!box) return REPORT(hr);
  if (FAILED(hr = ReadBoxValues(box.get()))) return hr;
  if (FAILED(hr = SyncCaretFormat(0))) return hr;
  if (!m_pGraphicView) return REPORT(E_POINTER);
  if (FAILED(hr = m_textEdit->BeginEdit(m_pGraphicView))) return REPORT(hr);
  m_typingState = TypingState::kTyping;
  return S_OK;
}

HRESULT KalTextEdt::ReadBoxValues(IVexTextBox* box) {
  int unitKind = 0, flow = 0;
  VARIANT_BOOL border = VARIANT_FALSE, shadow = VARIANT_FALSE;
  HRESULT hr = box->GetUnitKind(&unitKind);
  if (SUCCEEDED(hr)) hr = box->GetHeight(&m_boxHeight);
  if (SUCCEEDED(hr)) hr = box->GetWidth(&m_boxWidth);
  if (SUCCEEDED(hr)) hr = box->GetAngle(&m_boxAngle);
  if (SUCCEEDED(hr)) hr = box->GetFlowOri(&flow);
  if (SUCCEEDED(hr)) hr = box->GetBorder(&border);
  if (SUCCEEDED(hr)) hr = box->GetShadow(&shadow);
  if (FAILED(hr)) return REPORT(hr);
  m_unitKind = unitKind;
  m_flowOrientation = flow;
  m_borderKind = TextBoxBorderKind(border == VARIANT_TRUE, shadow == VARIANT_TRUE);
  return S_OK;
}

HRESULT KalTextEdt::BuildRibbons() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  m_ribbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXT_RIBBON, resources, nullptr, kScribeOwner));
  HRESULT hr = m_ribbon->AddTemplateFields();
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = LoadClipboardLetters())) return hr;
  if (FAILED(hr = CreateTextBoxBar(m_ribbon.get(), resources, &m_boxBar))) return REPORT(hr);
  m_boxRibbon = afx::TargetRef<KalTxtRibbon>::Adopt(
      new KalTxtRibbon(m_pDocument, this, IDD_TEXTBOX_RIBBON, resources, m_boxBar, kScribeOwner));
  if (FAILED(hr = m_boxRibbon->AddTemplateFields())) return REPORT(hr);
  m_boxRibbon->WakeUp();
  if (FAILED(hr = m_ribbon->BuildDropDowns(IDC_JUSTIFY_SET, IDC_BORDER_SET))) return hr;
  ResetStep();
  UnitStep();
  if (CWnd* size = m_ribbon->GetDlgItem(IDC_TEXT_SIZE)) size->SetFocus();
  return UpdateRibbon();
}

// Paper sizes show in the paper unit, model sizes in the document's.
void KalTextEdt::UnitStep() {
  KalTxtRibbon::ShowSizesOnPaper(m_ribbon.get(), m_boxRibbon.get(), m_unitKind == kVexTextPaperUnits);
}

void KalTextEdt::ResetStep() {
  m_buttonDown = false;
  m_selStart = m_selEnd = 0;
  m_overText = 0;
  UpdateRibbon();
  SetPrompt(m_prompts[1]);
  if (!m_ribbon || !m_ribbon->IsBuilt()) return;
  m_ribbon->CheckDlgButton(IDC_TEXT_BOX_RIBBON, m_boxRibbonShown);
  m_ribbon->ShowBorder(m_borderKind);
  m_ribbon->ShowJustification(m_justification);
  m_ribbon->ShowColor(m_colour);
  ShowFlow();
}

HRESULT KalTextEdt::WakeUp(LONG flags) {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  HRESULT hr = TextTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (m_textEdit) {
    BSTR none = SysAllocString(L"");
    m_textEdit->SetPendingText(none);
    SysFreeString(none);
    m_textEdit->SetSelection(0, 0, 2);
    ReadSelection();
  }
  auto scale = m_pView ? COM_QUERY_AS(IVexViewScale, m_pView) : com::Ref<IVexViewScale>();
  if (scale && FAILED(scale->GetDrawingScale(&m_viewScale))) m_viewScale = 1.0;
  if (m_boxRibbon && m_boxRibbonShown) {
    m_boxRibbon->WakeUp();
    ShowBoxBar(TRUE);
  }
  m_ribbon->ShowJustification(m_justification);
  if (m_wokenBefore) {
    m_sensing.RestoreBitmap();
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  m_wokenBefore = true;
  m_ribbon->ShowColor(m_colour);
  UpdateRibbon();
  // One edit step however often the command wakes: a second group would stay open.
  if (m_undoMode == L"1" && !m_editStepOpen) m_editStepOpen = SUCCEEDED(OpenUndoGroup());
  return S_OK;
}

// Whatever fails on the way, the edit's step is closed and the ribbons and bar go before
// the failure is reported and returned.
HRESULT KalTextEdt::Sleep(LONG flags) {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  const bool final = flags & kVexFinalSleep;
  if (m_boxRibbon) m_boxRibbon->Sleep();
  if (m_boxRibbon && m_boxRibbonShown) ShowBoxBar(FALSE);
  HRESULT failed = S_OK;
  if (final) {
    EndEditing();
    if (!m_callbackServer.empty()) failed = NotifyCallbackServer();
    else if (m_pSelectSet) m_pSelectSet->Clear();
    CloseEditStep();
    TearDownBoxRibbon();
  }
  TextTarget::Sleep(flags);
  if (final) {
    m_sensing.Clear();
  } else {
    EndEditing();
    ResetStep();
  }
  m_sensing.RestoreBitmap();
  DrawDynamicLists();
  return failed;
}

HRESULT KalTextEdt::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_ENDCOMPOSITION || message == WM_IME_COMPOSITION)
    return KalMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
  return TextTarget::WindowProc(document, view, message, wParam, lParam, result);
}

HRESULT KalTextEdt::OnIdle(LONG count) {
  if (m_ribbon) m_ribbon->ShowBoxBarButton(m_boxBar);
  ShowFlow();
  m_sensing.OnIdle(m_pView);
  return 1;
}

HRESULT KalTextEdt::EndEditing() {
  if (!m_textEdit) return S_OK;
  m_textEdit->EndEdit();
  m_textEdit.reset();
  m_typingState = TypingState::kPlacing;
  return Calculate();
}

// The server is made in process by its program id and given the application object.
HRESULT KalTextEdt::NotifyCallbackServer() {
  com::Ref<IUnknown> application;
  com::Ref<IDispatch> server, caller;
  CLSID serverClass{};
  HRESULT hr = EngGetApplication(IID_TextEditApplication, application.put_void());
  if (SUCCEEDED(hr)) hr = CLSIDFromProgID(m_callbackServer.c_str(), &serverClass);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(serverClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, server.put_void());
  if (SUCCEEDED(hr)) hr = application->QueryInterface(IID_IDispatch, caller.put_void());
  if (FAILED(hr)) return REPORT(hr);
  CloseEditStep();
  VARIANT argument, result;
  VariantInit(&argument);
  VariantInit(&result);
  argument.vt = VT_DISPATCH;
  argument.pdispVal = caller.get();
  hr = InvokeByName(server.get(), L"PostEditNotify", DISPATCH_METHOD, &result, 1, &argument);
  VariantClear(&result);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalTextEdt::CloseEditStep() {
  if (!m_editStepOpen) return;
  m_editStepOpen = false;
  CloseUndoGroup(0);
}

void KalTextEdt::TearDownBoxRibbon() {
  m_boxRibbon.reset();
  DestroyTextBoxBar(m_boxBar);
}

// ---- Input -----------------------------------------------------------------------------------

// A release on the text shows the format at the caret; any other release asks the engine to
// end the command.
void KalTextEdt::OnLButtonUp(UINT flags, CPoint point) {
  m_lastMouse = {flags, point.x, point.y};
  m_buttonDown = false;
  if (m_textEdit && m_overText) {
    SyncCaretFormat(0);
    UpdateRibbon();
    return;
  }
  EndCommand();
}

void KalTextEdt::OnRButtonUp(UINT flags, CPoint point) { EndCommand(); }

void KalTextEdt::EndCommand() {
  if (m_viewWindow) PostMessage(m_viewWindow, kVexEndCommandMessage, 0, 0);
}

// Characters go to the text as they come, in the text's own language.
void KalTextEdt::OnChar(UINT character, UINT repeat, UINT flags) {
  UINT typed = 0;
  if (!m_textEdit || !JoinCharacter(character, typed)) return;
  OnImeChar(typed, flags);
}

LRESULT KalTextEdt::OnImeChar(WPARAM character, LPARAM flags) {
  if (!m_textEdit) return 1;
  HRESULT hr = m_textEdit->InsertChar(static_cast<UINT>(character), static_cast<UINT>(flags));
  if (FAILED(hr)) REPORT(hr);
  ReadSelection();
  if (character == VK_BACK) {
    SyncCaretFormat(0);
    UpdateRibbon();
  }
  return 1;
}

// ---- The style box ---------------------------------------------------------------------------

// The picked style goes to the selected text only: the active text style stays.
HRESULT KalTextEdt::ApplyPickedStyle(const std::wstring& name, IUnknown* style) {
  m_styleName = name;
  if (m_textEdit) {
    FocusView();
    BSTR text = SysAllocString(name.c_str());
    HRESULT hr = m_textEdit->SetStyleName(text);
    SysFreeString(text);
    if (FAILED(hr)) return REPORT(hr);
  }
  UnitStep();
  SyncCaretFormat(0);
  return UpdateRibbon();
}

// A new name makes a style of the paragraph under the caret, which the selection takes; the
// active text style stays.
void KalTextEdt::OnStyleNameTyped() {
  const bool editing = m_ribbon && m_boxRibbon && !m_ribbon->IsSleeping() && !m_boxRibbon->IsSleeping() && m_textEdit.get();
  if (!editing) {
    UpdateRibbon();
    return;
  }
  const std::wstring name = TypedStyleName();
  if (!IsNewStyleName(name)) return;
  // The selection takes the new style inside the style's step: the two are one change.
  OpenUndoGroup();
  HRESULT hr = MakeStyleFromCaretParagraph(name);
  if (SUCCEEDED(hr)) {
    m_styleName = name;
    FocusView();
    BSTR text = SysAllocString(name.c_str());
    hr = m_textEdit->SetStyleName(text);
    SysFreeString(text);
  }
  CloseUndoGroup(FAILED(hr) ? 1 : 0);
  if (FAILED(hr)) return (void)REPORT(hr);
  SyncCaretFormat(0);
  UpdateRibbon();
}

HRESULT KalTextEdt::MakeStyleFromCaretParagraph(const std::wstring& name) {
  HRESULT hr = ReadSelection();
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> source, made;
  if (FAILED(hr = ParagraphStylePartAt(m_pDocument, m_textEdit.get(), m_selStart, source))) return hr;
  if (FAILED(hr = CreateStyleFrom(m_pDocument, name, source.get(), made))) return hr;
  ShowNewStyleName(name);
  return S_OK;
}

// ---- Box values ------------------------------------------------------------------------------

// A height or width below the zero tolerance is refused with a beep; the box takes any
// other value at once and editing resumes with the selection it had.
LRESULT KalTextEdt::OnValueEntered(WPARAM fieldId, LPARAM lParam) {
  if (!m_boxRibbon || (fieldId != IDC_BOX_HEIGHT && fieldId != IDC_BOX_WIDTH && fieldId != IDC_BOX_ANGLE)) return 1;
  double value = 0.0;
  m_boxRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value);
  auto box = m_textEdit ? COM_QUERY_AS(IVexTextBox, m_textEdit.get()) : com::Ref<IVexTextBox>();
  HRESULT hr = S_OK;
  if (fieldId == IDC_BOX_ANGLE) {
    m_boxAngle = value;
    if (box) hr = box->SetAngle(value);
  } else if (std::abs(value) < NumZeroTolerance()) {
    Beep();
  } else {
    (fieldId == IDC_BOX_HEIGHT ? m_boxHeight : m_boxWidth) = std::abs(value);
    if (box) hr = fieldId == IDC_BOX_HEIGHT ? box->SetHeight(m_boxHeight) : box->SetWidth(m_boxWidth);
  }
  if (FAILED(hr)) REPORT(hr);
  ShowBoxValues();
  if (box) RestartEditing();
  return 1;
}

HRESULT KalTextEdt::RestartEditing() {
  HRESULT hr = m_textEdit->EndEdit();
  if (SUCCEEDED(hr) && m_pGraphicView) hr = m_textEdit->BeginEdit(m_pGraphicView);
  if (SUCCEEDED(hr)) hr = m_textEdit->SetSelection(m_selStart, m_selEnd, m_selectionUnit);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalTextEdt::ShowBoxValues() {
  if (!m_boxRibbon || !m_boxRibbon->IsBuilt()) return;
  m_boxRibbon->SetDoubleValue(IDC_BOX_HEIGHT, m_boxHeight, 0);
  m_boxRibbon->SetDoubleValue(IDC_BOX_WIDTH, m_boxWidth, 0);
  m_boxRibbon->SetDoubleValue(IDC_BOX_ANGLE, m_boxAngle, 0);
}

// ---- Caret formatting and the ribbon ---------------------------------------------------------

HRESULT KalTextEdt::SyncCaretFormat(int write) {
  if (!m_textEdit) return S_OK;
  if (auto box = COM_QUERY_AS(IVexTextBox, m_textEdit.get()); !box) return S_OK;
  HRESULT hr = TextTarget::SyncCaretFormat(write);
  if (FAILED(hr)) return hr;
  SHORT uniform = 0;
  BSTR style = nullptr;
  if (SUCCEEDED(m_textEdit->IsAttributeUniform(17, &uniform)) && uniform && SUCCEEDED(m_textEdit->GetStyleName(&style)))
    m_styleName = style ? style : L"";
  else if (!uniform)
    m_styleName.clear();
  SysFreeString(style);
  hr = ExchangeJustificationAndColour(write);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalTextEdt::UpdateRibbon() {
  HRESULT hr = TextTarget::UpdateRibbon();
  if (!m_ribbon || !m_ribbon->IsBuilt()) return hr;
  LRESULT style = m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(m_styleName.c_str()));
  m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_SETCURSEL, static_cast<WPARAM>(m_styleName.empty() ? -1 : style));
  if (!m_styleName.empty()) m_ribbon->SetDlgItemText(IDC_TEXT_STYLE, m_styleName.c_str());
  m_ribbon->ShowBorder(m_borderKind);
  m_ribbon->ShowColor(m_colour);
  m_ribbon->ShowJustification(m_justification == 1 || m_justification == 2 ? m_justification : 0);
  ShowBoxValues();
  return hr;
}

void KalTextEdt::BoxRibbonClosed() {
  if (m_boxRibbon) m_boxRibbon->Sleep();
  m_boxRibbon.detach();  // its own reference now: the ribbon lets go of it as it closes
  m_boxBar = nullptr;
}
