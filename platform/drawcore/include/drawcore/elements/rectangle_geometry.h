// IVexRectangleGeometry under names of its own: its width slots share their names and
// signatures with IVexLinearSymbology's line width, so a kind that answers both
// implements the rectangle's through these.
#pragma once

#include "drawcore/geometry_interfaces.h"

namespace drawcore {

class RectangleGeometry : public IVexRectangleGeometry {
 public:
  HRESULT GetWidth(double* width) final { return GetRectangleWidth(width); }
  HRESULT SetWidth(double width) final { return SetRectangleWidth(width); }

 protected:
  virtual HRESULT GetRectangleWidth(double* width) = 0;
  virtual HRESULT SetRectangleWidth(double width) = 0;
};

}  // namespace drawcore
