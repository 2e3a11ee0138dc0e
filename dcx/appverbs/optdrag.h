// The drag and drop options page: how symbols dropped into a drawing are inserted (type 0,
// or type 4 by button 13010).
#pragma once

#include "propspt/kalprpg.h"

class CDragDropOptions : public CKalPropertyPage {
 public:
  CDragDropOptions();

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\OPTDRAG";
};
