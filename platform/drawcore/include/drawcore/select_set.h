// The select set of a document: elements in the order they were selected, each counted.
// Every change is announced to C++ listeners and broadcast as the registered window
// message "VexSelectSetChange" (wParam 0, lParam the select set's IVexSelectSet) to the
// document's view windows. The highlighted set of a view set is a set of the same kind: it
// answers IID_IVexHighlightSet instead of IID_IVexSelectSet, and its changes go to its
// listeners only.
#pragma once

#include <functional>
#include <vector>

#include "com/counted.h"
#include "drawcore/document_interfaces.h"

namespace drawcore {

class Document;
class Element;

class SelectSet final : public com::Counted<IVexSelectSet> {
 public:
  using Listener = std::function<void(SelectSet&)>;
  enum class Kind { kSelection, kHighlight };

  explicit SelectSet(Document* document, Kind kind = Kind::kSelection);  // one reference for the creator
  static SelectSet* From(IUnknown* object);  // no reference
  const std::vector<IUnknown*>& Items() const { return items_; }  // identities, counted
  int AddListener(Listener listener);  // gives a cookie
  void RemoveListener(int cookie);
  void DetachDocument();  // clears without announcing

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT Add(IUnknown* element) override;
  HRESULT Remove(IUnknown* element) override;
  HRESULT Clear() override;
  HRESULT Enumerate(IEnumUnknown** out) override;
  HRESULT Contains(IUnknown* element) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT AddArray(LONG count, IUnknown** elements) override;
  HRESULT RemoveArray(LONG count, IUnknown** elements) override;

 private:
  ~SelectSet();
  bool Insert(IUnknown* element);
  bool Erase(IUnknown* element);
  void Announce();
  // Each of the elements (all given, or nothing changes) inserted or erased by change; one
  // announcement when any changed (S_FALSE when none did).
  HRESULT ChangeEach(LONG count, IUnknown** elements, bool (SelectSet::*change)(IUnknown*));

  Document* document_;
  Kind kind_;
  std::vector<IUnknown*> items_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextCookie_ = 1;
};

}  // namespace drawcore
