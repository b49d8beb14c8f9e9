#pragma once
// The extended-precision real of the program (80-bit on x86-64) and its rounding. This is the
// one place where the precision is chosen per platform.
#include <cmath>
#include <cstdint>

namespace platform {

#ifdef __EMSCRIPTEN__
// WebAssembly has no extended precision: its long double is 128-bit floating point done in
// software, some twenty times slower than double. The browser computes in double, which keeps
// the start points and the field lines within a pixel of the desktop's.
using real = double;
#else
using real = long double;
#endif

// Round to the nearest integer, an exact half to the even neighbour. The program never leaves
// the default rounding mode, in which lrint rounds exactly as nearbyint does; lrint is the one
// the compiler turns into a single instruction (nearbyintl costs some 90 ns a call).
#ifndef __EMSCRIPTEN__
inline long Round(long double v) { return std::lrint(v); }
#endif
inline long Round(double v) { return std::lrint(v); }

// Sine and cosine of one angle in one pass, in the precision of real.
inline void SinCos(real angle, real& s, real& c) {
#if defined(__EMSCRIPTEN__)
  ::sincos(angle, &s, &c);
#elif defined(__GLIBC__)
  ::sincosl(angle, &s, &c);
#else
  s = std::sin(angle);
  c = std::cos(angle);
#endif
}

}  // namespace platform
