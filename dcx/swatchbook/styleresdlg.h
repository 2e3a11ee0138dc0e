// "Edit Style Resources": the style resource files attached to a document's style library.
// The user adds files through a file dialog (a file whose path holds ".rsc" is first checked
// for style resources) and removes entries; OK detaches every file and attaches the listed
// ones in order, Cancel changes nothing. The whole dialog is one undo step, opened when it
// opens: kept on OK, left without a history entry on Cancel. Entries are shown by file name,
// their folder in upper case beside; files in the default styles folder ("TemplatePath" and
// "Styles") are attached by their bare name, others by their full path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afx/dialog.h"
#include "cmdframe/kalundostep.h"
#include "com/ref.h"
#include "drawcore/style_interfaces.h"

class StyleResourcesDlg : public CDialog {
 public:
  StyleResourcesDlg(IUnknown* document, CWnd* parent);
  ~StyleResourcesDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void OnSelectionChanged();
  void OnAdd();
  void OnRemove();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\swatchbook\\styleresdlg";
  // A listed file: the name shown (as the librarian reported it, or in lower case when added
  // here), and the file's own name and folder as the machine knows them (no trailing
  // separator); the folder is shown in upper case.
  struct Entry {
    std::wstring shown;
    std::wstring name;
    std::wstring folder;
  };
  HRESULT FormDefaultFolder();
  // The document's style librarian and the resource files it keeps.
  HRESULT OpenResourceFiles(com::Ref<IVexStyleLibrarian>& librarian, com::Ref<IVexStyleResourceFiles>& files);
  HRESULT ListAttachedFiles();
  // The file the user chose (S_FALSE: cancelled).
  HRESULT ChooseFile(std::wstring* path);
  // Whether the file may be added: a path with ".rsc" must open as a resource file and hold
  // style resources (a file without them is told to the user: *again asks for another).
  HRESULT CheckFile(const std::wstring& path, bool* accepted, bool* again);
  void AddEntry(const std::wstring& path);
  void SelectEntry(int index);
  void ShowFolder();
  HRESULT AttachListedFiles();
  std::wstring AttachedPath(const Entry& entry) const;
  static Entry EntryOf(const std::wstring& path, const std::wstring& folderWhenNone);

  com::Ref<IUnknown> m_document;
  std::unique_ptr<KalDocumentUndoStep> m_step;
  std::vector<Entry> m_entries;  // in the list's order
  HINSTANCE m_resources = nullptr;
};
