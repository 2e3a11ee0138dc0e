// A dimension style session whose paper unit preference is millimetres ("PaperUnits" 1):
// sizes are typed and shown in millimetres, in the first session and in each fresh one.
#pragma once

#include <gtest/gtest.h>

#include "gaugestylefixture.h"
#include "prefkeeper/preferences.h"

namespace gaugestyle_testing {

class DimMillimetreSession : public DimStyleSession {
 protected:
  void SetUp() override {
    DimStyleSession::SetUp();
    UseMillimetres();
  }
  void NewMillimetreSession() {
    NewSession();
    UseMillimetres();
  }
  static void UseMillimetres() { ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", "1"), S_OK); }
};

}  // namespace gaugestyle_testing
