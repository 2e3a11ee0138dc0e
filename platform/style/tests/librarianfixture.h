// A fresh application with one document, "Draft1", whose style librarian is attached and
// held; the application is reset again at the end.
#pragma once

#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "style/style.h"
#include "win/host.h"

namespace style_testing {

class LibrarianTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
    ASSERT_EQ(style::AttachLibrarian(document), S_OK);
    ASSERT_EQ(static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian,
                                                               reinterpret_cast<void**>(librarian.put())),
              S_OK);
  }
  void TearDown() override {
    librarian.reset();
    drawcore::Application::Reset();
  }

  drawcore::Document* document = nullptr;
  com::Ref<IVexStyleLibrarian> librarian;
};

}  // namespace style_testing
