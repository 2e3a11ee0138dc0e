/*
 * Supplies the facts that make the shared properties command serve arcs. If the first arc counted
 * is a fillet, the fillet template and undo text replace the ordinary ones.
 */
#include "kalprarc.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesArc, KalPropertiesCmd, CLSID_KalPropertiesArc, L"KalPropertiesArc")

const KalPropertiesKind& KalPropertiesArc::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexArcGeometry, IDD_INFO_ARC, IDS_UNDO_ARC_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::Fillet, IDD_INFO_FILLET, IDS_UNDO_FILLET_PROPERTIES, true,
                                      "dcx/shapeinfo/kalprarc"};
  return kind;
}
