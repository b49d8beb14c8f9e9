#pragma once
// The formulas of the dipole field as inline functions, for the two places that evaluate it most
// often: the public operations of dipole_field.cpp and the inner loop of the tracing, which
// takes them without a call, without the evaluation counter and without the radiation term of the
// thread.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "field/dipole_field.h"

namespace field::formulas {

#ifndef __EMSCRIPTEN__
// pi/2 in three parts: the first two have 32 significant bits, so that k times either is exact
// for every quadrant count k below 2^32, and the third is the rest in full precision.
constexpr real halfPi1 = 0x1.921fb544p+0L;
constexpr real halfPi2 = 0x1.0b4611a6p-34L;
constexpr real halfPi3 = 2.022266248795950732399684620094757716476e-21L;
constexpr real twoOverPi = 0.6366197723675813430755350534900574481378L;

// Sine and cosine of an angle of at most pi/4 (a little more is harmless).
inline void SmallSinCos(real a, real& s, real& c) {
#if defined(__x86_64__) || defined(__i386__)
  // The x87 instruction is exact to the last bit or so without any argument reduction.
  __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(a));
#else
  platform::SinCos(a, s, c);
#endif
}
#endif

// The moment p and its first two derivatives at the retarded time t - r/c.
struct Moment {
  real p, pDot, pDDot;
};

inline void PhaseSinCos(real phase, real& s, real& c) {
#ifdef __EMSCRIPTEN__
  // The browser's double sine reduces arguments of this size cheaply by itself.
  platform::SinCos(phase, s, c);
#else
  // The quadrant count k is small (|phase| stays below a few thousand), so the reduction
  // phase - k pi/2 is exact up to the last subtraction.
  // Adding and taking away 1.5 * 2^63 rounds to the nearest whole number, a half to the even
  // one, as lrint does; the lowest bits of the sum's mantissa are the quadrant count modulo 4.
  constexpr real roundingShift = 0x1.8p63L;
  const real shifted = phase * twoOverPi + roundingShift;
  uint64_t mantissa;
  std::memcpy(&mantissa, &shifted, sizeof mantissa);
  const unsigned quadrants = static_cast<unsigned>(mantissa);
  const real k = shifted - roundingShift;
  const real reduced = ((phase - k * halfPi1) - k * halfPi2) - k * halfPi3;
  real rs, rc;
  SmallSinCos(reduced, rs, rc);
  switch (quadrants & 3) {
    case 0:
      s = rs;
      c = rc;
      break;
    case 1:
      s = rc;
      c = -rs;
      break;
    case 2:
      s = -rs;
      c = -rc;
      break;
    default:
      s = -rc;
      c = rs;
      break;
  }
#endif
}

inline Moment RetardedMoment(real t, real r) {
  const real tau = t - r / c;
  real s, co;
  PhaseSinCos(omega * tau, s, co);
  const real p = p0 * co;
  return {p, -omega100 * s, -(omega * omega) * p};
}

// The field components at (x, y), at r2 = x^2 + y^2 > 0; the radiation part is returned as well.
inline real Field(real t, real x, real y, real r2, real& ex, real& ey) {
  const real r = std::sqrt(r2);
  const Moment m = RetardedMoment(t, r);
  // The three terms are divided once each and shared by both components.
  const real radiation = -m.pDDot / (r * cSquared);
  const real induction = m.pDot / (r2 * c);
  const real statics = m.p / (r2 * r);
  const real a = radiation - induction - statics;
  const real b = 3 * induction - radiation + 3 * statics;
  const real invR = 1 / r;
  const real cosTheta = y * invR;
  ex = b * cosTheta * x * invR;
  ey = b * (cosTheta * cosTheta) + a;
  return radiation;
}

}  // namespace field::formulas
