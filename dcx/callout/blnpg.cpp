/*
 * Shows the shape, sides, height and text of the selected balloons and writes back what was
 * changed. ReadElement fills the members from the selection, DoDataExchange moves them to and from
 * the controls, and ApplyTo writes to one balloon the members whose changed flag is set. The flags
 * are only ever raised, so a value changed and then changed back is still written.
 */
#include "blnpg.h"

#include "afx/dataexchange.h"
#include "afx/modstate.h"
#include "annprrun.h"
#include "basekit/units.h"
#include "blnshape.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/leader_interfaces.h"
#include "win/api.h"

namespace {

constexpr int kBalloonPageFewestSides = 3;
constexpr int kBalloonPageMostSides = 18;


}  // namespace

BEGIN_MESSAGE_MAP(BalloonPg, CKalPropertyPage)
  ON_BN_CLICKED(IDC_BALLOON_PAGE_SHAPE, OnShapeButton)
  ON_CBN_SELCHANGE(IDC_BALLOON_SHAPE_SET, OnShapePicked)
END_MESSAGE_MAP()

BalloonPg::BalloonPg(IVexSelectSet* selectSet)
    : AnnotateSelectionPage(IDD_BALLOON_PAGE, selectSet), m_heightEdit(UOM_TYPE_LENGTH) {}

BalloonPg::~BalloonPg() {
  if (m_picker.GetSafeHwnd()) m_picker.DestroyWindow();
}

BOOL BalloonPg::OnInitDialog() {
  // The height edit must be attached before any data exchange, because DoDataExchange calls
  // SetValue on it.
  m_heightEdit.SubclassDlgItem(IDC_BALLOON_PAGE_HEIGHT, this);
  CKalPropertyPage::OnInitDialog();
  // The selection is read before the picker is set up, since it supplies the shape to show. The
  // values read then go to the controls, and OnShapePicked enables or disables the sides field to
  // match.
  ReadSelection();
  SetupBalloonShapePicker(m_picker, this, AfxGetResourceHandle(), IDC_BALLOON_PAGE_SHAPE, m_shape);
  UpdateData(FALSE);
  OnShapePicked();
  return TRUE;
}

void BalloonPg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  // The exchange overwrites both members, so their old values are kept for the change test and for
  // RefuseTyped.
  const int sides = m_sides;
  const CString text = m_text;
  DDX_Text(dx, IDC_BALLOON_PAGE_SIDES, m_sides);
  CWnd* sidesControl = GetDlgItem(IDC_BALLOON_PAGE_SIDES);
  // A disabled field skips the range check; otherwise a shape with 0 sides could not pass 3 to 18.
  if (sidesControl && sidesControl->IsWindowEnabled())
    DDV_MinMaxInt(dx, m_sides, kBalloonPageFewestSides, kBalloonPageMostSides);
  DDX_Text(dx, IDC_BALLOON_PAGE_TEXT, m_text);
  if (dx->m_bFail) {
    RefuseTyped(sides, text);
    return;
  }
  if (!dx->m_bSaveAndValidate) {
    m_heightEdit.SetValue(m_height);
    m_heightEdit.GetWindowText(m_heightShown);
    return;
  }
  CString shown;
  m_heightEdit.GetWindowText(shown);
  double height = m_height;
  // Text the user left alone is not parsed, so a height of 3.14159 shown as 3.14 is not cut to
  // 3.14.
  if (shown != m_heightShown && FAILED(m_heightEdit.GetValue(&height))) {
    dx->PrepareEditCtrl(IDC_BALLOON_PAGE_HEIGHT);
    dx->Fail(L"Enter a number.");
    RefuseTyped(sides, text);
    return;
  }
  m_sidesChanged = m_sidesChanged || m_sides != sides;
  m_textChanged = m_textChanged || m_text != text;
  m_heightChanged = m_heightChanged || height != m_height;
  m_height = height;
}

// A refused value is not taken: the page shows what it held before.
void BalloonPg::RefuseTyped(int sides, const CString& text) {
  // UpdateData starts a nested exchange in the loading direction. The height needs no restoring,
  // as m_height is assigned only after every check has passed.
  m_sides = sides;
  m_text = text;
  UpdateData(FALSE);
}

void BalloonPg::OnShapeButton() { m_picker.OpenDropDown(); }

// The polygon alone has sides; one without any shows the fewest.
void BalloonPg::OnShapePicked() {
  // Until the picker has a window, the shape read from the selection is used.
  const int shape = m_picker.GetSafeHwnd() ? m_picker.GetCurSel() : m_shape;
  if (shape < 0) return;
  if (CWnd* sides = GetDlgItem(IDC_BALLOON_PAGE_SIDES)) sides->EnableWindow(shape == kBalloonPolygonShape);
  // Turning a balloon with 0 sides into a polygon sets 3 and marks the sides changed, so ApplyTo
  // writes them though none were typed.
  if (shape == kBalloonPolygonShape && m_sides == 0) {
    m_sides = kBalloonPageFewestSides;
    m_sidesChanged = true;
    UpdateData(FALSE);
  }
  if (shape != m_shape) m_shapeChanged = true;
  m_shape = shape;
}

HRESULT BalloonPg::ReadElement(IUnknown* element, bool first) {
  com::Ref<IVexBalloon> balloon;
  HRESULT hr = element->QueryInterface(IID_IVexBalloon, balloon.put_void());
  BSTR raw = nullptr;
  if (SUCCEEDED(hr)) hr = balloon->GetText(&raw);
  const CString text = AnnotateTakeText(raw);
  if (FAILED(hr)) return REPORT(hr);
  if (!first) {
    // Once emptied, the text stays empty: texts A, B, A end as empty, since the last A differs
    // from the emptied member.
    if (m_text != text) m_text.Empty();
    return S_OK;
  }
  LONG shape = 0, sides = 0;
  if (FAILED(hr = balloon->GetShape(&shape)) || FAILED(hr = balloon->GetSides(&sides)) ||
      FAILED(hr = balloon->GetHeight(&m_height)))
    return REPORT(hr);
  m_shape = static_cast<int>(shape);
  m_sides = static_cast<int>(sides);
  m_text = text;
  return S_OK;
}

HRESULT BalloonPg::ApplyTo(IUnknown* element) {
  com::Ref<IVexBalloon> balloon;
  HRESULT hr = element->QueryInterface(IID_IVexBalloon, balloon.put_void());
  if (FAILED(hr)) return REPORT(hr);
  // The first failing write ends the work on this balloon, with the earlier values already set on
  // it.
  if (m_shapeChanged && FAILED(hr = balloon->SetShape(m_shape))) return REPORT(hr);
  if (m_sidesChanged && FAILED(hr = balloon->SetSides(m_sides))) return REPORT(hr);
  if (m_heightChanged && FAILED(hr = balloon->SetHeight(m_height))) return REPORT(hr);
  if (m_textChanged) {
    // The string is this method's own and is freed whether or not SetText succeeds.
    BSTR text = SysAllocString(static_cast<const wchar_t*>(m_text));
    if (!text) return REPORT(E_OUTOFMEMORY);
    hr = balloon->SetText(text);
    SysFreeString(text);
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}
