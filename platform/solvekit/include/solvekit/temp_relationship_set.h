// Temporary relationships: the relationships a command adds while the pointer moves (a
// typed length, a fixed start, what sensing found). They take part in the solve of their
// document's components like permanent ones, free elements included, but are never
// recorded for undo nor dumped. Ids are never 0; values change in place.
//
//   solvekit::TempRelationshipSet temps(document);
//   ULONG length = 0, start = 0;
//   temps.AddValue(solvekit::kTempLength, line, -1, 5.0, &length);
//   temps.AddFixed(line, 0, nullptr, &start);
//   EngRecompute();                       // the line is now 5 long from its fixed start
//   LONG status = 0;
//   temps.DeleteFailed(&status);          // kFailedDeleted: solve again
#pragma once

#include <memory>
#include <vector>

#include "solvekit/solvekit.h"

namespace solvekit {

class TempRelationshipSet {
 public:
  // The set solves with document (any interface of it); null: the document of the first
  // element given.
  explicit TempRelationshipSet(IUnknown* document = nullptr);
  ~TempRelationshipSet();
  TempRelationshipSet(const TempRelationshipSet&) = delete;
  TempRelationshipSet& operator=(const TempRelationshipSet&) = delete;

  // Types 10, 11, 12, 14, 38, 39, 40 on (element, keyPoint -1): value.
  HRESULT AddValue(LONG type, IUnknown* element, LONG keyPoint, double value, ULONG* id);
  // Type 16: the key point (the element for -1) stays where it is, or goes to *at.
  HRESULT AddFixed(IUnknown* element, LONG keyPoint, const tagGPosition2d* at, ULONG* id);
  // Type 30: element passes through at.
  HRESULT AddThrough(IUnknown* element, const tagGPosition2d& at, ULONG* id);
  // Types 3 (a's key point on b), 4 (b keeps to copy a's carrier), 28 (direction from a's
  // key point to b's, value radians).
  HRESULT AddBetween(LONG type, IUnknown* a, LONG keyPointA, IUnknown* b, LONG keyPointB, double value, ULONG* id);
  // Types 0 and 1: relationships a holder sensed, temporary until it commits them.
  HRESULT AddSpecs(LONG type, const std::vector<RelationshipSpec>& specs, ULONG* id);

  HRESULT SetValue(ULONG id, double value);
  HRESULT Delete(ULONG id);  // S_FALSE when there is no such id
  void Clear();
  // Bit 0 of a relationship's flags is the sensing display's; the solver keeps them only.
  HRESULT GetFlags(ULONG id, LONG* flags) const;
  HRESULT SetFlags(ULONG id, LONG flags);
  // While disabled the set takes no part in solves.
  void Enable(bool enabled);
  bool Enabled() const { return enabled_; }

  // After a solve: whether the relationship failed; and the failed-status protocol:
  // failed temporary relationships are deleted (kFailedDeleted), or the failures lie
  // elsewhere (kFailedReport), or nothing failed (kFailedNone).
  bool Failed(ULONG id) const;
  HRESULT DeleteFailed(LONG* status);
  size_t Count() const { return entries_.size(); }

  // For the solver.
  struct Entry {
    ULONG id;
    LONG type;
    std::vector<RelationshipSpec> specs;
    LONG flags = 0;
    bool failed = false;
  };
  const std::vector<Entry>& Entries() const { return entries_; }
  void MarkFailed(ULONG id, bool failed);
  IUnknown* Document() const { return document_; }
  // Failures in the last solve that no temporary relationship took part in.
  void SetOtherFailures(bool failures) { otherFailures_ = failures; }

 private:
  HRESULT Add(LONG type, std::vector<RelationshipSpec> specs, ULONG* id);
  void Attach(IUnknown* element);
  void Register();
  void Unregister();
  Entry* Find(ULONG id);
  const Entry* Find(ULONG id) const;

  IUnknown* document_ = nullptr;  // counted
  std::vector<Entry> entries_;    // every member element counted
  ULONG nextId_ = 1;
  bool enabled_ = true;
  bool otherFailures_ = false;
};

}  // namespace solvekit
