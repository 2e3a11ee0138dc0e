// What a corner element (a chamfer or a fillet) tells of the two elements it joins, through
// the information function of its kind.
#pragma once

#include <gtest/gtest.h>

#include "com/ref.h"
#include "com/unknown.h"

using CornerInfo = HRESULT (*)(IUnknown* element, LONG* isCorner, IUnknown** relationship, IUnknown** a,
                               IUnknown** b);

// The corner is one of its kind and joins a first and b second.
inline void ExpectCornerJoins(CornerInfo info, IUnknown* corner, IUnknown* a, IUnknown* b) {
  LONG isCorner = 0;
  com::Ref<IUnknown> first, second;
  ASSERT_EQ(info(corner, &isCorner, nullptr, first.put(), second.put()), S_OK);
  EXPECT_EQ(isCorner, 1);
  EXPECT_EQ(first.get(), a);
  EXPECT_EQ(second.get(), b);
}
