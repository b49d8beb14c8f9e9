#pragma once
// A tracer of the field lines of one picture written for the benchmarks only: the dipole field
// of the program's inline formulas, the same Runge-Kutta steps with the same step lengths and
// end tests, and the same search for the start points on the axis as the program, with nothing
// else around it (no screen, no line list, no settings). It is the yardstick the program's
// pictures are timed against, so it is kept as plain as the work allows; a test checks that it
// finds the same points with the same number of field evaluations.
#include <cstdint>
#include <vector>

namespace minimal {

using real = long double;

struct Point {
  real x, y;
};

struct Line {
  real startX = 0;
  int16_t sense = 0;
  std::vector<Point>
      points;  // the points the program stores: start, six steps, then every range-th
};

struct Picture {
  std::vector<Line> lines;
  uint64_t evaluations = 0;  // field evaluations, the search for the start points included
};

struct View {
  real time = 0;
  int range = 1;         // 1..4
  bool spatial = false;  // 3-D: only the points inside the sphere of radius 320 * range are kept
  bool halfPlane = false;
};

// The lines of the picture at view.time, traced on `threads` threads (the calling one
// included). Each call reuses the threads of the one before.
Picture Trace(const View& view, int threads);

}  // namespace minimal
