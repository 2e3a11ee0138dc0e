/*
 * Builds the table of drawing scales at its first use and finds an entry by walking it for the
 * string id.
 */
#include "scalelist.h"

#include "drawcore/standard_scales.h"

namespace {

constexpr UINT kNoScaleText = 61501;

}  // namespace

// The list is the sheet's standard scales behind an entry for no scale.
const std::array<KalDrawingScale, kDrawingScaleCount>& KalDrawingScales() {
  static const std::array<KalDrawingScale, kDrawingScaleCount> scales = [] {
    std::array<KalDrawingScale, kDrawingScaleCount> list{};
    list[0] = {kNoScaleText, 0, 0, 0};
    size_t next = 1;
    // Entry 0 is taken, so 45 standard scales fit; further ones are dropped, and with fewer the
    // tail stays zeroed.
    for (const drawcore::StandardScale& scale : drawcore::StandardScales())
      if (next < list.size()) list[next++] = {scale.text, scale.paper, scale.model, scale.group};
    return list;
  }();
  return scales;
}

KalDrawingScale KalLookUpScale(UINT text) {
  for (const KalDrawingScale& scale : KalDrawingScales())
    if (scale.text == text) return scale;
  return {text, 0, 0, 0};
}
