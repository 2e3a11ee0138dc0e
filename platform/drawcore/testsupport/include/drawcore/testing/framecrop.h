// What a test reads of a frame's crop: its four edges at once.
#pragma once

#include <array>

#include "drawcore/elements/ole_frame.h"

namespace drawcore::testing {

// The crop edges of the frame: left, bottom, right, top.
inline std::array<double, 4> CropEdges(OleFrame* frame) {
  std::array<double, 4> edges{};
  frame->GetCropLeft(&edges[0]);
  frame->GetCropBottom(&edges[1]);
  frame->GetCropRight(&edges[2]);
  frame->GetCropTop(&edges[3]);
  return edges;
}

}  // namespace drawcore::testing
