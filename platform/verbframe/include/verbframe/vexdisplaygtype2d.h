// A display list of curves drawn in a view as a command's dynamics (the element that
// follows the pointer, construction circles and lines). The shell draws every shown list
// of a view over the document, on a layer of its own.
//
//   VexDisplayGType2d dynamics;
//   dynamics.DisplayElement(view, 1, record, G2D_KIND_LINE, 0, 1, colour);
//   dynamics.ClearElements(view, 1);
#pragma once

#include <string>
#include <vector>

#include "planar/records.h"
#include "com/unknown.h"
#include "win/types.h"

class VexDisplayGType2d {
 public:
  // Curve kinds beside planar's: a point marker.
  static constexpr unsigned char kPointMarker = 140;
  // Style 1 = construction (dashed); weights 0-2.
  struct Curve {
    tagGCurve2d record{};
    unsigned char kind = G2D_KIND_LINE;
    int style = 0;
    int weight = 0;
    COLORREF colour = 0;
    std::vector<tagGPosition2d> poles;  // B-spline (and polyline points): the record's arrays, owned here
    std::vector<double> knots;
    std::vector<double> weights;
  };

  VexDisplayGType2d() = default;
  ~VexDisplayGType2d();
  VexDisplayGType2d(const VexDisplayGType2d&) = delete;
  VexDisplayGType2d& operator=(const VexDisplayGType2d&) = delete;

  // Replaces what the list shows in view by count curves. E_INVALIDARG for a kind that is
  // not drawable or a count below 0; E_POINTER for a null view or arrays.
  HRESULT DisplayElements(IUnknown* view, LONG mode, const tagGCurve2d* curves, const unsigned char* kinds, int count,
                          const int* styles, const int* weights, const COLORREF* colours);
  HRESULT DisplayElement(IUnknown* view, LONG mode, const tagGCurve2d& curve, unsigned char kind, int style,
                         int weight, COLORREF colour);
  HRESULT ClearElements(IUnknown* view, LONG mode);

  IUnknown* View() const { return m_pView; }
  const std::vector<Curve>& Curves() const { return m_curves; }

  // Every curve shown in view by any list, in the order the lists were shown.
  static std::vector<const Curve*> ShownIn(IUnknown* view);
  // The same as SVG shapes in model coordinates (y up), for the shell's dynamics layer:
  // widths, dashes and markers sized in pixels of pixel model units each.
  static std::string SvgOfShown(IUnknown* view, double pixel = 1.0);

 private:
  void Forget();

  IUnknown* m_pView = nullptr;  // not counted: lists live no longer than their command
  std::vector<Curve> m_curves;
};
