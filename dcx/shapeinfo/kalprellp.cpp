/*
 * Supplies the facts for ellipses to the shared properties command. Symbology is on, so several
 * selected ellipses still get a sheet, without the information page.
 */
#include "kalprellp.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesEllipse, KalPropertiesCmd, CLSID_KalPropertiesEllipse, L"KalPropertiesEllipse")

const KalPropertiesKind& KalPropertiesEllipse::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexEllipseGeometry, IDD_INFO_ELLIPSE, IDS_UNDO_ELLIPSE_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprellp"};
  return kind;
}
