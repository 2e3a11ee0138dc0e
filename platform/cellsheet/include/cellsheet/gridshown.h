// What the grids that exist show, for the session's dump: per grid its face, its window's
// control id, its columns and its rows with their cells as the user reads them.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace cellsheet {

struct GridShownRow {
  std::vector<std::wstring> cells;
  std::vector<bool> readOnly;
  LONG level = 0;
  bool expanded = false;
  bool visible = true;
  bool selected = false;
  bool hasData = false;
  DWORD attribute = 0;
};

struct GridShown {
  std::string face;  // "control" or "window"
  int id = 0;        // the grid window's control id; 0 for the control
  DWORD style = 0;
  std::vector<std::wstring> columns;
  LONG currentRow = -1;
  LONG currentColumn = 0;
  std::vector<GridShownRow> rows;
};

std::vector<GridShown> ShownGrids();

}  // namespace cellsheet
