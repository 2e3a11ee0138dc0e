/*
 * Implements a node of the view filter tree, which holds a filter, its categories and the child
 * nodes it owns. Init must run before LoadChildren, which reads one level and initialises each new
 * child, so the caller decides how deep the tree goes. A filter set is fetched when first asked
 * for and then kept. When the node goes, a kept set without overrides is deleted unless a rollback
 * has run.
 */
#include "vfhiernode.h"

#include <cwctype>

#include "cmdframe/cmdreport.h"
#include "dcmsgtrg.h"
#include "drawcore/eng.h"
#include "sightfilter/sightfilter.h"

#define VEX_SOURCE_PATH "dcx\\visibility\\VFHIERNODE"

namespace {
constexpr wchar_t kPathSeparator[] = L" | ";

bool SameNameAnyCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}
}  // namespace

CVFHierNode::CVFHierNode() = default;

CVFHierNode::CVFHierNode(LONG kind, CVFHierNode* parent, LPCOLESTR name)
    : m_nKind(kind), m_nDepth(parent ? parent->m_nDepth + 1 : 0), m_name(name ? name : L""), m_pParent(parent) {}

CVFHierNode::~CVFHierNode() {
  m_grids.clear();
  // The names came with the records in ReadCategories and belong to this node, so they are freed
  // by hand.
  for (VexFilterCategory& category : m_categories) SysFreeString(category.name);
  m_children.clear();
  DeleteEmptySet();
}

// A set the sheet made and left empty goes again, unless a rollback has run in this module:
// what the rollback restored is then left as it is.
void CVFHierNode::DeleteEmptySet() {
  if (!m_pSet) return;
  // S_FALSE means that the set has no overrides. A failure code is not taken for empty, so the set
  // is then kept.
  if (!DCRolledBack() && m_pSet->HasOverrides() == S_FALSE) {
    HRESULT hr = EngDeleteObject(m_pSet.get());
    if (FAILED(hr)) REPORT(hr);
  }
  m_pSet.reset();
}

HRESULT CVFHierNode::Init(IVexDisplayFilter* filter) {
  if (!filter) return REPORT(E_POINTER);
  m_pFilter = com::Ref<IVexDisplayFilter>(filter);
  com::Bstr name;
  HRESULT hr = filter->GetName(name.put());
  if (FAILED(hr)) return REPORT(hr);
  // A root takes its name from the filter. A child already has the name from the enumeration, and
  // the filter must agree apart from case: "Plan" matches "PLAN", and the child's own spelling
  // stays.
  if (m_name.empty() && !m_pParent) m_name = name.Text();
  else if (!SameNameAnyCase(m_name, name.Text())) return REPORT(E_FAIL);
  return ReadCategories();
}

HRESULT CVFHierNode::ReadCategories() {
  LONG count = 0;
  HRESULT hr = m_pFilter->GetCategoryCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  if (count <= 0) return S_OK;
  com::Ref<IEnumVexFilterCategories> categories;
  if (FAILED(hr = m_pFilter->EnumCategories(categories.put()))) return REPORT(hr);
  m_categories.reserve(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    VexFilterCategory record{};
    // An enumeration that ends before the promised count answers S_FALSE, which is turned into
    // E_FAIL.
    if ((hr = categories->Next(1, &record, nullptr)) != S_OK) return REPORT(FAILED(hr) ? hr : E_FAIL);
    m_categories.push_back(record);
  }
  // The flags and grids run parallel to the categories by index, so they are sized once all
  // records are read.
  m_definitionInUse.assign(m_categories.size(), false);
  for (size_t i = 0; i < m_categories.size(); ++i) m_grids.push_back(std::make_unique<DCGridColumns>());
  return S_OK;
}

HRESULT CVFHierNode::GetFilterSet(BOOL create, IVexDisplayFilterSet** out, CVFHierNode* root) {
  if (!out || !root || !root->m_pFilter || !m_pFilter) return REPORT(E_POINTER);
  *out = nullptr;
  com::Ref<IVexPersistManager> document;
  HRESULT hr = EngGetObjectDocument(m_pFilter.get(), document.put());
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pSet) {
    // Every node is the view's one document here, so the view's set is the node's: the look-up
    // by path and the set borrowed from an attached element have no file to reach.
    if (FAILED(hr = VfGetFilterSet(root->m_pFilter.get(), create, m_pSet.put()))) return REPORT(hr);
    // S_FALSE with a null out means that no set exists and none was made, so callers must not test
    // for failure alone.
    if (!m_pSet) return S_FALSE;
  }
  *out = m_pSet.get();
  (*out)->AddRef();
  return S_OK;
}

// The ancestors write first: a root "A" with child "B" gives "A | B". The text is appended to
// whatever the string holds.
void CVFHierNode::GetPath(CString& text) const {
  if (m_pParent) {
    m_pParent->GetPath(text);
    text += kPathSeparator;
  }
  text += m_name.c_str();
}

void CVFHierNode::FindCategory(REFGUID id, int* index) const {
  *index = -1;
  for (size_t i = 0; i < m_categories.size(); ++i) {
    if (m_categories[i].id == id) {
      *index = static_cast<int>(i);
      return;
    }
  }
}

HRESULT CVFHierNode::LoadChildren() {
  com::Ref<IEnumVexFilterChildren> children;
  HRESULT hr = m_pFilter ? m_pFilter->EnumChildren(children.put()) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  VexFilterChild record{};
  while ((hr = children->Next(1, &record, nullptr)) == S_OK) {
    // The name is copied before its BSTR is freed.
    const std::wstring name = record.name ? record.name : L"";
    SysFreeString(record.name);
    com::Ref<IUnknown> object = com::Ref<IUnknown>::Adopt(record.object);
    auto child = std::make_unique<CVFHierNode>(record.kind, this, name.c_str());
    CVFHierNode* added = child.get();
    // The child joins the tree before it is initialised, so it stays there when a later step
    // fails, possibly without a filter; loading its children then answers E_POINTER.
    m_children.push_back(std::move(child));
    com::Ref<IVexDisplayFilter> filter;
    hr = object ? object->QueryInterface(IID_IVexDisplayFilter, filter.put_void()) : E_POINTER;
    if (FAILED(hr)) return REPORT(hr);
    if (FAILED(hr = added->Init(filter.get()))) return hr;
  }
  if (FAILED(hr)) return REPORT(hr);
  if (!m_children.empty()) m_bChildrenLoaded = true;
  return S_OK;
}

// The range check lets callers pass the -1 that FindCategory gives for an unknown category; the
// answer is then false.
bool CVFHierNode::DefinitionInUse(int category) const {
  return category >= 0 && static_cast<size_t>(category) < m_definitionInUse.size() &&
         m_definitionInUse[static_cast<size_t>(category)];
}

void CVFHierNode::SetDefinitionInUse(int category, bool inUse) {
  if (category >= 0 && static_cast<size_t>(category) < m_definitionInUse.size())
    m_definitionInUse[static_cast<size_t>(category)] = inUse;
}
