// What a trim, extension or corner does to the relationships of the elements it changes.
// The command takes each element before the change (Take) and settles its relationships
// after it (Settle), inside the command's undo group and before the solver runs, so the
// trimmed drawing keeps its intent and undo gives every relationship back as it was.
//
// Rules:
// - A key point that still lies where it lay, on the element or on an element the change
//   made of it (the far part of a split, the arc left of a circle), keeps its relationships,
//   moved to that element and key point. Any other key point no longer exists: its
//   relationships go.
// - Relationships on the whole element stay with it (with the element that took its place
//   when it was replaced); those that hold its extent (length, sweep, equal lengths, fixed)
//   go when one of its ends moved.
// - Dimensions, driving or driven, measure the whole element: one that measures its extent
//   (length, sweep) goes when one of its ends moved, one whose element was replaced (the
//   circle an arc took the place of) goes, as a dimension stays on the element it was made
//   on; the others stay.
// - Each end the change made (an end not lying where one lay) is put on the anchor it lies
//   on (a cutter, the boundary reached): a point-on relationship. A corner's two new ends
//   are connected instead.
#pragma once

#include <vector>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"
#include "solvekit/solvekit.h"

class KalTrimRelations {
 public:
  explicit KalTrimRelations(IVexDocument* document);
  KalTrimRelations(const KalTrimRelations&) = delete;
  KalTrimRelations& operator=(const KalTrimRelations&) = delete;

  // Notes element's key points, place and relationships before it changes.
  HRESULT Take(IUnknown* element);
  // After the change: moves or removes the relationships taken, then puts each new end on
  // the anchor it lies on (anchors may be null with a count of 0).
  HRESULT Settle(ULONG count, IVexGraphic** anchors);
  // After a corner: as Settle, then connects the new ends of the elements taken that meet.
  HRESULT SettleCorner();

  struct KeyPoint {
    tagGPosition2d at{};
    bool end = false;  // a start or end of the curve
  };
  struct Related {
    com::Ref<IUnknown> relationship;
    solvekit::RelationshipSpec spec;   // members not counted
    bool dimension = false;
  };
  struct Taken {
    com::Ref<IUnknown> element;
    LONG index = -1;              // in the container
    std::vector<KeyPoint> keyPoints;
    std::vector<Related> related;
    std::vector<com::Ref<IUnknown>> results;  // what the element became, after Settle
  };
  struct NewEnd {
    IUnknown* element;
    LONG keyPoint;
    tagGPosition2d at;
  };

 private:
  HRESULT TakeDimensions(Taken& taken);
  HRESULT FindResults(Taken& taken);
  HRESULT SettleRelationships();
  bool MapMember(solvekit::RelationshipMember& member, solvekit::RelKind kind) const;
  bool Moved(const Taken& taken) const;
  const Taken* TakenOf(IUnknown* element) const;
  std::vector<NewEnd> NewEnds() const;
  HRESULT PutOnAnchors(ULONG count, IVexGraphic** anchors);
  HRESULT ConnectMeetingEnds();
  void Clear();

  com::Ref<IVexGraphicContainer> m_pContainer;
  LONG m_nCountBefore = 0;
  std::vector<Taken> m_taken;
};
