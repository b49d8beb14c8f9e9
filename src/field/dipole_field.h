#pragma once
// The field of the oscillating point dipole at the origin, along the y axis: the electric field
// with all three terms and retardation, the magnetic field and the energy flow. Values are in
// the model's own units (the constant factors of the unit system are left out).
#include <cstdint>

#include "platform/real.h"

namespace field {

using platform::real;

// Speed of light (exact in single precision, as the DOS version holds it) and its square.
inline constexpr float c = 3e8F;
inline constexpr double cSquared = 9e16;
// Angular frequency 2 pi / T and the amplitude 100 omega of the rate of change of the moment.
inline constexpr real omega = 6544984.694978736L;
inline constexpr real omega100 = 654498469.4978735L;
inline constexpr real p0 = 100;

// The radiation part -p''/(r c^2) of the field from the most recent DipoleField call of the
// calling thread (0 before any); ResetRadiationTerm sets it back to 0.
real RadiationTerm();
void ResetRadiationTerm();

// The field evaluations of the calling thread. Each thread counts its own; the tracing threads
// hand theirs over to a count every thread sees (FieldEvaluations in tracing_threads.h).
// Counts n evaluations made on the calling thread through the inline formulas.
void CountFieldEvaluations(uint64_t n);
// The evaluations the calling thread has made since it started, handed over or not.
uint64_t FieldEvaluationsOnThisThread();
// The evaluations of the calling thread not handed over yet; Take... returns them and counts
// them as handed over from now on.
uint64_t FieldEvaluationsNotHandedOver();
uint64_t TakeFieldEvaluationsToHandOver();
// The evaluations the calling thread has made in jobs of the tracing threads, and their count.
uint64_t FieldEvaluationsInJobsOnThisThread();
void CountFieldEvaluationsInJobs(uint64_t n);

// Sine and cosine of a phase omega (t - r/c), reduced to at most pi/4 before they are taken.
void PhaseSinCos(real phase, real& s, real& c);

// The electric field at (x, y) at the instant t: magnitude and the two components. Also sets
// the radiation term. At the origin, where the field is undefined, it gives the zero field.
void DipoleField(real t, real x, real y, real& magnitude, real& ex, real& ey);
// The same field components without the magnitude, for the inner stages of a tracing step.
void FieldDirection(real t, real x, real y, real& ex, real& ey);

// The magnetic field at (x, y) at t, one signed number perpendicular to the field plane (the
// true perpendicular component is its negative). Zero at the origin.
real MagneticField(real t, real x, real y);

// The energy flow at (x, y) at t: its x component, its downward component and its magnitude.
void EnergyFlow(real t, real x, real y, real& sx, real& sDown, real& magnitude);

}  // namespace field
