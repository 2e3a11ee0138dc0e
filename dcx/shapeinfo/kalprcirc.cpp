/*
 * Supplies the facts for circles to the shared properties command. The kind has no special form,
 * so the two special fields are 0 and stay unread.
 */
#include "kalprcirc.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesCircle, KalPropertiesCmd, CLSID_KalPropertiesCircle, L"KalPropertiesCircle")

const KalPropertiesKind& KalPropertiesCircle::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexCircleGeometry, IDD_INFO_CIRCLE, IDS_UNDO_CIRCLE_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprcirc"};
  return kind;
}
