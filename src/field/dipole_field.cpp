#include "field/dipole_field.h"

#include <cmath>

#include "field/dipole_field_formulas.h"

namespace field {

namespace {

// What a thread knows of its own field evaluations: the radiation term of its last DipoleField
// call, its evaluations not handed over yet, those handed over, and those made in the jobs of
// the tracing threads.
struct ThreadCounts {
  real radiationTerm = 0;
  uint64_t evaluations = 0;
  uint64_t handedOver = 0;
  uint64_t inJobs = 0;
};
// Per thread, so that counting costs no shared memory traffic.
thread_local ThreadCounts thisThread;

}  // namespace

void PhaseSinCos(real phase, real& s, real& c) { formulas::PhaseSinCos(phase, s, c); }

real RadiationTerm() { return thisThread.radiationTerm; }

uint64_t TakeFieldEvaluationsToHandOver() {
  const uint64_t n = thisThread.evaluations;
  thisThread.handedOver += n;
  thisThread.evaluations = 0;
  return n;
}

uint64_t FieldEvaluationsNotHandedOver() { return thisThread.evaluations; }

uint64_t FieldEvaluationsOnThisThread() { return thisThread.handedOver + thisThread.evaluations; }

void CountFieldEvaluations(uint64_t n) { thisThread.evaluations += n; }

uint64_t FieldEvaluationsInJobsOnThisThread() { return thisThread.inJobs; }

void CountFieldEvaluationsInJobs(uint64_t n) { thisThread.inJobs += n; }

void ResetRadiationTerm() { thisThread.radiationTerm = 0; }

void DipoleField(real t, real x, real y, real& magnitude, real& ex, real& ey) {
  ++thisThread.evaluations;
  const real r2 = x * x + y * y;
  if (r2 == 0) {
    // The field is undefined on the dipole itself; the zero field keeps every caller finite.
    thisThread.radiationTerm = 0;
    magnitude = ex = ey = 0;
    return;
  }
  thisThread.radiationTerm = formulas::Field(t, x, y, r2, ex, ey);
  magnitude = std::sqrt(ex * ex + ey * ey);
}

void FieldDirection(real t, real x, real y, real& ex, real& ey) {
  ++thisThread.evaluations;
  const real r2 = x * x + y * y;
  if (r2 == 0) {
    thisThread.radiationTerm = 0;
    ex = ey = 0;
    return;
  }
  thisThread.radiationTerm = formulas::Field(t, x, y, r2, ex, ey);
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
