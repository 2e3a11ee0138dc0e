/*
 * Edits the font, height, settings and number of the dimension text in the sheet's shared record.
 * SetUp must run first: it fills the lists and turns the height control into a unit edit, which
 * Exchange and TakeHeight then use. Exchange handles both directions, with the font on its own
 * path because its value is a name and not a choice from a table. A changed height goes through
 * TakeHeight, and the other controls go straight to the shared change handling.
 */
#include "dimpartext.h"

#include <cmath>
#include <string>

#include "dimparsht.h"
#include "dimtext.h"
#include "gaugestyleids.h"
#include "render/font_manager.h"

namespace {

constexpr int kTextFont = 1480;
constexpr int kTextSettingA = 1186;
constexpr int kTextHeight = 1496;
constexpr int kTextSettingB = 1483;
constexpr int kTextSettingC = 1493;
constexpr int kTextNumber = 1073;
constexpr int kTextSettingD = 1125;
constexpr double kTextHeightMost = 1000000.0;

// The stored values follow this order, while SetUp lists 12628 before 12626. A list position
// therefore does not give the stored value: the second entry stands for 3, not 2.
constexpr DimChoice kTextSettingAChoices[] = {{1, 12627}, {2, 12626}, {3, 12628}, {4, 12629}};
constexpr DimChoiceTable kTextSettingATable{kTextSettingAChoices, 12627, 1};
constexpr DimChoice kTextSettingBChoices[] = {{1, 12348}, {2, 12346}, {3, 12345}, {4, 12343}};
constexpr DimChoiceTable kTextSettingBTable{kTextSettingBChoices, 12346, 3};
constexpr DimChoice kTextSettingCChoices[] = {{1, 12342}, {2, 12340}};
constexpr DimChoiceTable kTextSettingCTable{kTextSettingCChoices, 12340, 1};
constexpr DimChoice kTextSettingDChoices[] = {{1, 12285}, {2, 12287}};
constexpr DimChoiceTable kTextSettingDTable{kTextSettingDChoices, 12287, 2};

// The untyped argument is cast back to CWnd, so whoever passes this callback must hand over a CWnd
// pointer, as SetUp does.
int AddDimFontName(const wchar_t* name, void* combo) {
  static_cast<CWnd*>(combo)->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  return 1;
}

}  // namespace

CDimParText::CDimParText() : CDimParPage(IDD_DIMPAR_TEXT), m_height(UOM_TYPE_LENGTH) {}

// Failures are gathered in hr instead of returned at once, so that the font manager is released on
// success and failure alike. The height control is subclassed before it gets its units, and the
// lists are filled only when the earlier steps worked.
HRESULT CDimParText::SetUp() {
  IRndFontManager* fonts = RndGetFontManager();
  if (!fonts) return E_FAIL;
  CWnd* fontCombo = GetDlgItem(kTextFont);
  HRESULT hr = fontCombo ? fonts->EnumFonts(AddDimFontName, fontCombo) : E_FAIL;
  if (SUCCEEDED(hr) && !m_height.SubclassDlgItem(kTextHeight, this)) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = m_height.SetLocalUnits(static_cast<int>(Sheet()->m_paperUnit));
  if (SUCCEEDED(hr)) {
    AddChoices(kTextSettingB, {12348, 12346, 12345, 12343});
    AddChoices(kTextSettingC, {12342, 12340});
    AddChoices(kTextSettingD, {12285, 12287});
    AddChoices(kTextSettingA, {12627, 12628, 12626, 12629});
  }
  RndReleaseFontManager(fonts);
  return FAILED(hr) ? hr : S_OK;
}

void CDimParText::ExchangeFont(CDataExchange* dx) {
  if (!Shown(40)) return;
  CWnd* combo = GetDlgItem(kTextFont);
  if (!combo) return;
  DimensionStyleData& r = Record();
  if (dx->m_bSaveAndValidate) {
    CString name;
    combo->GetWindowText(name);
    StoreDimRecordText(r.fontName, name.GetString());
    return;
  }
  // The first entry beginning with the stored name is chosen, so a name that was cut to the
  // record's array still finds its full entry.
  const std::wstring wanted = DimRecordText(r.fontName);
  const LRESULT count = combo->SendMessage(CB_GETCOUNT);
  LRESULT found = -1;
  for (LRESULT i = 0; i < count && found < 0; ++i) {
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    // CB_GETLBTEXT also writes a terminator, hence one character more than the length, which is
    // trimmed off afterwards. A negative length, the error result, counts as 0.
    std::wstring entry(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    if (entry.starts_with(wanted)) found = i;
  }
  // When no entry matched, found is still -1, which clears the selection.
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

void CDimParText::Exchange(CDataExchange* dx) {
  DimensionStyleData& r = Record();
  ExchangeFont(dx);
  ExchangeChoice(dx, kTextSettingA, 41, r.textSettingA, kTextSettingATable);
  ExchangeUnit(dx, m_height, 1, r.textHeight);
  ExchangeChoice(dx, kTextSettingB, 3, r.textSettingB, kTextSettingBTable);
  ExchangeChoice(dx, kTextSettingC, 4, r.textSettingC, kTextSettingCTable);
  ExchangeNumber(dx, kTextNumber, 43, r.textNumber);
  ExchangeChoice(dx, kTextSettingD, 44, r.textSettingD, kTextSettingDTable);
  // Checked after ExchangeUnit has stored the new height, and only if entry 1 is shown, so a
  // hidden height can not block the page.
  if (dx->m_bSaveAndValidate && Shown(1)) DDV_MinMaxDouble(dx, r.textHeight, 0.0, kTextHeightMost);
}

int CDimParText::EntryOfControl(int id) const {
  switch (id) {
    case kTextFont: return 40;
    case kTextSettingA: return 41;
    case kTextHeight: return 1;
    case kTextSettingB: return 3;
    case kTextSettingC: return 4;
    case kTextNumber: return 43;
    case kTextSettingD: return 44;
    default: return -1;
  }
}

void CDimParText::TakeHeight() {
  if (Unchanged(kTextHeight)) return;
  double typed = 0.0;
  if (FAILED(m_height.GetValue(&typed)) || typed == 0.0) {
    ShowUnit(m_height, Record().textHeight);
    return;
  }
  // A typed height becomes the common value of the selection, so the mask entry is set and only
  // its applies part survives.
  if (m_pMask) m_pMask->entry[1] = MaskEntry{m_pMask->entry[1].applies, 1, 1};
  Record().textHeight = std::fabs(typed);
  // The field is rewritten before the shared handling runs: after typing -2.5 it already shows
  // 2.5, the value now in the record.
  ShowUnit(m_height, Record().textHeight);
  CommonChange(1);
}

void CDimParText::OnControlChange(int id) {
  if (id == kTextHeight) return TakeHeight();
  CommonChange(EntryOfControl(id));
}
