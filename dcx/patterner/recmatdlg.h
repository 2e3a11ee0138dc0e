// The option dialog of the rectangular pattern: fit mode, the stagger kind, whether the
// stagger is half the spacing or a custom offset, and whether the last staggered copy stays.
#pragma once

#include "afx/cstring.h"
#include "afx/dialog.h"

struct RecMatrixOptions {
  int fit = 0;
  int stagger = 0;     // 0 none, 1 rows, 2 columns
  int half = 1;        // the stagger is half the spacing (else the custom offset)
  int keepLast = 1;
  double offset = 1.0 / 150.0;
  int spare[2] = {0, 0};  // handed over and taken back unchanged

  bool operator==(const RecMatrixOptions&) const = default;
};

class RecMatrixDlg : public CDialog {
 public:
  RecMatrixDlg(HINSTANCE resources, const RecMatrixOptions& options, const CString (&staggerTexts)[3]);

  const RecMatrixOptions& Options() const { return m_options; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnFitOff();
  void OnFitOn();
  void OnCustom();
  void OnHalf();
  void OnStaggerChosen();
  DECLARE_MESSAGE_MAP()

 private:
  void Choose(int off, int on, bool chooseOn);
  int ChosenStagger() const;
  void EnableStaggerControls();

  RecMatrixOptions m_options;
  const CString (&m_staggerTexts)[3];
};
