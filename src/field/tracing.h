#pragma once
// The tracing of one electric field line through the dipole field: fourth-order Runge-Kutta
// steps from a start point on the axis, the points the picture keeps and the line's sense.
// Everything the tracing reads comes in with its parameters, so that lines can be traced on
// several threads while the settings change.
#include <cstdint>
#include <vector>

#include "platform/real.h"
#include "state/sim_state.h"

namespace field {

using platform::real;

// Step length in metres of the tracing in fields stronger than weakFieldLimit.
inline constexpr real strongFieldStep = 0.5L;
// Steps after which a line ends, and the most points a line keeps.
inline constexpr int32_t maxTraceSteps = 16384;
inline constexpr int pointBufferSize = 2049;

// What the tracing of a line depends on.
struct TraceParameters {
  real instant = 0;               // the time of the picture
  int16_t stepsPerPoint = 1;      // integration steps between kept points: the view range code
  bool keepInsideSphere = false;  // 3-D: only the points inside the sphere are kept
  real sphereRadius = 320;        // the sphere's radius: the half width of the view range
  real weakFieldLimit = state::weakFieldLimit;
  real weakFieldStep = state::weakFieldStep;
};

// The parameters of the present settings.
TraceParameters CurrentTraceParameters();

struct WorldPoint {
  real x, y;
};

// The points of a traced line in world coordinates (metres), and its sense: 0 when the line
// runs on in the direction it started (the picture's first colour), 1 otherwise; and the
// Runge-Kutta steps it took (a line that leaves the 3-D sphere keeps few points for many steps).
struct TracedPath {
  std::vector<WorldPoint> points;
  int16_t sense = 0;
  int32_t steps = 0;
};

// One Runge-Kutta step from (x, y) along the field (dir = +1) or against it (dir = -1).
void TraceStep(const TraceParameters& p, real& x, real& y, int16_t dir);

// Traces the line from (startX, startY); safe to call from several threads at once.
TracedPath TracePath(const TraceParameters& p, real startX, real startY);

}  // namespace field
