// A fresh application with one document, lines placed in it, and readers of the result.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "drawcore/testing/freshapplication.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"
#include "solvekit/temp_relationship_set.h"

namespace solvekit::testing {

// The solver's hooks installed again before the document is made (a test may have replaced
// them); the document open to the steps that take the fixture.
class DocumentFixture : public drawcore::testing::DocumentTest {
 public:
  using DocumentTest::document;

  void SetUp() override {
    InstallEngineHooks();
    DocumentTest::SetUp();
  }

  static G2dLine Record(double x0, double y0, double x1, double y1) {
    G2dLine line{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&line, &a, &b, &status);
    return line;
  }
  // A free line (one reference for the test, released at the end).
  drawcore::Line* Free(double x0, double y0, double x1, double y1) {
    drawcore::Line* line = drawcore::Line::Create(Record(x0, y0, x1, y1));
    owned_.emplace_back(line, [](drawcore::Line* l) { l->Release(); });
    return line;
  }
  // A line in the document (held by it).
  drawcore::Line* Place(double x0, double y0, double x1, double y1) {
    drawcore::Line* line = drawcore::Line::Create(Record(x0, y0, x1, y1));
    EXPECT_EQ(document->AddMember(document->Root(), line), S_OK);
    line->Release();
    return line;
  }
  // Any element put in the document (held by it).
  template <class E>
  E* Add(E* element) {
    EXPECT_EQ(document->AddMember(document->Root(), element), S_OK);
    element->Release();
    return element;
  }
  static std::vector<double> Ends(drawcore::Line* line) {
    double x0, y0, x1, y1;
    line->GetStartPoint(&x0, &y0);
    line->GetEndPoint(&x1, &y1);
    return {x0, y0, x1, y1};
  }
  static double Length(drawcore::Line* line) {
    double length = 0;
    line->GetLength(&length);
    return length;
  }
  IUnknown* Doc() const { return document->Identity(); }
  nlohmann::json Relationships() {
    nlohmann::json list;
    WriteRelationships(Doc(), list);
    return list;
  }

 private:
  std::vector<std::unique_ptr<drawcore::Line, void (*)(drawcore::Line*)>> owned_;
};

// A command's moving point for key point 1 of the element it is placing.
class MovingPoint : public IVexKeypointEdit {
 public:
  tagGPosition at{5, 5, 0};
  int moves = 0;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IVexKeypointEdit) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetKeyPointCount(LONG* count) override {
    *count = 2;
    return S_OK;
  }
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override {
    if (index != 1) return E_FAIL;
    *position = at;
    *type = drawcore::kKeyPointCommand;
    return S_OK;
  }
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override {
    if (index != 1) return E_FAIL;
    at = *position;
    ++moves;
    return S_OK;
  }
  HRESULT GetKeyPointName(LONG index, BSTR* name) override { return E_NOTIMPL; }
};

}  // namespace solvekit::testing
