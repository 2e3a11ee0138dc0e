/*
 * Runs a properties sheet over the selected elements of one kind, described by the row that Kind
 * answers. WakeUp leads to ShowProperties, which counts first and opens the undo step only when
 * something was counted. The count also sets m_special, which later picks the information page, so
 * it must come before the pages are made. The number counted decides which pages appear.
 */
#include "kalprcmd.h"

#include "basekit/errors.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "infocurv.h"
#include "propspt/attrpage.h"
#include "propspt/infopage.h"
#include "propspt/kalprpsht.h"
#include "propspt/lsympage.h"
#include "shapeinfoids.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexselectsetwalk.h"

IMPLEMENT_DYNAMIC(KalPropertiesCmd, KalMsgTarget)

HRESULT KalPropertiesCmd::Report(HRESULT hr, std::source_location at) const {
  // The default argument is evaluated where Report is called, so the line reported is the
  // caller's.
  return HRerr(hr, nullptr, Kind().source, static_cast<int>(at.line()));
}

HRESULT KalPropertiesCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  hr = ShowProperties();
  // Ends the command even when the sheet failed; only a failed base WakeUp returns before this.
  EndCommand();
  return hr;
}

HRESULT KalPropertiesCmd::ShowProperties() {
  LONG counted = 0;
  HRESULT hr = CountElements(&counted);
  if (FAILED(hr) || counted == 0) return hr;
  hr = RunAsUndoStep([&] {
    // Starting from IDCANCEL means that a sheet with no pages, which never runs, counts as
    // cancelled.
    INT_PTR result = IDCANCEL;
    ShowSheet(counted, &result);
    HRESULT calculated = Calculate();
    if (FAILED(calculated)) Report(calculated);
    // S_FALSE has the step undone without being an error; the return below turns it into S_OK for
    // the caller. A failed recompute is reported but does not change the outcome.
    return result == IDOK ? S_OK : S_FALSE;
  });
  return FAILED(hr) ? hr : S_OK;
}

// Adds to the caller's counter, which must start at 0: the test for the first element relies on
// it.
HRESULT KalPropertiesCmd::CountElements(LONG* counted) {
  m_special = false;
  if (!m_pSelectSet) return S_OK;
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return Report(hr);
  if (!Kind().geometry) {
    *counted = count;
    return S_OK;
  }
  VexSelection elements;
  if (FAILED(hr = VexSelectedElements(m_pSelectSet, &elements))) return Report(hr);
  for (const com::Ref<IUnknown>& element : elements) {
    com::Ref<IUnknown> geometry;
    hr = element->QueryInterface(*Kind().geometry, geometry.put_void());
    if (hr == E_NOINTERFACE) continue;
    if (FAILED(hr)) return Report(hr);
    // Must precede the increment, so that only the first counted element is examined.
    if (*counted == 0 && FAILED(hr = IsSpecial(element.get(), &m_special))) return hr;
    ++*counted;
  }
  return S_OK;
}

HRESULT KalPropertiesCmd::IsSpecial(IUnknown* element, bool* special) const {
  LONG is = 0;
  HRESULT hr = S_OK;
  switch (Kind().special) {
    case KalPropertiesKind::None: return S_OK;
    case KalPropertiesKind::Fillet: hr = RelGetFilletInfo(element, &is, nullptr, nullptr, nullptr); break;
    case KalPropertiesKind::Chamfer: hr = RelGetChamferInfo(element, &is, nullptr, nullptr, nullptr); break;
  }
  if (FAILED(hr)) return Report(hr);
  *special = is != 0;
  return S_OK;
}

// The pages are owned here and the sheet gets bare pointers, so they have to outlive the modal
// run.
void KalPropertiesCmd::ShowSheet(LONG counted, INT_PTR* result) {
  CmdResourceScope current;
  Pages pages = MakePages(counted);
  if (pages.empty()) return;
  std::vector<CPropertyPage*> shown;
  for (auto& page : pages) shown.push_back(page.get());
  *result = CKalPropertiesSheet::RunModal(Kind().caption, shown, m_pSelectSet);
}

// One counted arc gives information, symbology and attribute pages; three arcs give symbology
// alone. A kind without symbology gets no page at all for three elements.
KalPropertiesCmd::Pages KalPropertiesCmd::MakePages(LONG counted) {
  Pages pages;
  if (counted == 1) pages.push_back(MakeInfoPage());
  if (Kind().symbology) {
    auto symbology = std::make_unique<CKalLinearSymbPage>();
    symbology->m_pCommand = this;
    symbology->m_pSelectSet = m_pSelectSet;
    symbology->m_pDocument = m_pDocument;
    pages.push_back(std::move(symbology));
  }
  if (counted == 1) {
    auto attributes = std::make_unique<CKalUserAttrPage>();
    attributes->SetCommand(this);
    attributes->SetSelectSet(m_pSelectSet);
    attributes->SetPersistManager(PersistManager());
    pages.push_back(std::move(attributes));
  }
  return pages;
}

std::unique_ptr<CKalPropertyPage> KalPropertiesCmd::MakeInfoPage() {
  const KalPropertiesKind& kind = Kind();
  const UINT templateId = m_special ? kind.specialTemplate : kind.infoTemplate;
  // The curve template needs its own page class; the other templates share the general geometry
  // page.
  if (templateId == IDD_INFO_CURVE) {
    auto page = std::make_unique<CKalCurveInfoPage>();
    page->m_pCommand = this;
    page->m_pSelectSet = m_pSelectSet;
    return page;
  }
  auto page = std::make_unique<CKalGeomInfoPage>(templateId);
  page->m_pCommand = this;
  page->m_pSelectSet = m_pSelectSet;
  return page;
}
