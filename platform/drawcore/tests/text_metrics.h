// What the text tests measure against: DejaVu Sans at one size, through the font engine.
#pragma once

#include <string_view>

#include "render/text_measure.h"

namespace drawcore::testing {

inline constexpr double kTextSize = 0.005;

inline double TextWidth(std::wstring_view text, bool bold = false) {
  return render::RunWidth({"DejaVu Sans", bold}, text, kTextSize);
}
inline double LineHeight() { return render::FaceMetrics({"DejaVu Sans"}, kTextSize).LineHeight(); }

}  // namespace drawcore::testing
