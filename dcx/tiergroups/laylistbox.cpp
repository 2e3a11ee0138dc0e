/*
 * Lists layers in an owner-drawn list box and switches their display as the mouse is dragged over
 * them. A press starts a stroke, OnSelChange applies one display state to the rows it passes, and
 * the release ends it. Attach must come before any of this, since the handlers use the dialog and
 * the overrides it stores. Layers are matched by name, both against each other and in the
 * overrides. While fromGroup is set, the selection belongs to a chosen group and OnSelChange
 * leaves it alone.
 */
#include "laylistbox.h"

#include <cwchar>
#include <utility>

#include "basekit/fontcharset.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "win/gdi.h"
#include "layersdlg.h"
#include "tierface/tierenum.h"
#include "tiergroupsids.h"

#define VEX_SOURCE_PATH "dcx\\tiergroups\\LAYLISTBOX"

namespace {

constexpr UINT IDS_LIST_FONT_FACE = 65000;
constexpr UINT IDS_LIST_FONT_HEIGHT = 65002;
constexpr int kHeavyWeight = 1000;
constexpr int kLightWeight = 100;
constexpr DWORD kOutPrecision = 4;
constexpr DWORD kQuality = 1;
constexpr DWORD kPitchAndFamily = 0x22;
constexpr COLORREF kActiveColour = RGB(255, 0, 0);
constexpr COLORREF kDisplayedColour = RGB(0, 0, 0);
constexpr COLORREF kFromGroupColour = RGB(255, 255, 255);
constexpr COLORREF kFromGroupBack = RGB(0, 0, 130);
constexpr int kTextIndent = 2;

std::wstring LayerName(ILayerObject* layer) {
  com::Bstr name;
  if (layer) layer->get_Name(name.put());
  return name.Text();
}
}  // namespace

BEGIN_MESSAGE_MAP(LayerListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

LayerListBox::~LayerListBox() {
  for (HFONT font : {heavyFont_, lightFont_})
    if (font) DeleteObject(font);
}

void LayerListBox::CreateFonts(HINSTANCE resources) {
  CString face, height;
  face.LoadString(resources, IDS_LIST_FONT_FACE);
  height.LoadString(resources, IDS_LIST_FONT_HEIGHT);
  // Text that is not a number gives 0, for which CreateFont picks a default height.
  const int pixels = static_cast<int>(std::wcstol(height, nullptr, 10));
  const BYTE charSet = LangIDToFontCharSet(GetUserDefaultLangID());
  // Each pair carries the address of a font member, so the assignment below fills the member
  // itself.
  for (auto [font, weight] : {std::pair{&heavyFont_, kHeavyWeight}, std::pair{&lightFont_, kLightWeight}})
    *font = CreateFont(pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, kOutPrecision, 0, kQuality,
                       kPitchAndFamily, face);
}

void LayerListBox::Attach(LayersDlg* dialog, IViewLayerOverrides* overrides, ILayerObject* active) {
  dialog_ = dialog;
  overrides_ = overrides;
  // The active layer is held by a counted reference, while the dialog and overrides are plain
  // pointers that must outlive their use here.
  active_ = com::Ref<ILayerObject>(active);
}

HRESULT LayerListBox::Fill(ILayersCollection* layers, bool hideUnprotected) {
  // The old rows' references are given back before new rows are added, so refilling does not leak
  // them.
  Empty();
  com::Ref<IUnknown> items;
  HRESULT hr = layers->get__NewEnum(items.put());
  if (FAILED(hr)) return REPORT(hr);
  return ForEachItem<ILayerObject>(items.get(), IID_ILayerObject, [&](ILayerObject* layer) {
    // Hiding leaves out the unprotected layers, those the user may change or delete, so that
    // the protected ones stand alone.
    VARIANT_BOOL modifiable = VARIANT_FALSE;
    if (hideUnprotected && SUCCEEDED(layer->get_Modifiable(&modifiable)) && modifiable) return true;
    std::wstring name = LayerName(layer);
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    const int index = AddString(name.c_str());
    if (index < 0) return true;
    // Each row owns one reference, which Empty releases; a layer whose AddString failed takes
    // none.
    layer->AddRef();
    SetItemData(index, reinterpret_cast<DWORD_PTR>(layer));
    return true;
  });
}

void LayerListBox::Empty() {
  // Without a window there are no rows to read, as when the dialog was never shown.
  if (!m_hWnd) return;
  for (int i = 0; i < GetCount(); ++i)
    if (ILayerObject* layer = LayerAt(i)) layer->Release();
  ResetContent();
}

ILayerObject* LayerListBox::LayerAt(int index) const {
  const DWORD_PTR data = GetItemData(index);
  // GetItemData answers LB_ERR for a bad index, so callers may pass the -1 of an empty selection
  // and get null.
  return data == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<ILayerObject*>(data);
}

// Full names are compared, not row texts, because the texts are cut to kMaxNameLength. Every
// lookup walks the rows: 50 group members against 1,000 rows can take 50,000 comparisons.
int LayerListBox::IndexOf(ILayerObject* layer) const {
  const std::wstring name = LayerName(layer);
  for (int i = 0; i < GetCount(); ++i)
    if (LayerAt(i) && LayerName(LayerAt(i)) == name) return i;
  return -1;
}

bool LayerListBox::IsActive(ILayerObject* layer) const {
  return active_ && layer && LayerName(active_.get()) == LayerName(layer);
}

bool LayerListBox::IsDisplayed(ILayerObject* layer) const {
  LONG color = -1;
  double weight = -1;
  com::Bstr style;
  VARIANT_BOOL display = VARIANT_TRUE, second = VARIANT_FALSE;
  const com::Bstr name(LayerName(layer));
  // A layer whose criteria cannot be read counts as displayed.
  if (FAILED(overrides_->GetCriteria(name.get(), 3, &color, &weight, style.put(), &display, &second,
                                     kCriteriaDisplay)))
    return true;
  return display != VARIANT_FALSE;
}

HRESULT LayerListBox::SetDisplayed(ILayerObject* layer, bool displayed) const {
  const com::Bstr name(LayerName(layer));
  LONG color = -1;
  double weight = -1;
  com::Bstr style;
  VARIANT_BOOL display = VARIANT_TRUE, second = VARIANT_FALSE;
  // The current criteria are read first so that colour, weight, style and the second flag are
  // written back as they were and only the display state changes.
  HRESULT hr = overrides_->GetCriteria(name.get(), 3, &color, &weight, style.put(), &display, &second, kCriteriaDisplay);
  if (FAILED(hr)) return REPORT(hr);
  hr = overrides_->SetCriteria(name.get(), 3, color, weight, style.get(), displayed ? VARIANT_TRUE : VARIANT_FALSE,
                               second, kCriteriaDisplay);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void LayerListBox::OnSelChange() {
  if (fromGroup || dialog_->OwnFlagOn()) return;
  for (int i = 0; i < GetCount(); ++i) {
    ILayerObject* layer = LayerAt(i);
    // The active layer is never switched by a stroke, and its row stays selected.
    if (GetSel(i) <= 0 || !layer || IsActive(layer)) continue;
    // The first row fixes the direction for the whole stroke. Dragging over a displayed, a hidden
    // and a displayed layer sets 0 at the first, so all three end up hidden.
    if (strokeDisplay_ == -1) strokeDisplay_ = IsDisplayed(layer) ? 0 : 1;
    if (FAILED(SetDisplayed(layer, strokeDisplay_ == 1))) return;
    // Deselecting a finished row leaves the next notification only the rows passed since.
    SetSel(i, FALSE);
  }
}

void LayerListBox::OnDoubleClick() {
  ILayerObject* layer = LayerAt(GetCurSel());
  if (!layer || IsActive(layer) || !overrides_) return;
  HRESULT hr = layer->Activate();
  if (FAILED(hr)) return static_cast<void>(REPORT(hr));
  // The recompute follows the activation, and the list's and dialog's notes of the active layer
  // change only once Activate has succeeded.
  dialog_->RecomputeReleased();
  active_ = com::Ref<ILayerObject>(layer);
  dialog_->SetActiveLayer(layer);
  // The clicks may have switched this layer off through OnSelChange, so it is displayed again.
  SetDisplayed(layer, true);
  Invalidate();
}

// The active layer red and heavy; a displayed one black and heavy, any other grey and light
// (every other while the dialog's own flag is on); white on dark blue when selected from a
// group.
void LayerListBox::DrawItem(LPDRAWITEMSTRUCT draw) {
  // An empty list box is drawn with item -1, for which LayerAt gives null and nothing is painted.
  ILayerObject* layer = LayerAt(static_cast<int>(draw->itemID));
  if (!layer || !dialog_) return;
  const bool active = IsActive(layer);
  // The overrides are asked only when needed: not for the active layer, nor while the own flag is
  // on.
  const bool displayed = active || (!dialog_->OwnFlagOn() && IsDisplayed(layer));
  const bool fromGroupSelection = fromGroup && (draw->itemState & ODS_SELECTED);
  CString name;
  GetText(static_cast<int>(draw->itemID), name);
  CString text;
  text.Format(active ? L"* %s" : L"  %s", static_cast<LPCWSTR>(name));

  HDC dc = draw->hDC;
  HGDIOBJ oldFont = SelectObject(dc, displayed ? heavyFont_ : lightFont_);
  const COLORREF textColour = fromGroupSelection ? kFromGroupColour
                              : active           ? kActiveColour
                              : displayed        ? kDisplayedColour
                                                 : GetSysColor(COLOR_GRAYTEXT);
  const COLORREF oldText = SetTextColor(dc, textColour);
  const COLORREF oldBack = SetBkColor(dc, fromGroupSelection ? kFromGroupBack : GetSysColor(COLOR_WINDOW));
  TextOut(dc, draw->rcItem.left + kTextIndent, draw->rcItem.top, text, text.GetLength());
  // The device context is lent for this one item, so its colours and font are put back.
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  if (oldFont) SelectObject(dc, oldFont);
}

// A value of -1 means no direction is set, so the next stroke takes its own from its first row.
void LayerListBox::EndStroke() {
  strokeDisplay_ = -1;
  fromGroup = false;
  dialog_->EnableChosenButtons(false);
}

void LayerListBox::OnLButtonDown(UINT, CPoint) {
  if (dialog_->OwnFlagOn()) return;
  // This must come before EndStroke, which clears the flag being tested.
  if (fromGroup) dialog_->DeselectLists();
  EndStroke();
}

void LayerListBox::OnLButtonUp(UINT, CPoint) { EndStroke(); }
