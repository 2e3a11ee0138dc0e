// The text style sheet: edits a text style of a document in one of three modes (new,
// modify, override) on the document's working pair "{WORKINGTEXTSTYLE}" and
// "{WORKINGTEXTCHARSTYLE}", which lives only as long as the sheet. OK turns the working pair
// into a new style, copies it into the edited style, or builds an override of the active
// style from what changed (and writes the text box defaults); Cancel and the sheet's end
// delete whatever is left of it. New and modify show the name and format pages; override
// the text box, format and border pages.
#pragma once

#include "basekit/usertext.h"
#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"
#include "letterstyleids.h"
#include "styleedit/styleeditsht.h"
#include "textstyleborder.h"
#include "textstyleinfo.h"
#include "textstylename.h"
#include "textstylepara.h"

class TextStyleSheet : public StyleEditSheet {
  DECLARE_DYNAMIC(TextStyleSheet)

 public:
  TextStyleSheet(UINT captionId, CWnd* parent, UINT firstPage);
  ~TextStyleSheet() override;

  INT_PTR DoModal() override;

  com::Ref<IVexCharStyle> m_sourceStyle;   // new: the based-on style; override: the active one
  GUserText m_sourceName;
  com::Ref<IVexParaStyle> m_sourceFormat;
  com::Ref<IVexCharStyle> m_editedStyle;   // modify: the style; new: the style made
  GUserText m_editedName;
  com::Ref<IVexParaStyle> m_editedFormat;
  com::Ref<IVexCharStyle> m_workingStyle;
  com::Ref<IVexParaStyle> m_workingFormat;

 protected:
  DECLARE_MESSAGE_MAP()

  // The working style is a pair: the text style and its character format.
  HRESULT PrepareWorkingStyle() override;
  void DeleteWorkingStyle() override;
  HRESULT OpenTables() override;
  // The acceptance of each mode runs inside the update hold.
  bool Accept() override;
  HRESULT AcceptNew(const std::wstring& name) override;
  HRESULT AcceptModify(const std::wstring& name) override;
  HRESULT AcceptOverride() override;
  HRESULT AfterAccept() override;
  CWnd* NamePage() override { return &m_namePage; }
  const wchar_t* ShownName() const override { return m_editedName.c_str(); }

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstylesht";
  HRESULT StartFromSource();
  void HandPairToPages();
  HRESULT BuildOverrideStyle(LONG changes);
  HRESULT WriteTextBoxDefaults();
  void TellPagesOK();

  TextStyleNameDlg m_namePage;
  TextStyleParagraphDlg m_formatPage;
  TextStyleInfoDlg m_boxPage;
  TextStyleBorderDlg m_borderPage;
};
