/*
 * Adds one curve to those already shown. DisplayElements takes a full set rather than an addition,
 * so AddElement lays out the present curves in parallel arrays and shows the result.
 */
#include "verbframe/vexdisplaygtype2dplus.h"

#include <vector>

HRESULT VexDisplayGType2dPlus::AddElement(IUnknown* view, LONG mode, const tagGCurve2d& curve, unsigned char kind,
                                          int style, int weight, COLORREF colour) {
  std::vector<tagGCurve2d> records;
  std::vector<unsigned char> kinds;
  std::vector<int> styles, weights;
  std::vector<COLORREF> colours;
  for (const Curve& kept : Curves()) {
    records.push_back(kept.record);
    kinds.push_back(kept.kind);
    styles.push_back(kept.style);
    weights.push_back(kept.weight);
    colours.push_back(kept.colour);
  }
  // The new curve goes last in each array, since entries belong together by index.
  records.push_back(curve);
  kinds.push_back(kind);
  styles.push_back(style);
  weights.push_back(weight);
  colours.push_back(colour);
  return DisplayElements(view, mode, records.data(), kinds.data(), static_cast<int>(records.size()), styles.data(),
                         weights.data(), colours.data());
}
