// The text style sheet: edits a text style of a document in one of three modes (new,
// modify, override) on the document's working pair "{WORKINGTEXTSTYLE}" and
// "{WORKINGTEXTCHARSTYLE}", which lives only as long as the sheet. OK turns the working pair
// into a new style, copies it into the edited style, or builds an override of the active
// style from what changed (and writes the text box defaults); Cancel and the sheet's end
// delete whatever is left of it. New and modify show the name and format pages; override
// the text box, format and border pages.
#pragma once

#include "afx/propertysheet.h"
#include "basekit/usertext.h"
#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"
#include "letterstyleids.h"
#include "textstyleborder.h"
#include "textstyleinfo.h"
#include "textstylename.h"
#include "textstylepara.h"

class TextStyleSheet : public CPropertySheet {
  DECLARE_DYNAMIC(TextStyleSheet)

 public:
  TextStyleSheet(UINT captionId, CWnd* parent, UINT firstPage);
  ~TextStyleSheet() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  TextSheetMode m_mode = TextSheetMode::New;
  com::Ref<IVexCharStyle> m_sourceStyle;   // new: the based-on style; override: the active one
  GUserText m_sourceName;
  com::Ref<IVexParaStyle> m_sourceFormat;
  com::Ref<IVexCharStyle> m_editedStyle;   // modify: the style; new: the style made
  GUserText m_editedName;
  com::Ref<IVexParaStyle> m_editedFormat;
  com::Ref<IVexCharStyle> m_workingStyle;
  com::Ref<IVexParaStyle> m_workingFormat;
  IUnknown* m_pDocument = nullptr;  // not owned

 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnOK();
  void OnCancel();
  void OnDestroy();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstylesht";
  HRESULT PrepareWorkingPair();
  HRESULT StartFromSource();
  void HandPairToPages();
  void DeleteWorkingPair();
  // The OK handling of each mode, inside the update hold.
  HRESULT AcceptNew(const std::wstring& name);
  HRESULT AcceptModify(const std::wstring& name);
  HRESULT AcceptOverride();
  HRESULT BuildOverrideStyle(LONG changes);
  HRESULT WriteTextBoxDefaults();
  BOOL ValidateName(std::wstring* name);
  void TellPagesOK();

  TextStyleNameDlg m_namePage;
  TextStyleParagraphDlg m_formatPage;
  TextStyleInfoDlg m_boxPage;
  TextStyleBorderDlg m_borderPage;
};
