/*
 * Gives the shared properties command what it needs to handle points.
 */
#include "kalprpnt.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesPoint, KalPropertiesCmd, CLSID_KalPropertiesPoint, L"KalPropertiesPoint")

const KalPropertiesKind& KalPropertiesPoint::Kind() const {
  // Points have no special variant, so None is paired with 0 for the second template and undo
  // name.
  static const KalPropertiesKind kind{&IID_IVexPointGeometry, IDD_INFO_POINT, IDS_UNDO_POINT_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprpnt"};
  return kind;
}
