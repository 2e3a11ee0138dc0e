// A fresh application with one empty document, and the records and element factories of
// every kind picturex makes, for the picturex tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/sheet.h"
#include "drawcore/testing/freshapplication.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "planar/records.h"
#include "win/host.h"

namespace picturex::testing {

constexpr double kPi = std::numbers::pi;

// One kind as picturex makes it: its record and what reads the record back.
struct Kind {
  std::string name;                   // the dump's "kind"
  std::vector<unsigned char> record;  // bytes handed to the creation function
  std::function<HRESULT(IUnknown*, const void*, LONG, IUnknown**, LONG)> create;
  IID geometry;                                   // the interface whose slots copy the record
  std::function<HRESULT(IUnknown*, void*)> read;  // record out through that interface
  std::function<HRESULT(IUnknown*, const void*)> write;
};

template <class Record>
std::vector<unsigned char> Bytes(const Record& record) {
  std::vector<unsigned char> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Calls method on object's interface I (asked by iid) and releases it.
template <class I, class Call>
HRESULT Through(IUnknown* object, REFIID iid, Call call) {
  I* part = nullptr;
  HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(&part));
  if (FAILED(hr)) return hr;
  hr = call(part);
  part->Release();
  return hr;
}

inline G2dLine LineRecord() { return {{1.0, 2.0}, {0.6, 0.8}, 0.0, 5.0}; }               // (1, 2) to (4, 6)
inline G2dArc ArcRecord() { return {{{2.0, 1.0}, {3.0, 0.0}, {0.0, 3.0}}, 0.0, 0.25}; }  // quarter, ccw
inline G2dEllipse CircleRecord() { return {{-1.0, 4.0}, {0.0, 2.0}, {-2.0, 0.0}}; }
inline G2dEllipse EllipseRecord() { return {{3.0, -2.0}, {4.0, 0.0}, {0.0, -1.5}}; }  // clockwise
inline G2dArc EllipticalArcRecord() { return {{{0.0, 0.0}, {0.0, 3.0}, {-2.0, 0.0}}, 0.125, 0.625}; }
inline G2dRect RectangleRecord() { return {{1.0, 1.0}, 4.0, -2.0, kPi / 6}; }
inline tagGPosition2d PointRecord() { return {7.5, -3.25}; }

// A cubic B-spline in piecewise-Bezier form of two spans (arrays owned by the caller).
struct Cubic {
  tagGPosition2d poles[7] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, -2}, {7, -2}, {8, 0}};
  double knots[11] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
  G2dBspline Record() { return {4, 7, 0, 7, poles, knots, nullptr, 0, 0}; }
};

std::vector<Kind> Kinds();

class PicturexFixture : public drawcore::testing::DocumentTest {
 protected:
  IUnknown* Root() { return document->RootSheet()->Identity(); }
  nlohmann::json Dump() {
    nlohmann::json dump;
    document->WriteDump(dump);
    return dump;
  }
  nlohmann::json Elements() { return Dump()["elements"]; }

  // An element of kind made from its record (free 1) or added to the sheet (free 0).
  IUnknown* Make(const Kind& kind, LONG free = 1) {
    IUnknown* element = nullptr;
    EXPECT_EQ(kind.create(nullptr, kind.record.data(), 0, &element, free), S_OK);
    return element;
  }

  // An element made on the sheet from its record by a creation function; the document keeps it.
  IUnknown* Keep(HRESULT (*create)(IUnknown*, const void*, LONG, IUnknown**, LONG), const void* record) {
    IUnknown* element = nullptr;
    EXPECT_EQ(create(Root(), record, 0, &element, 0), S_OK);
    if (element) element->Release();  // the document keeps it
    return element;
  }
  // A line on the sheet from (x0, y0) to (x1, y1).
  IUnknown* Line(double x0, double y0, double x1, double y1) {
    G2dLine record{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    return Keep(PixCreateLine, &record);
  }

};

}  // namespace picturex::testing
