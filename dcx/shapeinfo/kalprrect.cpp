/*
 * Gives the shared properties command what it needs to handle rectangles.
 */
#include "kalprrect.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesRectangle, KalPropertiesCmd, CLSID_KalPropertiesRectangle, L"KalPropertiesRectangle")

const KalPropertiesKind& KalPropertiesRectangle::Kind() const {
  // Rectangles have no special variant, so None is paired with 0 for the second template and undo
  // name.
  static const KalPropertiesKind kind{&IID_IVexRectangleGeometry, IDD_INFO_RECTANGLE, IDS_UNDO_RECTANGLE_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprrect"};
  return kind;
}
