// Locate in one container of a document: the spatial index of its members' ranges, kept
// up to date through the document's announcements (members added, removed, changed,
// reordered, and the same again when undo and redo replay them). A member holding members of
// its own (a group) is indexed by its whole range, which follows its members' changes.
//
// Use: LocateIndex index(document, sheet->Members());
//      for (Element* e : index.AtPoint(x, y, tolerance)) ...   // top-most first
#pragma once

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawcore/document.h"
#include "drawcore/extent.h"
#include "drawcore/views/spatialindex.h"

namespace drawcore {

class LocateIndex : public DocumentListener {
 public:
  LocateIndex(Document* document, MemberList& members);
  ~LocateIndex() override;
  LocateIndex(const LocateIndex&) = delete;
  LocateIndex& operator=(const LocateIndex&) = delete;

  // Visible members whose range, grown by tolerance, holds (x, y); top-most first.
  std::vector<Element*> AtPoint(double x, double y, double tolerance) const;
  // Visible members inside the fence, or inside and across it; top-most first.
  std::vector<Element*> InFence(const Extent2d& fence, SpatialIndex::Fence mode) const;
  const SpatialIndex& Index() const { return index_; }
  MemberList& Members() const { return members_; }
  // The document went away: the index forgets it and answers nothing more.
  void Detach();

  void ElementAdded(MemberList& list, Element* element) override;
  void ElementRemoved(MemberList& list, Element* element) override;
  void ElementChanged(Element* element, const Extent2d& before) override;
  void OrderChanged(MemberList& list) override;
  void MemberMoved(MemberList& list, Element* member) override;
  void MemberEditsEnded() override;

 private:
  // The index is kept current from the searches too (they index what a run of member edits
  // moved first): what changes it is const, and what it changes mutable.
  void Rebuild() const;
  void Refresh(Element* member);
  void RefreshIndexedHolder(MemberList& list);
  void Index(Element* element) const;
  // The positions of the indexed members nearest to position behind and in front of it, -1
  // where there is none.
  struct Neighbours {
    long behind = -1;
    long front = -1;
  };
  Neighbours NeighboursOf(long position) const;
  double OrderOf(long position) const;
  // An order number between those of the neighbours; nothing when there is no room left
  // between them (the caller renumbers).
  std::optional<double> OrderBetween(const Neighbours& around) const;
  void Renumber(Element* element, const Neighbours& around) const;
  // The indexed members from position on, a step at a time, while their order numbers lie
  // in [low, high); position ends at the first one outside.
  void Gather(std::vector<Element*>& members, long& position, long step, double low, double high) const;
  std::vector<Element*> Visible(const std::vector<SpatialIndex::Key>& keys) const;

  // The members whose range a run of member edits changed, indexed again together.
  void RefreshMoved() const;

  Document* document_;  // not counted: the view that owns the index holds the document
  // Top-level holders whose range a run of member edits changed, refreshed when it ends.
  std::unordered_set<Element*> staleHolders_;
  // Members a run of member edits changed (a solve's write-back), with their ranges read as
  // each changed (while it is at hand), indexed or refreshed when the run ends or before a
  // search, whichever comes first; a member changed twice is there twice, its last range last.
  mutable std::vector<std::pair<SpatialIndex::Key, Extent2d>> moved_;
  // The batch being refreshed, kept with its room from one run to the next.
  mutable std::vector<std::pair<SpatialIndex::Key, Extent2d>> refreshing_;
  MemberList& members_;
  mutable SpatialIndex index_;
};

}  // namespace drawcore
