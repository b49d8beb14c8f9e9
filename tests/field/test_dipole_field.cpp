// The field of the oscillating dipole: values, symmetries, periodicity and the energy flow.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "field/dipole_field.h"
#include "state/sim_state.h"

namespace {

using field::real;

constexpr real period = state::kPeriod;
constexpr real lightSpeed = 3e8L;

struct Field {
  real m, ex, ey;
};

Field E(real t, real x, real y) {
  Field f;
  field::DipoleField(t, x, y, f.m, f.ex, f.ey);
  return f;
}

// The dipole field written as vectors: with n = (x, y)/r and the moment along y,
// E = [3n(n.p) - p]/r^3 + [3n(n.p') - p']/(c r^2) + [n(n.p'') - p'']/(c^2 r).
Field VectorFormula(real t, real x, real y) {
  const real r = std::hypot(x, y), nx = x / r, ny = y / r;
  const real w = 2 * 3.14159265358979323846264338327950288L / period;
  const real phase = w * (t - r / lightSpeed);
  const real p = 100 * std::cos(phase), pd = -100 * w * std::sin(phase), pdd = -w * w * p;
  const real ex = 3 * nx * ny * (p / (r * r * r) + pd / (lightSpeed * r * r)) +
                  nx * ny * pdd / (lightSpeed * lightSpeed * r);
  const real ey = (3 * ny * ny - 1) * (p / (r * r * r) + pd / (lightSpeed * r * r)) +
                  (ny * ny - 1) * pdd / (lightSpeed * lightSpeed * r);
  return {std::hypot(ex, ey), ex, ey};
}

const real sampleTimes[] = {0, 1.3e-7L, 4.8e-7L, 7.7e-7L};
const struct {
  real x, y;
} samplePoints[] = {
    {100, 0}, {7, 3}, {-40, 25}, {150, -90}, {0.5L, 60}, {-310, -200}, {900, 1200}, {12, -700},
};

TEST(DipoleField, MatchesTheValuesNearTheDipoleAtTheStart) {
  const Field f = E(0, 100, 0);
  EXPECT_EQ(f.ex, 0);
  EXPECT_NEAR(f.ey, -3.94e-4L, 0.01e-4L);
  EXPECT_NEAR(field::RadiationTerm(), -2.73e-4L, 0.01e-4L);
  EXPECT_NEAR(f.m, 3.94e-4L, 0.01e-4L);
  EXPECT_GT(field::MagneticField(0, 100, 0), 0);

  const Field onAxis = E(0, 0, 30);
  EXPECT_EQ(onAxis.ex, 0);
  EXPECT_GT(onAxis.ey, 0);
  EXPECT_EQ(field::MagneticField(0, 0, 30), 0);
}

TEST(DipoleField, AgreesWithTheVectorFormOfTheDipoleField) {
  for (real t : sampleTimes)
    for (const auto& p : samplePoints) {
      const Field f = E(t, p.x, p.y), g = VectorFormula(t, p.x, p.y);
      const real tolerance = 1e-12L * g.m;
      EXPECT_NEAR(f.ex, g.ex, tolerance) << t << " " << p.x << " " << p.y;
      EXPECT_NEAR(f.ey, g.ey, tolerance) << t << " " << p.x << " " << p.y;
      EXPECT_NEAR(f.m, g.m, tolerance);
    }
}

TEST(DipoleField, IsMirroredAtBothAxesAndVerticalOnTheEquator) {
  for (real t : sampleTimes)
    for (const auto& p : samplePoints) {
      const Field f = E(t, p.x, p.y);
      for (const Field& g : {E(t, p.x, -p.y), E(t, -p.x, p.y)}) {
        EXPECT_EQ(g.m, f.m);
        EXPECT_EQ(g.ex, -f.ex);
        EXPECT_EQ(g.ey, f.ey);
      }
      real sx, sDown, m;
      field::EnergyFlow(t, p.x, 0, sx, sDown, m);
      EXPECT_EQ(sDown, 0) << "on the x axis at " << p.x;
      EXPECT_EQ(E(t, p.x, 0).ex, 0);
      field::EnergyFlow(t, 0, p.y, sx, sDown, m);
      EXPECT_EQ(m, 0) << "on the y axis at " << p.y;
      EXPECT_EQ(field::MagneticField(t, 0, p.y), 0);
    }
}

TEST(DipoleField, RepeatsAfterOnePeriod) {
  for (real t : sampleTimes)
    for (const auto& p : samplePoints) {
      const Field f = E(t, p.x, p.y), g = E(t + period, p.x, p.y);
      EXPECT_NEAR(g.ex, f.ex, 1e-12L * f.m);
      EXPECT_NEAR(g.ey, f.ey, 1e-12L * f.m);
      const real b = field::MagneticField(t, p.x, p.y);
      EXPECT_NEAR(field::MagneticField(t + period, p.x, p.y), b, 1e-12L * std::fabs(b) + 1e-30L);
    }
}

TEST(DipoleField, RadiationTermIsTheOneOverRPartOfTheLastCall) {
  // On the x axis the radiation part falls off as 1/r at the retarded phase.
  E(0, 300, 0);
  const real near = field::RadiationTerm();
  E(0, 300 + 288, 0);  // one wavelength farther: the same phase
  EXPECT_NEAR(field::RadiationTerm(), near * 300 / 588, 1e-9L * std::fabs(near));
  // EnergyFlow evaluates DipoleField last, so it leaves the radiation term of its point.
  real sx, sDown, m;
  field::EnergyFlow(0, 100, 0, sx, sDown, m);
  EXPECT_NEAR(field::RadiationTerm(), -2.73e-4L, 0.01e-4L);
}

TEST(DipoleField, EnergyFlowIsEtimesBAndRadiatesOutwardsOnAverage) {
  for (const auto& p : samplePoints) {
    real sx, sDown, m;
    field::EnergyFlow(1.3e-7L, p.x, p.y, sx, sDown, m);
    const Field f = E(1.3e-7L, p.x, p.y);
    const real b = field::MagneticField(1.3e-7L, p.x, p.y);
    EXPECT_EQ(sx, -f.ey * b);
    EXPECT_EQ(sDown, -f.ex * b);
    EXPECT_NEAR(m, std::hypot(sx, sDown), 1e-15L * m);
  }
  // Averaged over a period, the far field carries energy away from the dipole on both sides.
  for (real x : {1000.0L, -1000.0L}) {
    real mean = 0;
    for (int k = 0; k < 40; ++k) {
      real sx, sDown, m;
      field::EnergyFlow(k * period / 40, x, 0, sx, sDown, m);
      mean += sx / 40;
    }
    EXPECT_GT(mean * x, 0) << x;
  }
}

TEST(DipoleField, GivesTheZeroFieldOnTheDipoleItself) {
  const Field f = E(2e-7L, 0, 0);
  EXPECT_EQ(f.m, 0);
  EXPECT_EQ(f.ex, 0);
  EXPECT_EQ(f.ey, 0);
  EXPECT_EQ(field::RadiationTerm(), 0);
  EXPECT_EQ(field::MagneticField(2e-7L, 0, 0), 0);
  real sx, sDown, m;
  field::EnergyFlow(2e-7L, 0, 0, sx, sDown, m);
  EXPECT_EQ(m, 0);
}

}  // namespace

// The phase is reduced to a quarter period before its sine and cosine are taken. Over every
// phase the program meets (instants of one period, from the dipole out to 40 km, beyond the
// farthest a line can run) the result must agree with the library's sincosl to the last bits,
// also right at the quadrant boundaries where the reduction changes its count.
TEST(DipoleField, ReducedPhaseAgreesWithTheLibrarySineAndCosine) {
  const real halfPi = 1.57079632679489661923132169163975144L;
  const real lowest = -6544984.694978736L * 40000 / 3e8L, highest = 2 * 3.14159265358979323846L;
  std::vector<real> phases;
  constexpr int sweep = 400000;
  for (int i = 0; i <= sweep; ++i) phases.push_back(lowest + (highest - lowest) * i / sweep);
  for (int k = static_cast<int>(lowest / halfPi) - 1; k <= 5; ++k)
    for (real d : {0.0L, 1e-18L, -1e-18L, 1e-9L, -1e-9L, 0.785398L, -0.785398L})
      phases.push_back(k * halfPi + d);
  for (real tiny : {0.0L, -0.0L, 1e-30L, -3e-21L}) phases.push_back(tiny);

  real worst = 0, worstAt = 0;
  for (real phase : phases) {
    real s, c, libS, libC;
    field::PhaseSinCos(phase, s, c);
    ::sincosl(phase, &libS, &libC);
    const real error = std::max(std::fabs(s - libS), std::fabs(c - libC));
    if (error > worst) {
      worst = error;
      worstAt = phase;
    }
  }
  EXPECT_LE(worst, 1.1e-19L) << "at the phase " << worstAt;
}

namespace {

// The help's moment is the program's: p = p0·cos(wt), largest at t = 0 and through zero at
// T/4 and 3T/4 (steps 5 and 15 of 20). Close to the dipole on its axis the field is that of
// the moment of this instant, along it.
TEST(DipoleField, TheHelpsMomentIsTheMomentThatThePictureShows) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/Orvantis.TXT", std::ios::binary);
  std::ostringstream help;
  help << in.rdbuf();
  EXPECT_NE(help.str().find("p(t) = p0·cos(wt)"), std::string::npos);
  EXPECT_NE(help.str().find("bei t = 0\nist es am größten"), std::string::npos);
  EXPECT_NE(help.str().find("in den Schritten 5 und 15"), std::string::npos);
  EXPECT_EQ(help.str().find("sin(wt)"), std::string::npos);

  std::vector<real> axial;
  for (int step = 0; step < 20; ++step) axial.push_back(E(step * period / 20, 0, 0.1L).ey);
  const real largest = axial[0];
  EXPECT_GT(largest, 0);
  for (int step = 1; step < 20; ++step) EXPECT_LT(axial[step], largest) << step;
  EXPECT_LT(std::fabs(axial[10] + largest), 0.01L * largest);
  for (int step : {5, 15}) EXPECT_LT(std::fabs(axial[step]), 0.01L * largest) << step;
}

}  // namespace
