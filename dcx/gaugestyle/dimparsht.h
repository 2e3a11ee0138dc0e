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
#include "styleedit/styleeditsht.h"

class CDimParSheet : public StyleEditSheet {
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

  bool m_accepted = false;
  DimensionMask* m_pMask = nullptr;
  // One of the four modes of gaugestyleids.h; the two style modes edit the style as new or
  // modified.
  DimSheetMode m_sheetMode = DimSheetMode::kProperties;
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
  DECLARE_MESSAGE_MAP()

  // Outside the style modes there is no working style, and OK takes the values as they stand.
  HRESULT PrepareWorkingStyle() override;
  void DeleteWorkingStyle() override;
  HRESULT OpenTables() override { return S_OK; }
  bool Accept() override { return !EditsStyle() || AcceptMode(); }
  HRESULT AcceptNew(const std::wstring& name) override;
  HRESULT AcceptModify(const std::wstring& name) override;
  HRESULT AcceptOverride() override { return E_NOTIMPL; }
  HRESULT AfterAccept() override;
  CWnd* NamePage() override { return &m_namePage; }
  const wchar_t* ShownName() const override { return m_styleName.c_str(); }
  UINT ModeCaption() const override;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\dimparsht";
  HRESULT ReadPaperUnits();
  void AddPages();
  bool EditsStyle() const { return m_sheetMode == DimSheetMode::kNewStyle || m_sheetMode == DimSheetMode::kModifyStyle; }
  HRESULT MakeWorkingStyle();
  HRESULT SettleStyle(HRESULT accepted);
  void TellPagesOK();

  CDimParName m_namePage;
  CDimParGnrl m_generalPage;
  CDimParPriU m_primaryPage;
  CDimParSecU m_secondaryPage;
  CDimParText m_textPage;
  CDimParLine m_linePage;
  CDimParGaps m_gapsPage;
  CDimParTerm m_terminatorsPage;
};
