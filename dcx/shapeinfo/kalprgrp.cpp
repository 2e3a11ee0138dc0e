/*
 * Supplies the facts for groups. The null interface counts every selected element, and without
 * symbology the sheet appears only when exactly one is selected.
 */
#include "kalprgrp.h"

#include "drawcore/geometry_interfaces.h"
#include "shapeinfoids.h"

IMPLEMENT_VEX_COMMAND(KalPropertiesGroup, KalPropertiesCmd, CLSID_KalPropertiesGroup, L"KalPropertiesGroup")

const KalPropertiesKind& KalPropertiesGroup::Kind() const {
  static const KalPropertiesKind kind{nullptr, IDD_INFO_GROUP, IDS_UNDO_GROUP_PROPERTIES, IDS_GROUP_PROPERTIES_CAPTION, KalPropertiesKind::None, 0, 0, false,
                                      "dcx/shapeinfo/kalprgrp"};
  return kind;
}
