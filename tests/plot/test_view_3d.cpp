// The perspective view: fixed-point scaling, the integer turn and the perspective division,
// and the drawing built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "graphics/graph.h"
#include "graphics/headless_screen_test.h"
#include "machine/backend.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"

namespace {

using plot::real;
using plot::View3D;

class View3DTest : public testing_support::HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    state::ResetState();
    // The box of range 1 on the drawing area of a 640 x 480 screen.
    view_.Init(0, 18, 639, 461, 1500, -320 / 1.3L, 320 * 1.1L, -320 / 1.3L, 320 * 1.1L, -240 * 0.6L,
               240 * 1.5L);
  }
  View3D view_;
};

TEST_F(View3DTest, SineTableHoldsWholeDegreesScaledBy16384) {
  struct Case {
    int index;
    int16_t value;
  } cases[] = {{0, 0},        {30, 8192}, {90, 16384}, {180, 0},    {210, -8192},
               {270, -16384}, {360, 0},   {15, 4240},  {75, 15826}, {300, -14189}};
  for (const auto& c : cases) EXPECT_EQ(view_.sinTable[c.index], c.value) << c.index;
  for (int i = 0; i <= 180; ++i) EXPECT_EQ(view_.sinTable[180 + i], -view_.sinTable[i]) << i;
  EXPECT_EQ(view_.CosDeg(210), -14189);
  EXPECT_EQ(view_.SinDeg(300), -14189);
  EXPECT_EQ(view_.SinDeg(390), 8192);
  EXPECT_EQ(view_.CosDeg(0), 16384);
  EXPECT_EQ(view_.CosDeg(300), 8192);  // wraps past the end of the table
}

TEST_F(View3DTest, InitTakesTheCentreFromTheScreenSize) {
  EXPECT_EQ(view_.centreX, 339);
  EXPECT_EQ(view_.centreY, 219);
  EXPECT_EQ(view_.eyeDistance, 150000);
  EXPECT_EQ(view_.horizontalDivisor, 16884);
  EXPECT_EQ(view_.depthDivisor, 15000);
  EXPECT_EQ(view_.tiltDivisor, 16384);
}

TEST_F(View3DTest, ScaleToFixedIsInHundredthsOfAPixel) {
  int32_t ix, iy, iz;
  // The far corner of the box lies half the rectangle away from its centre.
  view_.ScaleToFixed(view_.xMax, view_.yMax, view_.zMax, ix, iy, iz);
  EXPECT_EQ(ix, 31950);
  EXPECT_EQ(iy, 31950);
  EXPECT_EQ(iz, 22150);
  view_.ScaleToFixed(view_.xMin, view_.yMin, view_.zMin, ix, iy, iz);
  EXPECT_EQ(ix, -31950);
  EXPECT_EQ(iy, -31950);
  EXPECT_EQ(iz, -22150);
}

TEST_F(View3DTest, RotateTruncatesEachQuotientTowardsZero) {
  struct Case {
    int32_t ix, iy, iz;
    int32_t h, d, v;
  } cases[] = {
      // -8192000 / 16884 = -485.2; t = -14189000 / 15000 = -945.9; d, v = -912.8, -244.6
      {1000, 0, 0, -485, -912, -244},
      {-1000, 0, 0, 485, 912, 244},
      // iy alone: h = 14189000 / 16884 = 840.4, t = -546.1
      {0, 1000, 0, 840, -527, -141},
      // iz alone only tilts: d = -4240000 / 16384, v = 15826000 / 16384
      {0, 0, 1000, 0, -258, 965},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t h, d, v;
    view_.Rotate(c.ix, c.iy, c.iz, 210, 15, h, d, v);
    EXPECT_EQ(h, c.h) << c.ix << "," << c.iy << "," << c.iz;
    EXPECT_EQ(d, c.d) << c.ix << "," << c.iy << "," << c.iz;
    EXPECT_EQ(v, c.v) << c.ix << "," << c.iy << "," << c.iz;
  }
}

TEST_F(View3DTest, BoxCentreProjectsOntoTheProjectionCentre) {
  const real cx = -view_.shiftX, cy = -view_.shiftY, cz = -view_.shiftZ;
  EXPECT_EQ(view_.ScreenX(cx, cy, cz), 339);
  EXPECT_EQ(view_.ScreenY(cx, cy, cz), 219);
}

TEST_F(View3DTest, PerspectiveShrinksWithDepthAndClampsAtTheScreenLimits) {
  EXPECT_EQ(view_.PerspectiveX(10000, 0, 0), 339 + 100);
  EXPECT_EQ(view_.PerspectiveX(10000, 150000, 0), 339 + 50);  // twice as far, half the offset
  EXPECT_EQ(view_.PerspectiveY(0, 0, 10000), 219 - 100);
  EXPECT_EQ(view_.PerspectiveY(0, 0, -10000), 219 + 100);
  struct Case {
    int32_t h, v;
    int16_t x, y;
  } clamps[] = {{100000, 100000, 339 + 800, 219 - 600},
                {-100000, -100000, 339 - 800, 219 + 600},
                {80000, 60000, 339 + 800, 219 - 600},
                {79900, 59900, 339 + 799, 219 - 599}};
  for (const auto& c : clamps) {
    EXPECT_EQ(view_.PerspectiveX(c.h, 0, c.v), c.x) << c.h;
    EXPECT_EQ(view_.PerspectiveY(c.h, 0, c.v), c.y) << c.v;
  }
  // A point at or behind the eye still lands on the screen limits.
  EXPECT_EQ(view_.PerspectiveX(5, -150000, 0), 339 + 800);
  EXPECT_EQ(view_.PerspectiveY(0, -200000, 0), 219);
}

// The pixel of the perspective is the one the long double division chain rounds to: offsets
// far from a half, exact halves (rounded to the even pixel by the chain) and their neighbours,
// the clamps, points behind the eye, and numbers too large for a quick path.
TEST_F(View3DTest, PerspectiveRoundsAsTheDivisionChain) {
  auto chain = [&](int32_t component, int32_t d, real limit, int32_t centre, int sign) {
    int32_t distance = view_.eyeDistance + d;
    if (distance <= 0) distance = 1;
    real offset = static_cast<real>(component) / static_cast<real>(distance) /
                  static_cast<real>(plot::unitsPerPixel) * static_cast<real>(view_.eyeDistance);
    offset = std::min(std::max(offset, -limit), limit);
    return static_cast<int16_t>(platform::Round(static_cast<real>(centre) + sign * offset));
  };
  auto check = [&](int32_t h, int32_t d, int32_t v) {
    ASSERT_EQ(view_.PerspectiveX(h, d, v), chain(h, d, 800, view_.centreX, 1)) << h << " " << d;
    ASSERT_EQ(view_.PerspectiveY(h, d, v), chain(v, d, 600, view_.centreY, -1)) << v << " " << d;
    const platform::PointType p = view_.PerspectivePoint(h, d, v);
    ASSERT_EQ(p.x, view_.PerspectiveX(h, d, v));
    ASSERT_EQ(p.y, view_.PerspectiveY(h, d, v));
  };
  std::mt19937 rng(3);
  auto in = [&](int32_t lo, int32_t hi) {
    return static_cast<int32_t>(lo + static_cast<int64_t>(rng() % (uint64_t(hi - lo) + 1)));
  };
  for (int k = 0; k < 20000; ++k)
    check(in(-130000, 130000), in(-160000, 400000), in(-100000, 100000));
  // With an eye distance of 150000 the offset is 1500 h / distance: a whole number and a half
  // where the distance is 3000 m and h = (2 n + 1) m.
  for (int32_t m = 1; m <= 60; m += 7)
    for (int32_t n = -805; n <= 805; n += 23)
      for (int32_t e = -1; e <= 1; ++e) {
        const int32_t d = 3000 * m - view_.eyeDistance, h = (2 * n + 1) * m + e;
        check(h, d, h);
      }
  const int32_t big = std::numeric_limits<int32_t>::max();
  for (const int32_t h : {big, -big, 1 << 30, -(1 << 30), 0})
    for (const int32_t d : {big - view_.eyeDistance, -big, 0, -view_.eyeDistance, 1 << 29})
      check(h, d, -h);
}

TEST_F(View3DTest, ProjectAgreesWithTheThreeStages) {
  for (real p : {-200.0L, -31.4L, 0.0L, 55.5L, 300.0L}) {
    const real x = p, y = -p / 2, z = p / 3;
    int32_t ix, iy, iz, h, d, v;
    view_.ScaleToFixed(x, y, z, ix, iy, iz);
    view_.Rotate(ix, iy, iz, state::settings.viewAzimuth, state::settings.viewElevation, h, d, v);
    int16_t sx, sy;
    view_.Project(x, y, z, sx, sy);
    EXPECT_EQ(sx, view_.PerspectiveX(h, d, v)) << p;
    EXPECT_EQ(sy, view_.PerspectiveY(h, d, v)) << p;
    EXPECT_EQ(view_.ScreenX(x, y, z), sx) << p;
    EXPECT_EQ(view_.ScreenY(x, y, z), sy) << p;
  }
  // Far outside the box the clamps hold.
  EXPECT_EQ(view_.ScreenY(0, 0, 1e6L), 219 - 600);
}

TEST_F(View3DTest, TurnAndProjectionOfManyPointsAgreeWithTheSingleSteps) {
  // The turn by its formula, far outside the box too, where the products need 64 bits.
  struct Angles {
    int16_t a, b;
  } angles[] = {{210, 15}, {-250, 40}, {0, 0}, {90, -90}, {333, 181}};
  const int32_t coordinates[] = {-2000000000, -131071, -31950, -1, 0, 7, 16884, 22150, 1999999999};
  for (const auto& an : angles)
    for (int32_t ix : coordinates)
      for (int32_t iy : {-31950, 3, 131071})
        for (int32_t iz : coordinates) {
          const int64_t sa = view_.SinDeg(an.a), ca = view_.CosDeg(an.a);
          const int64_t sb = view_.SinDeg(an.b), cb = view_.CosDeg(an.b);
          const int64_t t = (ix * ca + iy * sa) / 15000;
          int32_t h, d, v;
          view_.Rotate(ix, iy, iz, an.a, an.b, h, d, v);
          ASSERT_EQ(h, static_cast<int32_t>((ix * sa - iy * ca) / 16884))
              << ix << " " << iy << " " << iz;
          ASSERT_EQ(d, static_cast<int32_t>((t * cb - iz * sb) / 16384))
              << ix << " " << iy << " " << iz;
          ASSERT_EQ(v, static_cast<int32_t>((t * sb + iz * cb) / 16384))
              << ix << " " << iy << " " << iz;
        }
  // Other divisors are obeyed as well.
  view_.horizontalDivisor = 2 * 16884;
  view_.tiltDivisor = 8192;
  int32_t h, d, v;
  view_.Rotate(1000, 0, 1000, 210, 15, h, d, v);
  EXPECT_EQ(h, -242);
  EXPECT_EQ(d, -2343);
  EXPECT_EQ(v, 1442);
  view_.horizontalDivisor = 16884;
  view_.tiltDivisor = 16384;

  // The projection with the sines of the angles looked up once, as the loops over many points
  // take it, gives the points of Project, also below the floor, where the box (not symmetric in
  // height) gives a mirror image a fixed-point height of its own.
  ASSERT_NE(view_.shiftZ, 0);
  for (const auto& an : angles) {
    state::settings.viewAzimuth = an.a;
    state::settings.viewElevation = an.b;
    const plot::TurnSines sines = view_.SinesOf(plot::CurrentViewAngles());
    for (real p : {-1e7L, -250.0L, -31.4L, 0.0L, 0.005L, 55.5L, 299.99L, 4e5L})
      for (const real z : {p / 3 + 1, -(p / 3 + 1)}) {
        const real x = p / 4, y = -p;
        const platform::PointType once = view_.Project(x, y, z, sines);
        int16_t sx, sy;
        view_.Project(x, y, z, sx, sy);
        EXPECT_EQ(once.x, sx) << p << " " << z;
        EXPECT_EQ(once.y, sy) << p << " " << z;
      }
  }
}

TEST_F(View3DTest, SetRangeLeavesCentreEyeAndTableAlone) {
  const auto table = view_.sinTable;
  view_.SetRange(-1280 / 1.3L, 1280 * 1.1L, -1280 / 1.3L, 1280 * 1.1L, -960 * 0.6L, 960 * 1.5L);
  EXPECT_EQ(view_.centreX, 339);
  EXPECT_EQ(view_.centreY, 219);
  EXPECT_EQ(view_.eyeDistance, 150000);
  EXPECT_EQ(view_.sinTable, table);
  EXPECT_NEAR(view_.scaleX, 63900.0L / (1280 * 1.1L + 1280 / 1.3L), 1e-12L);
  EXPECT_NEAR(view_.scaleZ, 44300.0L / (960 * 2.1L), 1e-12L);
  EXPECT_NEAR(view_.shiftZ, -960 * 0.45L, 1e-12L);
}

TEST_F(View3DTest, SegmentShorterThanTwoPixelsDrawsNothing) {
  // One metre is about one pixel at range 1.
  platform::SetLineStyle(platform::DashedLn, 0, platform::ThickWidth);
  view_.Segment(0, 0, 0, 1, 0, 1, platform::ThickWidth, platform::DottedLn);
  const int16_t sx = view_.ScreenX(0, 0, 0), sy = view_.ScreenY(0, 0, 0);
  for (int16_t dy = -3; dy <= 3; ++dy)
    for (int16_t dx = -3; dx <= 3; ++dx)
      EXPECT_EQ(platform::GetPixel(sx + dx, sy + dy), 0) << dx << "," << dy;
  ExpectLineStyleReset();

  view_.Segment(0, 0, 0, 0, 0, 100, platform::NormWidth, platform::SolidLn);
  EXPECT_NE(platform::GetPixel(sx, sy), 0);
  EXPECT_NE(platform::GetPixel(view_.ScreenX(0, 0, 100), view_.ScreenY(0, 0, 100)), 0);
  ExpectLineStyleReset();
}

TEST_F(View3DTest, ArcsProjectOnePointPerDegree) {
  plot::ArcPointList pts;
  int n = plot::MeridianPoints(view_, 200, 0, 90, 90, false, pts);
  ASSERT_EQ(n, 91);
  EXPECT_EQ(pts[0].x, view_.ScreenX(200, 0, 0));  // turn 90: the direction (1, 0)
  EXPECT_EQ(pts[0].y, view_.ScreenY(200, 0, 0));
  EXPECT_EQ(pts[90].x, view_.ScreenX(0, 0, 200));  // the pole
  EXPECT_EQ(pts[90].y, view_.ScreenY(0, 0, 200));

  n = plot::MeridianPoints(view_, 200, 0, 90, 0, true, pts);
  ASSERT_EQ(n, 92);
  EXPECT_EQ(pts[0].x, view_.ScreenX(0, 200, 0));  // turn 0: the y axis
  EXPECT_EQ(pts[91].x, view_.ScreenX(0, 0, 0));
  EXPECT_EQ(pts[91].y, view_.ScreenY(0, 0, 0));

  // A horizontal sector keeps its apex at the origin even when raised.
  n = plot::ParallelPoints(view_, 150, 10, 100, 50, true, pts);
  ASSERT_EQ(n, 92);
  const real tenDegrees = 10 * std::numbers::pi_v<real> / 180;
  EXPECT_EQ(pts[0].x, view_.ScreenX(150 * std::cos(tenDegrees), 150 * std::sin(tenDegrees), 50));
  EXPECT_EQ(pts[91].y, view_.ScreenY(0, 0, 0));

  // The list holds 366 points: a whole circle and more is cut there, an empty range gives none.
  EXPECT_EQ(plot::ParallelPoints(view_, 150, 0, 400, 0, false, pts), 366);
  EXPECT_EQ(plot::ParallelPoints(view_, 150, 0, 400, 0, true, pts), 366);
  EXPECT_EQ(plot::ParallelPoints(view_, 150, 0, 365, 0, false, pts), 366);
  EXPECT_EQ(plot::MeridianPoints(view_, 150, 10, 9, 0, false, pts), 0);
}

TEST_F(View3DTest, ArcsDrawThroughTheirPoints) {
  view_.VerticalArc(200, 0, 90, 90);
  EXPECT_NE(platform::GetPixel(view_.ScreenX(200, 0, 0), view_.ScreenY(200, 0, 0)), 0);
  EXPECT_NE(platform::GetPixel(view_.ScreenX(0, 0, 200), view_.ScreenY(0, 0, 200)), 0);
  platform::ClearDevice();
  platform::SetFillStyle(platform::SolidFill, 4);
  view_.FilledHorizontalSector(200, 0, 90, 0);
  // A point inside the quarter disc is filled.
  EXPECT_EQ(platform::GetPixel(view_.ScreenX(60, 60, 0), view_.ScreenY(60, 60, 0)), 4);
  platform::ClearDevice();
  view_.HorizontalArc(200, 0, 180, 0);
  EXPECT_NE(platform::GetPixel(view_.ScreenX(0, 200, 0), view_.ScreenY(0, 200, 0)), 0);
  EXPECT_EQ(platform::GetPixel(view_.ScreenX(60, 60, 0), view_.ScreenY(60, 60, 0)), 0);
}

}  // namespace
