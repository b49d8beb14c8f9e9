#include "field/tracing.h"

#include "field/dipole_field.h"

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

void TraceStep(const TraceParameters& p, real& x, real& y, int16_t dir) {
  const real t = p.instant;
  real m, ex, ey;
  DipoleField(t, x, y, m, ex, ey);
  // A vanishing field gives no direction: the point stays where it is.
  if (m == 0) return;
  const real h = (m > p.weakFieldLimit ? strongFieldStep : p.weakFieldStep) / m * dir;
  const real k1x = h * ex, k1y = h * ey;
  FieldDirection(t, x + k1x / 2, y + k1y / 2, ex, ey);
  const real k2x = h * ex, k2y = h * ey;
  FieldDirection(t, x + k2x / 2, y + k2y / 2, ex, ey);
  const real k3x = h * ex, k3y = h * ey;
  FieldDirection(t, x + k3x, y + k3y, ex, ey);
  const real k4x = h * ex, k4y = h * ey;
  x = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6;
  y = y + (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
}

TracedPath TracePath(const TraceParameters& p, real startX, real startY) {
  real m, ex, ey;
  DipoleField(p.instant, startX, startY, m, ex, ey);
  // On the x axis the field is vertical: the first step always goes downwards.
  const int16_t dir = ey < 0 ? 1 : -1;

  TracedPath path;
  path.points.reserve(pointBufferSize);
  const real radius2 = p.sphereRadius * p.sphereRadius;
  auto keep = [&](real x, real y) { path.points.push_back({x, y}); };
  // In 3-D only the points inside the sphere are kept.
  auto keepInside = [&](real x, real y) {
    if (!p.keepInsideSphere || x * x + y * y < radius2) keep(x, y);
  };
  if (!p.keepInsideSphere || startX < p.sphereRadius) keep(startX, startY);

  real x = startX, y = startY;
  int32_t j = 0;
  // The first six steps are taken without any end test.
  for (int k = 0; k < 6; ++k) {
    TraceStep(p, x, y, dir);
    ++j;
    keepInside(x, y);
  }
  bool done = false;
  while (!done) {
    for (int16_t k = 0; !done && k < p.stepsPerPoint; ++k) {
      TraceStep(p, x, y, dir);
      ++j;
      done = j >= maxTraceSteps || x * x + y * y < 25 || y > 0.5L;
    }
    keepInside(x, y);
    // A line that fills the point buffers ends there.
    if (path.points.size() >= static_cast<std::size_t>(pointBufferSize)) done = true;
  }
  path.sense = ((x > startX && dir == 1) || (x < startX && dir == -1)) ? 0 : 1;
  HandOverFieldEvaluations();
  return path;
}

}  // namespace field
