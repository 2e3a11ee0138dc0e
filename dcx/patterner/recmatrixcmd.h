// The rectangular pattern: the select set copied into a grid of columns and rows, each copy
// moved by its cell's offset along the grid's turned axes. The ribbon holds the counts, the
// two spacings and the angle; the option dialog chooses fit mode (two picked points give the
// spacings, or for one row or column also the angle) and the stagger of every second row or
// column.
#pragma once

#include <vector>

#include "afx/cstring.h"
#include "kalmatrix.h"
#include "recmatdlg.h"

class RecMatrixCmd : public KalMatrix {
  DECLARE_MATRIX_COMMAND(RecMatrixCmd)
  static constexpr char kSource[] = "dcx\\patterner\\RECMATRIXCMD";
  enum class Input { kFirstPoint, kSecondPoint, kNone };
  struct Cell {
    double dx;
    double dy;
  };

  Input State() const { return static_cast<Input>(m_state); }
  void SetState(Input state);
  std::vector<Cell> Cells();
  void UseHalfSpacingStagger();
  LRESULT TakeCount(UINT field, double value, unsigned* count, double* spacing, UINT spacingField);
  LRESULT TakeSpacing(UINT field, double value, double* spacing);
  void EnableSpacings(bool enable);
  HRESULT AppendOutline(std::vector<tagGCurve2d>& curves, std::vector<unsigned char>& kinds) const;

  double m_angle = 0.0;
  unsigned m_rows = 2;
  unsigned m_columns = 3;
  double m_xSpacing = 0.0;
  double m_ySpacing = 0.0;
  RecMatrixOptions m_options;
  // The grid's reference point for the outline: the centre of the range, or the first
  // fit point once one was picked.
  tagGPosition2d m_reference{};
  tagGPosition2d m_secondPoint{};
  CString m_staggerTexts[3];
};
