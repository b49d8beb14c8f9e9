#include "field/dipole_field.h"

#include <atomic>
#include <cmath>

#include "field/dipole_field_formulas.h"

namespace field {

thread_local real radiationTerm = 0;

namespace {

// Each thread counts its own evaluations; a tracing thread hands its count over after every
// line, so that counting costs no shared memory traffic.
thread_local uint64_t evaluationsHere = 0;
thread_local uint64_t evaluationsHandedOverHere = 0;
std::atomic<uint64_t> evaluationsHandedOver{0};

}  // namespace

void PhaseSinCos(real phase, real& s, real& c) { formulas::PhaseSinCos(phase, s, c); }

uint64_t FieldEvaluations() {
  return evaluationsHandedOver.load(std::memory_order_relaxed) + evaluationsHere;
}

void HandOverFieldEvaluations() {
  evaluationsHandedOver.fetch_add(evaluationsHere, std::memory_order_relaxed);
  evaluationsHandedOverHere += evaluationsHere;
  evaluationsHere = 0;
}

uint64_t FieldEvaluationsOnThisThread() { return evaluationsHandedOverHere + evaluationsHere; }

void CountFieldEvaluations(uint64_t n) { evaluationsHere += n; }

void DipoleField(real t, real x, real y, real& magnitude, real& ex, real& ey) {
  ++evaluationsHere;
  const real r2 = x * x + y * y;
  if (r2 == 0) {
    // The field is undefined on the dipole itself; the zero field keeps every caller finite.
    radiationTerm = 0;
    magnitude = ex = ey = 0;
    return;
  }
  radiationTerm = formulas::Field(t, x, y, r2, ex, ey);
  magnitude = std::sqrt(ex * ex + ey * ey);
}

void FieldDirection(real t, real x, real y, real& ex, real& ey) {
  ++evaluationsHere;
  const real r2 = x * x + y * y;
  if (r2 == 0) {
    radiationTerm = 0;
    ex = ey = 0;
    return;
  }
  radiationTerm = formulas::Field(t, x, y, r2, ex, ey);
}

real MagneticField(real t, real x, real y) {
  const real r2 = x * x + y * y;
  if (r2 == 0) return 0;
  const real r = std::sqrt(r2);
  const formulas::Moment m = formulas::RetardedMoment(t, r);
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
