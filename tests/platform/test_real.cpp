// The rounding of the extended real to whole numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/real.h"

namespace {

using platform::real;

TEST(RealTest, RoundTakesTheNearestWholeNumberAndAnExactHalfToTheEvenOne) {
  struct Case {
    real value;
    long rounded;
  } cases[] = {{0.5L, 0},
               {1.5L, 2},
               {2.5L, 2},
               {-0.5L, 0},
               {-1.5L, -2},
               {-2.5L, -2},
               {0.4999999999999999999L, 0},
               {2.5000000000000000005L, 3},
               {-31950.4999L, -31950},
               {-31950.5001L, -31951},
               {123456789012.75L, 123456789013},
               {-0.0L, 0},
               {7, 7},
               {-1e15L - 0.5L, -1000000000000000}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::Round(c.value), c.rounded) << static_cast<double>(c.value);
  // Over a range of fractions the rounding is the C library's.
  for (int i = -4000; i <= 4000; ++i) {
    const real v = i / 7.0L + i * 1e-3L;
    EXPECT_EQ(platform::Round(v), std::lrint(v)) << i;
  }
}

}  // namespace
