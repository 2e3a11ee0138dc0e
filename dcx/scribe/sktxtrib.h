// The text ribbons: the main text ribbon (style, font and size of the characters and the
// character buttons) and the box ribbon (the next box's height, width and angle). Each is
// a value ribbon built from its template with the value fields of that template. The main
// ribbon's size field shows sizes in paper units, its style box the document's text styles.
#pragma once

#include <string>

#include "control/vexbutton.h"
#include "control/vexcolorpicker.h"
#include "control/vexpicturedropdown.h"
#include "control/vexunitcombobox.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "verbframe/vexsleepribbon.h"

// The border kinds of a text box, in the order the border pickers show them: none, a border,
// a border with a shadow. A picked entry of no kind is none.
constexpr int kBoxBorderNone = 0;
constexpr int kBoxBorderPlain = 1;
constexpr int kBoxBorderShadowed = 2;
constexpr int TextBoxBorderKind(bool border, bool shadow) {
  return !border ? kBoxBorderNone : shadow ? kBoxBorderShadowed : kBoxBorderPlain;
}
constexpr int PickedBorderKind(int picked) {
  return picked == kBoxBorderPlain || picked == kBoxBorderShadowed ? picked : kBoxBorderNone;
}
// The box takes the border kind: its border and its shadow. Answers the first failure.
HRESULT SetTextBoxBorder(IVexTextBox* box, int kind);

// A command of another kind than the typing target whose box ribbon Escape may close: it
// lets go of the ribbon and its bar, which the ribbon then destroys.
class TextBoxRibbonOwner {
 public:
  virtual void OnBoxRibbonClosed() = 0;

 protected:
  ~TextBoxRibbonOwner() = default;
};

class VexDialogBar;

class KalTxtRibbon : public VexSleepRibbon {
  DECLARE_DYNAMIC(KalTxtRibbon)

 public:
  KalTxtRibbon(IUnknown* document, CCmdTarget* owner, UINT dialogId, HINSTANCE resources, CWnd* hostBar,
               int ownerKind);

  // Adds the value fields of the template the ribbon was built from (E_FAIL when the
  // template is missing one), lists the font manager's fonts in the font box and sets the
  // size field to paper units.
  HRESULT AddTemplateFields();
  // Lists the document's text style names in the style box, its drop-down as wide as the
  // widest, and shows the active text style's name (its nearest named parent's when it has
  // none of its own).
  HRESULT FillStyleCombo();

  // Field id shows sizes on paper (the paper unit) or in the model (the document's units).
  HRESULT ShowSizesOnPaper(UINT id, bool paper);
  // The sizes of a pair of text ribbons on paper or in the model: the main ribbon's size field
  // and the box ribbon's height and width (either ribbon may be null).
  static void ShowSizesOnPaper(KalTxtRibbon* main, KalTxtRibbon* box, bool paper);
  // The box ribbon's flow buttons: across checked for orientation 0, down for 1.
  void ShowFlow(int orientation);
  // The main ribbon's box bar button is checked while bar (null: none) is shown.
  void ShowBoxBarButton(const VexDialogBar* bar);

  // The justification and border drop-downs of the main ribbon (value sets justifyId and
  // borderId, three pictures each) and its colour picker (1051) when it has the colour
  // button. E_FAIL when a drop-down can not be made.
  HRESULT BuildDropDowns(UINT justifyId, UINT borderId);
  void DestroyDropDowns();
  // The buttons show a justification (0 to 2) or a border kind (0 none, 1 border, 2 border
  // and shadow) by its picture and name, and the drop-down marks it; others change nothing.
  void ShowJustification(int index);
  void ShowBorder(int index);
  // The colour button's face: colour, empty for none (-1), and its text names it ("none" or
  // "#RRGGBB"). The picker marks the colour.
  void ShowColor(COLORREF color);
  // A click on a drop-down's button: it is unchecked and its drop-down opens under it.
  HRESULT OpenJustification();
  HRESULT OpenBorder();
  HRESULT OpenColorPicker();
  // The entry picked in a drop-down (-1 for none) and the picker's colour.
  int PickedJustification() const { return m_justify.GetCurSel(); }
  int PickedBorder() const { return m_border.GetCurSel(); }
  COLORREF PickedColor() const { return m_colorPicker.GetColor(); }

 // Keys reach the ribbon first while one of its fields has the focus: on the main ribbon
  // Tab in the size, style or font box moves to the next field; on the box ribbon Escape
  // closes the ribbon and its bar for the rest of the command (the owner's close runs, the
  // ribbon lets go of itself and of its bar).
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // The picks of the style and font boxes go to the command as well as its buttons.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  static constexpr char kSource[] = "dcx\\scribe\\sktxtrib";
  HRESULT FillFontList();
  HRESULT UsePaperUnits();
  HRESULT ActiveStyleName(IVexStyleLibrarian* librarian, std::wstring& name);
  void ShowPicture(VexButton& button, const VexPictureDropDown& dropDown, int index);
  void SubclassButtons();
  BOOL CloseBoxRibbon(MSG* msg);

  CWnd* m_fontCombo = nullptr;
  CCmdTarget* m_owner;
  int m_ownerKind;
  VexUnitComboBox m_sizeCombo;
  IUnknown* m_document;  // not counted: the owner holds it
  HINSTANCE m_resources;
  VexButton m_justifyButton;
  VexButton m_borderButton;
  VexButton m_colorButton;
  VexPictureDropDown m_justify;
  VexPictureDropDown m_border;
  VexColorPicker m_colorPicker;
};
