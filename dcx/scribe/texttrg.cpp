/*
 * Drives typing into a text box: keys, characters and mouse input become calls on the text being
 * edited, m_textEdit, while ribbon controls set its font, size, style, justification, border, flow
 * and colour. The members hold the current format. SyncCaretFormat carries the character part of
 * it between the members and the text, and UpdateRibbon then shows the members on the ribbon, so a
 * read is followed by an update. Typed input reaches the text only in the kTyping state with
 * m_textEdit set. FinishTextBox ends the edit and drops m_textEdit, after which the handlers still
 * keep ribbon choices in the members.
 */
#include "texttrg.h"

#include <algorithm>
#include <cmath>

#include "afx/modstate.h"
#include "boxbar.h"
#include "cmdframe/cmdresscope.h"
#include "drawcore/mainframe.h"
#include "basekit/errors.h"
#include "basekit/keyboard.h"
#include "basekit/units.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "numerics/numerics.h"
#include "propspt/lsympage.h"
#include "render/font_manager.h"
#include "style/style.h"
#include "verbframe/dlgstylereapply.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "scribeids.h"
#include "sktxtrib.h"
#include "verbframe/messages.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexundostep.h"
#include "win/api.h"
#include "win/keyboard.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(TextTarget, KalMsgTarget)

BEGIN_MESSAGE_MAP(TextTarget, KalMsgTarget)
  ON_WM_TIMER()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_IME_CHAR, OnImeChar)
  ON_BN_CLICKED(IDC_TEXT_BOLD, OnBold)
  ON_BN_CLICKED(IDC_TEXT_ITALIC, OnItalic)
  ON_BN_CLICKED(IDC_TEXT_UNDERLINE, OnUnderline)
  ON_CBN_SELCHANGE(IDC_TEXT_FONT, OnFontPicked)
  ON_CBN_SELCHANGE(IDC_TEXT_STYLE, OnStylePicked)
  ON_CONTROL(CBN_KILLFOCUS, IDC_TEXT_STYLE, OnStyleNameTyped)
  ON_MESSAGE(VexValueEntered, OnValueEnteredMessage)
  ON_BN_CLICKED(IDC_TEXT_JUSTIFY, OnJustifyButton)
  ON_CBN_SELCHANGE(IDC_JUSTIFY_SET, OnJustifyPicked)
  ON_BN_CLICKED(IDC_TEXT_BORDER, OnBorderButton)
  ON_CBN_SELCHANGE(IDC_BORDER_SET, OnBorderPicked)
  ON_BN_CLICKED(IDC_BOX_FLOW_ACROSS, OnFlowAcross)
  ON_BN_CLICKED(IDC_BOX_FLOW_DOWN, OnFlowDown)
  ON_BN_CLICKED(IDC_TEXT_COLOR, OnColorButton)
  ON_CBN_SELCHANGE(IDC_COLOR_PICKER, OnColorPicked)
  ON_BN_CLICKED(IDC_TEXT_BOX_RIBBON, OnBoxRibbonButton)
END_MESSAGE_MAP()

namespace {

// Both the starting value and the fallback in PlacingCursor, so the cursor number stays in its
// range when the preference can't be read.
constexpr int kSmallestZone = 3;

// A BSTR released when it goes.
struct Text {
  // Fill this only once, through its address or at construction: a second fill would lose the
  // first string. Don't copy the struct either, because both copies would free the same BSTR.
  BSTR value = nullptr;
  ~Text() { SysFreeString(value); }
  // A null BSTR is a valid empty string in COM, so it reads as empty here; building a wstring from
  // a null pointer would not be allowed.
  std::wstring Get() const { return value ? std::wstring(value) : std::wstring(); }
};

}  // namespace

TextTarget::TextTarget(UINT undoText) : m_undoText(undoText) { CmdInit(); }

TextTarget::~TextTarget() {
  m_textEdit.reset();
  m_ribbon.reset();
  m_boxRibbon.reset();
  // Sleep leaves the box bar alone, even a final one, so it is taken down here together with
  // whatever parts are left.
  DestroyTextBoxBar(m_boxBar);
}

// Puts the members into their "nothing known yet" state. An empty m_fontName and a m_charSize of 0
// mean no known value, and the write paths skip them instead of sending them to a text or a style.
// m_viewWindow stays null until WakeUp, which is why timers and focus calls test it.
void TextTarget::CmdInit() {
  m_textEdit = nullptr;
  m_ribbon.reset();
  m_viewWindow = nullptr;
  m_selectionUnit = m_clickCount = m_charEncoding = m_charEncodingInfo = 0;
  m_language = 0;
  m_charSize = 0.0;
  m_composing = m_placeIme = false;
  m_bold = m_italic = m_underline = BST_UNCHECKED;
  m_fontName.clear();
  m_cursorId = kTextCursor;
  m_lastMouse = {};
}

// ---- Engine protocol -------------------------------------------------------------------------

HRESULT TextTarget::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  // Starts with nothing selected. The select set is optional, so its absence is no failure.
  if (m_pSelectSet) m_pSelectSet->Clear();
  return S_OK;
}

HRESULT TextTarget::WakeUp(LONG flags) {
  // Without a built ribbon neither WakeUp nor Sleep does anything, not even the base class part,
  // and both report success. The two tests must stay alike so that the base class calls remain
  // paired.
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (m_pView) m_pView->GetWindow(&m_viewWindow);
  // An edit that was open before the sleep gets the keyboard back, so typing can go on without
  // another click.
  if (m_textEdit) FocusView();
  m_ribbon->WakeUp();
  m_ribbon->FillStyleCombo();
  m_cursorId = PlacingCursor();
  return SetCustomCursor(m_cursorId);
}

HRESULT TextTarget::Sleep(LONG flags) {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  m_ribbon->Sleep();
  if (flags & kVexFinalSleep) {
    // The drop-downs are destroyed while the ribbon object still exists. Once m_ribbon is empty, a
    // further Sleep or WakeUp returns at its first line.
    m_ribbon->DestroyDropDowns();
    m_ribbon.reset();
  }
  return KalMsgTarget::Sleep(flags);
}

// ---- Window procedure ------------------------------------------------------------------------

HRESULT TextTarget::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  // Characters and keys from the ribbon (no document and view) are not typed, but Enter.
  const bool fromRibbon = !document && !view;
  if (fromRibbon && (message == WM_CHAR || (message == WM_KEYDOWN && wParam != VK_RETURN))) return S_FALSE;
  // S_OK means the message is used up and the base class never sees it; a false result lets it go
  // on, even when TextTakesMessage has acted on it, as it does for focus changes.
  if (TextTakesMessage(message, result)) return S_OK;
  return KalMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
}

// Looks at messages ahead of the base class. It returns true only for those that must go no
// further, with a result of 0.
bool TextTarget::TextTakesMessage(UINT message, LRESULT* result) {
  if (result) *result = 0;
  // Tested before m_textEdit, so the request is held back whether or not a text is being edited.
  if (message == WM_INPUTLANGCHANGEREQUEST) return true;
  if (!m_textEdit) return false;
  switch (message) {
    case WM_SETFOCUS:
      // The caret belongs to an empty selection only; with characters selected it stays hidden
      // when focus returns.
      if (SUCCEEDED(ReadSelection()) && m_selStart == m_selEnd) m_textEdit->ShowCaret(TRUE);
      return false;
    case WM_KILLFOCUS:
      m_textEdit->ShowCaret(FALSE);
      return false;
    case WM_IME_STARTCOMPOSITION:
      // m_composing blocks mouse clicks until the composition ends, and m_placeIme asks for the
      // input window to be placed at the next composition message.
      m_composing = m_placeIme = true;
      return true;
    case WM_IME_ENDCOMPOSITION:
      m_composing = false;
      m_placeIme = true;
      return true;
    case WM_IME_COMPOSITION:
      // Places the input window once for each start or end of a composition. WM_IME_COMPOSITION
      // comes repeatedly while the user composes, and clearing the flag first keeps the window
      // from being placed at each of them.
      if (m_placeIme) {
        m_placeIme = false;
        if (IsLangIDUsingIME(static_cast<WORD>(m_language))) PositionIME(m_viewWindow, 0, 0);
      }
      return false;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
      // A click during a composition would move the caret away from the characters being composed,
      // so both button messages are swallowed until it ends.
      return m_composing;
    default:
      return false;
  }
}

// The cursors 131 to 140 follow the tolerance zone (3 to 12 pixels) on a coloured
// background; 141 to 150 are the same on a grey one.
UINT TextTarget::PlacingCursor() {
  int zone = kSmallestZone;
  // A failed call may have left anything in zone, so the smallest value is put back before it is
  // used in the sum.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&zone))) zone = kSmallestZone;
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  // With a zone of 5 this gives 133 on a coloured background and 143 on a grey one. Only exact
  // RGB(128, 128, 128) counts as grey.
  return static_cast<UINT>(zone) + (background == RGB(128, 128, 128) ? 138 : 128);
}

// ---- Typing state ----------------------------------------------------------------------------

void TextTarget::ResetTyping() {
  m_buttonDown = false;
  m_typingState = TypingState::kPlacing;
  m_selStart = m_selEnd = 0;
  m_overText = 0;
  UpdateRibbon();
}

HRESULT TextTarget::EndTyping() { return S_OK; }

// Editing ends; the box takes the border the ribbon asks for and a visible border width.
HRESULT TextTarget::FinishTextBox() {
  HRESULT hr = S_OK;
  // The order matters: the edit is ended first, the border is set on the finished box, Calculate
  // runs with the text still held, and only then is m_textEdit dropped. With no text the method
  // just resets the input flags and succeeds.
  if (m_textEdit) {
    m_textEdit->EndEdit();
    IVexTextBox* box = nullptr;
    if (SUCCEEDED(m_textEdit->QueryInterface(IID_IVexTextBox, reinterpret_cast<void**>(&box)))) {
      SetTextBoxBorder(box, m_borderKind);
      double width = 0.0;
      box->GetBorderLineWidth(&width);
      // A width closer to zero than the tolerance is replaced, as such a border would not be
      // visible; any other width is left as it is. The comparison uses the absolute value because
      // exact zero can't be relied on for a double.
      if (std::abs(width) < 1.1920929e-7) box->SetBorderLineWidth(0.00035);
      // QueryInterface handed out a reference of its own, so it is released here, apart from the
      // one m_textEdit holds.
      box->Release();
    }
    hr = Calculate();
  }
  m_textEdit.reset();
  m_composing = false;
  m_placeIme = true;
  return hr;
}

// ---- Clipboard letters -----------------------------------------------------------------------

HRESULT TextTarget::LoadClipboardLetters() {
  // The shortcut letters come from the resources, so they can differ from one language to another;
  // HandleCtrlKey finds no letters before this has succeeded.
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return REPORT(E_FAIL);
  return m_clipboardKeys.Load(resources);
}

// Turns a key pressed with Ctrl into a clipboard action: 0 cuts, 1 copies, 2 pastes, and a
// negative letter means the key is not one of them. The caller must have checked that Ctrl is
// held. handled becomes 1 even when the action then fails, so that OnKeyDown does not pass the
// same key on to the text as well.
HRESULT TextTarget::HandleCtrlKey(UINT key, int* handled) {
  *handled = 0;
  if (!m_textEdit) return S_OK;
  const int letter = m_clipboardKeys.LetterOf(key);
  if (letter < 0) return S_OK;
  *handled = 1;
  return RunClipboardLetter(letter);
}

// Each clipboard action is an undo step of its own, taken back when it fails; typing goes on
// in a fresh text step.
HRESULT TextTarget::RunClipboardLetter(int letter) {
  // The open typing step has to be closed before the clipboard step starts, or the two would be
  // undone together. The matching OpenUndoGroup below runs after a failure too, so later typing
  // still has a group to go into.
  if (m_clipboardBreaksTyping) CloseUndoGroup(0);
  HRESULT hr = RunAsUndoStep(letter == 2 ? IDS_UNDO_PASTE : IDS_UNDO_CUT, [&] {
    HRESULT done = letter == 0 ? m_textEdit->CutSelection()
                   : letter == 1 ? m_textEdit->CopySelection()
                                 : m_textEdit->PasteAtSelection();
    if (FAILED(done)) REPORT(done);
    if (letter == 2) {
      // Pasted text may bring its own font, so the font chosen on the ribbon is set again
      // afterwards. An empty name means none is known and leaves the font alone.
      if (!m_fontName.empty()) {
        BSTR font = SysAllocString(m_fontName.c_str());
        m_textEdit->SetFontName(font);
        SysFreeString(font);
      }
      // Encoding and language follow the font, so they are read back from the text and not assumed
      // to be unchanged.
      m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
      m_textEdit->GetLanguage(&m_language);
    }
    return VexKeptUnlessFailed(done);
  });
  if (m_clipboardBreaksTyping) OpenUndoGroup();
  ReadSelection();
  return hr;
}

// ---- Keys and characters ---------------------------------------------------------------------

void TextTarget::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Ctrl shortcuts are tried first, and one that is taken returns before KeyDown. Any other key
  // goes to the text, and the selection is read back because the key may have moved or changed it.
  // The switch below runs in both typing states.
  if (m_typingState == TypingState::kTyping && m_textEdit) {
    int handled = 0;
    if (VexKeyHeld(VK_CONTROL)) HandleCtrlKey(key, &handled);
    if (handled) {
      SyncCaretFormat(0);
      UpdateRibbon();
      return;
    }
    m_textEdit->KeyDown(key, flags);
    ReadSelection();
  }
  switch (key) {
    case VK_RETURN:
      OnStyleNameTyped();  // a new name in the style box makes its style
      break;
    // These keys can put the caret among characters of another format, so the members are read
    // from the text and the ribbon follows. Backspace arrives as a character and is dealt with in
    // TypeCharacter.
    case VK_END: case VK_HOME: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DELETE:
      SyncCaretFormat(0);
      UpdateRibbon();
      break;
    default: break;
  }
}

void TextTarget::OnChar(UINT character, UINT repeat, UINT flags) {
  UINT typed = 0;
  // A false result means there is no complete character to type, and the message is dropped.
  if (JoinCharacter(character, typed)) TypeCharacter(typed, flags);
}

// An IME character arrives already put together, so it skips JoinCharacter. The result 1 tells the
// sender that it was taken.
LRESULT TextTarget::OnImeChar(WPARAM character, LPARAM flags) {
  TypeCharacter(static_cast<UINT>(character), static_cast<UINT>(flags));
  return 1;
}

// Characters beyond a byte arrive whole and are typed as they come.
bool TextTarget::JoinTypedCharacter(HWND view, int charEncoding, UINT character, UINT& typed) {
  typed = character;
  if (character > 0xFF) return true;
  UINT codePage = 0;
  if (charEncoding == 2 && FAILED(GetKeyboardCodePage(&codePage))) return false;
  const BYTE lead = static_cast<BYTE>(character);
  char bytes[2] = {static_cast<char>(lead), 0};
  int count = 1;
  // Encoding 2 asks the keyboard's code page, the others the system's. Testing with the wrong one
  // could take an ordinary letter for the first half of a pair and swallow the letter after it.
  if (charEncoding == 2 ? IsDBCSLeadByteEx(codePage, lead) : IsDBCSLeadByte(lead)) {
    MSG trail{};
    bool found = false;
    // The second byte is a WM_CHAR of its own, taken straight from the queue so that it is not
    // typed as a separate character. The search gives up after ten tries, and a null view finds
    // nothing, so it can't wait forever.
    for (int attempt = 0; attempt < 10 && !found; ++attempt)
      found = view && PeekMessage(&trail, view, WM_CHAR, WM_CHAR, PM_REMOVE);
    if (!found) return false;
    bytes[1] = static_cast<char>(trail.wParam & 0xFF);
    count = 2;
  }
  if (charEncoding != 2) {
    // The lead byte goes into the high half: 0x82 followed by 0xA0 gives 0x82A0, and a single 0x41
    // stays 0x41. The casts to BYTE matter, since a signed char of 0xA0 would otherwise spread its
    // sign over the upper bits.
    typed = count == 2 ? (static_cast<UINT>(lead) << 8) | static_cast<BYTE>(bytes[1]) : lead;
    return true;
  }
  wchar_t wide = 0;
  // Exactly one wide character must come out. In code page 932 the bytes 0x82 0xA0 become U+3042;
  // a pair that can't be converted, or needs more than one unit, is dropped.
  if (MultiByteToWideChar(codePage, 0, bytes, count, &wide, 1) != 1) return false;
  typed = wide;
  return true;
}

// Every typed character ends here, from OnChar as well as OnImeChar, and is ignored outside
// typing.
void TextTarget::TypeCharacter(UINT character, UINT flags) {
  if (m_typingState != TypingState::kTyping || !m_textEdit) return;
  wchar_t layout[KL_NAMELENGTH] = {};
  if (GetKeyboardLayoutName(layout)) {
    // The low word of a keyboard layout handle is its language: 0x04090409 gives 0x0409. It is set
    // before InsertChar so that the character goes in under the language it was typed in, and it
    // is read for each character because the user can switch keyboards in mid-text.
    m_language = static_cast<SHORT>(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))));
    m_textEdit->SetLanguage(m_language);
    m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
  }
  HRESULT hr = m_textEdit->InsertChar(character, flags);
  if (FAILED(hr)) REPORT(hr);
  ReadSelection();
  // VK_BACK has the same value, 8, as the backspace character. Deleting can leave the caret next
  // to text of another format, so the ribbon is brought up to date.
  if (character == VK_BACK) {
    SyncCaretFormat(0);
    UpdateRibbon();
  }
}

// ---- Mouse selection -------------------------------------------------------------------------

tagGPosition2d TextTarget::ModelPoint(CPoint point) const {
  tagGPosition2d model{};
  DCToModel(point, &model);
  return model;
}

void TextTarget::FocusView() {
  if (m_viewWindow) SetFocus(m_viewWindow);
}

// Copies the text's own selection into m_selStart and m_selEnd. With no text it succeeds and
// leaves both as they are.
HRESULT TextTarget::ReadSelection() { return m_textEdit ? m_textEdit->GetSelection(&m_selStart, &m_selEnd) : S_OK; }

// Clicks are counted to choose how much a click selects, and the timer clears the count once the
// double-click time passes without another one. Over the text the click sets the anchor for a
// drag; beside it the selection is dropped. Each path ends by giving the view the keyboard focus.
void TextTarget::OnLButtonDown(UINT flags, CPoint point) {
  ++m_clickCount;
  m_buttonDown = true;
  if (m_viewWindow) {
    // The timer is restarted at each click, so the time runs from the latest click and not from
    // the first of a series.
    KillTimer(m_viewWindow, kClickTimer);
    SetTimer(m_viewWindow, kClickTimer, GetDoubleClickTime(), nullptr);
  }
  if (m_typingState != TypingState::kTyping || !m_textEdit) return FocusView();
  tagGPosition2d at = ModelPoint(point);
  m_textEdit->HitTest(at.x, at.y, 0.0, &m_overText);
  // m_overText stays 0 after a miss, which also keeps OnMouseMove from starting a drag selection
  // from this click.
  if (!m_overText) {
    m_selStart = m_selEnd = 0;
    m_textEdit->SetSelection(0, 0, 0);
    return FocusView();
  }
  LONG position = 0;
  m_textEdit->GetCharIndexAt(at.x, at.y, 0.0, &position);
  // Only clicks on the same character add up. Three quick clicks at position 7 select with units
  // 0, 1 and 2, further ones stay at 2, and a quick click at 12 starts again with unit 0.
  if (position != m_anchor) m_clickCount = 1;
  m_selectionUnit = m_clickCount == 1 ? 0 : m_clickCount == 2 ? 1 : 2;
  m_anchor = m_selStart = m_selEnd = position;
  m_textEdit->SetSelection(position, position, m_selectionUnit);
  // The text may have selected more than the single position passed in when the unit is above 0,
  // so the real range is read back. m_anchor keeps the clicked position.
  ReadSelection();
  FocusView();
}

void TextTarget::OnTimer(UINT_PTR id) {
  if (id != kClickTimer) return;
  if (m_viewWindow) KillTimer(m_viewWindow, kClickTimer);
  m_clickCount = 0;
}

void TextTarget::OnMouseMove(UINT flags, CPoint point) {
  MouseState now{flags, point.x, point.y};
  // Windows also sends mouse moves when the pointer has not moved. Dropping repeats saves hit
  // tests and selection calls that would change nothing; a change in the button or key flags alone
  // still counts as a move.
  if (now == m_lastMouse) return;
  m_lastMouse = now;
  tagGPosition2d at = ModelPoint(point);
  if (m_typingState == TypingState::kTyping && m_buttonDown && m_overText && m_textEdit) {
    LONG position = 0;
    m_textEdit->GetCharIndexAt(at.x, at.y, 0.0, &position);
    // A drag may run backwards, so the ends are put in order: from anchor 9 to position 4 the
    // range is 4 to 9. The unit of the starting click is kept for the whole drag.
    m_textEdit->SetSelection(std::min(m_anchor, position), std::max(m_anchor, position), m_selectionUnit);
    ReadSelection();
  }
  // A separate hit test, because m_overText records where the button went down and must not change
  // during a drag.
  SHORT onText = 0;
  if (m_typingState == TypingState::kTyping && m_textEdit) m_textEdit->HitTest(at.x, at.y, 0.0, &onText);
  if (onText) ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
  else SetCustomCursor(m_cursorId);
}

void TextTarget::OnLButtonUp(UINT flags, CPoint point) {
  // Remembers the point of release, so that a move message with the same flags and place is
  // treated as a repeat.
  m_lastMouse = {flags, point.x, point.y};
  m_buttonDown = false;
  if (m_typingState == TypingState::kTyping) {
    // The new selection may have another format than the members hold, so they are read from the
    // text once the selection is complete, not at each step of the drag.
    SyncCaretFormat(0);
    UpdateRibbon();
  }
}

// Windows sends the second click of a pair as this message in place of a button-down. It is passed
// through both handlers so that the click is counted and selects by unit 1. The button counts as
// released at once, so moving on with it held does not extend the selection.
void TextTarget::OnLButtonDblClk(UINT flags, CPoint point) {
  TextTarget::OnLButtonDown(flags, point);
  TextTarget::OnLButtonUp(flags, point);
}

void TextTarget::OnRButtonUp(UINT flags, CPoint point) {
  // EndTyping comes first, while the typing state and the selection still stand; ResetTyping
  // clears both.
  EndTyping();
  ResetTyping();
}

// ---- Caret formatting and the ribbon ---------------------------------------------------------

HRESULT TextTarget::SyncFont(int write) {
  SHORT uniform = 0;
  HRESULT hr = m_textEdit->IsAttributeUniform(32, &uniform);
  if (FAILED(hr)) return REPORT(hr);
  Text font;
  if (uniform && FAILED(hr = m_textEdit->GetFontName(&font.value))) return REPORT(hr);
  if (font.Get() == m_fontName) return S_OK;
  // An empty member is never written, so mixed fonts survive a write when no font has been chosen.
  if (write && !m_fontName.empty()) {
    BSTR name = SysAllocString(m_fontName.c_str());
    hr = m_textEdit->SetFontName(name);
    SysFreeString(name);
    if (FAILED(hr)) return REPORT(hr);
  } else if (!write) {
    m_fontName = font.Get();
  }
  m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
  m_textEdit->GetLanguage(&m_language);
  return S_OK;
}

HRESULT TextTarget::SyncSize(int write) {
  SHORT uniform = 0;
  HRESULT hr = m_textEdit->IsAttributeUniform(33, &uniform);
  if (FAILED(hr)) return REPORT(hr);
  double size = 0.0;
  // Mixed sizes leave size at 0.0. A read then stores 0 in m_charSize, and since a write only
  // sends sizes above 0, the mixed sizes are not flattened later.
  if (uniform && FAILED(hr = m_textEdit->GetSize(&size))) return REPORT(hr);
  if (size == m_charSize) return S_OK;
  if (!write) {
    m_charSize = size;
    return S_OK;
  }
  if (m_charSize > 0 && FAILED(hr = m_textEdit->SetSize(m_charSize))) return REPORT(hr);
  return S_OK;
}

// Shared by bold, italic and underline, which differ only in the attribute number, the member and
// the pair of accessors passed in. Mixed text reads as unchecked. A write to mixed text always
// goes through, because no single value could already match: with the member checked, half-bold
// text becomes bold throughout.
HRESULT TextTarget::SyncFlag(int write, int attribute, int& member, HRESULT (IVexTextEdit::*get)(SHORT*),
                             HRESULT (IVexTextEdit::*set)(SHORT)) {
  SHORT uniform = 0, value = 0;
  HRESULT hr = m_textEdit->IsAttributeUniform(attribute, &uniform);
  if (FAILED(hr)) return REPORT(hr);
  bool checked = member == BST_CHECKED;
  if (uniform) {
    if (FAILED(hr = (m_textEdit.get()->*get)(&value))) return REPORT(hr);
    if ((value != 0) == checked) return S_OK;
  }
  if (write) {
    if (FAILED(hr = (m_textEdit.get()->*set)(checked ? 1 : 0))) return REPORT(hr);
  } else {
    member = uniform && value ? BST_CHECKED : BST_UNCHECKED;
  }
  return S_OK;
}

// Carries justification and colour between the members and the text, in the direction that write
// gives. Each is set only where the two differ. Failures are returned without a REPORT, so the
// caller has to deal with them.
HRESULT TextTarget::ExchangeJustificationAndColour(int write) {
  int justification = 0;
  COLORREF colour = 0;
  HRESULT hr = m_textEdit->GetParagraphJustification(&justification);
  if (FAILED(hr)) return hr;
  if (justification != m_justification) {
    if (write && FAILED(hr = m_textEdit->SetParagraphJustification(m_justification))) return hr;
    if (!write) m_justification = justification;
  }
  if (FAILED(hr = m_textEdit->GetColor(&colour))) return hr;
  // kNoColour means that no colour has been chosen, so a write leaves the text's own colour in
  // place. A read takes the colour in any case.
  if (colour != m_colour && !(write && m_colour == kNoColour)) {
    if (write && FAILED(hr = m_textEdit->SetColor(m_colour))) return hr;
    if (!write) m_colour = colour;
  }
  return S_OK;
}

// Runs the steps one after the other and stops at the first failure, leaving the later attributes
// as they were. Only the members change on a read, apart from the style box; the other controls
// follow when UpdateRibbon is called.
HRESULT TextTarget::SyncCaretFormat(int write) {
  if (!m_textEdit) return S_OK;
  HRESULT hr = SyncFont(write);
  if (SUCCEEDED(hr)) hr = SyncSize(write);
  if (SUCCEEDED(hr)) hr = SyncFlag(write, 35, m_bold, &IVexTextEdit::GetBold, &IVexTextEdit::SetBold);
  if (SUCCEEDED(hr)) hr = SyncFlag(write, 36, m_italic, &IVexTextEdit::GetItalic, &IVexTextEdit::SetItalic);
  if (SUCCEEDED(hr)) hr = SyncFlag(write, 37, m_underline, &IVexTextEdit::GetUnderline, &IVexTextEdit::SetUnderline);
  if (SUCCEEDED(hr)) hr = ShowCaretStyle();
  return hr;
}

// The style box names the text style of the selection, and is empty for mixed styles.
// Text typed without a style of its own leaves it showing the active style.
HRESULT TextTarget::ShowCaretStyle() {
  SHORT uniform = 0;
  HRESULT hr = m_textEdit->IsAttributeUniform(17, &uniform);
  if (FAILED(hr)) return REPORT(hr);
  Text style;
  if (uniform && FAILED(hr = m_textEdit->GetStyleName(&style.value))) return REPORT(hr);
  // Two empty results are told apart here: mixed styles go on and clear the box, while uniform
  // text with no style name leaves the box showing what it had.
  if (!m_ribbon || !m_ribbon->IsBuilt() || (uniform && style.Get().empty())) return S_OK;
  m_ribbon->SetDlgItemText(IDC_TEXT_STYLE, style.Get().c_str());
  return S_OK;
}

HRESULT TextTarget::UpdateRibbon() {
  if (!m_ribbon || !m_ribbon->IsBuilt()) return S_OK;
  m_ribbon->SetDoubleValue(IDC_TEXT_SIZE, m_charSize, 0);
  LRESULT font = m_ribbon->SendDlgItemMessage(IDC_TEXT_FONT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(m_fontName.c_str()));
  // A selection of -1 clears the box. It is used for an empty name, and CB_FINDSTRINGEXACT also
  // returns -1 for a font that is not listed, so neither case leaves a wrong font showing.
  m_ribbon->SendDlgItemMessage(IDC_TEXT_FONT, CB_SETCURSEL, static_cast<WPARAM>(m_fontName.empty() ? -1 : font));
  m_ribbon->CheckDlgButton(IDC_TEXT_BOLD, m_bold);
  m_ribbon->CheckDlgButton(IDC_TEXT_ITALIC, m_italic);
  m_ribbon->CheckDlgButton(IDC_TEXT_UNDERLINE, m_underline);
  return S_OK;
}

// E_NOTIMPL says that there is no handling of the active style here. ActiveStyleTakes does not
// report that code, and ApplyPickedStyle ignores the result.
HRESULT TextTarget::ApplyToActiveStyle(int write, UINT controlId) { return E_NOTIMPL; }

// ---- Style parts -----------------------------------------------------------------------------

HRESULT TextTarget::ExchangeStyleParts(int write, UINT controlId, IVexTextParaStyle* paragraph,
                                       IVexTextCharStyle* characters) {
  if (!paragraph || !characters) return REPORT(E_POINTER);
  return write ? WriteStyleParts(controlId, characters) : ReadStyleParts(paragraph, characters);
}

HRESULT TextTarget::WriteStyleParts(UINT controlId, IVexTextCharStyle* characters) {
  HRESULT hr = S_OK;
  switch (controlId) {
    case IDC_TEXT_SIZE:
      // Zero stands for an unknown or mixed size and is not stored, just as an empty font name is
      // not stored below.
      if (m_charSize != 0.0) hr = characters->SetSize(m_charSize);
      break;
    case IDC_TEXT_FONT:
      if (!m_fontName.empty()) {
        Text font{SysAllocString(m_fontName.c_str())};
        hr = characters->SetFontName(font.value);
        // The language goes in after the font, and both encoding and language are then read back,
        // so the members hold what the style settled on and not what was asked for.
        if (SUCCEEDED(hr)) hr = characters->SetLanguage(static_cast<WORD>(m_language));
        if (SUCCEEDED(hr)) hr = characters->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
        WORD language = 0;
        if (SUCCEEDED(hr) && SUCCEEDED(hr = characters->GetLanguage(&language))) m_language = static_cast<SHORT>(language);
      }
      break;
    case IDC_TEXT_BOLD: case IDC_TEXT_ITALIC: case IDC_TEXT_UNDERLINE:
      // The style keeps the three flags in one value, so pressing any of the buttons writes all
      // three: with bold already checked, checking italic stores kVexTextBold and kVexTextItalic
      // together.
      hr = characters->SetFlags((m_bold == BST_CHECKED ? kVexTextBold : 0) | (m_italic == BST_CHECKED ? kVexTextItalic : 0) |
                                (m_underline == BST_CHECKED ? kVexTextUnderline : 0));
      break;
    default: break;
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT TextTarget::ReadStyleParts(IVexTextParaStyle* paragraph, IVexTextCharStyle* characters) {
  Text font;
  WORD language = 0;
  LONG flags = 0;
  HRESULT hr = characters->GetFontName(&font.value);
  if (SUCCEEDED(hr)) hr = characters->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
  if (SUCCEEDED(hr)) hr = characters->GetLanguage(&language);
  if (SUCCEEDED(hr)) hr = characters->GetSize(&m_charSize);
  if (SUCCEEDED(hr)) hr = paragraph->GetSpaceBefore(&m_paraValues[0]);
  if (SUCCEEDED(hr)) hr = paragraph->GetSpaceAfter(&m_paraValues[1]);
  if (SUCCEEDED(hr)) hr = characters->GetFlags(&flags);
  if (FAILED(hr)) return REPORT(hr);
  // The name, language and three flags are taken over only after all the reads above have
  // succeeded.
  m_fontName = font.Get();
  m_language = static_cast<SHORT>(language);
  m_bold = flags & kVexTextBold ? BST_CHECKED : BST_UNCHECKED;
  m_italic = flags & kVexTextItalic ? BST_CHECKED : BST_UNCHECKED;
  m_underline = flags & kVexTextUnderline ? BST_CHECKED : BST_UNCHECKED;
  if (!m_ribbon) return S_OK;
  // The unit kind matters only for showing the size, so it is not read when there is no ribbon.
  LONG kind = kVexTextPaperUnits;
  if (FAILED(hr = paragraph->GetUnitKind(&kind))) return REPORT(hr);
  return m_ribbon->ShowSizesOnPaper(IDC_TEXT_SIZE, kind == kVexTextPaperUnits);
}

// ---- Ribbon input ----------------------------------------------------------------------------

void TextTarget::ApplyCharacterButton(UINT id, int& member, HRESULT (IVexTextEdit::*set)(SHORT)) {
  member = member == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  if (m_ribbon) m_ribbon->CheckDlgButton(static_cast<int>(id), member);
  if (m_textEdit) {
    FocusView();
    HRESULT hr = (m_textEdit.get()->*set)(member == BST_CHECKED ? 1 : 0);
    if (FAILED(hr)) REPORT(hr);
  }
  ActiveStyleTakes(id);
}

// Finishes a choice from a drop-down: a failure is reported, and the focus goes back to the view
// either way, since the ribbon control took it and typing should go on.
void TextTarget::TypedBoxTook(HRESULT set) {
  if (FAILED(set)) REPORT(set);
  FocusView();
}

void TextTarget::ActiveStyleTakes(UINT controlId) {
  HRESULT hr = ApplyToActiveStyle(1, controlId);
  if (FAILED(hr) && hr != E_NOTIMPL) REPORT(hr);
}

void TextTarget::OnBold() { ApplyCharacterButton(IDC_TEXT_BOLD, m_bold, &IVexTextEdit::SetBold); }
void TextTarget::OnItalic() { ApplyCharacterButton(IDC_TEXT_ITALIC, m_italic, &IVexTextEdit::SetItalic); }
void TextTarget::OnUnderline() { ApplyCharacterButton(IDC_TEXT_UNDERLINE, m_underline, &IVexTextEdit::SetUnderline); }

// The picked font goes to the selected text (or what is typed next); an empty entry
// changes nothing.
void TextTarget::OnFontPicked() {
  if (!m_ribbon) return;
  LRESULT index = m_ribbon->SendDlgItemMessage(IDC_TEXT_FONT, CB_GETCURSEL);
  // A box with nothing selected gives an index below 0, which is turned into length 0 and leaves
  // by the same test as an empty entry.
  LRESULT length = index < 0 ? 0 : m_ribbon->SendDlgItemMessage(IDC_TEXT_FONT, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return;
  // CB_GETLBTEXTLEN does not count the closing zero that CB_GETLBTEXT writes, so the buffer has
  // one more character and is cut back afterwards. For "Arial" that is 6 characters, then 5.
  std::wstring name(static_cast<size_t>(length) + 1, L'\0');
  m_ribbon->SendDlgItemMessage(IDC_TEXT_FONT, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<size_t>(length));
  const WORD keyboard = LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0)));
  m_fontName = name;
  // With a text open, the language is read back from it after the font is set; without one, the
  // keyboard and the font decide it.
  if (!m_textEdit) TakeKeyboardLanguage(keyboard);
  if (m_textEdit) {
    FocusView();
    BSTR font = SysAllocString(m_fontName.c_str());
    HRESULT hr = m_textEdit->SetFontName(font);
    SysFreeString(font);
    if (FAILED(hr)) REPORT(hr);
    m_textEdit->GetFontEncoding(&m_charEncoding, &m_charEncodingInfo);
    m_textEdit->GetLanguage(&m_language);
  }
  ActiveStyleTakes(IDC_TEXT_FONT);
}

namespace {

struct LanguageSearch {
  WORD wanted = 0;
  bool found = false;
};

// Called for each language of the font. It returns 1 until the wanted language has come up and 0
// from then on; found is never cleared again, so a further call does no harm.
int MatchLanguage(unsigned short language, void* context) {
  auto* search = static_cast<LanguageSearch*>(context);
  search->found = search->found || language == search->wanted;
  return search->found ? 0 : 1;
}

}  // namespace

// With no text to ask, the input language becomes the keyboard's when the font covers it.
void TextTarget::TakeKeyboardLanguage(WORD keyboard) {
  IRndFontManager* fonts = GetFontMgr2();
  // Nothing has to be given back on this path. After it, every way out must pass ReleaseFontMgr2,
  // so don't add a return in between.
  if (!fonts) return (void)REPORT(E_FAIL);
  LanguageSearch search{keyboard};
  if (fonts->FindFont(m_fontName.c_str()) == 0) {
    HRESULT hr = fonts->EnumLanguages(m_fontName.c_str(), MatchLanguage, &search);
    if (FAILED(hr)) REPORT(hr);
  }
  // If the font lacks the language or can't be searched, m_language keeps its earlier value.
  if (search.found) m_language = static_cast<SHORT>(keyboard);
  ReleaseFontMgr2(fonts);
}

// ---- The style box ---------------------------------------------------------------------------

// Picking the active style's name while the active style carries local changes asks
// whether the named style takes them; either way the named style becomes the active one.
void TextTarget::OnStylePicked() {
  if (!m_ribbon) return;
  LRESULT index = m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_GETCURSEL);
  // No list entry is selected, so the text in the box counts as a typed name and may make a new
  // style.
  if (index < 0) return OnStyleNameTyped();
  LRESULT length = m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  std::wstring name(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (FAILED(hr)) return (void)REPORT(hr);
  LONG named = 0, active = 0;
  Text bstr{SysAllocString(name.c_str())};
  if (FAILED(hr = librarian->FindStyleId(bstr.value, TextStyleTypeId, &named)) ||
      FAILED(hr = librarian->GetActiveStyleId(TextStyleTypeId, &active, 1)))
    return (void)REPORT(hr);
  // An unnamed style stands for its nearest named parent.
  wchar_t activeName[261] = {};
  // Climbs from the active style to its first ancestor with a name. If active style 12 has no name
  // and its parent 5 is "Body", activeName becomes "Body". The loop ends at id 0 or when no parent
  // can be read. size is set anew in each round because it is passed by address.
  for (LONG id = active; id != 0 && !activeName[0];) {
    LONG size = 261;
    librarian->GetStyleName(id, activeName, &size);
    if (!activeName[0] && FAILED(librarian->GetParentId(id, &id))) break;
  }
  // In that example, picking "Body" finds named 5 and active 12: the name matches but the ids
  // differ, so the active style is a changed form of the named one and the question makes sense.
  // With equal ids there are no local changes to take over.
  if (named && named != active && name == activeName) {
    bool redefine = false;
    {
      CmdResourceScope current(*this);
      dlgStyleReapply ask(name.c_str());
      redefine = ask.DoModal() == IDOK && ask.m_choice == 1;
    }
    // A failed redefinition is reported but does not stop the pick; the named style still becomes
    // active below.
    if (redefine && FAILED(hr = RedefineStyle(librarian.get(), named, active))) REPORT(hr);
  }
  com::Ref<IUnknown> style;
  if (FAILED(hr = HGetTextStyle(m_pDocument, name.c_str(), style.put())) || !style)
    return (void)REPORT(FAILED(hr) ? hr : E_FAIL);
  ApplyPickedStyle(name, style.get());
}

// The picked style becomes the active one, and the selected text takes it.
HRESULT TextTarget::ApplyPickedStyle(const std::wstring& name, IUnknown* style) {
  HRESULT hr = HSetActiveTextStyle(m_pDocument, style);
  if (FAILED(hr)) return REPORT(hr);
  // Reads the newly active style into the members before the ribbon is updated from them; the
  // other way round, the ribbon would show the format of the previous style.
  ApplyToActiveStyle(0, 0);
  UpdateRibbon();
  if (m_textEdit) {
    FocusView();
    Text bstr{SysAllocString(name.c_str())};
    if (FAILED(hr = m_textEdit->SetStyleName(bstr.value))) return REPORT(hr);
  }
  return S_OK;
}

// Collects the faces of a text style: its paragraph side, the character style it refers to, and
// the character side of that. charPart is kept as well because RedefineStyleAs needs it to find
// the character style's id. S_OK means that paragraph, charPart and characters are all set.
HRESULT TextTarget::TextStyleOf(IVexStyleLibrarian* librarian, LONG key, TextStyleFaces& style) {
  com::Ref<IUnknown> text;
  HRESULT hr = librarian->GetStyleByKey(key, text.put());
  if (FAILED(hr)) return hr;
  style.paragraph = COM_QUERY_AS(IVexTextParaStyle, text.get(), &hr);
  auto part = style.paragraph ? COM_QUERY_AS(IVexTextParaPart, text.get(), &hr) : com::Ref<IVexTextParaPart>();
  if (!part) return hr;
  if (FAILED(hr = part->GetCharPart(style.charPart.put()))) return hr;
  style.characters = style.charPart ? COM_QUERY_AS(IVexTextCharStyle, style.charPart.get(), &hr) : com::Ref<IVexTextCharStyle>();
  if (!style.characters) return FAILED(hr) ? hr : E_FAIL;
  return S_OK;
}

// Copies the format of the active style into the named one. All the values are read before
// anything is written, so a failed read leaves the named style untouched.
HRESULT TextTarget::RedefineStyle(IVexStyleLibrarian* librarian, LONG named, LONG active) {
  TextStyleFaces source;
  HRESULT hr = TextStyleOf(librarian, active, source);
  if (hr != S_OK) return hr;
  IVexTextParaStyle* sourcePara = source.paragraph.get();
  IVexTextCharStyle* from = source.characters.get();
  StyleValues values;
  Text font;
  if (FAILED(hr = sourcePara->GetJustification(&values.justification)) || FAILED(hr = from->GetColor(&values.colour)) ||
      FAILED(hr = from->GetFontName(&font.value)) || FAILED(hr = from->GetSize(&values.size)) ||
      FAILED(hr = from->GetFlags(&values.flags)))
    return hr;
  values.font = font.Get();
  return RedefineStyleAs(librarian, named, values);
}

HRESULT TextTarget::RedefineStyleAs(IVexStyleLibrarian* librarian, LONG named, const StyleValues& values) {
  TextStyleFaces target;
  HRESULT hr = TextStyleOf(librarian, named, target);
  if (hr != S_OK) return hr;
  IVexTextParaStyle* targetPara = target.paragraph.get();
  IVexTextCharStyle* to = target.characters.get();
  IUnknown* targetChars = target.charPart.get();
  // The text style and its character style record their own changes; the librarian announces
  // the change (by id) before and after the values are stored, and what uses them follows.
  LONG charsId = 0;
  // The id lookup and the first announcement come before any value is set, so a failure in either
  // leaves the style's values as they were.
  if (FAILED(hr = librarian->GetStyleId(targetChars, &charsId))) return hr;
  if (FAILED(hr = librarian->StyleModified(named))) return hr;
  hr = targetPara->SetJustification(values.justification);
  // A colour of -1, an empty font name and a size of 0 or below mean "no value" and leave the
  // target's own in place. Justification and flags have no such value and are always written.
  if (SUCCEEDED(hr) && values.colour != static_cast<COLORREF>(-1)) hr = to->SetColor(values.colour);
  if (SUCCEEDED(hr) && !values.font.empty()) {
    Text font{SysAllocString(values.font.c_str())};
    hr = to->SetFontName(font.value);
  }
  if (SUCCEEDED(hr) && values.size > 0.0) hr = to->SetSize(values.size);
  if (SUCCEEDED(hr)) hr = to->SetFlags(values.flags);
  if (SUCCEEDED(hr)) hr = librarian->StyleModified(charsId);
  if (SUCCEEDED(hr)) hr = librarian->StyleModified(named);
  return hr;
}

// A name the list lacks makes a style of that name; an empty box or a listed name nothing.
void TextTarget::OnStyleNameTyped() {
  if (!m_ribbon) return;
  std::wstring name = TypedStyleName();
  if (!IsNewStyleName(name)) return;
  HRESULT hr = CreateNamedStyle(name);
  if (FAILED(hr)) return (void)REPORT(hr);
  ShowNewStyleName(name);
}

// CB_FINDSTRINGEXACT compares whole entries without regard to case, so "heading" is not new when
// "Heading" is listed. The caller must have checked m_ribbon, as for the two methods below.
bool TextTarget::IsNewStyleName(const std::wstring& name) const {
  return !name.empty() && m_ribbon->SendDlgItemMessage(IDC_TEXT_STYLE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(name.c_str())) < 0;
}

std::wstring TextTarget::TypedStyleName() const {
  CString typed;
  m_ribbon->GetDlgItemText(IDC_TEXT_STYLE, typed);
  return typed.GetString();
}

// The style box lists the new name, selected and shown, its drop-down wide enough for it.
void TextTarget::ShowNewStyleName(const std::wstring& name) {
  CWnd* combo = m_ribbon->GetDlgItem(IDC_TEXT_STYLE);
  LRESULT added = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // A sorted box may put the name anywhere in its list, so the index that CB_ADDSTRING returned is
  // used to select it.
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(added));
  std::string narrow = GUserText(name.c_str()).Utf8();
  int width = CKalLinearSymbPage::GetTextWidth(combo, narrow.c_str());
  // The drop-down only ever grows here; a short name does not narrow it for the longer ones
  // already listed.
  if (width > combo->SendMessage(CB_GETDROPPEDWIDTH)) CKalLinearSymbPage::FitDropDownWidth(combo, width);
  combo->SetWindowText(name.c_str());
}

// The new style begins as a copy of the active one and then becomes active itself. If the copy
// fails, the active style stays as it was.
HRESULT TextTarget::CreateNamedStyle(const std::wstring& name) {
  com::Ref<IUnknown> active, textStyle;
  HRESULT hr = HGetActiveTextStyle(m_pDocument, active.put());
  if (FAILED(hr) || !active) return FAILED(hr) ? hr : E_FAIL;
  if (FAILED(hr = CreateStyleFrom(m_pDocument, name, active.get(), textStyle))) return hr;
  return HSetActiveTextStyle(m_pDocument, textStyle.get());
}

// Makes a character style and a text style of the same name, both filled from source, and links
// them. The character style comes first, because the text style's data must carry its library id.
// The new text style is returned in textStyle; the caller makes it active.
HRESULT TextTarget::CreateStyleFrom(IUnknown* document, const std::wstring& name, IUnknown* source,
                                    com::Ref<IUnknown>& textStyle) {
  com::Ref<IUnknown> charStyle;
  HRESULT hr = S_OK;
  auto activePara = COM_QUERY_AS(IVexTextParaPart, source, &hr);
  if (!activePara) return hr;
  if (FAILED(hr = HCreateStyleInLib(document, CLSID_VexTextCharStyle, name.c_str(), TextCharStyleTypeId, 0, nullptr,
                                    charStyle.put())))
    return hr;
  auto newChars = COM_QUERY_AS(IVexTextCharPart, charStyle.get(), &hr);
  auto library = newChars ? COM_QUERY_AS(IVexLibraryStyle, charStyle.get(), &hr) : com::Ref<IVexLibraryStyle>();
  if (!library) return hr;
  VexTextParaData paragraph{};
  if (FAILED(hr = activePara->GetParaData(&paragraph))) return hr;
  com::Ref<IUnknown> activeChars;
  if (FAILED(hr = activePara->GetCharPart(activeChars.put()))) return hr;
  // The inner source hides the parameter and is the character side of the style being copied. If
  // there is none, the new character style keeps the values it was created with.
  if (auto source = activeChars ? COM_QUERY_AS(IVexTextCharPart, activeChars.get()) : com::Ref<IVexTextCharPart>()) {
    VexTextCharData characters{};
    if (FAILED(hr = source->GetCharData(&characters)) || FAILED(hr = newChars->SetCharData(&characters))) return hr;
  }
  if (FAILED(hr = HCreateStyleInLib(document, CLSID_VexTextStyle, name.c_str(), TextStyleTypeId, 0, nullptr,
                                    textStyle.put())))
    return hr;
  auto newPara = COM_QUERY_AS(IVexTextParaPart, textStyle.get(), &hr);
  // The copied paragraph data still names the source's character style. Its id is replaced before
  // SetParaData, or the new style would share its characters with the old one and a change to
  // either would show in both.
  if (!newPara || FAILED(hr = library->GetLibraryId(&paragraph.charStyleId))) return FAILED(hr) ? hr : E_FAIL;
  if (FAILED(hr = newPara->SetParaData(&paragraph, 1)) || FAILED(hr = newPara->SetCharStyle(library.get(), 0))) return hr;
  return S_OK;
}

// Finds the style part of the paragraph that holds a character position. If the paragraph has no
// part of its own, the active text style is returned instead.
HRESULT TextTarget::ParagraphStylePartAt(IUnknown* document, IVexTextEdit* text, LONG position,
                                         com::Ref<IUnknown>& part) {
  HRESULT hr = S_OK;
  auto box = COM_QUERY_AS(IVexTextBox, text, &hr);
  auto paragraphs = box ? COM_QUERY_AS(IVexTextParagraphs, text, &hr) : com::Ref<IVexTextParagraphs>();
  if (!paragraphs) return hr;
  Text content;
  if (FAILED(hr = box->GetText(&content.value))) return hr;
  const std::wstring characters = content.Get();
  // The position is held between 0 and the text length, so a negative one means the first
  // paragraph and one past the end the last.
  const size_t end = std::min<size_t>(static_cast<size_t>(std::max<LONG>(position, 0)), characters.size());
  // Paragraphs are counted by the carriage returns before the position. In "ab\rcd\ref" position 2
  // has none before it and gives paragraph 0, while position 4 has one and gives paragraph 1.
  const auto index = static_cast<LONG>(std::count(characters.begin(), characters.begin() + static_cast<std::ptrdiff_t>(end), L'\r'));
  if (FAILED(hr = paragraphs->GetParagraphStylePart(index, part.put(), 0))) return hr;
  if (part) return S_OK;
  return HGetActiveTextStyle(document, part.put());
}

// Receives the values of fields other than the text size and takes them without doing anything.
LRESULT TextTarget::OnValueEntered(WPARAM fieldId, LPARAM lParam) { return 1; }

// A size of 0 or below, or below the zero tolerance, is refused: a beep and the old size.
LRESULT TextTarget::OnValueEnteredMessage(WPARAM fieldId, LPARAM lParam) {
  if (!m_ribbon) return 1;
  if (fieldId != IDC_TEXT_SIZE) return OnValueEntered(fieldId, lParam);
  double size = 0.0;
  m_ribbon->GetDoubleValue(IDC_TEXT_SIZE, &size);
  if (size > NumZeroTolerance()) {
    m_charSize = size;
    if (m_textEdit) {
      FocusView();
      HRESULT hr = m_textEdit->SetSize(size);
      if (FAILED(hr)) REPORT(hr);
    }
    ActiveStyleTakes(IDC_TEXT_SIZE);
  } else {
    Beep();
  }
  // Runs after both outcomes and writes the box from m_charSize, so an accepted size is shown in
  // its standard form and a refused one is replaced by the old size.
  m_ribbon->SetDoubleLockValue(IDC_TEXT_SIZE, m_charSize, 0, 0);
  return 1;
}

// ---- Justification, border, flow and colour of the box ------------------------------------

void TextTarget::OnJustifyButton() {
  if (m_ribbon) m_ribbon->OpenJustification();
}

// Justification 1 or 2 as picked, anything else 0; the text and the active style take it.
void TextTarget::OnJustifyPicked() {
  if (!m_ribbon) return;
  int picked = m_ribbon->PickedJustification();
  m_justification = picked == 1 || picked == 2 ? picked : 0;
  if (m_textEdit) TypedBoxTook(m_textEdit->SetParagraphJustification(m_justification));
  m_ribbon->ShowJustification(m_justification);
  ActiveStyleTakes(IDC_TEXT_JUSTIFY);
}

void TextTarget::OnBorderButton() {
  if (m_ribbon) m_ribbon->OpenBorder();
}

// The box being typed takes the border kind at once.
void TextTarget::OnBorderPicked() {
  if (!m_ribbon) return;
  int picked = m_ribbon->PickedBorder();
  // The kind is kept even with no text open, and FinishTextBox sets it again on the box when
  // editing ends.
  m_borderKind = PickedBorderKind(picked);
  if (auto box = m_textEdit ? COM_QUERY_AS(IVexTextBox, m_textEdit.get()) : com::Ref<IVexTextBox>()) {
    SetTextBoxBorder(box.get(), m_borderKind);
    FocusView();
  }
  m_ribbon->ShowBorder(m_borderKind);
}

void TextTarget::OnFlowAcross() { SetFlow(0); }
void TextTarget::OnFlowDown() { SetFlow(1); }

// The flow is remembered with or without a text, and the box ribbon is updated even if the text
// refuses the change.
void TextTarget::SetFlow(int orientation) {
  m_flowOrientation = orientation;
  if (m_textEdit) {
    HRESULT hr = m_textEdit->SetFlowOri(orientation);
    if (FAILED(hr)) REPORT(hr);
  }
  ShowFlow();
}

void TextTarget::ShowFlow() {
  if (m_boxRibbon) m_boxRibbon->ShowFlow(m_flowOrientation);
}

void TextTarget::OnColorButton() {
  if (m_ribbon) m_ribbon->OpenColorPicker();
}

void TextTarget::OnColorPicked() {
  if (!m_ribbon) return;
  // Kept in the member first, so the choice also holds when no text is open; the text, the ribbon
  // and the active style then take it in turn.
  m_colour = m_ribbon->PickedColor();
  if (m_textEdit) TypedBoxTook(m_textEdit->SetColor(m_colour));
  m_ribbon->ShowColor(m_colour);
  ActiveStyleTakes(IDC_TEXT_COLOR);
}

void TextTarget::OnBoxRibbonButton() {
  // Without a main frame the bar is not touched, and m_boxRibbonShown keeps its value.
  if (!EngGetMainFrame()) {
    REPORT(E_FAIL);
    return;
  }
  // Takes the state from the button itself. With no ribbon it counts as unchecked, so the bar is
  // hidden.
  m_boxRibbonShown = m_ribbon && m_ribbon->IsDlgButtonChecked(IDC_TEXT_BOX_RIBBON) == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
  ShowBoxBar(m_boxRibbonShown == BST_CHECKED);
}

void TextTarget::ShowBoxBar(BOOL show) {
  if (FAILED(ShowTextBoxBar(m_boxBar, show))) REPORT(E_FAIL);
}
