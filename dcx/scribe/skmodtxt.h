// The modify text command ("Modify_Text_Command"), which the select tool starts for
// selected text boxes: the text ribbons show the formatting all selected boxes share and
// apply each value set there to every one of them (one undo step per change); the handles
// of a single box resize it with sensing at the dragged point; a double click on a single
// selected box starts editing its characters in place until a click off the text.
#pragma once

#include <string>

#include "afx/targetref.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "scribeids.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/text_interfaces.h"
#include "verbframe/kalconstrainthelper.h"
#include "clipkeys.h"
#include "sktxtrib.h"
#include "verbframe/kalmodify.h"

class VexDialogBar;

class KalModTxtCmd : public KalModifyCommand<KalModTxtCmd>, public TextBoxRibbonOwner {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModTxtCmd, "dcx\\scribe\\skmodtxt", drawcore::CLSID_TextBox, 0)
  // Every ribbon put to sleep, the box bar hidden, an edit in place finished.
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;
  // Over the text while the handles are hidden: the I-beam; with the handles shown the
  // size-all cursor over the box and the cross over its handles.
  int Cursor(const tagElementHandle& handle) override;
  // E_INVALIDARG without a place for the class.
  HRESULT GetObjectClsid(CLSID* clsid) override;
  HRESULT ConstraintCleanup() override;
  void OnBoxRibbonClosed() override;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnChar(UINT character, UINT repeat, UINT flags);
  LRESULT OnImeChar(WPARAM character, LPARAM flags);
  LRESULT OnModifyKeyDown(WPARAM key, LPARAM data);
  LRESULT OnModifyKeyUp(WPARAM key, LPARAM data);
  void OnStylePicked();
  void OnStyleNameTyped();
  void OnFontPicked();
  void OnBold();
  void OnItalic();
  void OnUnderline();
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

 private:
  static constexpr UINT kUndoText = IDS_UNDO_TEXT_EDIT;

  // The sensing set-up (a text box keeps no relationship) and the text ribbons.
  HRESULT BuildRibbons();
  // What a wake-up adds: the view's window focused, the ribbons awake.
  HRESULT Wake(LONG flags);
  HRESULT LoadClipboardLetters();
  // Reads one text box's values into the ribbon state (the first box) or keeps only what
  // it shares with the boxes before (the others).
  void ReadFirstBox(IVexTextEdit* text, IVexTextBox* box);
  void KeepSharedValues(IVexTextEdit* text, IVexTextBox* box);
  HRESULT ApplyRibbonValue(UINT controlId, bool withUndo);
  // The ribbon's control id applied to the boxes as an undo step, and the boxes drawn anew.
  void ApplyAndRedraw(UINT controlId);
  // A character button of the main ribbon: flag follows its check and the box takes it.
  void ApplyCharacterButton(UINT id, int& flag);
  HRESULT ApplyToBox(UINT controlId, IVexTextEdit* text, IVexTextBox* box);
  HRESULT FinishEdit();
  // Editing ends as a press off the text or with Ctrl ends it: inside one undo step.
  HRESULT EndEditOnPress(bool withBorder);
  void SyncFromCaret();
  void ShowRibbonState();
  void UpdateUnits();
  void ShowBoxValues();
  bool Editing() const { return static_cast<bool>(m_textEdit); }
  // A press on the text of the box being edited: the caret and the selection unit.
  void PressOnText(const tagGPosition2d& at);
  bool OverText(IUnknown* element, const tagGPosition2d& at) const;
  HRESULT SenseAt(POINT device, tagGPosition2d& point);
  HRESULT MoveDraggedHandle(POINT device, const tagGPosition2d& position);
  HRESULT RunClipboardLetter(int letter);
  int ClipboardLetter(UINT key) const;
  void ShowHandlesAgain();
  void FocusView();
  HRESULT ReadSelection();
  std::wstring ComboEntry(UINT comboId) const;
  // The style already shown picked again: the reapply question, and with OK and choice 1 the
  // named style redefined from the ribbon's values.
  void AskToReapplyStyle(const std::wstring& name);
  void ShowBoxBar(BOOL show);

  KalConstraintHelper m_constraintHelper;
  com::Ref<IUnknown> m_tempPoint;
  tagGPosition2d m_tempPointPos{};
  com::Ref<IUnknown> m_dragElement;
  LONG m_dragHandle = -1;
  com::Ref<IVexTextEdit> m_textEdit;
  com::Ref<IUnknown> m_singleTextBox;
  bool m_editOnNextPress = false;
  bool m_buttonDown = false;
  int m_clickCount = 0;
  int m_selectionUnit = 0;
  LONG m_anchor = -1;
  LONG m_selStart = 0;
  LONG m_selEnd = 0;
  SHORT m_overText = 0;
  SHORT m_overTextAtLocate = 0;
  TextClipboardKeys m_clipboardKeys;
  std::wstring m_styleName;
  std::wstring m_fontName;
  int m_charEncoding = 0;
  int m_charEncodingInfo = 0;
  SHORT m_language = 0;
  double m_charSize = 1.0;
  int m_bold = 0;
  int m_italic = 0;
  int m_underline = 0;
  int m_justification = 0;
  int m_flowOrientation = 0;
  bool m_boxBarVisible = false;
  int m_borderKind = 0;
  double m_boxHeight = 0.0;
  double m_boxWidth = 0.0;
  double m_boxAngle = 0.0;
  COLORREF m_colour = static_cast<COLORREF>(-1);
  bool m_heightEditable = false;
  bool m_widthEditable = false;
  LONG m_unitKind = 11;
  afx::TargetRef<KalTxtRibbon> m_mainRibbon;
  afx::TargetRef<KalTxtRibbon> m_boxRibbon;
  VexDialogBar* m_boxBar = nullptr;      // owned
  HWND m_viewWindow = nullptr;
};
