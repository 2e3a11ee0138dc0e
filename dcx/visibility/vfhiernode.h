// One node of the display control's view filter tree: the filter of the sheet view shown in
// the active window (the root), the document it shows below it, and what that document
// shows in turn. A node knows its filter's categories (layers, layer groups) and finds its
// filter set, where the display settings the sheet edits are kept.
//
// In this engine a view keeps one filter set for everything it shows: every node below the
// root answers the root view's set, looked up without making it unless asked to. A set per
// file, kept by the path of filter ids from the top-level file down, and a set borrowed from
// an attached element's display exist only where a view shows attached files; this engine
// attaches none (the one file below the root is the document itself, which has no files of
// its own), so nodes keep no path, look nothing up by one and never borrow a set.
#pragma once

#include <memory>
#include <vector>

#include "afx/cstring.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "dcgridcells.h"
#include "drawcore/display_filter.h"

class CVFHierNode {
 public:
  // What a node's filter shows: an attached file, or a document.
  static constexpr LONG kFileKind = 1;
  static constexpr LONG kDocumentKind = 2;

  CVFHierNode();  // the root
  CVFHierNode(LONG kind, CVFHierNode* parent, LPCOLESTR name);
  ~CVFHierNode();
  CVFHierNode(const CVFHierNode&) = delete;
  CVFHierNode& operator=(const CVFHierNode&) = delete;

  // Keeps the filter and reads its name and categories. A node named before must be named
  // as its filter is (case aside): E_FAIL otherwise.
  HRESULT Init(IVexDisplayFilter* filter);
  // The node's filter set: looked up, or made when create is set (S_FALSE and null when
  // there is none and create is not set).
  HRESULT GetFilterSet(BOOL create, IVexDisplayFilterSet** out, CVFHierNode* root);
  // The names from the root down to this node, separated by " | ".
  void GetPath(CString& text) const;
  // The index of the first category with that id, -1 when none.
  void FindCategory(REFGUID id, int* index) const;
  // Appends a node for every child of the filter (initialised), one level deep; the node is
  // marked loaded when it got a child.
  HRESULT LoadChildren();

  LONG Kind() const { return m_nKind; }
  const std::wstring& Name() const { return m_name; }
  CVFHierNode* Parent() const { return m_pParent; }
  IVexDisplayFilter* Filter() const { return m_pFilter.get(); }
  const std::vector<std::unique_ptr<CVFHierNode>>& Children() const { return m_children; }
  bool ChildrenLoaded() const { return m_bChildrenLoaded; }
  void SetChildrenLoaded() { m_bChildrenLoaded = true; }
  int Depth() const { return m_nDepth; }
  int CategoryCount() const { return static_cast<int>(m_categories.size()); }
  const VexFilterCategory& Category(int index) const { return m_categories[static_cast<size_t>(index)]; }
  // The grid columns the layers page built for a category (empty until it does).
  DCGridColumns& Grid(int category) { return *m_grids[static_cast<size_t>(category)]; }
  // Whether the layers page's grid shows this category's columns at the moment.
  bool DefinitionInUse(int category) const;
  void SetDefinitionInUse(int category, bool inUse);

 private:
  HRESULT ReadCategories();
  void DeleteEmptySet();

  LONG m_nKind = 0;
  std::vector<VexFilterCategory> m_categories;  // names owned
  std::vector<std::unique_ptr<DCGridColumns>> m_grids;
  std::vector<bool> m_definitionInUse;
  com::Ref<IVexDisplayFilter> m_pFilter;
  com::Ref<IVexDisplayFilterSet> m_pSet;
  bool m_bChildrenLoaded = false;
  int m_nDepth = 0;
  std::wstring m_name;
  CVFHierNode* m_pParent = nullptr;
  std::vector<std::unique_ptr<CVFHierNode>> m_children;
};
