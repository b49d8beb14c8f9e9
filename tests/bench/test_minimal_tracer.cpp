// The benchmarks time the program's pictures against a minimal tracer of the same work; the
// comparison is only fair while both find the same points with the same field evaluations.
#include <gtest/gtest.h>

#include <string>

#include "../bench/minimal/minimal_tracer.h"
#include "field/dipole_field.h"
#include "field/tracing_threads.h"
#include "picture/field_line.h"
#include "picture/headless_screen.h"

namespace {

// One picture to compare: range is the view range code given to StartDrawingArea, and step counts
// time steps from time zero.
struct Case {
  int16_t range;
  int step;
  bool spatial;
  bool half;
};

// TearDown runs before the fixture's members are destroyed, so the graph is closed while its
// backend still exists.
class MinimalTracerTest : public ::testing::TestWithParam<Case> {
 protected:
  platform::NullBackend backend;
  void TearDown() override {
    field::SetTracingThreads(0);
    platform::CloseGraph();
  }
};

TEST_P(MinimalTracerTest, FindsTheProgramsPointsWithItsEvaluations) {
  const Case c = GetParam();
  field::SetTracingThreads(1);
  // This has to come before the display and half-plane calls, because it resets the simulation
  // state that they change.
  ASSERT_TRUE(testing_support::StartDrawingArea(backend, 640, 480, c.range));
  testing_support::SetDisplay(c.spatial, false, false);
  testing_support::SetHalfPlane(c.half);
  field::DrawPicture();
  // The clock is set one step before the wanted one: step 13 starts from 12 time steps, step 0
  // from minus one. The view below takes the time that NextStep leaves behind.
  state::settings.simTime = (c.step - 1) * state::settings.timeStep;
  // Only the difference is compared, which leaves out the evaluations made for DrawPicture.
  const uint64_t before = field::FieldEvaluations();
  field::NextStep();
  const uint64_t programEvaluations = field::FieldEvaluations() - before;

  const minimal::View view{state::settings.simTime, c.range, c.spatial, c.half};
  const minimal::Picture one = minimal::Trace(view, 1);
  EXPECT_EQ(one.evaluations, programEvaluations);
  // The loop indexes both lists with one counter, so unequal sizes must end the test here.
  ASSERT_EQ(one.lines.size(), field::pictureLines.lines.size());
  for (std::size_t i = 0; i < field::pictureLines.lines.size(); ++i) {
    const field::FieldLine& line = field::pictureLines.lines[i];
    const minimal::Line& m = one.lines[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(m.startX, line.startX);
    EXPECT_EQ(m.sense, line.sense);
    ASSERT_EQ(m.points.size(), line.worldPoints.size());
    for (std::size_t k = 0; k < m.points.size(); ++k) {
      // Coordinates must be exactly equal, with no tolerance, so even a rounding difference in the
      // last bit fails. The first mismatch ends the test.
      ASSERT_EQ(m.points[k].x, line.worldPoints[k].x) << k;
      ASSERT_EQ(m.points[k].y, line.worldPoints[k].y) << k;
    }
  }

  // Spread over threads, the minimal tracer still does the same.
  const minimal::Picture many = minimal::Trace(view, 6);
  EXPECT_EQ(many.evaluations, one.evaluations);
  ASSERT_EQ(many.lines.size(), one.lines.size());
  // Between thread counts only the number of points per line is compared, not the coordinates.
  for (std::size_t i = 0; i < one.lines.size(); ++i)
    EXPECT_EQ(many.lines[i].points.size(), one.lines[i].points.size());
}

INSTANTIATE_TEST_SUITE_P(Pictures, MinimalTracerTest,
                         ::testing::Values(Case{1, 0, false, false}, Case{1, 5, false, false},
                                           Case{1, 13, false, false}, Case{4, 0, false, false},
                                           Case{4, 13, false, false}, Case{1, 5, true, false},
                                           Case{4, 13, true, false}, Case{2, 7, false, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           const Case& c = info.param;
                           // GoogleTest needs unique names of letters, digits or underscores;
                           // Case{4, 13, true, false} becomes SpatialRange4Step13. A case with
                           // both flags set would be named Spatial.
                           return std::string(c.spatial ? "Spatial"
                                              : c.half  ? "HalfPlane"
                                                        : "Plane") +
                                  "Range" + std::to_string(c.range) + "Step" +
                                  std::to_string(c.step);
                         });

}  // namespace
