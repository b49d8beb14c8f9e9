#pragma once
// The extended-precision real of the program (80-bit on x86-64) and its rounding. This is the
// one place where the precision is chosen per platform.
#include <cmath>
#include <cstdint>

namespace platform {

using real = long double;

// Round to the nearest integer, an exact half to the even neighbour (the default rounding
// mode of the floating-point unit).
inline long Round(real v) { return static_cast<long>(std::nearbyintl(v)); }
inline long Round(double v) { return static_cast<long>(std::nearbyint(v)); }

}  // namespace platform
