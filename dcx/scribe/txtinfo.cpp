/*
 * Runs the property page for a text box's place, size, angle, margins, alignments, flow, layer and
 * unit kind. OnInitDialog finds the sheet, fills the lists and ties the unit fields to their
 * properties; DoDataExchange then moves values between the controls and the record reached through
 * Record(). The handlers mark what the user chose with Touch, and each of them does nothing until
 * the page is initialized and has a sheet. Two choices reach further than their own property: the
 * flow moves an entry between the alignment lists, and the unit kind rescales eleven lengths of
 * the record, some of which have no field here.
 */
#include "txtinfo.h"

#include "afx/dataexchange.h"

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/sheet_setup.h"
#include "txtparsheet.h"
#include "verbframe/messages.h"

IMPLEMENT_DYNAMIC(CTxtInfo, CTxtPage)

namespace {

constexpr UINT IDD_TXT_INFO = 6094;
constexpr int IDC_INFO_LAYER = 1239, IDC_INFO_SHEET = 1025;
constexpr int IDC_INFO_ORIGIN_X = 1593, IDC_INFO_ORIGIN_Y = 1594, IDC_INFO_WIDTH = 1595, IDC_INFO_HEIGHT = 1596,
              IDC_INFO_ANGLE = 1597;
constexpr int IDC_INFO_TOP = 1603, IDC_INFO_BOTTOM = 1600, IDC_INFO_LEFT = 1602, IDC_INFO_RIGHT = 1601;
constexpr int IDC_INFO_WIDTH_MODE = 1240, IDC_INFO_HEIGHT_MODE = 1241;
// The ids from IDC_INFO_HJUST to IDC_INFO_VALIGN must stay consecutive, 20346 to 20349, because
// the message map handles them as one range; the unit kind and the flow lie outside it and have
// handlers of their own.
constexpr int IDC_INFO_HJUST = 20346, IDC_INFO_VJUST = 20347, IDC_INFO_HALIGN = 20348, IDC_INFO_VALIGN = 20349,
              IDC_INFO_UNIT_KIND = 20350, IDC_INFO_FLOW = 20352;
// The text box alignment's fourth entry, offered on the axis that holds it.
constexpr UINT IDS_INFO_BOX_JUSTIFY = 12635;
// Follows the values 0 to 2 of both alignment tables, so it is unique on whichever axis it is
// added to.
constexpr int kInfoBoxJustify = 3;

// The value travels as the entry's item data, so the order of a list is free: the modes are added
// as 0, 2, 1 and still selected by value.
struct InfoEntry {
  UINT stringId;
  int value;
};
constexpr InfoEntry kInfoModes[] = {{12710, 0}, {12712, 2}, {12711, 1}};
constexpr InfoEntry kInfoHorizontalAlignments[] = {{12706, 0}, {12716, 1}, {12717, 2}};
constexpr InfoEntry kInfoVerticalAlignments[] = {{12715, 0}, {12716, 1}, {12718, 2}};
constexpr InfoEntry kInfoFlows[] = {{12704, 0}, {12705, 1}};
constexpr InfoEntry kInfoUnitKinds[] = {{12647, 11}, {12651, 12}};

template <size_t N>
void InfoFill(KalComboBox& combo, const InfoEntry (&entries)[N]) {
  for (const InfoEntry& entry : entries) combo.AddEntry(entry.stringId, static_cast<DWORD_PTR>(entry.value));
}
// Relies on string ids without gaps: the value is the offset from the first string. Six entries
// from 61538 use the strings up to 61543 for the values 0 to 5.
void InfoFillRun(KalComboBox& combo, UINT firstString, int count) {
  for (int value = 0; value < count; ++value) combo.AddEntry(firstString + static_cast<UINT>(value), value);
}

// The lengths the unit kind converts between paper and model sizes.
constexpr TextProp kInfoScaledLengths[] = {TextProp::Width, TextProp::Height, TextProp::TopMargin,
                                           TextProp::BottomMargin, TextProp::LeftMargin, TextProp::RightMargin,
                                           TextProp::Size, TextProp::BorderLineWidth, TextProp::ShadowOffset,
                                           TextProp::ParagraphSpacingSecond, TextProp::ParagraphSpacingFirst};

// Returns a reference, so that the caller can rescale the length in place. The default case stands
// for ParagraphSpacingFirst, so a property added to kInfoScaledLengths needs a case here too, or
// the first spacing would be scaled twice.
double& InfoLength(TextProperties& r, TextProp p) {
  switch (p) {
    case TextProp::Width: return r.Width;
    case TextProp::Height: return r.Height;
    case TextProp::TopMargin: return r.TopMargin;
    case TextProp::BottomMargin: return r.BottomMargin;
    case TextProp::LeftMargin: return r.LeftMargin;
    case TextProp::RightMargin: return r.RightMargin;
    case TextProp::Size: return r.Size;
    case TextProp::BorderLineWidth: return r.BorderLineWidth;
    case TextProp::ShadowOffset: return r.ShadowOffset;
    case TextProp::ParagraphSpacingSecond: return r.ParagraphSpacingSecond;
    default: return r.ParagraphSpacingFirst;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CTxtInfo, CTxtPage)
  ON_CBN_SELCHANGE(IDC_INFO_LAYER, OnLayerChosen)
  ON_CBN_SELCHANGE(IDC_INFO_WIDTH_MODE, OnWidthMode)
  ON_CBN_SELCHANGE(IDC_INFO_HEIGHT_MODE, OnHeightMode)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_INFO_HJUST, IDC_INFO_VALIGN, OnComboChosen)
  ON_CBN_SELCHANGE(IDC_INFO_FLOW, OnFlowChosen)
  ON_CBN_SELCHANGE(IDC_INFO_UNIT_KIND, OnUnitKindChosen)
END_MESSAGE_MAP()

CTxtInfo::CTxtInfo()
    : CTxtPage(IDD_TXT_INFO),
      m_originX(UOM_TYPE_LENGTH),
      m_originY(UOM_TYPE_LENGTH),
      m_width(UOM_TYPE_LENGTH),
      m_height(UOM_TYPE_LENGTH),
      m_angle(UOM_TYPE_ANGLE),
      m_top(UOM_TYPE_LENGTH),
      m_bottom(UOM_TYPE_LENGTH),
      m_left(UOM_TYPE_LENGTH),
      m_right(UOM_TYPE_LENGTH) {}

// The sheet has to be found before the record is used for the layer and the lists. A failed layer
// list does not stop the page: only the showing of the layer is skipped.
BOOL CTxtInfo::OnInitDialog() {
  FindSheet();
  HRESULT hr = m_layers.Fill(this, IDC_INFO_LAYER, IDC_INFO_SHEET, kSource);
  if (SUCCEEDED(hr) && m_pSheet && Takes(TextProp::LayerName)) m_layers.Show(Record().LayerName.value_or(L""));
  FillCombos();
  // The origin is a model position and the angle no length: only the sizes follow the unit kind.
  return FinishInitDialog({{IDC_INFO_ORIGIN_X, {&m_originX, TextProp::OriginX, false, false}},
                           {IDC_INFO_ORIGIN_Y, {&m_originY, TextProp::OriginY, false, false}},
                           {IDC_INFO_WIDTH, {&m_width, TextProp::Width, true, false}},
                           {IDC_INFO_HEIGHT, {&m_height, TextProp::Height, true, false}},
                           {IDC_INFO_ANGLE, {&m_angle, TextProp::Angle, false, false}},
                           {IDC_INFO_TOP, {&m_top, TextProp::TopMargin, true, false}},
                           {IDC_INFO_BOTTOM, {&m_bottom, TextProp::BottomMargin, true, false}},
                           {IDC_INFO_LEFT, {&m_left, TextProp::LeftMargin, true, false}},
                           {IDC_INFO_RIGHT, {&m_right, TextProp::RightMargin, true, false}}});
}

// The controls are subclassed before anything is added, because the entries go through the combo
// objects.
void CTxtInfo::FillCombos() {
  for (auto [combo, id] : {std::pair{&m_widthMode, IDC_INFO_WIDTH_MODE}, std::pair{&m_heightMode, IDC_INFO_HEIGHT_MODE},
                           std::pair{&m_horizontalJustification, IDC_INFO_HJUST},
                           std::pair{&m_verticalJustification, IDC_INFO_VJUST},
                           std::pair{&m_horizontalAlignment, IDC_INFO_HALIGN},
                           std::pair{&m_verticalAlignment, IDC_INFO_VALIGN}, std::pair{&m_flow, IDC_INFO_FLOW},
                           std::pair{&m_unitKind, IDC_INFO_UNIT_KIND}})
    combo->SubclassDlgItem(id, this);
  InfoFill(m_widthMode, kInfoModes);
  InfoFill(m_heightMode, kInfoModes);
  InfoFillRun(m_horizontalJustification, 61538, 6);
  InfoFillRun(m_verticalJustification, 61544, 10);
  InfoFill(m_horizontalAlignment, kInfoHorizontalAlignments);
  InfoFill(m_verticalAlignment, kInfoVerticalAlignments);
  // Only the axis that holds the box alignment gets the fourth entry. If the flow is not taken
  // from the record, neither axis gets it until OnFlowChosen runs.
  if (m_pSheet && Takes(TextProp::FlowOri)) {
    KalComboBox& holder = Record().FlowOri == 1 ? m_horizontalAlignment : m_verticalAlignment;
    holder.AddEntry(IDS_INFO_BOX_JUSTIFY, kInfoBoxJustify);
  }
  InfoFill(m_flow, kInfoFlows);
  InfoFill(m_unitKind, kInfoUnitKinds);
}

void CTxtInfo::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  if (!m_pSheet) return;
  // Marks the page as loading while the record's values are put into the controls; the mark is
  // cleared at the end in both directions.
  m_bLoading = !dx->m_bSaveAndValidate;
  TextProperties& r = Record();
  ExchangeValue(dx, IDC_INFO_ORIGIN_X, r.OriginX);
  ExchangeValue(dx, IDC_INFO_ORIGIN_Y, r.OriginY);
  ExchangeValue(dx, IDC_INFO_WIDTH, r.Width);
  ExchangeValue(dx, IDC_INFO_HEIGHT, r.Height);
  ExchangeValue(dx, IDC_INFO_ANGLE, r.Angle);
  ExchangeCombo(dx, m_widthMode, TextProp::WidthMode, r.WidthMode);
  ExchangeCombo(dx, m_heightMode, TextProp::HeightMode, r.HeightMode);
  ExchangeCombo(dx, m_horizontalJustification, TextProp::HorizontalJustification, r.HorizontalJustification);
  ExchangeCombo(dx, m_verticalJustification, TextProp::VerticalJustification, r.VerticalJustification);
  // Runs before the flow is exchanged, so on a save the alignments are matched with the flow the
  // record held until then.
  ExchangeAlignment(dx);
  ExchangeCombo(dx, m_flow, TextProp::FlowOri, r.FlowOri);
  ExchangeCombo(dx, m_unitKind, TextProp::UnitKind, r.UnitKind);
  ExchangeValue(dx, IDC_INFO_TOP, r.TopMargin);
  ExchangeValue(dx, IDC_INFO_BOTTOM, r.BottomMargin);
  ExchangeValue(dx, IDC_INFO_LEFT, r.LeftMargin);
  ExchangeValue(dx, IDC_INFO_RIGHT, r.RightMargin);
  // The enabled state depends on the modes and is worked out only when the page is shown; while
  // the user chooses, the mode handlers see to it.
  if (!dx->m_bSaveAndValidate) {
    EnableSizeField(IDC_INFO_WIDTH, TextProp::Width, TextProp::WidthMode, r.WidthMode);
    EnableSizeField(IDC_INFO_HEIGHT, TextProp::Height, TextProp::HeightMode, r.HeightMode);
  }
  m_bLoading = false;
}

// A mixed size can be typed while the boxes agree on the mode; a shown one while that
// agreed mode lets the user set the size.
void CTxtInfo::EnableSizeField(int fieldId, TextProp size, TextProp mode, int modeValue) {
  const bool modeSame = Takes(mode);
  // Two boxes in mode 0 with different widths leave the field enabled, so that a common width can
  // be typed; with equal widths in mode 0 it is disabled.
  const bool enabled = Takes(size) ? modeSame && modeValue != 0 : modeSame;
  if (CWnd* field = GetDlgItem(fieldId)) field->EnableWindow(enabled);
}

// Saving an alignment that holds the paragraph justification keeps the justification with it.
void CTxtInfo::ExchangeAlignment(CDataExchange* dx) {
  TextProperties& r = Record();
  if (!dx->m_bSaveAndValidate) {
    // A mixed alignment shows no selection, which is what index -1 stands for in a combo box.
    for (auto [combo, p, value] : {std::tuple{&m_horizontalAlignment, TextProp::HorizontalAlignment, r.HorizontalAlignment},
                                   std::tuple{&m_verticalAlignment, TextProp::VerticalAlignment, r.VerticalAlignment}})
      if (Takes(p)) combo->SelectData(static_cast<DWORD_PTR>(value));
      else combo->SetCurSel(-1);
    return;
  }
  ExchangeCombo(dx, m_horizontalAlignment, TextProp::HorizontalAlignment, r.HorizontalAlignment);
  ExchangeCombo(dx, m_verticalAlignment, TextProp::VerticalAlignment, r.VerticalAlignment);
  if (!m_pFlags) return;
  const bool flowSame = m_pFlags->Same(TextProp::FlowOri);
  auto follow = [&](TextProp axis, int value, int flowHolding) {
    // Only an axis the user changed affects the justification. With differing flows the axis has
    // no single meaning, so the justification loses both marks and WriteAlignment will not write
    // it by itself.
    if (!m_pFlags->Changed(axis)) return;
    TextPropertyFlag& justification = (*m_pFlags)[TextProp::ParagraphJustification];
    if (!flowSame) {
      justification.same = justification.changed = 0;
    } else if (r.FlowOri == flowHolding) {
      // With flow 0, choosing 2 on the horizontal axis also makes ParagraphJustification 2; with
      // flow 1 that axis holds the box alignment and the justification is left alone. The changed
      // mark is not needed, since WriteAlignment sends the axis value to the paragraphs itself.
      justification.same = 1;
      r.ParagraphJustification = value;
    }
  };
  follow(TextProp::HorizontalAlignment, r.HorizontalAlignment, 0);
  if (flowSame && r.FlowOri == 1) follow(TextProp::VerticalAlignment, r.VerticalAlignment, 1);
}

// TextProp::Count is no property and serves as "none" for an id outside the range; OnComboChosen
// ignores it.
TextProp CTxtInfo::PropertyOf(int id) {
  switch (id) {
    case IDC_INFO_HJUST: return TextProp::HorizontalJustification;
    case IDC_INFO_VJUST: return TextProp::VerticalJustification;
    case IDC_INFO_HALIGN: return TextProp::HorizontalAlignment;
    case IDC_INFO_VALIGN: return TextProp::VerticalAlignment;
    default: return TextProp::Count;
  }
}

// DoDataExchange has no step of its own for the layer, so the chosen name is put into the record
// here, before Touch. Choosing the layer already in effect changes nothing.
void CTxtInfo::OnLayerChosen() {
  if (!m_bInitialized || !m_pSheet) return;
  m_layers.OnSelChange();
  if (!m_layers.Changed()) return;
  Record().LayerName = m_layers.Chosen();
  Touch(TextProp::LayerName, false);
}

void CTxtInfo::OnWidthMode() {
  if (!m_bInitialized || !m_pSheet) return;
  Touch(TextProp::WidthMode, true);
  // The field's state is read from the record after Touch. Choosing a mode gives it to all boxes,
  // so only mode 0 still locks the field.
  if (CWnd* field = GetDlgItem(IDC_INFO_WIDTH)) field->EnableWindow(Record().WidthMode != 0);
}

void CTxtInfo::OnHeightMode() {
  if (!m_bInitialized || !m_pSheet) return;
  Touch(TextProp::HeightMode, true);
  if (CWnd* field = GetDlgItem(IDC_INFO_HEIGHT)) field->EnableWindow(Record().HeightMode != 0);
}

void CTxtInfo::OnComboChosen(UINT id) {
  const TextProp p = PropertyOf(static_cast<int>(id));
  if (!m_bInitialized || !m_pSheet || p == TextProp::Count) return;
  Touch(p, true);
}

void CTxtInfo::OnFlowChosen() {
  if (!m_bInitialized || !m_pSheet) return;
  // Touch comes first because OfferBoxAlignment reads the new flow from the record.
  Touch(TextProp::FlowOri, true);
  OfferBoxAlignment();
}

// The text box alignment's fourth entry goes to the axis the flow puts the box alignment on.
void CTxtInfo::OfferBoxAlignment() {
  // The entry is taken from both lists before it is added to one, so choosing the same flow again
  // does not add it twice.
  m_horizontalAlignment.RemoveData(kInfoBoxJustify);
  m_verticalAlignment.RemoveData(kInfoBoxJustify);
  KalComboBox& holder = Record().FlowOri == 1 ? m_horizontalAlignment : m_verticalAlignment;
  holder.AddEntry(IDS_INFO_BOX_JUSTIFY, kInfoBoxJustify);
}

void CTxtInfo::OnUnitKindChosen() {
  if (!m_bInitialized || !m_pSheet) return;
  TextProperties& r = Record();
  DWORD_PTR chosen = 0;
  // Marked before the comparison below, because picking the kind already in the record can matter:
  // boxes of mixed kinds leave 11 there, and choosing 11 must still be written to all of them.
  if (m_pFlags) m_pFlags->Touch(TextProp::UnitKind);
  SetModified(TRUE);
  if (!m_unitKind.GetSelectedData(&chosen) || static_cast<int>(chosen) == r.UnitKind) return;
  TextPropertyFlags kept = m_pFlags ? *m_pFlags : TextPropertyFlags{};
  double scale = 1;
  // The scale is fetched before any value is altered, so a failure leaves the record's kind and
  // lengths as they were.
  if (FAILED(ActiveSheetScale(&scale))) return;
  r.UnitKind = static_cast<int>(chosen);
  for (TextProp p : kInfoScaledLengths) {
    double& length = InfoLength(r, p);
    // With a scale of 0.5, a model length of 10 becomes 5 on paper, and going back divides 5 by
    // 0.5 to give 10 again.
    length = r.UnitKind == 11 ? length * scale : length / scale;
  }
  // The fields are set up for the new kind first, and only then are the converted lengths shown in
  // them.
  SetupUnitFields();
  UpdateData(FALSE);
  // Converting is not an edit: each length gets back the changed mark it had before, so that
  // lengths the user never touched are not written to the boxes.
  if (m_pFlags)
    for (TextProp p : kInfoScaledLengths) (*m_pFlags)[p].changed = kept[p].changed;
}

// The scale of the active document's active sheet.
HRESULT CTxtInfo::ActiveSheetScale(double* scale) const {
  com::Ref<IVexApplicationService> app;
  com::Ref<IVexDocument> document;
  com::Ref<IVexSheetScale> setup;
  // Each step needs the object from the one before, so the first failure skips the rest and its
  // code is what gets reported.
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, app.put_void());
  if (SUCCEEDED(hr)) hr = app->GetActiveDocument(IID_IVexDocument, document.put_void());
  if (SUCCEEDED(hr)) hr = document->GetActiveSheet(IID_IVexSheetScale, setup.put_void());
  if (SUCCEEDED(hr)) hr = setup->GetScale(scale);
  // The scale is used as a divisor, so zero and negative values are turned into a failure.
  if (SUCCEEDED(hr) && *scale <= 0) hr = E_FAIL;
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}
