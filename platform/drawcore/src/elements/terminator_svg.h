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
// A paper length as a model length on the sheet of the element's document: divided by the
// sheet's scale (paper length per model length; 1.0 for an element in no document). What
// else the drawing holds never changes it.
double PaperToModel(const Element& element, double paper);
// The record's text height (a paper size) as a model length on the annotation's sheet.
double PlotScaledTextHeight(const Element& annotation, const DimensionStyleData& format);

}  // namespace drawcore
