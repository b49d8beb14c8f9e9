// The extrema of the radiation field on the axis, the start points and the ring radii.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "field_test_support.h"

namespace {

using field::real;

// Checks the way from the field to the drawing tables: FindExtrema looks for the extrema of the
// radiation term on the axis, and BuildStartPoints and BuildRingRadii turn the extrema table into
// their own lists. The results pass through the global field::startTables, and the settings come
// from state::settings, so a test sets the settings or the extrema first and builds afterwards.
// The helpers copy the tables into vectors for comparison.
class StartPointsTest : public field_test::FieldTest {
 protected:
  static std::vector<real> Extrema() {
    return {field::startTables.extrema.begin(),
            field::startTables.extrema.begin() + field::startTables.extremaCount};
  }
  template <std::size_t N>
  static std::vector<real> Marked(const std::array<real, N>& table) {
    // Only the entries before the first field::endMark count; a table without a mark is taken
    // whole.
    std::vector<real> v;
    for (real x : table) {
      if (x == field::endMark) break;
      v.push_back(x);
    }
    return v;
  }
  // Takes the place of the search, so that a test can put extrema at chosen distances. The count
  // doubles as the next free index, and the list must fit into the table.
  static void SetExtrema(std::initializer_list<real> z) {
    field::startTables.extremaCount = 0;
    for (real x : z) field::startTables.extrema[field::startTables.extremaCount++] = x;
  }
  static real Radiation(real x) {
    // RadiationTerm takes no argument and refers to the evaluation that DipoleField has just made,
    // so the two calls must stay together. The values m, ex and ey are not used.
    real m, ex, ey;
    field::DipoleField(state::settings.simTime, x, 0, m, ex, ey);
    return field::RadiationTerm();
  }
};

TEST_F(StartPointsTest, FindsOneExtremumPerHalfWaveAtTheStart) {
  struct Case {
    int16_t range;
    std::size_t extrema, starts;
  } cases[] = {{1, 3, 18}, {2, 5, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    SetRange(c.range);
    field::FindExtrema();
    field::BuildStartPoints();
    field::BuildRingRadii();
    const auto z = Extrema();
    ASSERT_EQ(z.size(), c.extrema);
    // One in each searched half-wave interval after the first, [72 + 144 k, 216 + 144 k].
    for (std::size_t k = 0; k < z.size(); ++k) {
      EXPECT_GT(z[k], 72 + 144.0L * k);
      EXPECT_LT(z[k], 216 + 144.0L * k);
      // A refined extremum is one at centimetre resolution, alternately a maximum and a minimum.
      const real here = Radiation(z[k]), left = Radiation(z[k] - 0.01L),
                 right = Radiation(z[k] + 0.01L);
      // The sign tells the kind: a positive extremum must be a maximum, a negative one a minimum,
      // and neighbours must differ in sign.
      const bool maximum = here > 0;
      EXPECT_TRUE(maximum ? (here >= left && here >= right) : (here <= left && here <= right)) << k;
      if (k > 0) {
        EXPECT_NE(maximum, Radiation(z[k - 1]) > 0);
      }
    }
    const auto starts = Marked(field::startTables.startPoints);
    ASSERT_EQ(starts.size(), c.starts);
    // Six starts per extremum, 12 apart, the last one 4 short of it. For i = 8 the expected start
    // is z[1] - 40.
    const real offsets[] = {64, 52, 40, 28, 16, 4};
    for (std::size_t i = 0; i < starts.size(); ++i)
      EXPECT_EQ(starts[i], z[i / 6] - offsets[i % 6]) << i;
    const auto rings = Marked(field::startTables.ringRadii);
    ASSERT_EQ(rings.size(), c.starts);
    // Rings come in pairs around the extremum, inner one first. For i = 8 they are z[1] - 16 and
    // z[1] + 16.
    const real pairs[] = {52, 16, 4};
    for (std::size_t i = 0; i < rings.size(); i += 2) {
      EXPECT_EQ(rings[i], z[i / 6] - pairs[i % 6 / 2]) << i;
      EXPECT_EQ(rings[i + 1], z[i / 6] + pairs[i % 6 / 2]) << i;
    }
  }
}

TEST_F(StartPointsTest, ExtremaTravelOutwardsAtTheSpeedOfLight) {
  const real step = state::settings.timeStep;
  for (real t : {0.0L, 3.36e-7L, 7.2e-7L}) {
    state::settings.simTime = t;
    field::FindExtrema();
    const auto before = Extrema();
    state::settings.simTime = t + step;
    field::FindExtrema();
    const auto after = Extrema();
    // Match each far extremum with the one about c dt farther out.
    int matched = 0;
    for (real z : before) {
      // Only extrema from 200 outwards are held to the speed of light; the nearer ones are left
      // out of the count.
      if (z < 200) continue;
      for (real w : after)
        if (std::fabs(w - z - 3e8L * step) < 1.5L) ++matched;
    }
    EXPECT_GE(matched, 2) << t;
    for (real z : before) EXPECT_LT(z, state::View().curveEnd + 288) << t;
  }
}

// Seven samples with extrema at indices 2, 3 and 4 give three finds, so the search covers index 2
// up to n - 3.
TEST_F(StartPointsTest, ScanFindsPeaksAndFlatTopsAwayFromTheEnds) {
  struct Case {
    std::vector<real> samples;
    int16_t found;
  } cases[] = {
      {{0, 1, 2, 1}, 0},           // fewer than four samples inside: index 2 is n - 2
      {{0, 1, 3, 1, 0}, 1},        // a peak
      {{3, 2, 1, 2, 3}, 1},        // a trough
      {{0, 1, 3, 3, 1, 0}, 1},     // a flat top of two equal samples, found once
      {{5, 4, 3, 2, 1, 0}, 0},     // monotonic
      {{0, 9, 0, 0, 0}, 0},        // within two samples of the start
      {{0, 1, 4, 1, 4, 1, 0}, 3},  // peak, trough, peak
      {{1, 2, 3}, 0},
  };
  for (const auto& c : cases) {
    field::startTables.extremaCount = 0;
    field::ScanExtrema(100, c.samples.data(), static_cast<int16_t>(c.samples.size()));
    EXPECT_EQ(field::startTables.extremaCount, c.found) << testing::PrintToString(c.samples);
  }
}

TEST_F(StartPointsTest, SurplusBeyondTheTablesIsIgnored) {
  // Each inner sample of the zigzag is an extremum, far more than the 21 the table takes.
  std::vector<real> zigzag(200);
  for (std::size_t i = 0; i < zigzag.size(); ++i) zigzag[i] = i % 2 ? 1 : -1;
  field::startTables.extremaCount = 0;
  field::ScanExtrema(100, zigzag.data(), static_cast<int16_t>(zigzag.size()));
  EXPECT_EQ(field::startTables.extremaCount, 21);

  field::startTables.extremaCount = 21;
  for (int16_t i = 0; i < 21; ++i) field::startTables.extrema[i] = 100 + 144.0L * i;
  field::BuildStartPoints();
  field::BuildRingRadii();
  // 21 extrema with six entries each would make 126; the lists stop at 90, and the end mark
  // follows at index 90.
  EXPECT_EQ(Marked(field::startTables.startPoints).size(), 90u);
  EXPECT_EQ(field::startTables.startPoints[90], field::endMark);
  EXPECT_EQ(Marked(field::startTables.ringRadii).size(), 90u);
  EXPECT_EQ(field::startTables.ringRadii[90], field::endMark);
}

// Entries too close to the dipole are dropped: for z = 31 the start at 3 stays, while for z = 66
// the one at 2 is missing. With z = 18 and one line per group the only candidate is again 2, so
// both lists are empty.
TEST_F(StartPointsTest, GroupsShrinkNearTheDipoleAndWithTheEnergyFlow) {
  struct Case {
    int16_t spacing, perGroup;
    real z;
    std::vector<real> starts, rings;
  } cases[] = {
      {12, 6, 10, {6}, {6, 14}},
      {12, 6, 31, {3, 15, 27}, {15, 47, 27, 35}},
      {12, 6, 66, {14, 26, 38, 50, 62}, {14, 118, 50, 82, 62, 70}},
      {36, 1, 150, {134}, {134, 166}},
      {36, 1, 18, {}, {}},
  };
  for (const auto& c : cases) {
    state::settings.lineSpacing = c.spacing;
    state::settings.linesPerGroup = c.perGroup;
    SetExtrema({c.z});
    field::BuildStartPoints();
    field::BuildRingRadii();
    EXPECT_EQ(Marked(field::startTables.startPoints), c.starts) << c.z;
    EXPECT_EQ(Marked(field::startTables.ringRadii), c.rings) << c.z;
  }
}

}  // namespace
