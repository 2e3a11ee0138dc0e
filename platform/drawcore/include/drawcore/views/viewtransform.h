// The device/model transform of a 2D view: a window of width x height pixels (y down from
// the top) showing model space (y up) at `scale` model units per pixel, with the model
// point `origin` at the bottom-left corner of the window.
#pragma once

#include "win/types.h"

namespace drawcore {

class ViewTransform {
 public:
  ViewTransform() = default;
  ViewTransform(int width, int height, double scale, double originX, double originY);

  int Width() const { return width_; }
  int Height() const { return height_; }
  double Scale() const { return scale_; }
  double OriginX() const { return originX_; }
  double OriginY() const { return originY_; }

  void SetSize(int width, int height);
  // false (nothing changed) for a scale that is not finite and positive.
  bool SetScale(double scale);
  void SetOrigin(double x, double y);

  void DeviceToModel(double px, double py, double* x, double* y) const;
  // Rounded to the nearest pixel, kept within the range of device coordinates.
  POINT ModelToDevice(double x, double y) const;
  double PixelsToModel(double pixels) const { return pixels * scale_; }
  double ModelToPixels(double distance) const { return distance / scale_; }

  // Zooms by factor (2 = twice as large) keeping the model point under the device point.
  bool ZoomAbout(double factor, double px, double py);
  // Moves the drawing by dx, dy pixels on the screen (right and down positive).
  void PanBy(double dx, double dy);
  // Shows the model box [x0, x1] x [y0, y1] whole and centred; false for an empty box.
  bool Fit(double x0, double y0, double x1, double y1);

 private:
  int width_ = 800;
  int height_ = 600;
  double scale_ = 1.0;
  double originX_ = 0.0;
  double originY_ = 0.0;
};

}  // namespace drawcore
