// The frame of a style kind's sheet: a hosted property sheet that edits one style of a document in
// one of three modes on the document's working style, which lives only as long as the sheet.
// It makes the working style before the window is built (and drops it when that fails), shows
// the caption of its mode, checks the typed name, hands OK to the kind's acceptance of its mode,
// and drops the working style on Cancel, on close and at the sheet's end. A kind's sheet keeps
// its pages and its values: it adds the pages, makes, copies and drops the working style, and
// accepts each mode; its message map names the handlers here it answers.
#pragma once

#include <string>

#include "basekit/usertext.h"
#include "propspt/kalhostsht.h"
#include "styleedit/stylesheetmode.h"
#include "win/types.h"

// What tells one kind's sheet from another's: its resources and its name page's controls.
struct StyleSheetTexts {
  UINT captions[3];  // by mode: new, modify, override
  KalSheetHelp help;
  int nameEdit;
  int basedOnList;
  UINT nameTaken;
  UINT nameCaption;
  UINT noBase;  // the based-on list's entry for none
  // Whether the sheet owns the message boxes of a refused name (false: they have no owner).
  bool sheetOwnsMessages = true;
};

class StyleNamePage;

class StyleEditSheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(StyleEditSheet)

 public:
  StyleEditSheet(UINT captionId, CWnd* parent, UINT firstPage, const StyleSheetTexts& texts);
  StyleEditSheet(LPCWSTR caption, CWnd* parent, UINT firstPage, const StyleSheetTexts& texts);
  ~StyleEditSheet() override;

  StyleSheetMode m_mode = StyleSheetMode::New;
  IUnknown* m_pDocument = nullptr;  // not owned
  // The index of the page active when the window went.
  int m_lastActivePage = 0;

 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnOK();
  void OnCancel();
  void OnClose();
  void OnDestroy();

  // The kind's working style: made and started from the source, before the window is built;
  // dropped whatever is left of it (a working style already renamed into a style is no fault).
  virtual HRESULT PrepareWorkingStyle() = 0;
  virtual void DeleteWorkingStyle() = 0;
  // The kind's check that its style tables open before OK does anything.
  virtual HRESULT OpenTables() = 0;
  virtual HRESULT AcceptNew(const std::wstring& name) = 0;
  virtual HRESULT AcceptModify(const std::wstring& name) = 0;
  virtual HRESULT AcceptOverride() = 0;
  // The name page and the name the sheet came with (modify: the style's).
  virtual CWnd* NamePage() = 0;
  virtual const wchar_t* ShownName() const = 0;
  // The acceptance of the mode; a kind that holds something around it overrides this and
  // calls AcceptMode inside. False: the sheet stays.
  virtual bool Accept() { return AcceptMode(); }
  // What the kind does after the working style is dropped, before the sheet ends; a failure
  // keeps the sheet.
  virtual HRESULT AfterAccept() { return S_OK; }
  // The caption shown for the sheet's mode.
  virtual UINT ModeCaption() const { return m_texts.captions[static_cast<int>(m_mode)]; }

  bool AcceptMode();
  // Adds the name page, told the sheet's mode and document, the based-on style's name and
  // the style's own.
  void AddNamePage(StyleNamePage& page, const GUserText& basedOnName, const GUserText& styleName);
  // The based-on list's choice; null for the entry for none (or nothing chosen).
  const wchar_t* ChosenBasedOn(CString* chosen);

 private:
  static constexpr char kSource[] = "services\\styleedit\\styleeditsht";
  BOOL ValidateName(std::wstring* name);

  StyleSheetTexts m_texts;
};
