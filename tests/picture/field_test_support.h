#pragma once
// Helpers shared by the tests of the field lines, start points and pictures: the flux
// function of the dipole field, the pixels of the line colours, and a frozen tracing.
#include <cmath>

#include "field/dipole_field.h"
#include "field/start_points.h"
#include "graphics/graph.h"
#include "machine/console.h"
#include "picture/drawing_area_fixture.h"
#include "picture/field_line.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/screen.h"

namespace field_test {

using platform::real;

// The Stokes flux function of the dipole's electric field, sin^2(theta) (p/r + p'/c) at the
// retarded time: it is constant along every electric field line of one instant.
inline real FluxFunction(real t, real x, real y) {
  const real r = std::hypot(x, y);
  const real w = 6544984.694978736L, phase = w * (t - r / 3e8L);
  const real p = 100 * std::cos(phase), pDot = -100 * w * std::sin(phase);
  return (x / r) * (x / r) * (p / r + pDot / 3e8L);
}

// The world point of a stored screen point (relative to the drawing area).
inline void StoredToWorld(const platform::PointType& p, real& x, real& y) {
  const auto& w = plot::views.plotWindow;
  x = w.ToWorldX(static_cast<int16_t>(p.x + w.left));
  y = w.ToWorldY(static_cast<int16_t>(p.y + w.top));
}

// Pixels of the drawing area (the current viewport) in either field-line colour.
inline int LinePixels() {
  const uint16_t c1 = ui::terminal.colours.fieldLineColour1,
                 c2 = ui::terminal.colours.fieldLineColour2;
  int n = 0;
  for (int16_t y = 0; y <= 443; ++y)
    for (int16_t x = 0; x <= 639; ++x) {
      const uint16_t c = platform::GetPixel(x, y);
      n += c == c1 || c == c2;
    }
  return n;
}

// The start points of the picture at the present instant, as the composition finds them.
inline std::vector<real> PictureStartPoints() {
  field::FindExtrema();
  field::BuildStartPoints();
  std::vector<real> points;
  for (real x : field::startTables.startPoints) {
    if (x == field::endMark) break;
    points.push_back(x);
  }
  return points;
}

class FieldTest : public testing_support::DrawingAreaTest {
 protected:
  void SetUp() override {
    DrawingAreaTest::SetUp();
    platform::ResetMaxAvail();
  }
  void TearDown() override {
    ClearLines();
    platform::ResetMaxAvail();
    DrawingAreaTest::TearDown();
  }
  static void ClearLines() { field::pictureLines.lines.Clear(); }
  // The tracing of the present settings in which no step moves the point: every step is a
  // weak-field step of length 0.
  static field::TraceParameters FrozenTracing() {
    field::TraceParameters p = field::CurrentTraceParameters();
    p.weakFieldLimit = 1e30L;
    p.weakFieldStep = 0;
    return p;
  }
};

}  // namespace field_test
