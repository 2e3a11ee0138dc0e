// A fresh session and application with one empty document, and helpers to place test
// segments and read the document's state.
#pragma once

#include <gtest/gtest.h>

#include <numbers>

#include <nlohmann/json.hpp>

#include "core_segment.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "win/host.h"
#include "win/windows.h"

namespace drawcore::testing {

inline constexpr double kPi = std::numbers::pi;

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    Application::Reset();
    document = Application::Get().NewDocument(L"Draft1");
  }
  void TearDown() override { Application::Reset(); }

  // A segment added to the document's sheet in front of all (no reference for the caller).
  Segment* Place(double x0, double y0, double x1, double y1) {
    Segment* segment = Segment::Make(x0, y0, x1, y1);
    EXPECT_EQ(document->AddMember(document->Root(), segment), S_OK);
    segment->Release();
    return segment;
  }
  // The document as the dump shows it, without the undo history.
  nlohmann::json Drawing() {
    nlohmann::json dump;
    document->WriteDump(dump);
    return {{"elements", dump["elements"]}, {"layers", dump["layers"]}, {"selectSet", dump["selectSet"]}};
  }
  std::vector<LONG> Order() {
    std::vector<LONG> ids;
    for (Element* element : document->Elements()) ids.push_back(element->Id());
    return ids;
  }
  UndoRecorder& Undo() { return document->Undo(); }

  Document* document = nullptr;
};

}  // namespace drawcore::testing
