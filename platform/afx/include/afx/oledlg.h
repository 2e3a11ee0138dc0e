// The class library's insert-object dialog: the user chooses a new object of an insertable
// class (classes registered with an "Insertable" key, by their user type) or a file to
// embed or link. Its layout is the library's own, template id kInsertObjectDialogId, with
// the standard control ids below; headless it asks the scripted user like every modal
// dialog (`answer dialog 1000 set 2101 1 set 2106 "C:\\a.png" set 2102 0 press 1`).
// The request's hook sees every message the dialog gets before the dialog does; a hook that
// answers TRUE keeps the message from the dialog.
#pragma once

#include <string>
#include <vector>

#include "afx/dialog.h"
#include "com/ref.h"
#include "storage/data_transfer.h"

constexpr UINT kInsertObjectDialogId = 1000;
constexpr int IDC_IO_CREATENEW = 2100;
constexpr int IDC_IO_CREATEFROMFILE = 2101;
constexpr int IDC_IO_LINKFILE = 2102;
constexpr int IDC_IO_OBJECTTYPELIST = 2103;
constexpr int IDC_IO_DISPLAYASICON = 2104;
constexpr int IDC_IO_CHANGEICON = 2105;
constexpr int IDC_IO_FILE = 2106;

// Request flags.
constexpr DWORD IOF_SELECTCREATENEW = 0x2;
constexpr DWORD IOF_SELECTCREATEFROMFILE = 0x4;
constexpr DWORD IOF_CHECKLINK = 0x8;
constexpr DWORD IOF_DISABLEDISPLAYASICON = 0x400;

using LPFNOLEUIHOOK = UINT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The request record: what the dialog starts from and, after OK, what the user chose.
struct OLEUIINSERTOBJECT {
  DWORD dwFlags = 0;
  HWND hWndOwner = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  CLSID clsid{};                      // the chosen class (create new)
  LPSTR lpszFile = nullptr;           // the chosen file, narrow text (the caller's buffer)
  UINT cchFile = 0;
  UINT cClsidExclude = 0;             // classes left out of the object type list
  const CLSID* lpClsidExclude = nullptr;
};

class COleInsertDialog : public CDialog {
 public:
  explicit COleInsertDialog(DWORD flags = IOF_SELECTCREATENEW, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The hook first, then the dialog.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The classes the object type list shows, in its order.
  const std::vector<CLSID>& ListedClasses() const { return m_listed; }

  OLEUIINSERTOBJECT m_io;

 private:
  bool Excluded(const CLSID& clsid) const;
  std::vector<CLSID> m_listed;
};

// ---- The paste special dialog -----------------------------------------------------------
// The user chooses how the clipboard's content is pasted: one of the entries the caller
// added (AddFormat) or the standard formats (AddStandardFormats), each listed only when the
// data object offers its format, in the order added (a format listed once); "Paste Link" is
// offered when a link entry's format is offered. Layout kPasteSpecialDialogId of the
// library's own: radio buttons 500 paste and 501 paste link, the format list 505 (the paste
// entries, or with 501 ticked the link entries), the display-as-icon box 506, the source
// text 502 and the result text 510; `answer dialog 1003 choose 505 "#1" press OK`.
constexpr UINT kPasteSpecialDialogId = 1003;
constexpr int IDC_PS_PASTE = 500;
constexpr int IDC_PS_PASTELINK = 501;
constexpr int IDC_PS_SOURCETEXT = 502;
constexpr int IDC_PS_DISPLAYLIST = 505;
constexpr int IDC_PS_DISPLAYASICON = 506;
constexpr int IDC_PS_RESULTTEXT = 510;

// Dialog flags.
constexpr DWORD PSF_SELECTPASTE = 0x2;
constexpr DWORD PSF_SELECTPASTELINK = 0x4;
constexpr DWORD PSF_CHECKDISPLAYASICON = 0x8;
constexpr DWORD PSF_DISABLEDISPLAYASICON = 0x10;
// Entry flags: a link entry carries one of the link-type bits; a paste entry OLEUIPASTE_PASTE
// (or OLEUIPASTE_PASTEONLY, 0).
constexpr DWORD OLEUIPASTE_PASTEONLY = 0;
constexpr DWORD OLEUIPASTE_LINKTYPE1 = 1;
constexpr DWORD OLEUIPASTE_ENABLEICON = 2048;
constexpr DWORD OLEUIPASTE_PASTE = 512;
constexpr DWORD OLEUIPASTE_LINKANYTYPE = 1024;

struct OLEUIPASTEENTRY {
  FORMATETC fmtetc;
  LPCWSTR lpstrFormatName;
  LPCWSTR lpstrResultText;
  DWORD dwFlags;
};

// The request record; after OK nSelectedIndex is the chosen entry (an index into the entries
// added) and fLink whether it is pasted as a link.
struct OLEUIPASTESPECIAL {
  DWORD dwFlags = 0;
  HWND hWndOwner = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  IDataObject* lpSrcDataObj = nullptr;  // null: the clipboard's
  int nSelectedIndex = -1;
  BOOL fLink = FALSE;
};

class COlePasteSpecialDialog : public CDialog {
 public:
  enum Selection { pasteLink = 1, pasteNormal = 2, pasteStatic = 3, pasteOther = 4 };

  explicit COlePasteSpecialDialog(DWORD flags = PSF_SELECTPASTE, IDataObject* data = nullptr, CWnd* parent = nullptr);

  // The texts are copied.
  void AddFormat(const FORMATETC& format, LPCWSTR formatName, LPCWSTR resultText, DWORD flags);
  // The embeddable formats ("Embed Source", "Embedded Object"), the pictures (metafiles,
  // CF_DIB, CF_BITMAP, "PNG", "JFIF", "GIF") and, when enableLink, "Link Source" as a link.
  void AddStandardFormats(BOOL enableLink = TRUE);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // After OK: how the chosen entry is pasted: a link, an embeddable format, a picture, or
  // any other (an entry of the caller's own).
  UINT GetSelectionType() const;
  // The chosen entry's format (after OK).
  const FORMATETC& GetSelectedFormat() const;
  // The entries listed for pasting and for linking, as indices into the entries added.
  const std::vector<int>& ListedPasteEntries() const { return m_paste; }
  const std::vector<int>& ListedLinkEntries() const { return m_link; }

  OLEUIPASTESPECIAL m_ps;

 private:
  struct Entry {
    FORMATETC format;
    std::wstring name;
    std::wstring result;
    DWORD flags;
  };
  bool Offered(const FORMATETC& format) const;
  void FillList();
  bool LinkChosen() const;

  std::vector<Entry> m_entries;
  std::vector<int> m_paste;
  std::vector<int> m_link;
  com::Ref<IDataObject> m_data;
};

// ---- The links dialog ---------------------------------------------------------------------
// The user looks at the links of a document and updates, opens, re-points or breaks them.
// The dialog works through the link container of its request (IOleUILinkContainer below):
// the list 206 holds one entry per link in the container's order ("display name<TAB>link
// type<TAB>Automatic|Manual"), the first chosen when the dialog opens; choosing an entry
// shows its source (216) and type (217), ticks automatic (202) or manual (212) by its update
// options and enables update now (210), open source (211, only when the source is there),
// change source (201) and break link (209). 210 updates the chosen link, 211 opens its
// source, 209 breaks it (the entry goes), 201 asks for a new source file in the class
// library's file dialog, 202 and 212 set the update options, 99 help (ID_HELP) asks for the
// dialog's help topic. Layout kEditLinksDialogId of the library's own;
// `answer dialog 1008 choose 206 "#1" press 210 press IDCANCEL`.
// The request's hook sees every message the dialog gets before the dialog does; a hook
// that answers nonzero keeps the message from the dialog.
constexpr UINT kEditLinksDialogId = 1008;
constexpr int IDC_EL_HELP = 99;
constexpr int IDC_EL_CHANGESOURCE = 201;
constexpr int IDC_EL_AUTOMATIC = 202;
constexpr int IDC_EL_LINKSLISTBOX = 206;
constexpr int IDC_EL_CANCELLINK = 209;
constexpr int IDC_EL_UPDATENOW = 210;
constexpr int IDC_EL_OPENSOURCE = 211;
constexpr int IDC_EL_MANUAL = 212;
constexpr int IDC_EL_LINKSOURCE = 216;
constexpr int IDC_EL_LINKTYPE = 217;
constexpr UINT ID_HELP = 57670;

// Update options of a link.
constexpr DWORD OLEUPDATE_ALWAYS = 1;
constexpr DWORD OLEUPDATE_ONCALL = 3;

// The links of a container as the links dialog sees them; a link is a nonzero number the
// container gives. Texts are narrow (the ANSI code page) and task memory (CoTaskMemFree).
class IOleUILinkContainer : public IUnknown {
 public:
  virtual DWORD GetNextLink(DWORD link) = 0;  // 3: the link after link (0: the first); 0 at the end
  virtual HRESULT SetLinkUpdateOptions(DWORD link, DWORD options) = 0;   // 4
  virtual HRESULT GetLinkUpdateOptions(DWORD link, DWORD* options) = 0;  // 5
  // 6: the link's source by display name; *eaten the characters taken.
  virtual HRESULT SetLinkSource(DWORD link, LPSTR displayName, ULONG fileNameLength, ULONG* eaten,
                                BOOL validateSource) = 0;
  // 7: the display name, the length of its file part, the full and short link type, whether
  // the source is there and whether the link is selected; each out pointer may be null.
  virtual HRESULT GetLinkSource(DWORD link, LPSTR* displayName, ULONG* fileNameLength, LPSTR* fullLinkType,
                                LPSTR* shortLinkType, BOOL* sourceAvailable, BOOL* selected) = 0;
  virtual HRESULT OpenLinkSource(DWORD link) = 0;                                  // 8
  virtual HRESULT UpdateLink(DWORD link, BOOL errorMessage, BOOL reserved) = 0;    // 9
  virtual HRESULT CancelLink(DWORD link) = 0;                                      // 10
};

// The request record.
struct OLEUIEDITLINKS {
  DWORD dwFlags = 0;
  HWND hWndOwner = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  IOleUILinkContainer* lpOleUILinkContainer = nullptr;
};

// The change-source request record: the link, and its display name in narrow task memory
// (CoTaskMemAlloc) that the record owns, with the length of its file part.
struct OLEUICHANGESOURCE {
  DWORD cbStruct = 80;
  DWORD dwFlags = 0;
  HWND hWndOwner = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  IOleUILinkContainer* lpOleUILinkContainer = nullptr;
  DWORD dwLink = 0;
  LPSTR lpszDisplayName = nullptr;
  ULONG nFileLength = 0;
};

class COleDocument;
class CView;

class COleLinksDialog : public CDialog {
 public:
  // The links of document (the container the request names; set it before DoModal).
  COleLinksDialog(COleDocument* document, CView* view, DWORD flags = 0, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The links listed, in the list's order.
  const std::vector<DWORD>& ListedLinks() const { return m_links; }

  OLEUIEDITLINKS m_el;

 private:
  void FillList();
  std::wstring EntryText(DWORD link) const;
  DWORD ChosenLink() const;
  void ShowLink(DWORD link);
  void RefreshChosenEntry();
  void OnCommand(int id, int code);
  void BreakChosenLink();
  void ChangeChosenSource();

  COleDocument* m_pDocument;
  std::vector<DWORD> m_links;
};
