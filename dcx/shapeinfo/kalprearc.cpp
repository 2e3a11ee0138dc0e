/*
 * Supplies the facts for elliptical arcs to the shared properties command. The row is a function
 * static, so the reference Kind returns stays valid after the call.
 */
#include "kalprearc.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesEllipticalArc, KalPropertiesCmd, CLSID_KalPropertiesEllipticalArc, L"KalPropertiesEllipticalArc")

const KalPropertiesKind& KalPropertiesEllipticalArc::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexEllipticalArcGeometry, IDD_INFO_ELLIPTICAL_ARC, IDS_UNDO_ELLIPTICAL_ARC_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprearc"};
  return kind;
}
