// KalGauging's ribbon values: the mirror of the active dimension style the main ribbon shows
// and writes back, and what each check, list and value set does to the dimension that
// follows the pointer.
#include <functional>

#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "gaugingids.h"
#include "kaldimrib.h"
#include "kalgauging.h"
#include "prefkeeper/prefsdimension.h"
#include "style/style.h"
#include "verbframe/dlgstylereapply.h"
#include "win/api.h"

namespace {

// A length in characters, terminator included, shared by the two name buffers in OnStylePicked.
constexpr LONG kGaugingStyleNameSize = 261;

// A control that is missing reads as unchecked, so the handlers can pass what MainControl returns
// without testing it.
bool IsChecked(CWnd* control) { return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED; }

}  // namespace

// ---- The active style's mirror ----------------------------------------------------------------

HRESULT KalGauging::ActiveStyle(IVexStyleLibrarian** librarian, LONG* key, IVexDimensionStyleData** data) {
  // The three outputs are filled in turn, so a failure halfway can leave the earlier ones set. The
  // callers pass com::Ref holders for the two interfaces, which let go of them on the early
  // return.
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian);
  if (FAILED(hr)) return REPORT(hr);
  // A call that succeeds with key 0 also counts as a failure and becomes E_FAIL, so no caller goes
  // on with a key that names no style.
  if (FAILED(hr = (*librarian)->GetActiveStyleId(DimensionStyleTypeId, key, 1)) || *key == 0)
    return REPORT(FAILED(hr) ? hr : E_FAIL);
  com::Ref<IUnknown> style;
  if (FAILED(hr = (*librarian)->GetStyleByKey(*key, style.put()))) return REPORT(hr);
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data)))) return REPORT(hr);
  return S_OK;
}

// Overwrites just the fields the mirror holds. The record must already carry a style's values,
// because everything not listed here is written back as it came. Each number is cut to one byte,
// so only 0 to 255 survive the trip.
void KalGauging::StoreMirror(DimensionStyleData& record) const {
  record.carriedFlag = static_cast<unsigned char>(m_style.selector);
  record.primaryPrecisionMode = static_cast<unsigned char>(m_style.primaryPrecisionMode);
  record.secondaryPrecisionMode = static_cast<unsigned char>(m_style.secondaryPrecisionMode);
  record.anglePrecisionMode = static_cast<unsigned char>(m_style.anglePrecisionMode);
  record.primaryUnits = static_cast<unsigned char>(m_style.primaryUnits);
  record.angleFormat = static_cast<unsigned char>(m_style.angleFormat);
  record.angleFormatPrecision = static_cast<unsigned char>(m_style.angleFormatPrecision);
  record.angleDecimals = static_cast<unsigned char>(m_style.angleDecimals);
  record.angleAltPrecision = static_cast<unsigned char>(m_style.angleAltPrecision);
  record.primaryDecimals = static_cast<unsigned char>(m_style.primaryDecimals);
  record.primaryAltPrecision = static_cast<unsigned char>(m_style.primaryAltPrecision);
  record.lineFlagC = m_styleLineFlag ? 1 : 0;
}

// The counterpart of StoreMirror: both must list the same fields, or a field read here would be
// dropped on the next write, or one written there would come from an old mirror.
void KalGauging::TakeMirror(const DimensionStyleData& record) {
  m_style.selector = record.carriedFlag;
  m_style.primaryPrecisionMode = record.primaryPrecisionMode;
  m_style.secondaryPrecisionMode = record.secondaryPrecisionMode;
  m_style.anglePrecisionMode = record.anglePrecisionMode;
  m_style.primaryUnits = record.primaryUnits;
  m_style.angleFormat = record.angleFormat;
  m_style.angleFormatPrecision = record.angleFormatPrecision;
  m_style.angleDecimals = record.angleDecimals;
  m_style.angleAltPrecision = record.angleAltPrecision;
  m_style.primaryDecimals = record.primaryDecimals;
  m_style.primaryAltPrecision = record.primaryAltPrecision;
  m_styleLineFlag = record.lineFlagC ? 1 : 0;
  // Has to come last, since it works from the fields just loaded.
  DeriveShownStyleValues();
}

// Reads the active style into the mirror, or writes the mirror into a new unnamed style made
// from the active one, which becomes the active style.
HRESULT KalGauging::ExchangeActiveStyle(BOOL write) {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexDimensionStyleData> active;
  LONG key = 0;
  HRESULT hr = ActiveStyle(librarian.put(), &key, active.put());
  if (FAILED(hr)) return hr;
  // The active record is read for a write as well: StoreMirror lays the mirror over it, and the
  // fields the mirror does not know pass into the new style unchanged.
  DimensionStyleData record{};
  if (FAILED(hr = active->GetData(&record))) return REPORT(hr);
  if (!write) {
    TakeMirror(record);
    return S_OK;
  }
  LONG newKey = 0;
  com::Ref<IUnknown> created;
  hr = HCreateStyleInLib(m_pDocument, CLSID_DimensionStyle, nullptr, DimensionStyleTypeId, key, &newKey, created.put());
  if (FAILED(hr)) return REPORT(hr);
  auto data = COM_QUERY_AS(IVexDimensionStyleData, created.get());
  if (!data) return REPORT(E_NOINTERFACE);
  StoreMirror(record);
  if (FAILED(hr = data->SetData(&record))) return REPORT(hr);
  // The new style becomes active only once its values are in place. A failure in any step before
  // this leaves the former style active.
  if (FAILED(hr = librarian->SetActiveStyle(DimensionStyleTypeId, newKey))) return REPORT(hr);
  return Calculate();
}

// A style of that name with the active style's values; the active style stays.
HRESULT KalGauging::CreateNamedStyle(const GUserText& name) {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexDimensionStyleData> active;
  LONG key = 0;
  HRESULT hr = ActiveStyle(librarian.put(), &key, active.put());
  if (FAILED(hr)) return hr;
  LONG newKey = 0;
  com::Ref<IUnknown> created;
  // Key 0 is passed where ExchangeActiveStyle passes the active key, so the values have to come
  // from the record copied over below.
  hr = HCreateStyleInLib(m_pDocument, CLSID_DimensionStyle, name.c_str(), DimensionStyleTypeId, 0, &newKey,
                         created.put());
  if (FAILED(hr)) return REPORT(hr);
  auto data = COM_QUERY_AS(IVexDimensionStyleData, created.get());
  DimensionStyleData record{};
  if (FAILED(hr = active->GetData(&record))) return REPORT(hr);
  // Two failures share this line. Without the interface hr still holds the success of GetData, so
  // E_NOINTERFACE has to be chosen explicitly.
  if (!data || FAILED(hr = data->SetData(&record))) return REPORT(data ? hr : E_NOINTERFACE);
  return S_OK;
}

// A style change is kept with the dimension being placed; without one it is a step of its
// own, so that ending the command (which takes back what its open group recorded) does not
// take the user's style change back with the placement that never came.
HRESULT KalGauging::ChangeStyles(const std::function<HRESULT()>& change) {
  // While a dimension is being placed, the change simply joins the group that is already open.
  if (m_tempDimension) return change();
  HRESULT hr = CloseUndoGroup(0);
  if (SUCCEEDED(hr)) hr = OpenUndoGroup();
  if (FAILED(hr)) return REPORT(hr);
  const HRESULT changed = change();
  // The group is restarted whether or not the change worked, with 1 after a failure and 0 after a
  // success. If the restart itself fails, that error is returned in place of the change's result.
  if (FAILED(hr = RestartUndoGroup(FAILED(changed) ? 1 : 0))) return REPORT(hr);
  return changed;
}

// ---- Checks -------------------------------------------------------------------------------------

void KalGauging::OnDrivingCheck() {
  // -1 is the automation form of true, the value of VARIANT_TRUE.
  m_driving = IsChecked(MainControl(IDC_DIM_DRIVING)) ? -1 : 0;
  // Switching driving on after a placement has taken an anchor element starts the placement over.
  // In the other cases a dimension in progress is remade, so that it is built with the new
  // setting.
  if (m_driving && m_state == GaugingStep::kPlacement && (m_anchor1.element || m_anchor2.element)) {
    ClearFeedback();
    ResetPlacement();
    return;
  }
  if (m_tempDimension) {
    RemakeTempDimension();
    UpdateDynamics();
  }
}

void KalGauging::OnLineFlagCheck() {
  // Kept as 1 or 0, the form TakeMirror gives it, and not as -1 like the dimension flags.
  m_styleLineFlag = IsChecked(MainControl(IDC_DIM_LINE_FLAG)) ? 1 : 0;
  ClearFeedback();
  ChangeStyles([this] { return ExchangeActiveStyle(TRUE); });
}

// The choice goes into the caller's member first, so it is kept even when there is no dimension
// yet. With one, the setter passed in puts it on the dimension, which is then recalculated even if
// the setter refused.
void KalGauging::ApplyDimensionFlag(UINT id, short& flag, HRESULT (IVexDimension::*set)(short)) {
  flag = IsChecked(MainControl(id)) ? -1 : 0;
  if (!m_tempDimension) return;
  HRESULT hr = (m_tempDimension.get()->*set)(flag);
  if (FAILED(hr)) REPORT(hr);
  Calculate();
}

void KalGauging::OnDimensionFlagCheck() { ApplyDimensionFlag(IDC_DIM_FLAG, m_dimensionFlag, &IVexDimension::SetReflex); }

void KalGauging::OnJogCheck() {
  m_jog = IsChecked(MainControl(IDC_DIM_JOG)) ? -1 : 0;
  // Unlike the checks that go through ApplyDimensionFlag, this one does not touch the dimension:
  // it only notes that a jog is wanted, and unchecking withdraws the note.
  m_jogPending = m_jog != 0;
  ClearFeedback();
}

void KalGauging::OnHalfFullCheck() { ApplyDimensionFlag(IDC_DIM_HALF_FULL, m_halfFull, &IVexDimension::SetHalfFull); }

// ---- Lists ------------------------------------------------------------------------------------

// The precision picked lands in the one mirror field that shows it, and on the dimension
// being placed.
void KalGauging::OnPrecisionPicked() {
  CWnd* combo = MainControl(IDC_DIM_PRECISION);
  if (!combo) return;
  const auto index = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
  if (index < 0) return;
  // The list starts at precision 1, so the entry with index 2 means precision 3.
  const int precision = index + 1;
  m_style.shownPrecision = precision;
  // Field and setter are chosen as a pair, so the mirror and the dimension get the number in the
  // same place. An angle format outside 1 to 4 leaves both null, which the tests below allow for.
  int* field = nullptr;
  HRESULT (IVexDimensionFormat::*setter)(LONG) = nullptr;
  if (IsAngular()) {
    if (m_style.angleFormat == 1) {
      field = &m_style.angleFormatPrecision;
      setter = &IVexDimensionFormat::SetAngleFormatPrecision;
    } else if (m_style.angleFormat >= 2 && m_style.angleFormat <= 4) {
      // For example, angle format 3 with selector 1 leads to angleDecimals, and with any other
      // selector to angleAltPrecision.
      field = m_style.selector == 1 ? &m_style.angleDecimals : &m_style.angleAltPrecision;
      setter = m_style.selector == 1 ? &IVexDimensionFormat::SetAngleDecimals : &IVexDimensionFormat::SetAngleAltPrecision;
    }
  } else {
    field = m_style.selector == 1 ? &m_style.primaryDecimals : &m_style.primaryAltPrecision;
    setter = m_style.selector == 1 ? &IVexDimensionFormat::SetPrimaryDecimals : &IVexDimensionFormat::SetPrimaryAltPrecision;
  }
  // Without a dimension the number is always stored. With one, the selector must be 1 or 2, except
  // for angle format 1, whose precision does not depend on the selector.
  const bool stored = !m_tempDimension || (IsAngular() && m_style.angleFormat == 1) || m_style.selector == 1 ||
                      m_style.selector == 2;
  if (field && stored) *field = precision;
  if (m_tempDimension && field && stored) {
    auto format = COM_QUERY_AS(IVexDimensionFormat, m_tempDimension.get());
    if (format) {
      HRESULT hr = (format.get()->*setter)(precision);
      if (FAILED(hr)) REPORT(hr);
    }
  }
  ChangeStyles([this] { return ExchangeActiveStyle(TRUE); });
}

void KalGauging::OnStylePicked() {
  CWnd* combo = MainControl(IDC_DIM_STYLE);
  if (!combo) return;
  const auto index = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
  if (index < 0) return;
  wchar_t picked[kGaugingStyleNameSize] = {};
  combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(picked));
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexDimensionStyleData> active;
  LONG activeKey = 0;
  if (FAILED(ActiveStyle(librarian.put(), &activeKey, active.put()))) return;
  BSTR name = ::SysAllocString(picked);
  LONG pickedKey = 0;
  HRESULT hr = librarian->FindStyleId(name, DimensionStyleTypeId, &pickedKey);
  ::SysFreeString(name);
  // An unknown name ends here, before any undo step is opened or any style touched.
  if (FAILED(hr) || pickedKey == 0) return;
  wchar_t activeName[kGaugingStyleNameSize] = {};
  KalDimRibbon::ShownStyleName(librarian.get(), activeKey, activeName, kGaugingStyleNameSize);
  // The question and the switch run inside one ChangeStyles call, so redefining the picked style
  // and making it active belong to the same undo step.
  hr = ChangeStyles([&] {
    if (pickedKey != activeKey && std::wstring(activeName) == picked)
      AskToRedefine(librarian.get(), active.get(), pickedKey, picked);
    HRESULT set = librarian->SetActiveStyle(DimensionStyleTypeId, pickedKey);
    return FAILED(set) ? REPORT(set) : S_OK;
  });
  if (FAILED(hr)) return;
  // The mirror has to be read again from the style now active before the dimension is remade and
  // the ribbon refreshed.
  ExchangeActiveStyle(FALSE);
  m_ribbon->FillStyleCombo();
  if (m_tempDimension) {
    RemakeTempDimension();
    UpdateDynamics();
  }
  RefreshRibbon();
}

// The active style carries changes under the picked style's name: the user says whether
// the picked style takes them.
void KalGauging::AskToRedefine(IVexStyleLibrarian* librarian, IVexDimensionStyleData* active, LONG pickedKey,
                               const wchar_t* name) {
  bool redefine = false;
  {
    // The braces limit the resource scope to the life of the dialog.
    CmdResourceScope current(*this);
    dlgStyleReapply ask(name);
    // Only OK together with choice 1 redefines. After Cancel or another choice the picked style
    // keeps its values, and the caller still makes it active.
    redefine = ask.DoModal() == IDOK && ask.m_choice == 1;
  }
  if (!redefine) return;
  com::Ref<IUnknown> picked;
  DimensionStyleData record{};
  HRESULT hr = librarian->GetStyleByKey(pickedKey, picked.put());
  if (SUCCEEDED(hr)) hr = active->GetData(&record);
  auto data = COM_QUERY_AS(IVexDimensionStyleData, picked.get());
  if (SUCCEEDED(hr)) hr = data ? data->SetData(&record) : E_NOINTERFACE;
  // Reported but not returned: the caller goes on to activate the picked style either way.
  if (FAILED(hr)) REPORT(hr);
}

HRESULT KalGauging::ShowAxisElement() {
  // Emptied first, so that leaving a mode which uses the axis also takes its highlight away.
  m_extraHilite.Clear(0);
  if (m_mode == kModeDistance || (m_mode == kModeCoordinate && m_axis == kAxisElement)) {
    // The preference hands out a reference, which is released here once the element is in the
    // highlight set.
    IUnknown* axisElement = nullptr;
    if (SUCCEEDED(KalPrefsDimension().GetAxisElement(&axisElement)) && axisElement) {
      m_extraHilite.AddElement(axisElement, 0);
      axisElement->Release();
    }
  }
  // Drawn even when nothing was added, so that a highlight just cleared leaves the screen.
  return DrawDynamicLists();
}
