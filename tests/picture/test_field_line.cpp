// Field-line tracing, the line ends, the point buffers, drawing with the mirror images, erasing
// and the line list.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "field_test_support.h"
#include "machine/console.h"
#include "plot/views.h"

namespace {

using field::FieldLine;
using field::real;
using field_test::FluxFunction;

class FieldLineTest : public field_test::FieldTest {
 protected:
  static bool Lit(int32_t x, int32_t y) {
    return platform::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0;
  }
};

TEST_F(FieldLineTest, FirstStepGoesDownwardsByTheStepLengthOfTheFieldStrength) {
  struct Case {
    real t, x;
  } cases[] = {{0, 100}, {0, 20}, {0, 250}, {3.1e-7L, 60}, {6.6e-7L, 140}};
  for (const auto& c : cases) {
    state::settings.simTime = c.t;
    real m, ex, ey;
    field::DipoleField(c.t, c.x, 0, m, ex, ey);
    const int16_t dir = ey < 0 ? 1 : -1;
    real x = c.x, y = 0;
    field::TraceStep(field::CurrentTraceParameters(), x, y, dir);
    const real expected = m > 0.001L ? 0.5L : 2.0L;
    EXPECT_LT(y, 0) << c.x;
    EXPECT_NEAR(std::hypot(x - c.x, y), expected, 0.05L * expected) << c.x;
    // The first stage follows dir times the field, which on the axis is vertical.
    EXPECT_NEAR(y, dir * ey / m * expected, 0.05L * expected) << c.x;
  }
  EXPECT_LT(([] {
              real m, ex, ey;
              field::DipoleField(0, 100, 0, m, ex, ey);
              return ey;
            })(),
            0)
      << "from (100, 0) at t = 0 the line is traced along the field";
}

TEST_F(FieldLineTest, LinesEndInTheDipoleOrBackAboveTheAxis) {
  const auto starts = field_test::PictureStartPoints();
  ASSERT_EQ(starts.size(), 18u);
  const auto& w = plot::views.plotWindow;
  const int16_t cx = w.ToScreenX(0), cy = w.ToScreenY(0);

  // The start nearest the dipole: along the field into the dipole.
  FieldLine first(starts[0], 0);
  EXPECT_EQ(first.sense, 1);
  EXPECT_EQ(first.color, ui::terminal.colours.fieldLineColour1);
  const auto& last = first.Traced()[first.pointCount - 1];
  EXPECT_LE(std::hypot(last.x - cx, last.y - cy), 6);

  // The first start of the second group: against the field, back above the axis nearer the
  // dipole than its start.
  FieldLine second(starts[6], 0);
  EXPECT_EQ(second.sense, 0);
  EXPECT_EQ(second.color, ui::terminal.colours.fieldLineColour2);
  const auto& end = second.Traced()[second.pointCount - 1];
  EXPECT_LE(end.y, cy);
  EXPECT_LT(end.x, w.ToScreenX(starts[6]));
  EXPECT_GE(second.pointCount, 8);
}

TEST_F(FieldLineTest, EndsAfterTheStepLimitOrWhenTheBufferIsFull) {
  // A line that ends during its first six steps still takes them all.
  FieldLine close(3, 0);
  EXPECT_EQ(close.pointCount, 8);

  field::TraceParameters frozen = FrozenTracing();
  struct Case {
    int16_t range;
    uint16_t points;
  } cases[] = {
      {1, 2049},  // the buffers end the line
      {9, 1827},  // 16384 steps: the start, six points, then one per nine steps
  };
  for (const auto& c : cases) {
    frozen.stepsPerPoint = c.range;
    const field::TracedPath path = field::TracePath(frozen, 100, 0);
    EXPECT_EQ(path.points.size(), c.points) << c.range;
    EXPECT_EQ(path.sense, 1) << "a line ending at its start's x";
  }
}

TEST_F(FieldLineTest, SpatialLinesKeepOnlyThePointsInsideTheSphere) {
  state::settings.show3D = true;
  auto frozen = std::make_shared<field::TraceSnapshot>(field::TakeTraceSnapshot());
  frozen->trace = FrozenTracing();
  struct Case {
    real x;
    uint16_t stored;
  } cases[] = {{319, 2049}, {320, 0}};
  for (const auto& c : cases) {
    const field::TracedLine line = field::TraceLine(frozen, c.x, 0);
    EXPECT_EQ(line.storedCount, c.stored) << c.x;
    EXPECT_EQ(line.points.size(), 2u * c.stored) << c.x;
  }
  FieldLine outside(1000, 0);
  EXPECT_EQ(outside.storedCount, 0);
  EXPECT_EQ(outside.pointCount, 1);
  outside.Draw();
  EXPECT_EQ(LitPixels(0, 0, 639, 443), 0);
}

// Along the traced world path and through every stored screen point the flux function keeps
// the value of the start point, at every view range and several instants, in the whole plane
// and in the half plane.
TEST_F(FieldLineTest, TracedLinesAreFieldLinesAtAllRanges) {
  for (bool half : {false, true})
    for (int16_t range = 1; range <= 4; ++range) {
      SCOPED_TRACE(half ? "half plane" : "whole plane");
      SetRange(range);
      testing_support::SetHalfPlane(half);
      const auto& w = plot::views.plotWindow;
      const real pixel = 1 / w.scaleX;
      for (real t : {0.0L, 2.4e-7L, 5.3e-7L}) {
        state::settings.simTime = t;
        const auto starts = field_test::PictureStartPoints();
        ASSERT_FALSE(starts.empty());
        for (real start : starts) {
          SCOPED_TRACE(testing::Message() << "range " << range << " t " << t << " start " << start);
          const real psi0 = FluxFunction(t, start, 0);
          // The world path, step by step, with the dipole's end test.
          real m, ex, ey;
          field::DipoleField(t, start, 0, m, ex, ey);
          const int16_t dir = ey < 0 ? 1 : -1;
          real x = start, y = 0, drift = 0;
          for (int j = 1; j <= 2000; ++j) {
            field::TraceStep(field::CurrentTraceParameters(), x, y, dir);
            if (j > 6 && (x * x + y * y < 25 || y > 0.5L)) break;
            drift = std::max(drift, std::fabs(FluxFunction(t, x, y) - psi0));
          }
          EXPECT_LT(drift, 1e-4L * std::max<real>(1, std::fabs(psi0)));

          FieldLine line(start, 0);
          for (uint16_t i = 0; i < line.storedCount; ++i) {
            real px, py;
            field_test::StoredToWorld(line.Traced()[i], px, py);
            // Near the dipole the rounding to pixels is too coarse for the flux function.
            if (std::hypot(px, py) < 5 + 3 * pixel) continue;
            // The rounding to the pixel moves the point by less than a pixel, across which the
            // flux function changes by at most its steepest gradient near the point times a pixel.
            const auto slope = [t](real qx, real qy) {
              const real h = 1e-3L;
              const real gx = (FluxFunction(t, qx + h, qy) - FluxFunction(t, qx - h, qy)) / 2 / h;
              const real gy = (FluxFunction(t, qx, qy + h) - FluxFunction(t, qx, qy - h)) / 2 / h;
              return std::fabs(gx) + std::fabs(gy);
            };
            const real off = std::fabs(FluxFunction(t, px, py) - psi0);
            const real slack = 1e-4L * std::fabs(psi0);
            real steepest = slope(px, py);
            if (off > steepest * pixel + slack)
              for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                  steepest = std::max(steepest, slope(px + dx * pixel, py + dy * pixel));
            const real tolerance = steepest * pixel + slack;
            ASSERT_NEAR(FluxFunction(t, px, py), psi0, tolerance) << "point " << i;
          }
        }
      }
    }
}

TEST_F(FieldLineTest, DrawsTheFourCopiesInThePlaneAndOnlyTheLeftOnesBesideTheCurves) {
  const auto& w = plot::views.plotWindow;
  const int32_t x0 = 2 * w.ToScreenX(0), y0 = 2 * w.ToScreenY(0);
  for (bool curves : {false, true}) {
    SCOPED_TRACE(curves ? "with curves" : "without curves");
    platform::ClearViewPort();
    state::settings.showCurves = curves;
    FieldLine line(160, 0);
    line.Draw();
    for (uint16_t i = 0; i < line.pointCount; ++i) {
      const auto p = line.Traced()[i];
      EXPECT_TRUE(Lit(x0 - p.x, y0 - p.y)) << i;
      EXPECT_TRUE(Lit(x0 - p.x, p.y)) << i;
      if (p.x <= x0 / 2) continue;
      EXPECT_EQ(Lit(p.x, p.y), !curves) << i;
      EXPECT_EQ(Lit(p.x, y0 - p.y), !curves) << i;
    }
    EXPECT_EQ(platform::GetPixel(line.Traced()[0].x, line.Traced()[0].y), curves ? 0 : line.color);
  }
}

TEST_F(FieldLineTest, EraseRemovesExactlyWhatDrawDrew) {
  for (bool spatial : {false, true})
    for (bool curves : {false, true}) {
      SCOPED_TRACE(testing::Message() << "3-D " << spatial << " curves " << curves);
      state::settings.show3D = spatial;
      state::settings.showCurves = curves;
      platform::ClearViewPort();
      FieldLine line(100, 0);
      line.Draw();
      EXPECT_GT(field_test::LinePixels(), 20);
      line.Erase();
      EXPECT_EQ(line.color, 0);
      EXPECT_EQ(LitPixels(0, 0, 639, 443), 0);
    }
}

TEST_F(FieldLineTest, SpatialCopiesLieOnTheTwoWalls) {
  state::settings.show3D = true;
  for (bool curves : {false, true}) {
    SCOPED_TRACE(curves ? "with curves" : "without curves");
    platform::ClearViewPort();
    state::settings.showCurves = curves;
    FieldLine line(100, 0);
    line.Draw();
    const uint16_t n = line.storedCount;
    const auto* firstWall = line.Traced();
    const auto* secondWall = line.Traced() + n;
    std::set<std::pair<int16_t, int16_t>> second;
    for (uint16_t i = 0; i < n; ++i) second.insert({secondWall[i].x, secondWall[i].y});
    int firstLit = 0, firstOnly = 0;
    for (uint16_t i = 0; i < n; ++i) {
      EXPECT_TRUE(Lit(secondWall[i].x, secondWall[i].y)) << i;
      if (second.count({firstWall[i].x, firstWall[i].y})) continue;
      ++firstOnly;
      firstLit += Lit(firstWall[i].x, firstWall[i].y);
    }
    ASSERT_GT(firstOnly, 10);
    if (curves)
      EXPECT_LT(firstLit, firstOnly / 10) << "the first wall is left to the E curve";
    else
      EXPECT_EQ(firstLit, firstOnly);
  }
}

TEST_F(FieldLineTest, ErasingAnOlderLineRemovesItsOwnPoints) {
  FieldLine older(100, 0);
  FieldLine newer(250, 0);
  older.Draw();
  newer.Draw();
  const int both = field_test::LinePixels();
  older.Erase();
  const int remaining = field_test::LinePixels();
  EXPECT_LT(remaining, both);
  platform::ClearViewPort();
  newer.Draw();
  EXPECT_EQ(field_test::LinePixels(), remaining) << "what is left is the newer line alone";
}

TEST_F(FieldLineTest, TheListHoldsAtMostNinetyNineLines) {
  for (int i = 0; i < 99; ++i) EXPECT_TRUE(field::AddLine(3, 0)) << i;
  EXPECT_EQ(field::AddLine(3, 0), nullptr);
  EXPECT_EQ(field::pictureLines.lines.size(), 99u);
}

TEST_F(FieldLineTest, AddLineClearsInputUnlessMemoryIsShort) {
  struct Case {
    int32_t freeBytes;
    int16_t listed;
    bool added, keysCleared;
  } cases[] = {
      {20001, 0, true, true},
      {20000, 0, false, false},    // dropped silently, keys kept
      {1 << 20, 99, false, true},  // the full list still clears the input
  };
  for (const auto& c : cases) {
    ClearLines();
    for (int16_t i = 1; i <= c.listed; ++i)
      field::pictureLines.lines.Append(std::make_unique<FieldLine>(3, 0));
    platform::SetMaxAvail(c.freeBytes);
    platform::PushKey('a');
    EXPECT_EQ(field::AddLine(120, 0) != nullptr, c.added) << c.freeBytes;
    EXPECT_EQ(field::pictureLines.lines.size(),
              static_cast<std::size_t>(c.listed + (c.added ? 1 : 0)))
        << c.freeBytes;
    EXPECT_EQ(platform::KeysWaiting() == 0, c.keysCleared) << c.freeBytes;
    platform::FlushKeyboardBuffer();
  }
}

}  // namespace
