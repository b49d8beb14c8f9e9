#include "field/tracing.h"

#include <cmath>

#include "field/dipole_field.h"
#include "field/dipole_field_formulas.h"
#include "field/tracing_threads.h"

namespace field {

TraceParameters CurrentTraceParameters() {
  const auto& s = state::settings;
  TraceParameters p;
  p.instant = s.simTime;
  p.stepsPerPoint = s.rangeCode;
  p.keepInsideSphere = s.show3D;
  p.sphereRadius = state::DeriveView(s).xHalfRange;
  return p;
}

namespace {

// One Runge-Kutta step at the instant t, the field taken through the inline formulas. Counts
// nothing; the caller counts four evaluations a step. It stays a function of its own: inlined
// into the loops of TracePath, its long doubles left the eight x87 registers more often, and the
// step took some 3 % longer.
[[gnu::noinline]] void Step(real t, real weakFieldLimit, real weakFieldStep, real& x, real& y,
                            int16_t dir) {
  real ex, ey;
  const real r2 = x * x + y * y;
  // On the dipole itself the field gives no direction: the point stays where it is.
  if (r2 == 0) return;
  formulas::Field(t, x, y, r2, ex, ey);
  const real m = std::sqrt(ex * ex + ey * ey);
  if (m == 0) return;
  const real h = (m > weakFieldLimit ? strongFieldStep : weakFieldStep) / m * dir;
  const real k1x = h * ex, k1y = h * ey;
  // Only the step's start is checked: a stage would meet the dipole exactly only by a
  // coincidence of rounding.
  real sx = x + k1x / 2, sy = y + k1y / 2;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k2x = h * ex, k2y = h * ey;
  sx = x + k2x / 2;
  sy = y + k2y / 2;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k3x = h * ex, k3y = h * ey;
  sx = x + k3x;
  sy = y + k3y;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k4x = h * ex, k4y = h * ey;
  x = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6;
  y = y + (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
}

}  // namespace

void TraceStep(const TraceParameters& p, real& x, real& y, int16_t dir) {
  Step(p.instant, p.weakFieldLimit, p.weakFieldStep, x, y, dir);
  CountFieldEvaluations(4);
}

TracedPath TracePath(const TraceParameters& p, real startX, real startY) {
  real m, ex, ey;
  DipoleField(p.instant, startX, startY, m, ex, ey);
  // On the x axis the field is vertical: the first step always goes downwards.
  const int16_t dir = ey < 0 ? 1 : -1;

  TracedPath path;
  const real radius2 = p.sphereRadius * p.sphereRadius;
  auto keep = [&](real x, real y) { path.points.push_back({x, y}); };
  // In 3-D only the points inside the sphere are kept.
  auto keepInside = [&](real x, real y) {
    if (!p.keepInsideSphere || x * x + y * y < radius2) keep(x, y);
  };
  if (!p.keepInsideSphere || startX < p.sphereRadius) keep(startX, startY);

  real x = startX, y = startY;
  int32_t j = 0;
  const real t = p.instant, weakLimit = p.weakFieldLimit, weakStep = p.weakFieldStep;
  // The first six steps are taken without any end test.
  for (int k = 0; k < 6; ++k) {
    Step(t, weakLimit, weakStep, x, y, dir);
    ++j;
    keepInside(x, y);
  }
  bool done = false;
  while (!done) {
    for (int16_t k = 0; !done && k < p.stepsPerPoint; ++k) {
      Step(t, weakLimit, weakStep, x, y, dir);
      ++j;
      done = j >= maxTraceSteps || x * x + y * y < 25 || y > 0.5L;
    }
    keepInside(x, y);
    // A line that fills the point buffers ends there.
    if (path.points.size() >= static_cast<std::size_t>(pointBufferSize)) done = true;
  }
  path.steps = j;
  path.sense = ((x > startX && dir == 1) || (x < startX && dir == -1)) ? 0 : 1;
  // The start's evaluation and four a step.
  CountFieldEvaluations(4 * static_cast<uint64_t>(j));
  HandOverFieldEvaluations();
  return path;
}

}  // namespace field
