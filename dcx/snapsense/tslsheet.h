// The relationship-sensing sheet: the relationships page and the cursor page. OK lets every
// page that was opened store its values; Help shows the active page's topic.
#pragma once

#include "propspt/kalhostsht.h"
#include "tslcursor.h"
#include "tslrel.h"

class CTesselSheet : public CKalHostedSheet {
 public:
  CTesselSheet(LPCWSTR title, UINT firstPage);

  // The page that was active when the sheet closed (the first page until it opened).
  int LastActiveIndex() const { return m_nLastActive; }

 protected:
  void OnDestroy();
  void OnOK();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\snapsense\\TSLSHEET";
  CTslRelationships m_relationships;
  CTslCursor m_cursor;
  int m_nLastActive;
};
