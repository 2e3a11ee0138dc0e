// The translator options page: the default units and default view the .DGN and .DWG
// translators read files with, kept in their configuration (INI) files, and the buttons
// that open the translators' own reading and writing options.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "propspt/kalprpg.h"

// The interface of a translator's options component; slot 3 shows its options (kind 1,
// the format's extension, the application's name, the parent window, 0).
class IVexTranslatorOptions : public IUnknown {
 public:
  virtual HRESULT ShowOptions(LONG kind, LPCOLESTR extension, LPCOLESTR application, HWND parent, LONG flags) = 0;
};

class COptionsTranslator : public CKalPropertyPage {
 public:
  COptionsTranslator();

  // TRUE only when both configuration files and all four component class ids were read.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnFormatChosen();
  void OnReadingOptions() { ShowComponentOptions(false); }
  void OnWritingOptions() { ShowComponentOptions(true); }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\OPTTRANS";
  enum Format { kDgn = 0, kDwg = 1 };
  HRESULT ReadSetting(const wchar_t* path, std::wstring& value) const;
  bool ReadClassIds();
  void LoadPage();
  int UnitsIndexOf(const std::wstring& file) const;
  int DgnViewOf(const std::wstring& file, int shown) const;
  int DwgViewOf(const std::wstring& file, int shown) const;
  void FillViews(Format format);
  void WriteView(int index);
  void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value);
  void ShowComponentOptions(bool writing);

  CString m_strView;
  CString m_strUnits;
  std::wstring m_currentFile;
  std::array<std::wstring, 2> m_files;  // by format
  Format m_format = kDgn;
  int m_nSavedUnits = 4;
  int m_nSavedView = 0;
  std::array<CLSID, 4> m_components{};  // reading .DGN, reading .DWG, writing .DGN, writing .DWG
};
