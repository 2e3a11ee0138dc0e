/*
 * Drives one property page from a static table: the template id picks a row naming the geometry
 * interface, the layer accessors and the fields, and generic loops do the rest. On opening, edits
 * are attached, the selected element's geometry is found, its values are read into current and
 * original copies, and the controls are filled from the current one. Entered text goes back into
 * the current copy, and OK sends the setters the differences between the copies. Both value
 * vectors run parallel to the table's fields, so one index serves all three. A held geometry
 * pointer implies a known kind, which is why the reading and writing steps use the kind unchecked.
 */
#include "propspt/infopage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "com/variant.h"
#include "control/vexunitedit.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/messages.h"
#include "verbframe/vexselectsetwalk.h"

// One row of a template's field table: the controls of a value (a point has two), the unit it
// is shown in and the geometry slots that read and write it. A field without a setter is
// shown only; one read from the line is read through the element's line geometry.
using KalGeomGet = HRESULT (*)(IUnknown* geometry, double* x, double* y);
using KalGeomSet = HRESULT (*)(IUnknown* geometry, double x, double y);
struct KalGeomField {
  int x, y;  // y 0: one value
  int unit;
  // Both slots cast the IUnknown they are given straight to the interface named in the row, so the
  // caller must pass a pointer obtained for that very interface.
  KalGeomGet get;
  KalGeomSet set;
  // Set where the kind's own geometry interface does not supply the value, as with the end points
  // of template 6060, whose geometry is IVexChamfer.
  bool fromLine = false;
};
// The element kind interface that carries the layer (no iid: the kind has none).
struct KalGeomLayer {
  const IID* iid;
  HRESULT (*get)(IUnknown* kind, BSTR* layer);
  HRESULT (*set)(IUnknown* kind, LPCOLESTR layer);
};
// To support another template, add a row to KalGeomKinds; the page code has no per-shape branches
// apart from the group fields.
struct KalGeomKind {
  UINT templateId;
  const IID* geometry;
  KalGeomLayer layer;
  std::vector<KalGeomField> fields;
  // False makes Apply return before it touches the layer or any field.
  bool writes = true;
};

namespace {

// These adapters give differently shaped interface methods one signature, so the table can hold
// plain function pointers. The one-value forms ignore y, which therefore stays 0.0 in both copies
// and never makes a field look changed.
template <class T, HRESULT (T::*Get)(double*)>
HRESULT KalGetOne(IUnknown* geometry, double* x, double*) { return (static_cast<T*>(geometry)->*Get)(x); }
template <class T, HRESULT (T::*Set)(double)>
HRESULT KalSetOne(IUnknown* geometry, double x, double) { return (static_cast<T*>(geometry)->*Set)(x); }
template <class T, HRESULT (T::*Get)(double*, double*)>
HRESULT KalGetTwo(IUnknown* geometry, double* x, double* y) { return (static_cast<T*>(geometry)->*Get)(x, y); }
template <class T, HRESULT (T::*Set)(double, double)>
HRESULT KalSetTwo(IUnknown* geometry, double x, double y) { return (static_cast<T*>(geometry)->*Set)(x, y); }
template <class T>
HRESULT KalKindGetLayer(IUnknown* kind, BSTR* layer) { return static_cast<T*>(kind)->GetLayer(layer); }
template <class T>
HRESULT KalKindSetLayer(IUnknown* kind, LPCOLESTR layer) { return static_cast<T*>(kind)->SetLayer(layer); }

#define KAL_LAYER(T) KalGeomLayer{&IID_##T, &KalKindGetLayer<T>, &KalKindSetLayer<T>}
// The initialisers are positional: x, y, unit, get, set, fromLine. A change to the order of
// KalGeomField's members has to be repeated in each of these macros.
#define KAL_VALUE(id, unit, T, get, set) KalGeomField{id, 0, unit, &KalGetOne<T, &T::get>, &KalSetOne<T, &T::set>}
#define KAL_SHOWN(id, unit, T, get) KalGeomField{id, 0, unit, &KalGetOne<T, &T::get>, nullptr}
#define KAL_POINT(x, y, T, get, set) KalGeomField{x, y, UOM_TYPE_LENGTH, &KalGetTwo<T, &T::get>, &KalSetTwo<T, &T::set>}
#define KAL_LINE_POINT(x, y, get) \
  KalGeomField{x, y, UOM_TYPE_LENGTH, &KalGetTwo<IVexLineGeometry, &IVexLineGeometry::get>, nullptr, true}

constexpr int kLength = UOM_TYPE_LENGTH;
constexpr int kAngle = UOM_TYPE_ANGLE;
constexpr int kArea = UOM_TYPE_AREA;
// One control id serves the circumference of a circle and the perimeter of an ellipse or
// rectangle.
constexpr int kReadOnlyFirst = 1431;
constexpr int kReadOnlyArea = 1432;
constexpr int kLayerCombo = 1239;
constexpr int kSheetName = 1441;
constexpr UINT kGroupTemplate = 6097;

using Line = IVexLineGeometry;
using Arc = IVexArcGeometry;
using Circle = IVexCircleGeometry;
using Ellipse = IVexEllipseGeometry;
using EllipticalArc = IVexEllipticalArcGeometry;
using Point = IVexPointGeometry;
using Rect = IVexRectangleGeometry;
using Chamfer = IVexChamfer;

// The table is built on the first call and stays unchanged, so pointers to its rows remain valid
// for the life of the pages. Templates may share a geometry interface: 6020 and 6061 both use the
// arc's, but 6061 offers just the radius. The order of fields in a row is also the order in which
// Apply calls their setters.
const std::vector<KalGeomKind>& KalGeomKinds() {
  static const std::vector<KalGeomKind> kinds = {
      {6032, &IID_IVexLineGeometry, KAL_LAYER(IVexLineElement),
       {KAL_POINT(1361, 1366, Line, GetStartPoint, SetStartPoint), KAL_POINT(1375, 1381, Line, GetEndPoint, SetEndPoint),
        KAL_VALUE(1344, kLength, Line, GetLength, SetLength), KAL_VALUE(1427, kAngle, Line, GetAngle, SetAngle)}},
      {6020, &IID_IVexArcGeometry, KAL_LAYER(IVexArcElement),
       {KAL_POINT(1387, 1392, Arc, GetCenter, SetCenter), KAL_POINT(1361, 1366, Arc, GetStartPoint, SetStartPoint),
        KAL_POINT(1375, 1381, Arc, GetEndPoint, SetEndPoint), KAL_VALUE(1423, kLength, Arc, GetRadius, SetRadius),
        KAL_VALUE(1398, kAngle, Arc, GetStartAngle, SetStartAngle),
        KAL_VALUE(1424, kAngle, Arc, GetSweepAngle, SetSweepAngle)}},
      {6061, &IID_IVexArcGeometry, KAL_LAYER(IVexArcElement), {KAL_VALUE(1423, kLength, Arc, GetRadius, SetRadius)}},
      {6051, &IID_IVexCircleGeometry, KAL_LAYER(IVexCircleElement),
       {KAL_POINT(1387, 1392, Circle, GetCenter, SetCenter), KAL_VALUE(1423, kLength, Circle, GetRadius, SetRadius),
        KAL_VALUE(1426, kLength, Circle, GetDiameter, SetDiameter),
        KAL_SHOWN(kReadOnlyFirst, kLength, Circle, GetCircumference), KAL_SHOWN(kReadOnlyArea, kArea, Circle, GetArea)}},
      {6053, &IID_IVexEllipseGeometry, KAL_LAYER(IVexEllipseElement),
       {KAL_POINT(1387, 1392, Ellipse, GetCenter, SetCenter), KAL_VALUE(1427, kAngle, Ellipse, GetAngle, SetAngle),
        KAL_VALUE(1434, kLength, Ellipse, GetMajorRadius, SetMajorRadius),
        KAL_VALUE(1436, kLength, Ellipse, GetMinorRadius, SetMinorRadius),
        KAL_SHOWN(kReadOnlyFirst, kLength, Ellipse, GetPerimeter), KAL_SHOWN(kReadOnlyArea, kArea, Ellipse, GetArea)}},
      {6052, &IID_IVexEllipticalArcGeometry, KAL_LAYER(IVexEllipticalArcElement),
       {KAL_POINT(1361, 1366, EllipticalArc, GetStartPoint, SetStartPoint),
        KAL_POINT(1375, 1381, EllipticalArc, GetEndPoint, SetEndPoint),
        KAL_POINT(1387, 1392, EllipticalArc, GetCenter, SetCenter),
        KAL_VALUE(1427, kAngle, EllipticalArc, GetAngle, SetAngle),
        KAL_VALUE(1398, kAngle, EllipticalArc, GetStartAngle, SetStartAngle),
        KAL_VALUE(1424, kAngle, EllipticalArc, GetSweepAngle, SetSweepAngle),
        KAL_VALUE(1434, kLength, EllipticalArc, GetMajorRadius, SetMajorRadius),
        KAL_VALUE(1436, kLength, EllipticalArc, GetMinorRadius, SetMinorRadius)}},
      {6029, &IID_IVexPointGeometry, KAL_LAYER(IVexPointElement), {KAL_POINT(1361, 1366, Point, GetPoint, SetPoint)}},
      {6030, &IID_IVexRectangleGeometry, KAL_LAYER(IVexRectangleElement),
       {KAL_VALUE(1437, kLength, Rect, GetHeight, SetHeight), KAL_VALUE(1439, kLength, Rect, GetWidth, SetWidth),
        KAL_VALUE(1427, kAngle, Rect, GetAngle, SetAngle), KAL_POINT(1387, 1392, Rect, GetOrigin, SetOrigin),
        KAL_SHOWN(kReadOnlyFirst, kLength, Rect, GetPerimeter), KAL_SHOWN(kReadOnlyArea, kArea, Rect, GetArea)}},
      {6060, &IID_IVexChamfer, KAL_LAYER(IVexLineElement),
       {KAL_LINE_POINT(1361, 1366, GetStartPoint), KAL_LINE_POINT(1375, 1381, GetEndPoint),
        KAL_VALUE(1427, kAngle, Chamfer, GetAngle, SetAngle), KAL_VALUE(1428, kLength, Chamfer, GetSetback1, SetSetback1),
        KAL_VALUE(1430, kLength, Chamfer, GetSetback2, SetSetback2)}},
      {kGroupTemplate, &IID_IUnknown, {}, {}, false},
  };
  return kinds;
}

// Null for a template without a row; the page then still opens, but with no edits and no values.
const KalGeomKind* KalGeomKindOf(UINT templateId) {
  const auto& kinds = KalGeomKinds();
  auto found = std::find_if(kinds.begin(), kinds.end(), [&](const KalGeomKind& k) { return k.templateId == templateId; });
  return found == kinds.end() ? nullptr : &*found;
}

bool KalGeomEditable(const KalGeomField& field) { return field.set != nullptr; }

void KalGeomShowText(CWnd* page, int id, const std::wstring& text) {
  if (HWND control = ::GetDlgItem(page->m_hWnd, id)) ::SetWindowText(control, text.c_str());
}

const wchar_t* KalGeomYesNo(SHORT flag) { return flag ? L"yes" : L"no"; }

}  // namespace

// The map chains to CKalPropertyPage because CKalElementInfoPage declares no map of its own. Its
// inherited OnLayerSelChange is reached only through the entry here.
BEGIN_MESSAGE_MAP(CKalGeomInfoPage, CKalPropertyPage)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_CBN_SELCHANGE(kLayerCombo, OnLayerSelChange)
END_MESSAGE_MAP()

CKalGeomInfoPage::CKalGeomInfoPage(UINT templateId) : CKalElementInfoPage(templateId), m_pKind(KalGeomKindOf(templateId)) {
  m_nIDHelp = templateId;
  m_psp.dwFlags |= PSP_HASHELP;
  // An unknown template gives empty vectors, keeping their size equal to the number of table
  // fields in every case.
  const size_t fields = m_pKind ? m_pKind->fields.size() : 0;
  m_original.resize(fields);
  m_current.resize(fields);
}

CKalGeomInfoPage::~CKalGeomInfoPage() {
  if (m_pGeometry) m_pGeometry->Release();
}

// The order matters: values can be shown only in edits that are already attached, the layer can be
// selected only in a filled combo, and reading needs the geometry. The shown texts are recorded
// last, once the controls hold the formatted originals.
BOOL CKalGeomInfoPage::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  MakeEdits();
  FillLayerCombo();
  FindGeometry();
  ReadOrApply(FALSE, FALSE);
  ExchangeValues(TRUE);
  KeepShownOriginals();
  return TRUE;
}

void CKalGeomInfoPage::MakeEdits() {
  if (!m_pKind) return;
  for (const KalGeomField& field : m_pKind->fields) {
    for (int id : {field.x, field.y}) {
      // Skips the missing second control of a one-value field (id 0) and any control the dialog
      // template lacks; Edit later answers null for such an id.
      if (!id || !::GetDlgItem(m_hWnd, id)) continue;
      auto edit = std::make_unique<VexUnitEdit>(field.unit);
      if (!edit->SubclassDlgItem(static_cast<UINT>(id), this)) continue;
      if (!KalGeomEditable(field) && !field.fromLine) edit->SendMessage(EM_SETREADONLY, TRUE, 0);
      // The map owns the edit object, which must live as long as the window it has subclassed.
      m_edits[id] = std::move(edit);
    }
  }
}

VexUnitEdit* CKalGeomInfoPage::Edit(int id) const {
  auto found = m_edits.find(id);
  return found == m_edits.end() ? nullptr : found->second.get();
}

// Takes the geometry from a selected element that answers the kind's interface. Elements without
// it are passed over, while any other failure ends the search and is reported. The reference
// gained by QueryInterface is kept and released in the destructor; the check for a pointer already
// held keeps a second call from overwriting it.
HRESULT CKalGeomInfoPage::FindGeometry() {
  if (!m_pKind || !m_pSelectSet || m_pGeometry) return S_OK;
  const HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    void* geometry = nullptr;
    const HRESULT answered = element->QueryInterface(*m_pKind->geometry, &geometry);
    if (answered == E_NOINTERFACE) return S_OK;
    if (FAILED(answered)) return answered;
    m_pGeometry = static_cast<IUnknown*>(geometry);
    return S_FALSE;
  });
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// Without a geometry neither direction does anything. The keep flag matters for reading alone, so
// the TRUE passed by OnOK has no effect on Apply.
void CKalGeomInfoPage::ReadOrApply(BOOL apply, BOOL keep) {
  if (!m_pGeometry) return;
  if (apply) Apply();
  else Read(keep);
}

void CKalGeomInfoPage::Read(BOOL keep) {
  if (m_pKind->layer.iid) {
    com::Ref<IUnknown> kind;
    HRESULT hr = m_pGeometry->QueryInterface(*m_pKind->layer.iid, kind.put_void());
    if (FAILED(hr)) {
      HRerr(hr, nullptr, kSource, __LINE__);
      return;
    }
    BSTR layer = nullptr;
    // A null BSTR has length 0, so it becomes an empty layer name; the explicit length copies the
    // whole string whatever characters it holds.
    if (SUCCEEDED(m_pKind->layer.get(kind.get(), &layer))) m_strLayer.assign(layer ? layer : L"", SysStringLen(layer));
    SysFreeString(layer);
  }
  auto line = COM_QUERY_AS(IVexLineGeometry, m_pGeometry);
  for (size_t i = 0; i < m_pKind->fields.size(); ++i) {
    const KalGeomField& field = m_pKind->fields[i];
    // When the element has no line geometry, source is null and the field keeps the value it had.
    IUnknown* source = field.fromLine ? static_cast<IUnknown*>(line.get()) : m_pGeometry;
    if (source) field.get(source, &m_current[i].x, &m_current[i].y);
  }
  if (m_pKind->templateId == kGroupTemplate) ReadGroupFields();
  // With keep set, the originals stay as they were, so differences from the earlier read survive
  // this one.
  if (keep) return;
  m_original = m_current;
  m_strOriginalLayer = m_strLayer;
}

// Writes straight into the controls, bypassing the current and original copies, so these fields
// take no part in the comparison on OK. A call that fails leaves its initial value to be shown: a
// blank description, 0 members or "no".
void CKalGeomInfoPage::ReadGroupFields() {
  std::wstring description;
  if (auto update = COM_QUERY_AS(IVexElementUpdate, m_pGeometry)) {
    VARIANT none{};
    BSTR text = nullptr;
    if (SUCCEEDED(update->GetDescription(none, &text)) && text) description.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  KalGeomShowText(this, 1629, description);
  auto group = COM_QUERY_AS(IVexGroup, m_pGeometry);
  if (!group) return;
  LONG number = 0;
  SHORT first = 0, second = 0, third = 0, fourth = 0;
  group->GetMemberCount(&number);
  group->IsNested(&first);
  group->HoldsGroups(&second);
  group->GetHiddenMembers(&third, &fourth);
  KalGeomShowText(this, 1630, std::to_wstring(number));
  KalGeomShowText(this, 1631, KalGeomYesNo(first));
  KalGeomShowText(this, 1640, KalGeomYesNo(second));
  // The two flags of GetHiddenMembers go to the controls in descending id order: the first to
  // 1633, the second to 1632.
  KalGeomShowText(this, 1633, KalGeomYesNo(third));
  KalGeomShowText(this, 1632, KalGeomYesNo(fourth));
}

// Writes the layer first, then the changed fields in table order. Skipping unchanged fields
// matters where two describe the same thing: if a circle's radius goes from 5 to 8, the diameter
// field still holds 10 in both copies, so only SetRadius(8) is called and the old diameter is not
// written over it.
void CKalGeomInfoPage::Apply() {
  if (!m_pKind->writes) return;
  if (m_layers.Changed() && m_pKind->layer.iid) {
    com::Ref<IUnknown> kind;
    HRESULT hr = m_pGeometry->QueryInterface(*m_pKind->layer.iid, kind.put_void());
    if (FAILED(hr)) {
      HRerr(hr, nullptr, kSource, __LINE__);
      return;
    }
    m_pKind->layer.set(kind.get(), m_layers.Chosen().c_str());
  }
  for (size_t i = 0; i < m_pKind->fields.size(); ++i) {
    const KalGeomField& field = m_pKind->fields[i];
    if (field.set && !(m_current[i] == m_original[i])) field.set(m_pGeometry, m_current[i].x, m_current[i].y);
  }
}

// A point is shown only when both its edits exist; half a point is left alone.
void CKalGeomInfoPage::ShowField(size_t i) {
  const KalGeomField& field = m_pKind->fields[i];
  VexUnitEdit* x = Edit(field.x);
  VexUnitEdit* y = field.y ? Edit(field.y) : nullptr;
  if (field.y && (!x || !y)) return;
  if (x) x->SetValue(m_current[i].x);
  if (y) y->SetValue(m_current[i].y);
}

// Must run while the edits still show the values just read, since ReadEdit treats these texts as
// standing for the originals.
void CKalGeomInfoPage::KeepShownOriginals() {
  for (const auto& [id, edit] : m_edits) {
    CString text;
    edit->GetWindowText(text);
    m_originalText[id] = text.Str();
  }
}

// The text shown stands for the exact value the page read as long as it is the text shown
// for it: a field only shown, or typed back, keeps that value rather than its rounded text.
bool CKalGeomInfoPage::ReadEdit(int id, double original, double* value) const {
  VexUnitEdit* edit = Edit(id);
  CString text;
  edit->GetWindowText(text);
  auto shown = m_originalText.find(id);
  // Say 12.3456 was read and is shown as 12.35. While the text is 12.35 the answer is 12.3456, so
  // the exact comparison in Apply finds no change; parsing the text would give 12.35 and move the
  // element slightly.
  if (shown != m_originalText.end() && shown->second == text.Str()) {
    *value = original;
    return true;
  }
  return SUCCEEDED(edit->GetValue(value));
}

void CKalGeomInfoPage::TakeField(size_t i) {
  const KalGeomField& field = m_pKind->fields[i];
  if (!field.set) return;
  VexUnitEdit* x = Edit(field.x);
  VexUnitEdit* y = field.y ? Edit(field.y) : nullptr;
  if (!x || (field.y && !y)) return;
  // Works on a copy so that a point is taken whole or not at all. With (1, 2) kept, a valid 5 in x
  // and unreadable text in y, the copy is dropped and ShowField puts 1 and 2 back in the edits.
  Value typed = m_current[i];
  const bool read = ReadEdit(field.x, m_original[i].x, &typed.x) && (!y || ReadEdit(field.y, m_original[i].y, &typed.y));
  if (read) m_current[i] = typed;
  else ShowField(i);
}

void CKalGeomInfoPage::ExchangeValues(BOOL toControls) {
  if (!m_pKind) return;
  if (toControls) {
    if (!m_pGeometry) return;
    for (size_t i = 0; i < m_pKind->fields.size(); ++i) ShowField(i);
    m_layers.Show(m_strLayer);
    return;
  }
  for (size_t i = 0; i < m_pKind->fields.size(); ++i) TakeField(i);
  // When the page has no layer combo, the layer read from the element is kept instead of being
  // replaced by an empty choice.
  if (m_layers.Exists()) m_strLayer = m_layers.Chosen();
}

LRESULT CKalGeomInfoPage::OnValueEntered(WPARAM id, LPARAM) {
  if (!m_pKind) return 0;
  for (size_t i = 0; i < m_pKind->fields.size(); ++i) {
    const KalGeomField& field = m_pKind->fields[i];
    // Either half of a point takes the whole point: 1387 and 1392 both lead to the centre field.
    // Testing field.y first keeps an id of 0 from matching one-value fields.
    if (field.x == static_cast<int>(id) || (field.y && field.y == static_cast<int>(id))) TakeField(i);
  }
  return 0;
}

// Reads no controls itself; it relies on the current values having been taken back already, on
// entry of each value or when the page was left.
void CKalGeomInfoPage::OnOK() { ReadOrApply(TRUE, TRUE); }

// No rule is passed, so DropEmpty applies: a combo left without layers is removed together with
// its label.
void CKalGeomInfoPage::FillLayerCombo() { m_layers.Fill(this, kLayerCombo, kSheetName, kSource); }
