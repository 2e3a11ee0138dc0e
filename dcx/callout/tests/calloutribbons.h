// The controls of the annotation commands' ribbons as the tests reach them: the placement
// ribbon the leader and balloon commands share, and the modify commands' own ribbons.
#pragma once

#include "win/types.h"

namespace callout_testing {

// The placement ribbon: the style lists, the balloon's boxes and value fields, and the value
// set of the shape button.
enum AnnotateControl : int {
  kAnnotateLeaderStyle = 1641,
  kAnnotateBalloonStyle = 1642,
  kAnnotateLeaderLine = 1644,
  kAnnotateShapeButton = 1645,
  kAnnotateBreakLine = 1646,
  kAnnotateChain = 1648,
  kAnnotateSides = 20285,
  kAnnotateHeight = 20299,
  kAnnotateShapeSet = 33333,
};

// The modify commands' ribbons (dialog ids): the balloon's with its text field, the leader's
// with its boxes.
constexpr UINT kModBalloonRibbon = 107;
constexpr UINT kModLeaderRibbon = 6105;
enum ModifyControl : int {
  kModBalloonText = 1006,
  kModLeaderBreakLine = 1655,
  kModLeaderAutoShape = 1656,
  kModLeaderDirectionLock = 1657,
  kModLeaderConnectLock = 1658,
};

}  // namespace callout_testing
