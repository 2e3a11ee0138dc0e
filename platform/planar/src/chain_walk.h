// The chain arithmetic shared by the chain functions and the offset: the ends of a piece,
// deep copies of curve references in planar memory, and the walk along joined ends.
#pragma once

#include <vector>

#include "vec.h"

namespace planar {

struct PieceEnds {
  P2 start{};
  P2 end{};
  bool closed = false;  // a closed curve: no ends to join
};
// G2D_OK, or the status of a malformed record or a kind planar does not read.
int EndsOfPiece(const G2dCurveRef& piece, PieceEnds* ends);

// A planar-memory deep copy of the curve (arrays too), its element kind code normalised.
int CopyPiece(const G2dCurveRef& piece, G2dCurveRef* copy);
void FreePiece(G2dCurveRef* piece);

// The walk of G2dChainOrder (see chains.h) with what the chain functions read of it.
struct ChainWalk {
  std::vector<int> chainStart;
  std::vector<int> order;
  std::vector<int> reversed;
  std::vector<int> joined;
  bool connected = false;  // every piece reaches every other
  bool branching = false;  // some end meets two or more others
  bool usable = false;
  bool closed = false;     // usable and closed: a loop or a closed curve alone
  int Chains() const { return static_cast<int>(chainStart.size()); }
};
int WalkChain(const G2dCurveRef* curves, int count, ChainWalk* walk);

// G2dChainOffset on a usable chain already walked: the point of the chain nearest point,
// the unit normal there to the walk's left and the signed distance (positive on the left).
int FootOnWalk(const G2dCurveList& list, const ChainWalk& walk, const P2& point, P2* foot, P2* normal,
               double* signedDistance);

}  // namespace planar
