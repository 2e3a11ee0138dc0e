// A fresh application with one document, "Draft1", whose style librarian is attached and
// held.
#pragma once

#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/testing/freshapplication.h"
#include "style/style.h"

namespace style_testing {

class LibrarianTest : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_EQ(style::AttachLibrarian(document), S_OK);
    ASSERT_EQ(static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian,
                                                               reinterpret_cast<void**>(librarian.put())),
              S_OK);
  }
  void TearDown() override {
    librarian.reset();
    DocumentTest::TearDown();
  }

  com::Ref<IVexStyleLibrarian> librarian;
};

}  // namespace style_testing
