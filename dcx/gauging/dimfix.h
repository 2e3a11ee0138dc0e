// The modeless dialog in which the user edits the four texts a dimension carries around its
// value: prefix, suffix, superfix and subfix. Each is typed into a combo box; eleven
// buttons insert a two-character special code at the caret. OK, Apply and Close are told to
// the owning command (kDimPrefixOK, kDimPrefixApply, kDimPrefixClose), which reads the
// committed texts with GetTexts. A combo's text is committed when the combo loses the focus
// or changes its selection, and by Apply for all four.
#pragma once

#include "afx/cstring.h"
#include "afx/dialog.h"
#include "basekit/usertext.h"
#include "drawcore/command_interfaces.h"

class CDimPrefixDlg : public CDialog {
 public:
  CDimPrefixDlg(IVexCommand* owner, HINSTANCE resources, CWnd* parent);
  ~CDimPrefixDlg() override;

  HRESULT GetTexts(GUserText& prefix, GUserText& suffix, GUserText& superfix, GUserText& subfix) const;
  HRESULT SetTexts(const GUserText& prefix, const GUserText& suffix, const GUserText& superfix,
                   const GUserText& subfix);
  // The code a special-code button inserts ("%D" for any other id).
  static const wchar_t* CodeOf(UINT buttonId);

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnPrefixFocus();
  void OnSuffixFocus();
  void OnSuperfixFocus();
  void OnSubfixFocus();
  void OnPrefixChanged();
  void OnSuffixChanged();
  void OnSuperfixChanged();
  void OnSubfixChanged();
  void OnCodeButton(UINT id);
  void OnApply();
  LRESULT OnClose(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\gauging\\dimfix";

  // The committed text of a text combo.
  GUserText& CommittedText(UINT comboId);
  // Fills the four lists from the dimension preferences (FALSE) or writes them back (TRUE).
  HRESULT LoadSaveHistory(BOOL save);
  void UpdateHistory(UINT comboId);
  HRESULT InsertCode(UINT buttonId);
  HRESULT SendToOwner(UINT message);
  // Whether the owner heard message; a failure is reported.
  bool OwnerHeard(UINT message);
  void FocusApply();
  void WidenDropDown(CWnd* combo, const GUserText& text);

  IVexCommand* m_owner;  // not counted: the command owns the dialog
  HINSTANCE m_resources;
  GUserText m_prefix;
  GUserText m_suffix;
  GUserText m_superfix;
  GUserText m_subfix;
  UINT m_focusCombo;
  // The pictures of the eleven special-code buttons.
  HBITMAP m_codeBitmaps[11] = {};
};
