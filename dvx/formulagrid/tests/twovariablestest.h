// The table with two variables listed, where the editing and the links tests start.
#pragma once

#include <string>
#include <vector>

#include "tablefixture.h"

namespace formulagrid_test {

class TwoVariablesTest : public TableTest {
 protected:
  // Width 30 (row 0) and Height = Width*2 (row 1) listed; row 2 is new.
  void ListTwo() {
    MakeVariable(L"Width", L"30");
    MakeVariable(L"Height", L"Width*2");
    Toggle();
    ASSERT_EQ(Names(), (std::vector<std::wstring>{L"Width", L"Height", L""}));
  }
};

}  // namespace formulagrid_test
