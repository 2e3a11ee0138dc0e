// The grid window: the second face of the grid, a child window that a dialog or page drives
// by plain calls and that tells its owner what the user did through the registered grid
// messages (cellsheet/gridmsgs.h). It works the same model as the grid control.
//
// A grid is described by a definition (tagGridDef: style, rectangle, columns) that the window
// takes when it is created and that ResetGridDefinition swaps. The columns are objects of
// their owner: VexGridColumn (text, or a check box with column type 507), VexGridTreeColumn
// (text with a picture and the row's place in a tree), VexGridColorPickerColumn (a colour or
// the no-fill entry), VexGridLineStyleColumn and VexGridLineWeightColumn (an entry of their
// generator, or the empty entry).
//
// Rows are records. Each has its cells, a data pointer and a 32-bit attribute of the owner,
// its place in the tree (level; a parent row's expand state hides or shows the rows below
// it), and its selected state. Any cell can be read-only; the grid has a current cell.
//
// What the owner is told (SendMessage to the parent, wParam and lParam below), only for what
// the user does and only while notifications are on (SendNotifications). Calls of the owner
// itself (SelectRecord, SetCellString, ...) notify nothing. In this order:
//   click on a cell (row, column):   VexGRIDMSG_LOCATECELL (row, column), a non-zero answer
//                                    means the owner took the click and nothing follows;
//                                    VexGRIDMSG_SELECTRECORD (r, 0) for each other selected
//                                    row; VexGRIDMSG_SELECTRECORD (row, 1);
//                                    VexGRIDMSG_SETRECORDPTR (row, column);
//                                    VexGRIDMSG_SELECTCELL (row, column)
//   drag from row to row:            the click on the first row, then per further row
//                                    VexGRIDMSG_SELECTRECORD (r, 1), VexGRIDMSG_SETRECORDPTR
//                                    (r, 0) (the rows between end up selected together)
//   double click:                    the click, then VexGRIDMSG_LDBLCLICKRECORD (row, column)
//   edit of a cell (typing, ticking, choosing): the click on the cell; for a cell that is
//                                    read-only or of another kind nothing more; else
//                                    VexGRIDMSG_EDITCELL (row, column), a non-zero answer
//                                    refuses the edit; the cell takes the value;
//                                    VexGRIDMSG_UPDATECELL (row, column)
//   tree button of a row:            VexGRIDMSG_EXPANDTREE (tree column, row) when the row
//                                    opens, VexGRIDMSG_HIDETREE (tree column, row) when it
//                                    closes; sent after the state changed
//   Delete key:                      per selected row, from the last: VexGRIDMSG_DELETERECORDS
//                                    (row, 1); an answer of 0 lets the grid delete the row
//                                    (with the rows below it in the tree), any other keeps it
// and for the grid itself: VexGRIDMSG_POSTCREATE (0, 0) once the window exists;
// VexGRIDMSG_INSERTRECORDS (first, count) after rows were inserted; VexGRIDMSG_DELETECOLUMNS
// (old column count, 0) when a definition replaces the columns; VexGRIDMSG_SETVSCROLLRANGE
// (visible rows, 0) and VexGRIDMSG_SETHSCROLLRANGE (columns, 0) when UpdateRecordCounters
// runs. VexGRIDMSG_EDITCELL, VexGRIDMSG_SELECTCOLUMN and VexGRIDMSG_HYPERTEXTLAUNCH have no
// gesture of the headless user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cellsheet/gridcontrol.h"
#include "win/no_copy.h"
#include "win/types.h"

namespace cellsheet {

class GridModel;

// Column types of a column definition.
constexpr LONG kGridColumnText = 501;
constexpr LONG kGridColumnCheck = 507;

// The control id a grid window has unless Create is given one (scripts name it).
constexpr UINT kGridWindowDefaultId = 0xE900;

// A choice cell (colour, line style, line weight) without a chosen entry shows the empty
// entry.
constexpr LONG kGridEmptyEntry = -1;

// The scripted user's hands on a grid window (a reference for the caller); null for any
// other window.
IVexGridUser* GridUserOfWindow(HWND window);

}  // namespace cellsheet

// A column's definition, word by word.
struct tagColumnDef {
  LONG id = 0;                                 // 1: the owner's id of the column
  LONG type = cellsheet::kGridColumnText;      // 2: 501 text, 507 check box
  LONG width = 10;                             // 3: width in average characters
  LONG readOnly = 0;                           // 4: non-zero: no cell of the column takes edits
  LONG maxLength = 0;                          // 5: the longest text a cell takes (0: any)
  LONG alignment = 0;                          // 6: 0 left, 1 centre, 2 right
  LONG textColour = 0;                         // 7: COLORREF of the text
  LONG backColour = 0xFFFFFF;                  // 8: COLORREF behind the text
  LONG pictureWidth = 0;                       // 9: pixels kept for a picture before the text
  LONG headerSorts = 1;                        // 10: a click on the title sorts the rows
  LONG minimumWidth = 0;                       // 11: the narrowest the user may size it
  LONG userSizes = 0;                          // 12: the user may size the column
  std::wstring title;                          // the column's title
};

class VexGridColumn;

// What a grid window is made from: its style bits, its rectangle in the parent's client
// area and its columns in order (the owner's objects, which outlive the window's use).
struct tagGridDef {
  DWORD style = 0;
  RECT rect{};
  std::vector<VexGridColumn*> columns;
};

// The kinds of cell a column holds.
enum class VexGridCellKind { Text, Check, Tree, Colour, LineStyle, LineWeight };

// One entry a choice column offers: its text and its value (a colour, a weight in
// millimetres; a line style's entries carry their index).
struct VexGridEntry {
  std::wstring text;
  double value = 0;
};

class VexGridColumn {
 public:
  VexGridColumn() = default;
  virtual ~VexGridColumn() = default;
  VexGridColumn(const VexGridColumn&) = delete;
  VexGridColumn& operator=(const VexGridColumn&) = delete;

  void GetColumnDefinition(tagColumnDef* definition) const { *definition = definition_; }
  void SetColumnDefinition(const tagColumnDef& definition) { definition_ = definition; }
  const tagColumnDef& Definition() const { return definition_; }

  // The cell kind: Text or Check by the definition's type; the derived columns their own.
  virtual VexGridCellKind Kind() const;

  // Cell texts put in before the grid window exists: the window starts with as many rows as
  // the longest such column has, filled from them.
  void SetCellString(LONG row, const wchar_t* text);
  const std::vector<std::wstring>& PendingCells() const { return pending_; }

  // Pictures of the column (a tree's row pictures; a check box's four states: clear,
  // ticked, clear read-only, ticked read-only). Answers the picture's index.
  LONG AddPicture(HBITMAP picture);
  const std::vector<HBITMAP>& Pictures() const { return pictures_; }

  // The entries a choice column offers, and the text of its empty entry.
  const std::vector<VexGridEntry>& Entries() const { return entries_; }
  void SetEntries(std::vector<VexGridEntry> entries) { entries_ = std::move(entries); }
  const std::wstring& EmptyText() const { return emptyText_; }

 protected:
  std::vector<VexGridEntry> entries_;
  std::wstring emptyText_;

 private:
  tagColumnDef definition_;
  std::vector<std::wstring> pending_;
  std::vector<HBITMAP> pictures_;
};

// The tree column: each row's text with its picture (AddPicture's index), indented by its
// level, with the row's expand button.
class VexGridTreeColumn : public VexGridColumn {
 public:
  VexGridCellKind Kind() const override { return VexGridCellKind::Tree; }
};

// A colour per cell: the no-fill entry (its text from SetNoFillText) or one of the palette's
// colours, whose texts are "R,G,B".
class VexGridColorPickerColumn : public VexGridColumn {
 public:
  VexGridColorPickerColumn();
  VexGridCellKind Kind() const override { return VexGridCellKind::Colour; }
  void SetNoFillText(const wchar_t* text) { emptyText_ = text ? text : L""; }
};

// A line style per cell, from the dash style generator's entries (entry 1 is the style the
// element has of its own, which travels as no name).
class VexGridLineStyleColumn : public VexGridColumn {
 public:
  VexGridLineStyleColumn();
  VexGridCellKind Kind() const override { return VexGridCellKind::LineStyle; }
};

// A line weight per cell, from the weight generator's entries (millimetres).
class VexGridLineWeightColumn : public VexGridColumn {
 public:
  VexGridLineWeightColumn();
  VexGridCellKind Kind() const override { return VexGridCellKind::LineWeight; }
};

class VexGridWindow : private win::NoCopy {
 public:
  VexGridWindow();
  ~VexGridWindow();

  // Makes the window, a child of parent at the definition's rectangle, with the
  // definition's columns and the rows their pending cells give. FALSE when it exists
  // already or the parent is no window.
  BOOL Create(tagGridDef* definition, HWND parent, UINT id = cellsheet::kGridWindowDefaultId);
  void DestroyWindow();
  HWND GetSafeHwnd() const;
  // The grid window of a window handle; null for any other window.
  static VexGridWindow* FromHandle(HWND window);

  // Takes another definition: a different one replaces the columns and empties the rows;
  // the one already shown changes nothing.
  BOOL ResetGridDefinition(tagGridDef* definition);
  tagGridDef* GetGridDefinition() const { return definition_; }

  // Records.
  LONG GetRecordCount() const;
  // Inserts count empty rows at row at (at the end when at is the count or beyond), top-level.
  BOOL InsertEmptyRecord(LONG at, LONG count, BOOL redraw);
  // Appends a row below parent (-1: a top-level row at the end), after the parent's last
  // row in the tree, with the tree cell's text and picture; answers the new row (-1: none).
  LONG AddTreeRecord(LONG parent, const wchar_t* text, LONG picture);
  BOOL DeleteRecords(LONG first, LONG count);
  BOOL UpdateRecord(LONG row);
  void UpdateRecordCounters();
  // Selection: SelectRecord adds or removes one row; SelectOff clears it.
  BOOL SelectRecord(LONG row, BOOL on);
  void SelectOff(BOOL redraw, LONG reserved);
  BOOL IsRecordSelected(LONG row) const;
  // The first selected row after `after` (-1 starts); -1 when none.
  LONG GetNextSelectedRecord(LONG after) const;
  // Scrolls the row into sight (mode 88: as the first visible row when it was out of sight).
  BOOL ViewRecord(LONG row, LONG mode);
  LONG GetCurrentRecord() const;
  LONG GetCurrentColumn() const;
  BOOL IsRecordVisible(LONG row) const;
  LONG GetRecordLevel(LONG row) const;
  LONG GetParentRecord(LONG row) const;

  // Tree.
  BOOL IsExpanded(LONG row) const;
  BOOL ExpandRecord(LONG row, BOOL expanded);
  // Opens a closed row and closes an open one.
  BOOL ToggleTreeItem(LONG row);

  // Cells.
  BOOL GetCellString(LONG row, LONG column, std::wstring* text) const;
  BOOL SetCellString(LONG row, LONG column, const wchar_t* text);
  BOOL GetCheck(LONG row, LONG column) const;
  BOOL SetCheck(LONG row, LONG column, BOOL checked);
  BOOL SetCellReadOnly(LONG row, LONG column, BOOL readOnly);
  BOOL IsCellReadOnly(LONG row, LONG column) const;
  LONG GetCellPicture(LONG row, LONG column) const;
  BOOL SetCellPicture(LONG row, LONG column, LONG picture);
  // A choice cell's entry (kGridEmptyEntry for the empty entry).
  LONG GetCellEntry(LONG row, LONG column) const;
  BOOL SetCellEntry(LONG row, LONG column, LONG entry);
  // A colour cell: S_OK with the colour, S_FALSE for the no-fill entry, E_INVALIDARG for no
  // colour cell. SetColorSelection picks the palette's colour, adding it when it is new.
  HRESULT GetColorSelection(LONG row, LONG column, COLORREF* colour) const;
  HRESULT SetColorSelection(LONG row, LONG column, const COLORREF* colour);

  // The owner's per-row values.
  BOOL SetRecordData(LONG row, void* data);
  void* GetRecordData(LONG row) const;
  BOOL SetRecordAttribute(LONG row, DWORD attribute);
  DWORD GetRecordAttribute(LONG row) const;

  // 0 stops the notifications to the owner, 1 sends them again.
  void SendNotifications(BOOL on);
  // How often the grid was asked to show a change (UpdateRecord, redraws).
  LONG RedrawCount() const;

 private:
  void TakeDefinition(tagGridDef* definition);

  HWND window_ = nullptr;
  tagGridDef* definition_ = nullptr;
  std::shared_ptr<cellsheet::GridModel> model_;
};
