// The dimension parameter sheet: the one modal sheet on which every value of a dimension
// style record is edited, for the selected dimensions (mode 0, with a same-value mask), the
// active parameters (1), a new style (2) and a style being modified (3). In the style modes
// it works on the document's scratch style "{WORKINGDIMSTYLE}" (the based-on choice and the
// description use it) and its first page names the style; the scratch style never outlives
// the sheet, however the sheet is left.
#pragma once

#include "basekit/units.h"
#include "basekit/usertext.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "dimgather.h"
#include "dimpargaps.h"
#include "dimpargnrl.h"
#include "dimparline.h"
#include "dimparname.h"
#include "dimparpriu.h"
#include "dimparsecu.h"
#include "dimparterm.h"
#include "dimpartext.h"
#include "drawcore/dimension_style_interfaces.h"
#include "gaugestyleids.h"
#include "propspt/kalhostsht.h"

class CDimParSheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(CDimParSheet)

 public:
  CDimParSheet(UINT captionId, CWnd* parent, UINT firstPage);
  CDimParSheet(LPCWSTR caption, CWnd* parent, UINT firstPage);

  HRESULT SetMask(DimensionMask* mask);
  HRESULT GetMask(DimensionMask** mask);
  // Runs the sheet on *record: IDOK copies the edited values back, anything else the values
  // as they came; -1 when the paper-unit preferences can not be read. *page: the page active
  // at the end.
  int EditRecord(DimensionStyleData* record, int* page);
  // The name rules of the style modes; a refused name is told in a warning message box.
  BOOL ValidateStyleName(const wchar_t* name);

  bool m_accepted = false;
  DimensionMask* m_pMask = nullptr;
  IUnknown* m_pDocument = nullptr;  // not owned
  int m_mode = kDimSheetProperties;
  com::Ref<IVexDimensionStyle> m_pResultStyle;
  com::Ref<IVexDimensionStyle> m_pBaseStyle;
  com::Ref<IVexDimensionStyle> m_pWorkingStyle;
  GUserText m_styleName;
  GUserText m_basedOnName;
  COLORREF m_dialogColor = 0;
  HBRUSH m_dialogBrush = nullptr;
  DimensionStyleData m_record{};
  DimensionStyleData m_savedRecord{};
  UINT m_paperUnit = UOM_INCH;
  tagUomFormat m_paperFormat{};


 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnOK();
  void OnCancel();
  void OnClose();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\dimparsht";
  HRESULT ReadPaperUnits();
  void AddPages();
  bool EditsStyle() const { return m_mode == kDimSheetNewStyle || m_mode == kDimSheetModifyStyle; }
  HRESULT PrepareWorkingStyle();
  HRESULT DeleteWorkingStyle();
  void CancelSheet();
  HRESULT AcceptStyle(const CString& name, BSTR basedOn);
  bool ReadPages();
  void TellPagesOK();

  CDimParName m_namePage;
  CDimParGnrl m_generalPage;
  CDimParPriU m_primaryPage;
  CDimParSecU m_secondaryPage;
  CDimParText m_textPage;
  CDimParLine m_linePage;
  CDimParGaps m_gapsPage;
  CDimParTerm m_terminatorsPage;
  int m_nLastActive = 0;
};
