// The solver's drag of a selection: one drag at a time, its moves inside an undo group of
// their own so that a drag that is not ended can be taken back exactly.
#include <memory>
#include <vector>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/eng.h"
#include "solvekit/temp_relationship_set.h"
#include "solvekit/solvekit.h"

namespace {

struct RunningRelDrag {
  std::vector<com::Ref<IUnknown>> elements;
  com::Ref<IUnknown> document;
  // The moved elements held where the move put them, kept from step to step while the same
  // elements are held, so that the solver keeps its sketch across the drag; it takes part only
  // in the steps' own solves.
  std::unique_ptr<solvekit::TempRelationshipSet> holds;
  std::vector<IUnknown*> held;
  tagGPosition2d origin{0.0, 0.0};
  tagGPosition2d moved{0.0, 0.0};  // the displacement applied so far
  int groupDepth = 0;              // the undo depth with the drag's own group open
  bool running = false;
};

RunningRelDrag& TheRelDrag() {
  static RunningRelDrag drag;
  return drag;
}

// The elements of a select set or enumerator that lie in one document, and that document.
HRESULT DragMembers(IUnknown* set, std::vector<com::Ref<IUnknown>>* elements, drawcore::Document** document) {
  if (!set) return E_POINTER;
  com::Ref<IEnumUnknown> items;
  if (auto selectSet = com::QueryAs<IVexSelectSet>(set, IID_IVexSelectSet)) {
    selectSet->Enumerate(items.put());
  } else if (!(items = com::QueryAs<IEnumUnknown>(set, IID_IEnumUnknown))) {
    return E_INVALIDARG;
  }
  *document = nullptr;
  for (IUnknown* item : com::Drain(items.get())) {
    com::Ref<IUnknown> owned = com::Ref<IUnknown>::Adopt(item);
    drawcore::Element* element = drawcore::Element::From(item);
    if (!element || element->IsFree()) continue;
    if (*document && element->OwnerDocument() != *document) continue;
    *document = element->OwnerDocument();
    elements->emplace_back(element->Identity());
  }
  return *document ? S_OK : E_INVALIDARG;
}

// Whether a type list holds a fix relationship; frees the list.
bool TakeFixType(LONG count, LONG* types) {
  bool fixed = false;
  for (LONG i = 0; i < count; ++i) fixed = fixed || types[i] == static_cast<LONG>(solvekit::RelKind::Fix);
  RelFreeRelationshipLists(0, nullptr, types, 0, nullptr, nullptr);
  return fixed;
}

// Fixed geometry holds: an element with a fix relationship is not moved with the rest.
bool HasFixRelationship(IUnknown* element) {
  LONG count = 0;
  LONG* types = nullptr;
  if (FAILED(RelGetElementRelationships(element, &count, nullptr, nullptr, &types))) return false;
  return TakeFixType(count, types);
}

// Solves with the moved elements held where the move put them, so that what is related to
// them follows. When part of the selection is fixed and stayed behind, nothing is held: the
// moved elements give way as their ties to it demand.
HRESULT SolveHoldingMoved(RunningRelDrag& drag, const std::vector<IUnknown*>& moved) {
  std::vector<IUnknown*> held;
  // Elements without parameters are not the solver's: they simply stay where they were put.
  if (moved.size() == drag.elements.size())
    for (IUnknown* element : moved)
      if (drawcore::Parametric::Of(element)) held.push_back(element);
  if (!drag.holds) drag.holds = std::make_unique<solvekit::TempRelationshipSet>(drag.document.get());
  if (held != drag.held) {
    drag.holds->Clear();
    ULONG id = 0;
    for (IUnknown* element : held) drag.holds->AddFixed(element, -1, nullptr, &id);
    drag.held = std::move(held);
  }
  drag.holds->Enable(true);
  const HRESULT hr = solvekit::SolveDocument(drag.document.get());
  drag.holds->Enable(false);
  return hr;
}

drawcore::UndoRecorder& DragUndo(const RunningRelDrag& drag) { return drawcore::Document::From(drag.document.get())->Undo(); }

// Moves the selection to point (by its displacement from the origin) and solves, inside a
// group of its own that is taken back when the relationships cannot be met there.
HRESULT MoveDragTo(RunningRelDrag& drag, const tagGPosition2d& point) {
  const tagGPosition2d step{point.x - drag.origin.x - drag.moved.x, point.y - drag.origin.y - drag.moved.y};
  if (step.x == 0.0 && step.y == 0.0) return S_OK;
  drawcore::UndoRecorder& undo = DragUndo(drag);
  undo.BeginGroup(0, L"");
  const tagGTransform3d by = NumMatrix3dTranslation(tagGPosition{step.x, step.y, 0.0});
  HRESULT hr = S_OK;
  std::vector<IUnknown*> moved;
  for (const com::Ref<IUnknown>& element : drag.elements) {
    auto transformable = com::QueryAs<IVexTransformable>(element.get(), IID_IVexTransformable);
    if (!transformable || HasFixRelationship(element.get())) continue;
    EngNotifyModify(element.get(), IID_IVexTransformable);
    if (FAILED(hr = transformable->Transform(&by, 0))) break;
    moved.push_back(element.get());
  }
  if (SUCCEEDED(hr) && SolveHoldingMoved(drag, moved) != S_OK) hr = E_FAIL;
  undo.EndGroup(FAILED(hr));
  if (FAILED(hr)) {
    solvekit::SolveDocument(drag.document.get());  // the solver's record follows the take-back
    return hr;
  }
  drag.moved.x += step.x;
  drag.moved.y += step.y;
  return S_OK;
}

// Closes the drag's own group, keeping or taking back what the drag did.
void CloseRelDrag(RunningRelDrag& drag, bool keep) {
  drag.holds.reset();
  if (drag.running && DragUndo(drag).GroupDepth() == drag.groupDepth) {
    DragUndo(drag).EndGroup(!keep);
    if (!keep) solvekit::SolveDocument(drag.document.get());
  }
  drag = RunningRelDrag{};
}

}  // namespace

HRESULT RelDragPrepare(IUnknown* set) {
  std::vector<com::Ref<IUnknown>> elements;
  drawcore::Document* document = nullptr;
  return DragMembers(set, &elements, &document);
}

HRESULT RelDragBegin(IUnknown* set, const tagGPosition2d* origin) {
  if (!origin) return E_POINTER;
  RunningRelDrag& drag = TheRelDrag();
  CloseRelDrag(drag, false);
  drawcore::Document* document = nullptr;
  if (HRESULT hr = DragMembers(set, &drag.elements, &document); FAILED(hr)) {
    drag = RunningRelDrag{};
    return hr;
  }
  drag.document = com::Ref<IUnknown>(document->Identity());
  drag.origin = *origin;
  document->Undo().BeginGroup(0, L"");
  drag.groupDepth = document->Undo().GroupDepth();
  drag.running = true;
  return S_OK;
}

HRESULT RelDragStep() { return TheRelDrag().running ? S_OK : E_UNEXPECTED; }

HRESULT RelDragTo(const tagGPosition2d* point) {
  if (!point) return E_POINTER;
  RunningRelDrag& drag = TheRelDrag();
  return drag.running ? MoveDragTo(drag, *point) : E_UNEXPECTED;
}

HRESULT RelDragEnd(const tagGPosition2d* point) {
  if (!point) return E_POINTER;
  RunningRelDrag& drag = TheRelDrag();
  if (!drag.running) return E_UNEXPECTED;
  HRESULT hr = MoveDragTo(drag, *point);
  CloseRelDrag(drag, true);
  return hr;
}

HRESULT RelDragRelease() {
  CloseRelDrag(TheRelDrag(), false);
  return S_OK;
}

HRESULT RelSetDragQuery(IUnknown* set, int* flag) {
  if (!set || !flag) return E_POINTER;
  *flag = 0;
  LONG count = 0, external = 0;
  LONG* types = nullptr;
  HRESULT hr = RelGetSetRelationships(set, &count, nullptr, &types, &external, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  *flag = TakeFixType(count, types) || external ? 1 : 0;
  return S_OK;
}
