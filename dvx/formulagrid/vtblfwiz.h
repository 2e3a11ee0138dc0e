// The variable table's function wizard: a modeless dialog (template 136) listing categories
// of functions (the twelve built-ins twice, the recently used ones, a BASIC file, a new
// embedded module, then each module embedded in the document) and their functions; Next opens
// the argument page (template 140), which builds the call text from one field per argument
// and hands it to the table's formula; the module editor (template 149) creates and edits the
// document's embedded BASIC modules.
#pragma once

#include <string>
#include <vector>

#include "afx/dialog.h"
#include "afx/listbox.h"
#include "win/types.h"

class CVarTableDlg;
class CFunctionArgumentsDlg;

inline constexpr UINT IDD_FUNCTION_WIZARD = 136;
inline constexpr UINT IDD_FUNCTION_ARGUMENTS = 140;
inline constexpr UINT IDD_EMBEDDED_FUNCTION = 149;

// Controls of the wizard.
inline constexpr UINT IDC_FW_CATEGORIES = 1027;
inline constexpr UINT IDC_FW_FUNCTIONS = 1026;
inline constexpr UINT IDC_FW_NAME = 1037;
inline constexpr UINT IDC_FW_DESCRIPTION = 1038;
inline constexpr UINT IDC_FW_NEXT = 1024;
inline constexpr UINT IDC_FW_EDIT = 1146;
inline constexpr UINT IDC_FW_CLOSE = 1025;
inline constexpr UINT IDC_FW_HELP = 1110;
inline constexpr UINT IDC_FW_NOTHING = 1023;

// Controls of the argument page.
inline constexpr UINT IDC_FA_FUNCTION = 1075;
inline constexpr UINT IDC_FA_PROTOTYPE = 1080;
inline constexpr UINT IDC_FA_DESCRIPTION = 1081;
inline constexpr UINT IDC_FA_EXPLANATION = 1079;
inline constexpr UINT IDC_FA_FIRST_LABEL = 1077;
inline constexpr UINT IDC_FA_FIRST_FIELD = 1076;
inline constexpr UINT IDC_FA_FINISH = 1035;
inline constexpr UINT IDC_FA_BACK = 1033;
inline constexpr UINT IDC_FA_CANCEL = 1032;
inline constexpr UINT IDC_FA_NOTHING = 1034;
inline constexpr UINT IDC_FA_HELP = 1110;
inline constexpr UINT IDC_FA_FURTHER = 1082;
inline constexpr int kArgumentSpacing = 25;  // pixels between argument fields

// Controls of the module editor.
inline constexpr UINT IDC_EF_NAME = 1151;
inline constexpr UINT IDC_EF_CODE = 1146;
inline constexpr UINT IDC_EF_OK = 1150;

inline constexpr int kWizardCapacity = 100;       // functions listed from one file or module
inline constexpr int kFirstModuleCategory = 5;    // category lines from here on are modules

class CFunctionWizardDlg : public CDialog {
 public:
  // owned: the wizard deletes itself when its window goes (the table's wizard); a modal
  // second wizard belongs to the step that runs it.
  CFunctionWizardDlg(CWnd* parent, CVarTableDlg* table, bool owned);
  ~CFunctionWizardDlg() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;

  void PassTextToArgumentPage(int row, const wchar_t* text);
  HRESULT EditModule(const wchar_t* module);
  HRESULT ReadModule(const wchar_t* module, std::string* code);
  HRESULT WriteModule(const wchar_t* module, const std::string& code);
  HRESULT LoadModuleFunctions(const wchar_t* module);
  HRESULT LoadFunctionsFromFile(const wchar_t* path, const wchar_t* module);
  HRESULT OpenArgumentPage();
  void ForgetArgumentPage() { m_arguments = nullptr; }
  void Close();
  CVarTableDlg* Table() const { return m_table; }
  CListBox& Categories() { return m_categories; }

  std::wstring m_caption;  // empty: the template's

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void OnCategoryChosen();
  void OnFunctionChosen();
  void ChooseBasicFile();
  void FreePrototypes();
  std::wstring LineText(CListBox& list, int line);
  std::wstring SelectedFunction();

  CVarTableDlg* m_table;
  bool m_owned;
  CFunctionArgumentsDlg* m_arguments = nullptr;
  CListBox m_categories;
  CListBox m_functions;
  char* m_prototypes[kWizardCapacity] = {};
};

class CFunctionArgumentsDlg : public CDialog {
 public:
  CFunctionArgumentsDlg(CFunctionWizardDlg* wizard);
  ~CFunctionArgumentsDlg() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void SetUpArguments(const std::wstring& prototype);
  void PutTextInFocusedArgument(const wchar_t* text);
  // The call text the fields make: the function's name, "(", the arguments and ")".
  std::wstring CallText();
  int ExtraArgumentCount() const { return m_extraCount; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void Finish();
  void Back();
  void FurtherFunction();
  void NoteFocus(HWND gaining);
  std::wstring FieldText(HWND field);

  CFunctionWizardDlg* m_wizard;
  int m_extraCount = -1;
  std::vector<HWND> m_extraFields;
  std::vector<HWND> m_extraLabels;
  HWND m_lastField = nullptr;
};

class CEmbeddedFunctionDlg : public CDialog {
 public:
  explicit CEmbeddedFunctionDlg(CWnd* parent);

  BOOL OnInitDialog() override;

  std::wstring m_name;  // in: the module edited (empty: a new one); out: the name on OK
  std::string m_code;   // in: the module's code; out: the code on OK
  CListBox* m_categories = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnOkPressed();
  void Refuse(UINT message, int first, int last);
};
