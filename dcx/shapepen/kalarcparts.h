// What the arc commands share of the arc they place: the key points they tie, the sweeps
// that make no arc, their prompts and their value fields.
#pragma once

#include <array>
#include <cmath>

#include "basekit/units.h"
#include "cmdframe/kalribbonfield.h"
#include "shapeids.h"
#include "win/types.h"

// Key points of an arc: its centre and its ends.
constexpr LONG kArcKeyCentre = 0;
constexpr LONG kArcKeyStart = 1;
constexpr LONG kArcKeyEnd = 2;

// A sweep this close to a full turn, either way, makes no arc.
inline bool SweepNearFullTurn(double sweep) {
  const double size = std::fabs(sweep);
  return size > 6.283185307169586 && size < 6.283185307189586;
}

// The point an arc command places next, of its three: the first one not placed yet, the
// third once the first two are.
inline int NextArcPoint(const bool (&placed)[3]) { return !placed[0] ? 0 : !placed[1] ? 1 : 2; }

// A value typed into an arc command's radius or sweep field goes to its TypedValue (whether
// it is the radius, the value); without a value ribbon to read it from, the command beeps.
// A field of another id is not the arc's. The command befriends it.
template <class Cmd>
LRESULT EnterArcValue(Cmd& cmd, WPARAM fieldId) {
  const bool radius = cmd.m_radiusField.present && fieldId == cmd.m_radiusField.id;
  const bool sweep = cmd.m_sweepField.present && fieldId == cmd.m_sweepField.id;
  if (!radius && !sweep) return 0;
  if (!cmd.m_pValueRibbon) {
    Cmd::Beep();
    return 0;
  }
  double value = 0.0;
  if (SUCCEEDED(cmd.m_pValueRibbon->GetDoubleValue(static_cast<UINT>(fieldId), &value))) cmd.TypedValue(radius, value);
  return 0;
}

// The prompts, as a client's prompt ids name them.
inline constexpr UINT kArcPrompts[] = {IDS_ARC_START_POINT, IDS_ARC_THROUGH_POINT, IDS_ARC_END_POINT,
                                       IDS_ARC_CENTRE_POINT, IDS_ARC_FREEFORM};

// The value fields (KalPlace::ValueField, which the commands name), in the order of the kinds
// a client names them by: the radius, the sweep.
template <class ValueField>
std::array<ValueField, 2> ArcValueFields(KalRibbonField& radius, KalRibbonField& sweep) {
  return {{{&radius.id, &radius.present, IDC_ARC_RADIUS, UOM_TYPE_LENGTH},
           {&sweep.id, &sweep.present, IDC_ARC_SWEEP, UOM_TYPE_ANGLE}}};
}
