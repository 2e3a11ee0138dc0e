// The circular pattern: the select set copied around a picked centre, a number of copies
// spread over a sweep, each turned with its position, and optionally rings of copies inward
// or outward from each. The selection's reference point (its range's centre, or a picked
// origin) lands on each position; the preview and the copies turn about it alike.
#pragma once

#include <vector>

#include "cirmatdlg.h"
#include "com/ref.h"
#include "kalmatrix.h"

class CirMatrixCmd : public KalMatrix {
  DECLARE_MATRIX_COMMAND(CirMatrixCmd)

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT SetupPattern() override;

 private:
  static constexpr char kSource[] = "dcx\\patterner\\CIRMATRIXCMD";
  enum class Input { kOrigin, kCentre, kSweepEnd, kSet };
  struct Cell {
    double dx;
    double dy;
    double angle;
  };

  Input State() const { return static_cast<Input>(m_state); }
  void SetState(Input state);
  bool CanMakeCells() const;
  std::vector<Cell> Cells() const;
  HRESULT ComputeSweepEnd();
  HRESULT AppendSweep(std::vector<tagGCurve2d>& curves, std::vector<unsigned char>& kinds);
  LRESULT TakeCount(UINT field, double value, unsigned* count);
  void EnableRings();
  HRESULT MakeSweepTarget();
  void DeleteSweepArc();

  unsigned m_copies = 4;
  unsigned m_rings = 1;
  double m_sweep = 1.5707963267948966;
  double m_ringSpacing = 0.0;
  tagGPosition2d m_origin{};
  tagGPosition2d m_patternCentre{};
  tagGPosition2d m_sweepEnd{};
  bool m_bOriginSet = false;
  bool m_bCentreSet = false;
  bool m_bEndSet = false;
  CirMatrixOptions m_options;
  com::Ref<IUnknown> m_pSweepArc;  // the free arc the pointer snaps to while the sweep is picked
};
