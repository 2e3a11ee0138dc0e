// The line style sheet: edits a line style of a document in one of three modes (new,
// modify, override) on the document's working style "{WORKINGSTYLE}", which lives only as
// long as the sheet. OK renames the working style into the new style, copies it into the
// edited style, or has the library build an override of the active style from what changed
// and makes it active; Cancel and the sheet's end delete whatever is left of it. New and
// modify show the name and properties pages; override the properties page.
#pragma once

#include "basekit/usertext.h"
#include "com/ref.h"
#include "drawcore/style_interfaces.h"
#include "linestylename.h"
#include "linestyleprop.h"
#include "strokestyleids.h"
#include "styleedit/styleeditsht.h"

class LineStyleSheet : public StyleEditSheet {
  DECLARE_DYNAMIC(LineStyleSheet)

 public:
  LineStyleSheet(UINT captionId, CWnd* parent, UINT firstPage);
  ~LineStyleSheet() override;

  INT_PTR DoModal() override;

  com::Ref<IVexLinearStyle> m_sourceStyle;  // new, modify: the based-on style; override: the active one
  GUserText m_basedOnName;
  com::Ref<IVexLinearStyle> m_editedStyle;  // modify: the style; new: the style made (after OK)
  GUserText m_styleName;
  com::Ref<IVexLinearStyle> m_workingStyle;

 protected:
  DECLARE_MESSAGE_MAP()

  HRESULT PrepareWorkingStyle() override;
  void DeleteWorkingStyle() override;
  HRESULT OpenTables() override;
  HRESULT AcceptNew(const std::wstring& name) override;
  HRESULT AcceptModify(const std::wstring& name) override;
  HRESULT AcceptOverride() override;
  CWnd* NamePage() override { return &m_namePage; }
  const wchar_t* ShownName() const override { return m_styleName.c_str(); }

 private:
  static constexpr char kSource[] = "dcx\\strokestyle\\linestylesht";
  HRESULT StartFromSource();
  bool RefusedAsRestricted();

  LineStyleNameDlg m_namePage;
  LineStylePropertiesDlg m_propertiesPage;
};
