#include "drawcore/undo_recorder.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/member_list.h"
#include "planar/records.h"

namespace drawcore {
namespace {

// Asks for (to be written) the room of a state that holds one of the records that the kinds
// of one fixed-size record save (RecordShape): a shadow saving such a geometry again
// overwrites it in place. Any other state is left.
template <typename Record, typename... Others>
void AskAheadRecord(const std::any& state) {
  if (const Record* record = std::any_cast<Record>(&state)) {
    __builtin_prefetch(record, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(record + 1) - 1, 1);  // it may run into the next line
  } else if constexpr (sizeof...(Others) > 0) {
    AskAheadRecord<Others...>(state);
  }
}

// At every step of a drag of thousands of elements, each shadow of their geometry takes the
// spare state of the step before, long out of the cache: the one a shadow a few on will take
// is asked for now. Out of line: the recording of every other change stays as small as it was.
[[gnu::noinline]] void AskAheadSpareState(const std::vector<std::any>& spares, Aspect aspect) {
  constexpr size_t kAhead = 8;
  if (aspect == Aspect::Geometry && spares.size() > kAhead)
    AskAheadRecord<G2dLine, G2dArc, G2dEllipse, G2dRect, tagGPosition2d>(spares[spares.size() - 1 - kAhead]);
}

}  // namespace

struct UndoRecorder::Change {
  enum class Kind { Aspect, Insert, Erase, Move, Name, Layers, State };
  // What only a rename, a change of the layer table or of an undoable state keeps: the
  // changes that come by the thousand (an element's geometry, a member put in or taken out)
  // need none of it, and are the smaller for it.
  struct Seldom {
    std::wstring nameAfter;
    std::vector<std::wstring> layers;
    std::wstring activeLayer;
    std::vector<std::wstring> layersAfter;
    std::wstring activeLayerAfter;
    UndoableState* state = nullptr;
    com::Ref<IUnknown> stateOwner;  // keeps the state alive while the change is kept
  };
  Kind kind;
  Aspect aspect = Aspect::Geometry;
  com::Ref<Element> element;
  MemberList* list = nullptr;
  com::Ref<IUnknown> listOwner;  // keeps the list alive while the change is kept
  std::any before;
  std::any after;
  size_t from = 0;
  size_t to = 0;
  std::wstring name;
  std::unique_ptr<Seldom> seldom;  // made by the kinds that keep it

  Seldom& Kept() {
    if (!seldom) seldom = std::make_unique<Seldom>();
    return *seldom;
  }
};

namespace {

using Change = UndoRecorder::Change;

// Makes a change's state "after" what the step did: read once when the step closes.
void CaptureAfter(Document* document, Change& change) {
  if (change.kind == Change::Kind::Aspect) change.after = change.element->SaveAspect(change.aspect);
  if (change.kind == Change::Kind::State) change.after = change.seldom->state->SaveState();
  if (change.kind == Change::Kind::Layers) {
    change.seldom->layersAfter = document->Layers();
    change.seldom->activeLayerAfter = document->ActiveLayer();
  }
}

void RestoreAspect(Document* document, Element* element, Aspect aspect, const std::any& state) {
  Extent2d before = element->Range();
  element->RestoreAspect(aspect, state);
  if (element->OwnerDocument()) document->AnnounceChanged(element, before);
}

void Apply(Document* document, Change& change, bool undo) {
  switch (change.kind) {
    case Change::Kind::Aspect:
      RestoreAspect(document, change.element.get(), change.aspect, undo ? change.before : change.after);
      break;
    case Change::Kind::Insert:
    case Change::Kind::Erase:
      if ((change.kind == Change::Kind::Insert) == undo) document->EraseRaw(*change.list, change.from);
      else document->InsertRaw(*change.list, change.element.get(), change.from, change.name);
      break;
    case Change::Kind::Move:
      if (undo) document->MoveRaw(*change.list, change.to, change.from);
      else document->MoveRaw(*change.list, change.from, change.to);
      break;
    case Change::Kind::Name:
      change.list->SetName(change.element.get(), undo ? change.name : change.seldom->nameAfter);
      break;
    case Change::Kind::Layers:
      if (undo) document->RestoreLayers(change.seldom->layers, change.seldom->activeLayer);
      else document->RestoreLayers(change.seldom->layersAfter, change.seldom->activeLayerAfter);
      break;
    case Change::Kind::State:
      change.seldom->state->RestoreState(undo ? change.before : change.after);
      break;
  }
}

}  // namespace

namespace {
std::function<int()>& StepLimitSource() {
  static std::function<int()> source;
  return source;
}
}  // namespace

void SetUndoStepLimit(std::function<int()> limit) { StepLimitSource() = std::move(limit); }
int UndoStepLimit() { return StepLimitSource() ? StepLimitSource()() : kUndoStepsWithoutLimit; }

UndoRecorder::UndoRecorder(Document* document) : document_(document), recorded_(1), levels_(1, NewLevel()) {}

uint64_t UndoRecorder::NewLevel() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

UndoRecorder::~UndoRecorder() = default;

HRESULT UndoRecorder::BeginGroup(LONG textId, const std::wstring& text) {
  CloseImplicitStep();
  groups_.push_back({StepInfo{textId, text}, pending_.size(), shadows_.size()});
  recorded_.emplace_back();
  levels_.push_back(NewLevel());
  return S_OK;
}

HRESULT UndoRecorder::BeginStep(LONG textId, const std::wstring& text, LONG* handle) {
  if (!handle) return E_POINTER;
  HRESULT hr = BeginGroup(textId, text);
  if (FAILED(hr)) return hr;
  groups_.back().handle = *handle = ++lastHandle_;
  return S_OK;
}

HRESULT UndoRecorder::EndStep(LONG handle, bool discard) {
  if (groups_.empty() || handle == 0 || groups_.back().handle != handle) return E_INVALIDARG;
  return EndGroup(discard);
}

HRESULT UndoRecorder::EndGroup(bool discard) {
  if (groups_.empty()) return E_UNEXPECTED;
  Group group = groups_.back();
  groups_.pop_back();
  OwnerKeySet inner = std::move(recorded_.back());
  recorded_.pop_back();
  const uint64_t innerLevel = levels_.back();
  levels_.pop_back();
  if (discard) UndoGroup(group);
  else if (!groups_.empty()) DropShadowedAspects(group.start);
  if (!discard) {
    recorded_.back().Merge(inner);
    // What the inner level marked, the enclosing one now holds (recorded, or shadowed by
    // itself): taking its number keeps those marks true, so the next group inside finds what
    // the enclosing one holds from the elements' marks, not from its keys.
    levels_.back() = innerLevel;
  }
  SpareShadows(group.shadowStart);
  if (groups_.empty()) FinishStep(group.info);
  return S_OK;
}

// A drag's steps are groups inside the drag's: without this, each step would keep another
// record of every element the drag moves, for as long as the drag goes on.
void UndoRecorder::DropShadowedAspects(size_t start) {
  const OwnerKeySet& outer = recorded_.back();
  if (outer.Size() == 0) return;
  const auto shadowed = [&outer](const std::unique_ptr<Change>& change) {
    return change->kind == Change::Kind::Aspect &&
           outer.Contains({change->element.get(), static_cast<int>(change->aspect)});
  };
  pending_.erase(std::remove_if(pending_.begin() + static_cast<std::ptrdiff_t>(start), pending_.end(), shadowed),
                 pending_.end());
}

// Takes back what a discarded group did, its changes and its shadows, the latest first.
void UndoRecorder::UndoGroup(const Group& group) {
  replaying_ = true;
  size_t change = pending_.size(), shadow = shadows_.size();
  while (change > group.start || shadow > group.shadowStart) {
    if (shadow > group.shadowStart && shadows_[shadow - 1].changesBefore >= change) {
      const Shadow& taken = shadows_[--shadow];
      RestoreAspect(document_, taken.element, taken.aspect, taken.before);
    } else {
      Apply(document_, *pending_[--change], true);
    }
  }
  replaying_ = false;
  pending_.resize(group.start);
}

void UndoRecorder::SpareShadows(size_t from) {
  for (size_t i = shadows_.size(); i-- > from;) spareShadowStates_.push_back(std::move(shadows_[i].before));
  shadows_.resize(from);
}

std::any UndoRecorder::TakeSpareShadowState() {
  if (spareShadowStates_.empty()) return {};
  std::any state = std::move(spareShadowStates_.back());
  spareShadowStates_.pop_back();
  return state;
}

void UndoRecorder::CloseOpenSteps() {
  while (!groups_.empty()) EndGroup(false);
  CloseImplicitStep();
}

HRESULT UndoRecorder::MoveSteps(Direction direction, int count, StepEffect* effect) {
  CloseOpenSteps();
  std::vector<Step>& from = direction == Direction::Back ? undo_ : redo_;
  std::vector<Step>& to = direction == Direction::Back ? redo_ : undo_;
  if (count < 0 || static_cast<size_t>(count) > from.size()) return E_INVALIDARG;
  for (int i = 0; i < count; ++i) {
    Step step = std::move(from.back());
    from.pop_back();
    if (effect) AddEffect(step.changes, effect);
    if (direction == Direction::Back) UndoChanges(step.changes, 0);
    else RedoChanges(step.changes);
    if (effect) AddEffect(step.changes, effect);
    to.push_back(std::move(step));
  }
  return S_OK;
}

HRESULT UndoRecorder::Undo(int count, StepEffect* effect) { return MoveSteps(Direction::Back, count, effect); }

HRESULT UndoRecorder::Redo(int count, StepEffect* effect) { return MoveSteps(Direction::Forward, count, effect); }

HRESULT UndoRecorder::Rollback(int count, Extent2d* touched) {
  CloseOpenSteps();
  if (count < 0 || static_cast<size_t>(count) > undo_.size()) return E_INVALIDARG;
  // The ranges the elements have now, with the steps done, and again once undone.
  const size_t first = undo_.size() - static_cast<size_t>(count);
  for (size_t i = first; i < undo_.size() && touched; ++i) AddRanges(undo_[i].changes, touched);
  HRESULT hr = Undo(count);
  if (FAILED(hr)) return hr;
  for (size_t i = redo_.size() - static_cast<size_t>(count); i < redo_.size() && touched; ++i)
    AddRanges(redo_[i].changes, touched);
  redo_.clear();
  return hr;
}

void UndoRecorder::AddRanges(const std::vector<std::unique_ptr<Change>>& changes, Extent2d* touched) {
  for (const std::unique_ptr<Change>& change : changes)
    if (change->element) touched->Add(change->element->Range());
}

void UndoRecorder::AddEffect(const std::vector<std::unique_ptr<Change>>& changes, StepEffect* effect) {
  for (const std::unique_ptr<Change>& change : changes) {
    if (!change->element) {
      effect->unbounded = true;
      continue;
    }
    effect->range.Add(change->element->Range());
    effect->widestLine = std::max(effect->widestLine, change->element->GetSymbology().width);
  }
}

std::vector<UndoRecorder::StepInfo> UndoRecorder::UndoSteps() {
  CloseImplicitStep();
  std::vector<StepInfo> steps;
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) steps.push_back(it->info);
  return steps;
}

std::vector<UndoRecorder::StepInfo> UndoRecorder::RedoSteps() {
  CloseImplicitStep();
  std::vector<StepInfo> steps;
  for (auto it = redo_.rbegin(); it != redo_.rend(); ++it) steps.push_back(it->info);
  return steps;
}

size_t UndoRecorder::ChangesInStep(size_t index) const {
  return index < undo_.size() ? undo_[undo_.size() - 1 - index].changes.size() : 0;
}

void UndoRecorder::Clear() {
  groups_.clear();
  recorded_.assign(1, {});
  levels_.assign(1, NewLevel());
  pending_.clear();
  shadows_.clear();
  spareShadowStates_.clear();
  implicitOpen_ = false;
  undo_.clear();
  redo_.clear();
}

// ---- Recording --------------------------------------------------------------------------

namespace {

std::unique_ptr<Change> NewChange(Change::Kind kind, Element* element, MemberList* list) {
  auto change = std::make_unique<Change>();
  change->kind = kind;
  change->element = com::Ref<Element>(element);
  change->list = list;
  if (list) change->listOwner = com::Ref<IUnknown>(list->Self());
  return change;
}

// An element inserted into or erased from the list at index, under its name.
std::unique_ptr<Change> MembershipChange(Change::Kind kind, MemberList* list, Element* element, size_t index,
                                         const std::wstring& name) {
  auto change = NewChange(kind, element, list);
  change->from = index;
  change->name = name;
  return change;
}

}  // namespace

void UndoRecorder::Keep(std::unique_ptr<Change> change) {
  if (groups_.empty()) implicitOpen_ = true;
  pending_.push_back(std::move(change));
}

void UndoRecorder::RecordAspect(Element* element, Aspect aspect) {
  if (replaying_ || !element || element->IsFree()) return;
  if (groups_.empty()) implicitOpen_ = true;
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(aspect));
  if (Marked(*element, levels_.back(), bit)) return;
  // What the enclosing group recorded already stays out of this group's keys: they would only
  // be merged into the enclosing group's again (each step of a drag moves all it moved before).
  // Its mark on the element says so as well as its keys do (what it shadowed itself, a group
  // further out recorded; this group then needs only a shadow too).
  const OwnerKeySet::Key key{element, static_cast<int>(aspect)};
  const bool shadowed = groups_.size() > 1 && (Marked(*element, levels_[levels_.size() - 2], bit) ||
                                               recorded_[recorded_.size() - 2].Contains(key));
  const bool fresh = shadowed || recorded_.back().Insert(key);
  if (element->recordedLevel_ != levels_.back()) element->recordedLevel_ = levels_.back(), element->recordedAspects_ = 0;
  element->recordedAspects_ |= bit;
  if (!fresh) return;
  if (shadowed) {
    AskAheadSpareState(spareShadowStates_, aspect);
    shadows_.push_back({element, aspect, TakeSpareShadowState(), pending_.size()});
    element->SaveAspectInto(aspect, shadows_.back().before);
    return;
  }
  auto change = NewChange(Change::Kind::Aspect, element, nullptr);
  change->aspect = aspect;
  change->before = element->SaveAspect(aspect);
  pending_.push_back(std::move(change));
}

void UndoRecorder::RecordInsert(MemberList* list, Element* element, size_t index, const std::wstring& name) {
  if (!replaying_) Keep(MembershipChange(Change::Kind::Insert, list, element, index, name));
}

void UndoRecorder::RecordErase(MemberList* list, Element* element, size_t index, const std::wstring& name) {
  if (!replaying_) Keep(MembershipChange(Change::Kind::Erase, list, element, index, name));
}

void UndoRecorder::RecordMove(MemberList* list, Element* element, size_t from, size_t to) {
  if (replaying_ || from == to) return;
  auto change = NewChange(Change::Kind::Move, element, list);
  change->from = from;
  change->to = to;
  Keep(std::move(change));
}

void UndoRecorder::RecordName(MemberList* list, Element* element, const std::wstring& before,
                              const std::wstring& after) {
  if (replaying_ || before == after) return;
  auto change = NewChange(Change::Kind::Name, element, list);
  change->name = before;
  change->Kept().nameAfter = after;
  Keep(std::move(change));
}

void UndoRecorder::RecordLayers(const std::vector<std::wstring>& before, const std::wstring& activeBefore) {
  if (replaying_) return;
  auto change = NewChange(Change::Kind::Layers, nullptr, nullptr);
  change->Kept().layers = before;
  change->Kept().activeLayer = activeBefore;
  Keep(std::move(change));
}

void UndoRecorder::RecordState(UndoableState* state, IUnknown* owner) {
  if (replaying_ || !state) return;
  if (groups_.empty()) implicitOpen_ = true;
  if (!recorded_.back().Insert({state, -1})) return;
  auto change = NewChange(Change::Kind::State, nullptr, nullptr);
  change->Kept().state = state;
  change->Kept().stateOwner = com::Ref<IUnknown>(owner);
  change->before = state->SaveState();
  pending_.push_back(std::move(change));
}

bool UndoRecorder::ForgetInsertion(Element* element) {
  // Only the latest change of membership can go without disturbing the positions that
  // later changes recorded.
  for (size_t i = pending_.size(); i-- > 0;) {
    Change& change = *pending_[i];
    if (change.kind == Change::Kind::Aspect || change.kind == Change::Kind::Layers ||
        change.kind == Change::Kind::State)
      continue;
    if (change.kind != Change::Kind::Insert || change.element.get() != element) return false;
    ForgetChangesOf(element);
    for (OwnerKeySet& level : recorded_) level.EraseOwner(element);
    element->recordedLevel_ = 0;
    return true;
  }
  return false;
}

// Drops every change and shadow of element; the shadows keep their places among the changes left.
void UndoRecorder::ForgetChangesOf(Element* element) {
  size_t kept = 0, change = 0;
  for (Shadow& shadow : shadows_) {
    for (; change < shadow.changesBefore; ++change)
      if (pending_[change]->element.get() != element) ++kept;
    shadow.changesBefore = kept;
  }
  std::erase_if(shadows_, [&](const Shadow& shadow) { return shadow.element == element; });
  std::erase_if(pending_, [&](const std::unique_ptr<Change>& c) { return c->element.get() == element; });
}

// ---- Steps ------------------------------------------------------------------------------

void UndoRecorder::CloseImplicitStep() {
  if (!implicitOpen_ || !groups_.empty()) return;
  implicitOpen_ = false;
  FinishStep(StepInfo{});
}

void UndoRecorder::FinishStep(StepInfo info) {
  implicitOpen_ = false;
  spareShadowStates_.clear();
  recorded_.back().Clear();
  RenewLevel();
  if (pending_.empty()) return;
  for (auto& change : pending_) CaptureAfter(document_, *change);
  undo_.push_back(Step{std::move(info), std::move(pending_)});
  pending_.clear();
  redo_.clear();
  const size_t kept = static_cast<size_t>(std::max(UndoStepLimit(), 0));
  if (undo_.size() > kept) undo_.erase(undo_.begin(), undo_.end() - static_cast<std::ptrdiff_t>(kept));
}

void UndoRecorder::UndoChanges(std::vector<std::unique_ptr<Change>>& changes, size_t from) {
  replaying_ = true;
  for (size_t i = changes.size(); i-- > from;) Apply(document_, *changes[i], true);
  replaying_ = false;
}

void UndoRecorder::RedoChanges(std::vector<std::unique_ptr<Change>>& changes) {
  replaying_ = true;
  for (auto& change : changes) Apply(document_, *change, false);
  replaying_ = false;
}

}  // namespace drawcore
