// The typing target of the text commands: routes the view's keys, characters and mouse
// presses into the text box being edited (its IVexTextEdit), keeps the main text ribbon
// in step with the formatting at the caret and applies what the user picks there (size,
// bold, italic, underline) to the selected text. It is the base of the text placement
// command and is never created on its own.
#pragma once

#include <string>

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "clipkeys.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "drawcore/text_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class KalTxtRibbon;
class VexDialogBar;

// Whether a text box is being placed or typed into.
enum class TypingState { kPlacing, kTyping };

class TextTarget : public KalCommand<TextTarget, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(TextTarget, "dcx\\scribe\\texttrg")

 public:
  ~TextTarget() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  // Input-method and focus messages of the view go to the text before the message map;
  // a language change request is refused.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  // ---- The typing target's own operations, in order ------------------------------------
  virtual void CmdInit();
  virtual void ResetTyping();
  virtual HRESULT FinishTextBox();
  virtual HRESULT EndTyping();
  virtual HRESULT LoadClipboardLetters();
  virtual HRESULT HandleCtrlKey(UINT key, int* handled);
  // Moves the ribbon's state into a text style's parts (write: the one control id's value)
  // or out of them (read: all of it).
  virtual HRESULT ExchangeStyleParts(int write, UINT controlId, IVexTextParaStyle* paragraph,
                                     IVexTextCharStyle* characters);
  virtual HRESULT ApplyToActiveStyle(int write, UINT controlId);
  virtual HRESULT SyncCaretFormat(int write);
  virtual HRESULT UpdateRibbon();
  virtual LRESULT OnValueEntered(WPARAM fieldId, LPARAM lParam);
  // Escape in the box ribbon: the command lets go of the box ribbon and its bar, which the
  // ribbon then destroys.
  virtual void BoxRibbonClosed() {}

  // A character style and a text style of that name in the document, made from the
  // paragraph part source.
  static HRESULT CreateStyleFrom(IUnknown* document, const std::wstring& name, IUnknown* source,
                                 com::Ref<IUnknown>& textStyle);
  // The style part of the paragraph of a text that holds a character position (the carriage
  // returns before it count the paragraphs); a paragraph that follows no style gives the
  // document's active text style.
  static HRESULT ParagraphStylePartAt(IUnknown* document, IVexTextEdit* text, LONG position, com::Ref<IUnknown>& part);
  // What a redefinition gives a text style: its justification and its character part's
  // colour, font, size and flag word (bold 1, italic 2, underline 4). A colour of -1, an
  // empty font or a size of 0 or less stands for a value mixed where it came from: the
  // style keeps its own.
  struct StyleValues {
    LONG justification = 0;
    COLORREF colour = static_cast<COLORREF>(-1);
    std::wstring font;
    double size = 0.0;
    LONG flags = 0;
  };
  // The librarian's style `named` takes the values, each part recording its values before
  // they change.
  static HRESULT RedefineStyleAs(IVexStyleLibrarian* librarian, LONG named, const StyleValues& values);
  // The character of a WM_CHAR to the view: a lead byte (by the keyboard's code page when
  // the text's encoding is 2, else by the system's) joined with the trail byte the next
  // WM_CHAR in the view's queue brings; with encoding 2 the byte or bytes are converted to a
  // wide character from the keyboard's code page, else they go as they are. False when
  // nothing is to be typed (no trail byte came, or the code page is unknown).
  static bool JoinTypedCharacter(HWND view, int charEncoding, UINT character, UINT& typed);

 protected:
  // The colour of no colour: a box of mixed colours, or none chosen.
  static constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

  // undoText names the command's typing or editing step.
  explicit TextTarget(UINT undoText);

  // The justification and colour at the caret: read into the ribbon's values, or (write)
  // the ribbon's values written where they differ; no colour is never written. A failure is
  // answered unreported, for the command to report as its own.
  HRESULT ExchangeJustificationAndColour(int write);

  void OnTimer(UINT_PTR id);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnImeChar(WPARAM character, LPARAM flags);
  void OnBold();
  void OnItalic();
  void OnUnderline();
  void OnFontPicked();
  // A style picked in the style box; the reapply question first, then ApplyPickedStyle.
  virtual void OnStylePicked();
  // A name typed into the style box (its focus lost, or Enter) that the list lacks.
  virtual void OnStyleNameTyped();
  virtual HRESULT ApplyPickedStyle(const std::wstring& name, IUnknown* style);
  std::wstring TypedStyleName() const;
  bool IsNewStyleName(const std::wstring& name) const;
  void ShowNewStyleName(const std::wstring& name);
  bool JoinCharacter(UINT character, UINT& typed) {
    return JoinTypedCharacter(m_viewWindow, m_charEncoding, character, typed);
  }
  LRESULT OnValueEnteredMessage(WPARAM fieldId, LPARAM lParam);
  // The justification, border, flow and colour of the box being typed, and the box bar's
  // button; a change goes to the active text style too where the command keeps one.
  void OnJustifyButton();
  void OnJustifyPicked();
  void OnBorderButton();
  void OnBorderPicked();
  void OnFlowAcross();
  void OnFlowDown();
  void OnColorButton();
  void OnColorPicked();
  void OnBoxRibbonButton();
  DECLARE_MESSAGE_MAP()

  void SetFlow(int orientation);
  void ShowFlow();
  // Shows or hides the box bar (its floating frame with it) and lays the frames out again.
  void ShowBoxBar(BOOL show);

  // The model point of a device point of the view (z 0).
  tagGPosition2d ModelPoint(CPoint point) const;
  // Types one character into the text with the key flags.
  void TypeCharacter(UINT character, UINT flags);
  void FocusView();
  // The cursor shown outside the text, by the tolerance zone and the background colour.
  static UINT PlacingCursor();
  HRESULT ReadSelection();
  void ApplyCharacterButton(UINT id, int& member, HRESULT (IVexTextEdit::*set)(SHORT));
  // The box being typed answered a pick with set: a failure is reported, the view takes the
  // keys back.
  void TypedBoxTook(HRESULT set);
  // The active style takes control id's value too, where the command keeps one.
  void ActiveStyleTakes(UINT controlId);

  struct MouseState {
    UINT flags = 0;
    int x = -500;
    int y = -500;
    bool operator==(const MouseState&) const = default;
  };
  MouseState m_lastMouse;
  LONG m_selStart = 0;
  LONG m_selEnd = 0;
  LONG m_anchor = 0;
  SHORT m_overText = 0;
  TypingState m_typingState = TypingState::kPlacing;
  bool m_buttonDown = false;
  com::Ref<IVexTextEdit> m_textEdit;
  HWND m_viewWindow = nullptr;
  TextClipboardKeys m_clipboardKeys;
  UINT m_cursorId = 0;
  int m_selectionUnit = 0;
  int m_clickCount = 0;
  afx::TargetRef<KalTxtRibbon> m_ribbon;
  int m_bold = BST_UNCHECKED;
  int m_italic = BST_UNCHECKED;
  int m_underline = BST_UNCHECKED;
  std::wstring m_fontName;
  int m_charEncoding = 0;
  int m_charEncodingInfo = 0;
  SHORT m_language = 0;
  double m_charSize = 0.0;
  double m_paraValues[2] = {0.0, 0.0};
  int m_borderKind = 0;
  bool m_composing = false;
  bool m_placeIme = false;
  afx::TargetRef<KalTxtRibbon> m_boxRibbon;
  VexDialogBar* m_boxBar = nullptr;      // owned
  int m_boxRibbonShown = BST_UNCHECKED;
  int m_justification = 0;
  int m_flowOrientation = 0;
  COLORREF m_colour = kNoColour;
  // A clipboard key closes the typing step before its own and opens a fresh one after.
  bool m_clipboardBreaksTyping = true;
  UINT m_undoText;

 private:
  // The name of the command's typing or editing step.
  UINT UndoText() const { return m_undoText; }
  HRESULT RunClipboardLetter(int letter);
  // The text's answer to a message before the message map; true when it took it.
  bool TextTakesMessage(UINT message, LRESULT* result);
  // The named style takes the justification and the character values of the active one.
  HRESULT RedefineStyle(IVexStyleLibrarian* librarian, LONG named, LONG active);
  // A text style's faces: its paragraph style and its character part, as a part and as a
  // character style.
  struct TextStyleFaces {
    com::Ref<IVexTextParaStyle> paragraph;
    com::Ref<IUnknown> charPart;
    com::Ref<IVexTextCharStyle> characters;
  };
  // The faces of the librarian's style key. Not S_OK when one is missing: the result of the
  // query that failed (a success code when it simply answered none), E_FAIL for a missing
  // character style.
  static HRESULT TextStyleOf(IVexStyleLibrarian* librarian, LONG key, TextStyleFaces& style);
  // A character style and a text style of that name, made from the active text style,
  // which it then becomes.
  HRESULT CreateNamedStyle(const std::wstring& name);
  HRESULT WriteStyleParts(UINT controlId, IVexTextCharStyle* characters);
  HRESULT ReadStyleParts(IVexTextParaStyle* paragraph, IVexTextCharStyle* characters);
  HRESULT SyncFont(int write);
  HRESULT ShowCaretStyle();
  void TakeKeyboardLanguage(WORD keyboard);
  HRESULT SyncSize(int write);
  HRESULT SyncFlag(int write, int attribute, int& member, HRESULT (IVexTextEdit::*get)(SHORT*),
                   HRESULT (IVexTextEdit::*set)(SHORT));
};
