/*
 * Gives the shared properties command what it needs to handle lines, including a second page
 * template and undo name for lines that are chamfers.
 */
#include "kalprline.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesLine, KalPropertiesCmd, CLSID_KalPropertiesLine, L"KalPropertiesLine")

const KalPropertiesKind& KalPropertiesLine::Kind() const {
  static const KalPropertiesKind kind{&IID_IVexLineGeometry, IDD_INFO_LINE, IDS_UNDO_LINE_PROPERTIES, IDS_PROPERTIES_CAPTION, KalPropertiesKind::Chamfer, IDD_INFO_CHAMFER, IDS_UNDO_CHAMFER_PROPERTIES, true,
                                      "dcx/shapeinfo/kalprline"};
  // The record is static because the caller receives a reference to it.
  return kind;
}
