// Fixtures of the tests that work on the engine directly: a fresh host and application (no
// document, nothing stored by an earlier test), reset again at the end; and the same with
// one new document, "Draft1".
#pragma once

#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "win/host.h"

namespace drawcore::testing {

class FreshApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    drawcore::Application::Reset();
  }
  void TearDown() override { drawcore::Application::Reset(); }
};

class DocumentTest : public FreshApplicationTest {
 protected:
  void SetUp() override {
    FreshApplicationTest::SetUp();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
  }

  drawcore::Document* document = nullptr;
};

}  // namespace drawcore::testing
