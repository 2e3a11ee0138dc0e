/*
 * Checks the helpers that write a getter's result through an out pointer: one value converted to
 * the pointer's type, or two values written together only when both pointers are there.
 */
#include <gtest/gtest.h>

#include "com/give_value.h"

namespace {

TEST(com_GiveValue, AGetterConvertsToTheOutTypeAndRefusesAMissingPointer) {
  LONG whole = 0;
  // 7.9 loses its fraction on the way into a LONG, so the caller reads 7.
  EXPECT_EQ(com::GiveValue(7.9, &whole), S_OK);
  EXPECT_EQ(whole, 7);
  EXPECT_EQ(com::GiveValue(1, static_cast<double*>(nullptr)), E_POINTER);
}

TEST(com_GiveValue, APairIsGivenWholeOrNotAtAll) {
  double size = -1.0;
  LONG code = -1;
  EXPECT_EQ(com::GiveValues(12.5, &size, 3.0, &code), S_OK);
  EXPECT_EQ(size, 12.5);
  EXPECT_EQ(code, 3);

  struct Case {
    bool firstGiven, secondGiven;
  };
  for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    double first = -1.0;
    LONG second = -1;
    EXPECT_EQ(com::GiveValues(2.0, c.firstGiven ? &first : nullptr, 4, c.secondGiven ? &second : nullptr),
              E_POINTER);
    EXPECT_EQ(first, -1.0) << "nothing is written unless both can be";
    EXPECT_EQ(second, -1);
  }
}

}  // namespace
