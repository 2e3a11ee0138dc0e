// The option dialog of the circular pattern: whether the sweep is typed or picked (a choice
// offered once the pattern is fully set), and whether rings of copies run inward or outward.
#pragma once

#include "afx/dialog.h"

struct CirMatrixOptions {
  int sweepPicked = 0;
  int ringMode = 0;  // 0 no rings, 1 inward, 2 outward

  bool operator==(const CirMatrixOptions&) const = default;
};

class CirMatrixDlg : public CDialog {
 public:
  CirMatrixDlg(HINSTANCE resources, const CirMatrixOptions& options, bool patternSet);

  const CirMatrixOptions& Options() const { return m_options; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CirMatrixOptions m_options;
  bool m_bPatternSet;
};
