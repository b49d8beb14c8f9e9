#include "field/start_points.h"

#include <algorithm>
#include <vector>

#include "field/dipole_field.h"
#include "field/dipole_field_formulas.h"
#include "state/sim_state.h"

namespace field {

StartPointTables startTables;

namespace {

// Half and quarter wavelength in metres, and the wavelength.
constexpr int32_t halfWave = 144, quarterWave = 72, wavelength = 288;
// Room of the sample buffer of one search interval.
constexpr int32_t maxSamples = 331;

// The radiation term on the axis (every sample lies at least 10 m from the dipole), through the
// inline formulas; the caller counts the evaluations.
inline real AxisRadiation(real x) {
  const real y = state::settings.axisY;
  real ex, ey;
  return formulas::Field(state::settings.simTime, x, y, x * x + y * y, ex, ey);
}

// The position of the greatest (or, for a minimum, the smallest) radiation term within one
// metre of x, in steps of one centimetre; among equal values the leftmost.
real Refine(real x, bool maximum) {
  real best = 0, bestX = x;
  for (int k = -100; k <= 100; ++k) {
    const real at = x + 0.01L * k;
    const real v = AxisRadiation(at);
    if (k == -100 || (maximum ? v > best : v < best)) {
      best = v;
      bestX = at;
    }
  }
  CountFieldEvaluations(201);
  return bestX;
}

// The reach (k + 1/2) s of a group member from its extremum, and its distance from the
// extremum, 2 m less.
real Reach(int k, int16_t s) { return platform::Round((k + 0.5L) * s); }
real Offset(int k, int16_t s) { return platform::Round((k + 0.5L) * s - 2); }

// Fills a table by place(z, m) for every extremum z in order, m being the next free entry,
// and ends it with the end mark.
template <typename Place>
void FillFromExtrema(PointTable& table, Place place) {
  int m = 0;
  for (int16_t e = 0; e < startTables.extremaCount; ++e) place(startTables.extrema[e], m);
  table[m] = endMark;
}

}  // namespace

namespace {

// An extremum found among the samples, before its position is refined.
struct Candidate {
  real at;
  bool maximum;
};

// The extrema among n samples from a, in order, as long as the table has room for them.
void CollectExtrema(real a, const real* v, int16_t n, std::vector<Candidate>& found) {
  if (n < 4) return;
  for (int i = 2; i <= n - 3; ++i) {
    const bool maximum = (v[i - 1] < v[i] && v[i + 1] < v[i]) ||
                         (v[i - 1] == v[i] && v[i - 2] < v[i] && v[i + 2] < v[i]);
    const bool minimum = (v[i - 1] > v[i] && v[i + 1] > v[i]) ||
                         (v[i - 1] == v[i] && v[i - 2] > v[i] && v[i + 2] > v[i]);
    for (bool isMaximum : {true, false}) {
      if (!(isMaximum ? maximum : minimum)) continue;
      // Extrema beyond the table's room are ignored.
      if (startTables.extremaCount + found.size() >=
          static_cast<std::size_t>(extremaRoom * state::PlaneReach()))
        return;
      found.push_back({a + i, isMaximum});
    }
  }
}

// Refines the candidates and appends them to the table in order. The whole search takes a
// tenth of a millisecond or so; spread over the tracing threads it took longer than on one.
void AddRefined(const std::vector<Candidate>& found) {
  for (std::size_t i = 0; i < found.size(); ++i)
    startTables.extrema[startTables.extremaCount + i] = Refine(found[i].at, found[i].maximum);
  startTables.extremaCount = static_cast<int16_t>(startTables.extremaCount + found.size());
}

}  // namespace

void ScanExtrema(real a, const real* v, int16_t n) {
  std::vector<Candidate> found;
  CollectExtrema(a, v, n, found);
  AddRefined(found);
}

void SearchExtrema() {
  int32_t a = state::View().curveStart;
  // The distance the wave has travelled, less a quarter wavelength: in the far field this lies
  // midway between two extrema.
  int32_t b = static_cast<int32_t>(platform::Round(state::settings.simTime * c - quarterWave));
  if (b < a) b += halfWave;
  startTables.extremaCount = 0;
  const int32_t limit = state::View().curveEnd + wavelength;

  // The search intervals, each sampled from its start in steps of one metre.
  struct Interval {
    int32_t a, count;
  };
  std::vector<Interval> intervals;
  for (;;) {
    intervals.push_back({a, std::min(b - a + 1, maxSamples)});
    a = b;
    b += halfWave;
    if (b >= limit) break;
  }
  std::vector<std::size_t> first(intervals.size() + 1, 0);
  for (std::size_t k = 0; k < intervals.size(); ++k) first[k + 1] = first[k] + intervals[k].count;
  std::vector<real> samples(first.back());
  for (std::size_t k = 0; k < intervals.size(); ++k)
    for (int32_t j = 0; j < intervals[k].count; ++j)
      samples[first[k] + j] = AxisRadiation(intervals[k].a + j);
  CountFieldEvaluations(samples.size());
  std::vector<Candidate> found;
  for (std::size_t k = 0; k < intervals.size(); ++k)
    CollectExtrema(intervals[k].a, samples.data() + first[k],
                   static_cast<int16_t>(intervals[k].count), found);
  AddRefined(found);
}

void BuildStartPoints() {
  const int16_t s = state::settings.lineSpacing, groupSize = state::settings.linesPerGroup;
  const int room = tableRoom * state::PlaneReach();
  FillFromExtrema(startTables.startPoints, [&](real z, int& m) {
    for (int j = groupSize - 1; j >= 0 && m < room; --j)
      if (z > Reach(j, s)) startTables.startPoints[m++] = z - Offset(j, s);
  });
}

void BuildRingRadii() {
  const int16_t s = state::settings.lineSpacing, groupSize = state::settings.linesPerGroup;
  const int room = tableRoom * state::PlaneReach();
  FillFromExtrema(startTables.ringRadii, [&](real z, int& m) {
    // Pairs on both sides of the extremum, spaced with the square of j; one pair at least.
    for (int j = std::max(groupSize / 2 - 1, 0); j >= 0 && m + 2 <= room; --j) {
      const int q = j * j;
      if (z - Reach(q, s) > 0) {
        startTables.ringRadii[m] = z - Offset(q, s);
        startTables.ringRadii[m + 1] = z + Offset(q, s);
        m += 2;
      }
    }
  });
}

}  // namespace field
