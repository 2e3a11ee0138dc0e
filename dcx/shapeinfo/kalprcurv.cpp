/*
 * Supplies the facts for B-spline curves. IDD_INFO_CURVE is the template that makes MakeInfoPage
 * build CKalCurveInfoPage instead of the general page.
 */
#include "kalprcurv.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesCurve, KalPropertiesCmd, CLSID_KalPropertiesCurve, L"KalPropertiesCurve")

const KalPropertiesKind& KalPropertiesCurve::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexBsplineCurveGeometry, IDD_INFO_CURVE, IDS_UNDO_CURVE_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, true,
                                      "dcx/shapeinfo/kalprcurv"};
  return kind;
}
