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
// the default rounding mode, in which lrint rounds exactly as nearbyint does (nearbyintl costs
// some 90 ns a call). On x86-64 lrintl of the C library is the single x87 instruction fistp
// behind a call, which the compilers do not inline without -fno-math-errno; the projection of
// the 3-D lines rounds five times a point, so the instruction is written out here.
#ifndef __EMSCRIPTEN__
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
inline long Round(long double v) {
  long long r;
  __asm__("fistpll %0" : "=m"(r) : "t"(v) : "st");
  return static_cast<long>(r);
}
#else
inline long Round(long double v) { return std::lrint(v); }
#endif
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
