/*
 * Translates between a relationship's kind and the other ways it is known: a name as text, the
 * kind it is stored under, and the class id a caller creates it by. The functions keep no state
 * and can be called in any order. A class id gives only the general kind, for example Horizontal;
 * StoredKind then needs the number of members to choose the form for two points.
 */
#include "solvekit/relationship_kinds.h"

namespace solvekit {

// The one-element and two-point forms share a name, so the text cannot be turned back into a
// single kind.
const char* RelKindName(RelKind kind) {
  switch (kind) {
    case RelKind::Connect: return "connect";
    case RelKind::Horizontal:
    case RelKind::HorizontalPoints: return "horizontal";
    case RelKind::Vertical:
    case RelKind::VerticalPoints: return "vertical";
    case RelKind::Tangent: return "tangent";
    case RelKind::Parallel: return "parallel";
    case RelKind::Perpendicular: return "perpendicular";
    case RelKind::Equal: return "equal";
    case RelKind::Collinear: return "collinear";
    case RelKind::PointOn: return "pointOn";
    case RelKind::Concentric: return "concentric";
    case RelKind::Length: return "length";
    case RelKind::Angle: return "angle";
    case RelKind::Chamfer: return "chamfer";
    case RelKind::Fillet: return "fillet";
    case RelKind::Radius: return "radius";
    case RelKind::Fix: return "fix";
    case RelKind::Sweep: return "sweep";
    case RelKind::MajorAxis: return "majorAxis";
    case RelKind::MinorAxis: return "minorAxis";
    case RelKind::AxisAngle: return "axisAngle";
    case RelKind::SameCarrier: return "sameCarrier";
    case RelKind::Through: return "through";
    case RelKind::Symmetric: return "symmetric";
    case RelKind::Set: return "set";
    case RelKind::Offset: return "offset";
  }
  // Reached only by a value that is no case above, such as a number cast to RelKind.
  return "relationship";
}

// Exactly two members select the point form: Horizontal with 2 becomes HorizontalPoints, with 1 or
// 3 it stays Horizontal. A kind that is already a point form comes back unchanged, so applying
// this twice does no harm.
RelKind StoredKind(RelKind kind, size_t memberCount) {
  if (memberCount != 2) return kind;
  if (kind == RelKind::Horizontal) return RelKind::HorizontalPoints;
  if (kind == RelKind::Vertical) return RelKind::VerticalPoints;
  return kind;
}

// False for a class not in the table, and kind is then left as it was. A null kind just asks
// whether the class is known.
bool RelKindOfClass(REFCLSID clsid, RelKind* kind) {
  struct Entry {
    const GUID* clsid;
    RelKind kind;
  };
  // Several classes share a kind, so a kind does not lead back to one class.
  static const Entry table[] = {
      {&CLSID_ConnectRelation, RelKind::Connect},   {&CLSID_HorizontalRelation, RelKind::Horizontal},
      {&CLSID_VerticalRelation, RelKind::Vertical}, {&CLSID_SensedRelation0, RelKind::PointOn},
      {&CLSID_SensedRelation4, RelKind::PointOn},   {&CLSID_SensedRelation21, RelKind::PointOn},   {&CLSID_AlignRelation6, RelKind::Horizontal},
      {&CLSID_AlignRelation7, RelKind::Vertical},   {&CLSID_TangentRelation, RelKind::Tangent},
      {&CLSID_FixRelation, RelKind::Fix},
  };
  for (const Entry& e : table) {
    if (*e.clsid == clsid) {
      if (kind) *kind = e.kind;
      return true;
    }
  }
  return false;
}

}  // namespace solvekit
