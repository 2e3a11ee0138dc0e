// The relationships page of the relationship-sensing sheet (template 6069): one check box
// per relationship kind the engine senses and shows, each beside its picture.
#pragma once

#include "propspt/kalprpg.h"

class CTslRelationships : public CKalPropertyPage {
 public:
  CTslRelationships();
  ~CTslRelationships() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  static constexpr int kBoxCount = 9;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\snapsense\\TSLREL";
  void PaintPicture(HDC page, int staticId, UINT bitmapId);

  int m_nShown[kBoxCount] = {};
  HINSTANCE m_hResources = nullptr;
};
