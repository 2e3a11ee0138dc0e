/*
 * Builds the balloon shape picker and the separate sides ribbon, and keeps that ribbon awake only
 * for a polygon. Create comes first; before it the other methods do nothing, and Selected answers
 * -1. The picture names are built once and serve every picker, the property page's included. Two
 * free functions turn typed heights and sides into values a balloon may take.
 */
#include "blnshape.h"

#include <cmath>
#include <string>

#include "annotrib.h"
#include "basekit/units.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "verbframe/vexmsgtarget.h"

#define VEX_SOURCE_PATH "dcx\\callout\\BLNSHAPE"

namespace {

constexpr int kBalloonShapeColumns = 6;

// The position here is the shape number the picker takes and gives back, so the order must stay in
// step with kBalloonPolygonShape and the shapes stored in balloons.
constexpr const wchar_t* kBalloonShapeBases[kBalloonShapeCount] = {
    L"IDB_BANON", L"IDB_BACIR", L"IDB_BANSD", L"IDB_BASQR", L"IDB_BAS45", L"IDB_BAHXH", L"IDB_BAHXV",
    L"IDB_BATRI", L"IDB_BATRH", L"IDB_BATLH", L"IDB_BAOBR", L"IDB_BAREC", L"IDB_BAUL"};

// The four name tables: large colour, large monochrome, small colour, small monochrome.
struct BalloonShapeNames {
  // The tables point into these strings, so the strings must not change after the constructor, and
  // a copy of the object would point into the original.
  std::wstring names[4][kBalloonShapeCount];
  const wchar_t* tables[4][kBalloonShapeCount] = {};
  BalloonShapeNames() {
    const wchar_t* suffixes[4] = {L"_LC", L"_LM", L"_SC", L"_SM"};
    for (int form = 0; form < 4; ++form)
      for (int i = 0; i < kBalloonShapeCount; ++i) {
        // Form 2 and shape 1 give IDB_BACIR_SC.
        names[form][i] = std::wstring(kBalloonShapeBases[i]) + suffixes[form];
        tables[form][i] = names[form][i].c_str();
      }
  }
};

const BalloonShapeNames& BalloonShapeTables() {
  // Built on the first call and kept until the module ends, because each picker holds on to the
  // table pointer it was given.
  static const BalloonShapeNames tables;
  return tables;
}

}  // namespace

BalloonShapes::~BalloonShapes() { Destroy(); }

HRESULT BalloonShapes::Create(IUnknown* document, VexMsgTarget* command, int shape,
                              afx::TargetRef<AnnotateRibbon>& ribbon) {
  HINSTANCE resources = nullptr;
  command->GetResourceHandle(&resources);
  ribbon = AnnotateRibbon::Make(document, command, IDD_BALLOON_RIBBON);
  if (!ribbon->IsBuilt()) return REPORT(E_FAIL);
  if (HRESULT hr = ribbon->AddEditField(IDC_BALLOON_HEIGHT, UOM_TYPE_LENGTH); FAILED(hr)) return REPORT(hr);
  // Setup reports its own failure, so this one is returned without a second report.
  if (!SetupBalloonShapePicker(m_picker, ribbon.get(), resources, IDC_BALLOON_SHAPE, shape)) return E_FAIL;
  m_sides = AnnotateRibbon::Make(document, command, IDD_BALLOON_SIDES_RIBBON);
  if (!m_sides->IsBuilt()) return REPORT(E_FAIL);
  HRESULT hr = m_sides->AddEditField(IDC_BALLOON_SIDES, VexRibbon::kNumber);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void BalloonShapes::ShowShape(int shape, int sides) {
  if (!m_sides || !m_sides->IsBuilt()) return;
  if (shape != kBalloonPolygonShape) {
    if (!m_sides->IsSleeping()) m_sides->Sleep();
    return;
  }
  if (m_sides->IsSleeping()) m_sides->WakeUp();
  m_sides->SetDoubleLockValue(IDC_BALLOON_SIDES, sides, 0, 0);
  if (CWnd* field = m_sides->GetDlgItem(IDC_BALLOON_SIDES)) field->EnableWindow(TRUE);
}

void BalloonShapes::Select(int shape) {
  if (!m_picker.GetSafeHwnd()) return;
  m_picker.SetCurSel(shape);
  m_picker.ShowSelection();
}

int BalloonShapes::Selected() const { return m_picker.GetSafeHwnd() ? m_picker.GetCurSel() : -1; }

void BalloonShapes::OpenPicker() {
  if (m_picker.GetSafeHwnd()) m_picker.OpenDropDown();
}

void BalloonShapes::Destroy() {
  if (m_sides) {
    // The ribbon sleeps before its reference is dropped. The reset and the window test let Destroy
    // run again, as it does when the destructor follows an explicit call.
    if (!m_sides->IsSleeping()) m_sides->Sleep();
    m_sides.reset();
  }
  if (m_picker.GetSafeHwnd()) m_picker.DestroyWindow();
}

int SetupBalloonShapePicker(KalButtonValueSet& picker, CWnd* owner, HINSTANCE resources, UINT buttonId, int shape) {
  const BalloonShapeNames& names = BalloonShapeTables();
  return picker.Setup(owner, resources, IDC_BALLOON_SHAPE_SET, buttonId, shape, kBalloonShapeCount,
                      kBalloonShapeColumns, names.tables[0], names.tables[1], names.tables[2], names.tables[3]);
}

bool TakeBalloonHeight(double typed, double* height) {
  // Only an exact 0 is refused; -2.5 becomes 2.5.
  if (typed == 0.0) return false;
  *height = std::fabs(typed);
  return true;
}

bool TakeBalloonSides(double typed, int* sides) {
  // Cutting comes before the range test: 18.9 is taken as 18, while 2.9 becomes 2 and is refused.
  // The negated test also refuses a NaN, and the cast to int sees only values in range.
  const double whole = std::trunc(typed);
  if (!(whole >= 3 && whole <= 18)) return false;
  *sides = static_cast<int>(whole);
  return true;
}
