// What a manipulation commit does to the relationships around the select set so they stay
// true: it takes the solver's two lists (the relationships among the elements, and the
// related objects that tie them to the rest of the drawing), deletes the ties the
// transform would break, switches driving dimensions off for the transform, adapts
// horizontal and vertical relationships to the turn, ties mirrored copies to their sources
// with symmetric relationships, and afterwards restores what it took down.
#pragma once

#include <vector>

#include "com/unknown.h"

struct GraphicCopyMap;
class IVexSelectSet;

class ManipRelationships {
 public:
  ManipRelationships() = default;
  ManipRelationships(const ManipRelationships&) = delete;
  ManipRelationships& operator=(const ManipRelationships&) = delete;
  ~ManipRelationships();

  // How the transform turns the elements.
  struct Turn {
    bool quarter = false;           // by a quarter or three quarters of a full turn
    bool keepsOrientation = false;  // by none, a half or a full turn
  };
  static Turn ClassifyTurn(double angle);

  // The solver's lists around the select set: those of a set about to move, or of the set
  // as it stands (copies).
  HRESULT Gather(IVexSelectSet* set, bool moving);
  // Each related object: a driving dimension is switched off until Restore; anything else
  // leaves the select set and is deleted.
  HRESULT TreatRelated(IVexSelectSet* set);
  // The relationships among the elements adapted to the manipulation kind and its turn.
  HRESULT Adapt(int kind, Turn turn, IVexSelectSet* set, IUnknown* container);
  // Mirrored copies tied to their sources about the axis; the first symmetric relationship
  // decides: when it cannot hold it is removed and no more are made.
  HRESULT AddMirrorSymmetry(IUnknown* axis, IVexSelectSet* copies, const GraphicCopyMap& map, IUnknown* container);
  // Whether anything waits for Restore.
  bool HasPending() const;
  // After the solve: lines that were horizontal or vertical get their new relationships and
  // the dimensions switched off drive again at the values they measure now.
  HRESULT Restore(Turn turn, IUnknown* container);
  // Frees both lists.
  void Free();

 private:
  HRESULT SwitchOffDimension(IUnknown* object, bool* switched);
  HRESULT Delete(IUnknown* relationship, IVexSelectSet* set);
  HRESULT Replace(IUnknown* relationship, LONG type, IVexSelectSet* set, IUnknown* container);
  HRESULT Symmetric(IUnknown* axis, IUnknown* source, IUnknown* copy, IUnknown* container);
  HRESULT RestoreLines(std::vector<IUnknown*>& lines, bool turnedAQuarter, bool wereHorizontal, IUnknown* container);

  LONG m_nCount = 0;
  IUnknown** m_ppRelationships = nullptr;
  LONG* m_pTypes = nullptr;
  LONG m_nRelatedCount = 0;
  IUnknown** m_ppRelated = nullptr;
  LONG* m_pExtra = nullptr;
  // Lines that were horizontal or vertical, and dimensions switched off (each referenced).
  std::vector<IUnknown*> m_horizontalLines;
  std::vector<IUnknown*> m_verticalLines;
  std::vector<IUnknown*> m_dimensions;
  // While mirrored copies get symmetric relationships: go on, and whether the first was tested.
  bool m_bGoOn = true;
  bool m_bFirstTested = false;
};
