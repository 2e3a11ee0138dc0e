// Pieces of the dimension picture that leaders and balloons draw the same way.
#pragma once

#include <string>

#include "drawcore/dimension_style_data.h"
#include "numerics/numerics.h"

namespace drawcore {

class Element;

// The terminator of type (the record's terminator codes) with its tip at tip, pointing along
// direction (a unit vector), sized by the text height.
std::string SvgDimensionTerminator(int type, const tagGPosition2d& tip, const tagGPosition2d& direction, double height,
                                   const DimensionStyleData& format, const std::string& stroke);
// The record's text height at the drawing's plot scale: the paper height, enlarged when the
// drawing (the annotation and every shown element of its document) is wider than the plot
// sheet, so that the annotation stays legible.
double PlotScaledTextHeight(const Element& annotation, const DimensionStyleData& format);

}  // namespace drawcore
