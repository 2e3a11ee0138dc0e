// The variable table's window: a modeless dialog (template 145) inside the floating bar. It
// hosts the grid control (1144), the unit combo box (1021) and five buttons: help (1022),
// revert the current row (1019), commit the edits (1020), the function wizard (1018) and the
// filter (1016). It is bound to one document through its change listener and keeps one row
// per listed variable or dimension as persistent object ids (vtblbind.cpp), writes each row
// into the grid (vtblgrid.cpp), and answers the grid's events (vtblevnt.cpp).
#pragma once

#include <set>
#include <utility>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "afx/afx.h"
#include "afx/combobox.h"
#include "afx/eventsink.h"
#include "basekit/vexarray.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/datatbl5.h"
#include "vtblreg.h"

// Controls of the table window.
inline constexpr UINT IDD_VARTABLE = 145;
inline constexpr UINT IDC_VT_GRID = 1144;
inline constexpr UINT IDC_VT_UNITS = 1021;
inline constexpr UINT IDC_VT_HELP = 1022;
inline constexpr UINT IDC_VT_REVERT = 1019;
inline constexpr UINT IDC_VT_COMMIT = 1020;
inline constexpr UINT IDC_VT_WIZARD = 1018;
inline constexpr UINT IDC_VT_FILTER = 1016;

// The grid editor's dispatch ids that several parts of the table use.
inline constexpr DISPID kEditorColumn = 14;
inline constexpr DISPID kEditorRow = 15;
inline constexpr DISPID kEditorClose = 503;
// The class library's request for a command's help (lParam: context).
inline constexpr UINT kCommandHelp = 0x0365;

// Row flags.
inline constexpr LONG kRowNameEdited = 1;
inline constexpr LONG kRowFormulaKey = 2;
inline constexpr LONG kRowToRefresh = 4;
inline constexpr LONG kRowDimensionCleared = 8;
inline constexpr LONG kRowPendingEdits = kRowNameEdited | kRowFormulaKey | kRowToRefresh;

// Grid columns.
inline constexpr int kTypeColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kValueColumn = 2;
inline constexpr int kFormulaColumn = 3;
inline constexpr int kColumnCount = 4;

class CFunctionWizardDlg;

// Private messages and commands of the table window.
inline constexpr UINT kVtblCommitMessage = 20006;
inline constexpr UINT kVtblCopyLinkCommand = 20005;
inline constexpr UINT kVtblPasteLinkCommand = 20006;
inline constexpr UINT kVtblFollowLinkCommand = 20007;
inline constexpr UINT kVtblFilterCommand = 20011;
inline constexpr UINT kVtblEditLinksCommand = 20012;

// Puts the value text and a link to the named variable of the active document on the
// clipboard (an empty value text copies nothing).
HRESULT VtblCopyAsLink(const wchar_t* valueText, const wchar_t* variableName);

// 1 when a dimension may be listed in the active environment.
int IsDimensionShownInEnvironment(IUnknown* object);

// A cell's text without the white space at both ends.
std::wstring VtblTrim(const std::wstring& text);

class CVarTableDlg : public CDialog {
 public:
  explicit CVarTableDlg(CWnd* parent);
  ~CVarTableDlg() override;

  // ---- Own virtual operations, in slot order ----------------------------------------------
  virtual HRESULT WriteRow(const wchar_t* name, IUnknown* object, const wchar_t* formula, const wchar_t* value,
                           int readOnly);
  virtual HRESULT ShowVariable(const wchar_t* name, IUnknown* object, const wchar_t* formula, double value,
                               ULONG unitType);
  virtual int ToolHitTest(CPoint point, UINT* id, HWND* window);
  virtual int AppendRowEntry();
  virtual void PlaceGrid();
  virtual HRESULT OpenWizard();
  virtual HRESULT CollectWindowElements(IUnknown* window, VexArray<IUnknown*>& out);
  virtual HRESULT EnumerateObjects(VexArray<IUnknown*>& objects, IEnumUnknown** out);
  virtual HRESULT ForwardToActiveCommand(UINT message, WPARAM wParam, LPARAM lParam, POINT point);
  virtual int ControlAtPoint(CPoint point, HWND* window);

  // ---- Binding, row store and refresh --------------------------------------------------------
  HRESULT AttachDocument(IUnknown* document);
  HRESULT DetachDocument(int mode);
  HRESULT FillFromDocument();
  HRESULT AddOrFlagObject(int announce, IUnknown* object);
  HRESULT RefreshRows(LONG word, int allRows);
  HRESULT FullRefresh(int relist);
  // The engine's highlighted set, as the listener hears it: the row of a variable or
  // dimension highlighted in the drawing is emphasised.
  HRESULT OnHighlightChange(LONG id, int on);
  HRESULT OnSelectionChange(LONG id, int on);
  int IsOutsideActiveWindow(IUnknown* object);
  HRESULT GetHoverRowObject(IUnknown** object);
  IUnknown* BoundDocument() const { return m_document; }
  IVexPersistManager* PersistManager() const { return m_manager; }
  IUnknown* Listener() const { return m_listener.get(); }

  // ---- Listing (the filter's rules the table relies on) ---------------------------------------
  HRESULT ListObjects(LONG source, LONG kinds, LONG names);
  int IsObjectListed(IUnknown* object);
  void OnFilterCommand();
  HRESULT CopyRowIds(VexArray<LONG>& ids);
  HRESULT ReplaceRowIds(const VexArray<LONG>& ids);

  // ---- Grid layout and row display -------------------------------------------------------------
  HRESULT SetUpGrid(LONG source, LONG kinds, LONG names);
  void GetGridRect(RECT* rect);
  HRESULT SetRowEmphasis(LONG row, int on);

  // ---- What the engine asks of the table -------------------------------------------------------
  LONG GridRecordCount();
  LONG FirstSelectedRecord();
  int RowCount() const { return m_rowIds.GetSize(); }
  LONG RowId(int row) const { return m_rowIds[row]; }
  LONG RowFlags(int row) const { return m_rowFlags[row]; }

  // ---- Editing and committing rows (vtbledit.cpp) ------------------------------------------
  HRESULT OnRowEntered(int row, int column);
  HRESULT OnReadOnlyCellEntered(int row, int column);
  HRESULT OnCellEdited(int row, int column);
  HRESULT RevertCurrentRow();
  void AppendToFormula(const wchar_t* text);
  HRESULT CommitRowEdits(WPARAM, LPARAM);
  int CurrentRow() const { return m_currentRow; }

  // ---- Deletion, row clicks, hover and the active command (vtblrows.cpp) -----------------------
  HRESULT DeleteRowObject(int row, int count);
  HRESULT OnRowClicked(int row, int on);
  HRESULT OnHoverRowChanged(int row);
  HRESULT SuspendActiveCommand();
  HRESULT ResumeActiveCommand();
  // The select tool, or a command like it, is active; mode 1 for the dimension tool.
  bool IsSelectLikeCommandActive(int* mode = nullptr);
  // The select set of the listener's view set; or, asked for IID_IVexHighlightSet, its
  // highlighted set.
  HRESULT GetViewSelectSet(IVexSelectSet** set, REFIID which = IID_IVexSelectSet);
  void WithdrawHighlight(int row);
  int HoverRow() const { return m_hoverRow; }

  // ---- Context menu and links (vtblole.cpp) ------------------------------------------------------
  void OnGridMouseUp(short button, short shift, long x, long y);
  HRESULT OnCopyLink();
  HRESULT OnPasteLink();
  HRESULT OnFollowLink();
  HRESULT OnEditLinks();
  HRESULT CopyRowAsLink(int row);

  // ---- The function wizard -------------------------------------------------------------------------
  void ForgetWizard() { m_wizard = nullptr; }
  void CloseWizard();
  CFunctionWizardDlg* Wizard() const { return m_wizard; }

  // ---- Recently used functions -------------------------------------------------------------------
  void AddRecentFunction(const wchar_t* name);
  const VtblRecentFunction* RecentFunctions() const { return m_recent; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Grid events.
  void OnGridRowLeft(long record, long column);
  void OnGridCellEntry(short shift, long record, long column, long kind, long* result);
  void OnGridKeyDown(short* key, short shift);
  void OnGridSelectionAdded(long record);
  void OnGridSelectionRemoved(long record);
  void OnGridRecordDeletion(long record, long* cancel);
  void OnGridMouseDown(short button, short shift, long x, long y);
  void OnGridTyping(short* key, short shift);
  void OnGridMouseMove(short button, short shift, long x, long y);
  void OnGridDoubleClick();
  DECLARE_EVENTSINK_MAP()

 private:
  HRESULT Resolve(LONG id, IUnknown** object);
  // The row's dimension joins (Add) or leaves (Remove) the drawing's select set, the grid not
  // reacting to its own change.
  void MirrorToSelectSet(long record, HRESULT (IVexSelectSet::*change)(IUnknown*));
  com::Ref<IVexNameService> NameService();
  void ListPass(IEnumUnknown* objects, LONG kind, LONG nameOption, IVexNameService* names);
  int FindRowOf(IUnknown* object);
  // The row of an id (0: the first row without an object); -1 when none. Found through an
  // index of the row ids, so that listing and refreshing stay linear in the rows.
  int FindRowById(LONG id);
  void SetRowId(int row, LONG id);
  void InvalidateRowIndex() { m_rowIndexValid = false; }
  void RebuildRowIndex();
  HRESULT RemoveRowAt(int row);
  // The display flag of a row's dimension: cleared while the table edits it, set again after.
  // S_OK when it changed; 1 when the object is no dimension or the flag stood so already.
  HRESULT ClearDimensionDisplay(LONG id) { return SetDimensionDisplay(id, false); }
  HRESULT RestoreDimensionDisplay(LONG id) { return SetDimensionDisplay(id, true); }
  HRESULT SetDimensionDisplay(LONG id, bool shown);
  // A row entering (on) or leaving the drawing's set while the dimension tool is active.
  void FollowDimensionDisplay(int row, int on);
  // Sets the display of the row's dimension again when the table cleared it.
  void RestoreRowDisplay(int row);
  void RestoreHoverDisplay();
  std::unordered_set<LONG> KeepClearedDisplays(const VexArray<LONG>& ids);
  HRESULT UnitChanged();
  void NavigateCell(UINT key);
  void DeselectAll();
  void SelectRange();
  void RemoveRowEntries(int row, int count);
  void SetCellColour(LONG row, int column, LONG colour);
  void SetColumnMembers();
  com::Ref<IDispatch> MakeTableFont(bool emphasised);
  int ReadOnlyCell(LONG row, int column);
  std::wstring CellText(int row, int column);
  void SetCellText(int row, int column, const wchar_t* text);
  void SelectRowUnit(int row);
  HRESULT EnterRow(int row, int column);
  HRESULT WriteFlaggedRow(int row, IVexNameService* names, bool* stop);
  void RenameFlaggedRow(int row, IVexNameService* names);
  HRESULT CommitFlaggedRows();
  void ShowRefusals();
  void EnsureRowEntry(int row);
  int TopLevelActive();

 public:
  // ---- Binding ------------------------------------------------------------------------------
  IUnknown* m_document = nullptr;            // not referenced
  IVexPersistManager* m_manager = nullptr;   // not referenced
  com::Ref<IUnknown> m_listener;
  com::Ref<IUnknown> m_nameService;
  com::Ref<IMalloc> m_malloc;
  // ---- Row store: one entry per grid row -------------------------------------------------------
  VexArray<LONG> m_rowIds;
  VexArray<LONG> m_rowUnits;
  VexArray<LONG> m_rowFlags;
  std::unordered_map<LONG, int> m_rowIndex;  // row of each id
  std::set<int> m_emptyRows;                 // rows without an object
  bool m_rowIndexValid = false;
  int m_relists = 0;  // how often the row store was replaced (ReplaceRowIds)
  int m_hoverRow = -1;
  LONG m_hoverClearedId = 0;  // the dimension whose display the hover cleared
  int m_refreshNesting = 0;
  int m_deletingRows = 0;
  int m_deletionAllowed = 1;
  // ---- Window --------------------------------------------------------------------------------
  CComboBox m_units;
  CDatatbl5 m_grid;
  CWnd* m_buttons[5] = {};
  HINSTANCE m_resources = nullptr;
  bool m_initialised = false;
  VtblRecentFunction m_recent[kVtblRecentCount];
  POINT m_pointer{0, 0};
  WPARAM m_pointerWParam = 0;
  // ---- Selection and navigation -----------------------------------------------------------------
  short m_extensionMode = 0;
  int m_anchorRow = -1;
  bool m_gridReaction = true;
  bool m_editorOpen = false;
  int m_readOnlyCell = 0;
  bool m_pendingMove = true;
  int m_currentRow = -2;
  int m_currentColumn = -1;
  // ---- Deletion, clicks and the active command ----------------------------------------------------
  int m_pointerState = 0;  // bits 0, 2, 3 block hover forwarding; bit 2 set by a row click
  com::Ref<IVexCommand> m_heldCommand;
  CFunctionWizardDlg* m_wizard = nullptr;
  std::vector<std::pair<int, HRESULT>> m_refusals;  // rows the last commit could not write
};
