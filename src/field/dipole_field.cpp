#include "field/dipole_field.h"

#include <cmath>

namespace field {

real radiationTerm = 0;
uint64_t fieldEvaluations = 0;

namespace {

// The moment p and its first two derivatives at the retarded time t - r/c.
struct Moment {
  real p, pDot, pDDot;
};

inline Moment RetardedMoment(real t, real r) {
  const real tau = t - r / c;
  real s, co;
  platform::SinCos(omega * tau, s, co);
  const real p = p0 * co;
  return {p, -omega100 * s, -(omega * omega) * p};
}

}  // namespace

void DipoleField(real t, real x, real y, real& magnitude, real& ex, real& ey) {
  ++fieldEvaluations;
  const real r2 = x * x + y * y;
  if (r2 == 0) {
    // The field is undefined on the dipole itself; the zero field keeps every caller finite.
    radiationTerm = 0;
    magnitude = ex = ey = 0;
    return;
  }
  const real r = std::sqrt(r2);
  const Moment m = RetardedMoment(t, r);
  radiationTerm = -m.pDDot / (r * cSquared);
  const real a = radiationTerm - m.pDot / (r2 * c) - m.p / (r2 * r);
  const real b = 3 * m.pDot / (r2 * c) + m.pDDot / (r * cSquared) + 3 * m.p / (r2 * r);
  const real cosTheta = y / r;
  ex = b * cosTheta * x / r;
  ey = b * (cosTheta * cosTheta) + a;
  magnitude = std::sqrt(ex * ex + ey * ey);
}

real MagneticField(real t, real x, real y) {
  const real r2 = x * x + y * y;
  if (r2 == 0) return 0;
  const real r = std::sqrt(r2);
  const Moment m = RetardedMoment(t, r);
  const real radiation = m.pDDot / (r * cSquared) * (x / r);
  const real induction = m.pDot / (r2 * c) * (x / r);
  return radiation + induction;
}

void EnergyFlow(real t, real x, real y, real& sx, real& sDown, real& magnitude) {
  const real b = MagneticField(t, x, y);
  real ex, ey;
  DipoleField(t, x, y, magnitude, ex, ey);
  sx = -ey * b;
  sDown = -ex * b;
  magnitude = std::sqrt(sx * sx + sDown * sDown);
}

}  // namespace field
