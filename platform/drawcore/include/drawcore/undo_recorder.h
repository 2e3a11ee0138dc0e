// The undo history of a document: groups of recorded changes that become named steps.
//
// A group opens with BeginGroup(text id, text) and closes with EndGroup(discard). Groups
// nest; the outermost close decides: with discard false, what the groups recorded becomes
// one step (no step when nothing was recorded); with discard true, every recorded change
// is undone and no step is kept. A step records changes (membership with its position,
// drawing-order moves, and the before and after state of each aspect of an element it
// touched), never a snapshot of the document. A new step drops the redo history.
//
// Changes made while no group is open gather into an implicit step (text id 0), closed
// when the next group opens, before undo or redo, or when the history is read: nothing a
// document goes through is ever left unrecorded. Free elements are never recorded.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/extent.h"
#include "drawcore/owner_key_set.h"

namespace drawcore {

class Document;
class MemberList;

// State of a document kept outside its element lists (its style library, say) that undo
// puts back as a whole: SaveState gives a copy of it, RestoreState puts one back. A step
// that recorded it keeps the owner alive.
class UndoableState {
 public:
  virtual std::any SaveState() const = 0;
  virtual void RestoreState(const std::any& state) = 0;

 protected:
  ~UndoableState() = default;
};

// How many steps a history keeps, the oldest dropped first: what the installed source
// answers (the preference library installs the undo-steps preference), 100 without one.
inline constexpr int kUndoStepsWithoutLimit = 100;
void SetUndoStepLimit(std::function<int()> limit);
int UndoStepLimit();

class UndoRecorder {
 public:
  struct StepInfo {
    LONG textId = 0;
    std::wstring name;
  };
  struct Change;  // one recorded change (defined with the recorder)

  explicit UndoRecorder(Document* document);
  ~UndoRecorder();
  UndoRecorder(const UndoRecorder&) = delete;
  UndoRecorder& operator=(const UndoRecorder&) = delete;

  HRESULT BeginGroup(LONG textId, const std::wstring& text);
  // E_UNEXPECTED when no group is open.
  HRESULT EndGroup(bool discard);
  bool GroupOpen() const { return !groups_.empty(); }
  int GroupDepth() const { return static_cast<int>(groups_.size()); }
  // Groups opened by handle (the engine's undo step API): BeginStep opens a group and gives a
  // handle naming it; EndStep closes it, E_INVALIDARG (nothing closed) unless handle names
  // the innermost open group.
  HRESULT BeginStep(LONG textId, const std::wstring& text, LONG* handle);
  HRESULT EndStep(LONG handle, bool discard);
  // Changes made while no group was open become their own step now.
  void CloseLooseChanges() { CloseImplicitStep(); }
  // The text of the outermost open group (nullptr when none).
  const StepInfo* OpenGroup() const { return groups_.empty() ? nullptr : &groups_.front().info; }

  // What steps changed, for the views to redraw: the model range of every element they
  // touched, before and after; unbounded when a step changed something that has no range
  // (the layers, a state kept outside the element lists); the widest line (model units)
  // among the touched elements. Gathered from the steps' own changes only.
  struct StepEffect {
    Extent2d range;
    bool unbounded = false;
    double widestLine = 0.0;
  };
  // Undo and redo count steps, the most recent first; E_INVALIDARG when fewer exist
  // (nothing is stepped). Open groups are closed first (as with EndGroup(false)). effect
  // (when given) grows by what the steps changed.
  HRESULT Undo(int count, StepEffect* effect = nullptr);
  HRESULT Redo(int count, StepEffect* effect = nullptr);
  // Undoes the last count steps and forgets them (no redo). touched (when given) grows by
  // the ranges, before and after, of every element the steps changed.
  HRESULT Rollback(int count, Extent2d* touched = nullptr);
  std::vector<StepInfo> UndoSteps();  // most recent first
  std::vector<StepInfo> RedoSteps();
  // Changes recorded in the open groups (or the implicit step) so far.
  size_t PendingChanges() const { return pending_.size(); }
  // Changes kept by step index (0 = most recent undo step); for tests and diagnostics.
  size_t ChangesInStep(size_t index) const;
  void Clear();  // forgets all history (document closing)

  // ---- Recording (Document and Element call these) ----------------------------------------
  // Before an aspect of a member element changes; recorded once per group.
  void RecordAspect(Element* element, Aspect aspect);
  void RecordInsert(MemberList* list, Element* element, size_t index, const std::wstring& name);
  void RecordErase(MemberList* list, Element* element, size_t index, const std::wstring& name);
  void RecordMove(MemberList* list, Element* element, size_t from, size_t to);
  void RecordName(MemberList* list, Element* element, const std::wstring& before, const std::wstring& after);
  void RecordLayers(const std::vector<std::wstring>& before, const std::wstring& activeBefore);
  // Before a state outside the element lists changes; recorded once per group.
  void RecordState(UndoableState* state, IUnknown* owner);
  // True while undo itself replays changes (nothing is recorded then).
  bool Replaying() const { return replaying_; }
  // Forgets the insertion of element and what was recorded of it since, when that
  // insertion is the latest change of membership not yet in a step (a discarded new
  // object); false otherwise.
  bool ForgetInsertion(Element* element);

 private:
  struct Group {
    StepInfo info;
    size_t start;        // first pending change of this group
    size_t shadowStart;  // first shadow of this group
    LONG handle = 0;     // nonzero: opened by BeginStep
  };
  // What a nested group saved of an aspect that the group around it recorded before it
  // opened: needed only to discard the nested group, dropped when it is kept (each step of a
  // drag moves what the drag moved already). The group around keeps the element alive.
  struct Shadow {
    Element* element;
    Aspect aspect;
    std::any before;
    size_t changesBefore;  // the pending changes recorded before it
  };
  struct Step {
    StepInfo info;
    std::vector<std::unique_ptr<Change>> changes;
  };

  // Which way closed steps move between the two lists.
  enum class Direction { Back, Forward };

  void CloseImplicitStep();
  // Of a nested group kept: drops its records of aspects that the enclosing group recorded
  // already (undoing that group restores them from its own, earlier, record).
  void DropShadowedAspects(size_t start);
  void UndoGroup(const Group& group);
  // Ends the shadows from index from on, keeping the room their states took for the next
  // ones: each step of a drag shadows the same elements again.
  void SpareShadows(size_t from);
  std::any TakeSpareShadowState();
  // Whether level marked element's aspect (bit) as recorded (see Element::recordedLevel_).
  static bool Marked(const Element& element, uint64_t level, uint8_t bit) {
    return element.recordedLevel_ == level && (element.recordedAspects_ & bit);
  }
  void ForgetChangesOf(Element* element);
  // Keeps a change of membership, names or layers for the open step, opening the implicit
  // step when no group is open.
  void Keep(std::unique_ptr<Change> change);
  // Ends every open group and the implicit step: undo, redo and rollback move closed steps only.
  void CloseOpenSteps();
  // Moves count steps from the undo list to the redo list (Back) or the other way, replaying
  // their changes.
  HRESULT MoveSteps(Direction direction, int count, StepEffect* effect);
  void FinishStep(StepInfo info);
  void UndoChanges(std::vector<std::unique_ptr<Change>>& changes, size_t from);
  static void AddRanges(const std::vector<std::unique_ptr<Change>>& changes, Extent2d* touched);
  static void AddEffect(const std::vector<std::unique_ptr<Change>>& changes, StepEffect* effect);
  void RedoChanges(std::vector<std::unique_ptr<Change>>& changes);

  Document* document_;
  std::vector<Group> groups_;
  // Aspects recorded since each open group (and the implicit step, first) began.
  std::vector<OwnerKeySet> recorded_;
  // A number for each level of recorded_, never given twice (an element's recordedLevel_).
  std::vector<uint64_t> levels_;
  void RenewLevel() { levels_.back() = NewLevel(); }
  static uint64_t NewLevel();
  std::vector<std::unique_ptr<Change>> pending_;
  std::vector<Shadow> shadows_;  // of the open groups, oldest first
  // The states of shadows ended while the outermost group is open, for the next shadows to
  // save into; the next shadow takes the last.
  std::vector<std::any> spareShadowStates_;
  bool implicitOpen_ = false;
  std::vector<Step> undo_;  // oldest first
  std::vector<Step> redo_;  // most recent undo last
  bool replaying_ = false;
  LONG lastHandle_ = 0;
};

}  // namespace drawcore
