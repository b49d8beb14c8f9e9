// The tracing of one field line as the physics layer does it: a path depends on its parameters
// alone, whatever other lines are traced beside it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "field/tracing.h"

namespace {

using field::real;

bool SamePath(const field::TracedPath& a, const field::TracedPath& b) {
  if (a.sense != b.sense || a.points.size() != b.points.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
  return true;
}

TEST(TracePath, ThreadsWithParametersOfTheirOwnTraceWhatOneThreadTraces) {
  struct Job {
    field::TraceParameters p;
    real start;
  };
  std::vector<Job> jobs;
  for (const real t : {0.0L, 1.1e-7L, 3.3e-7L, 6.6e-7L})
    for (int16_t range = 1; range <= 3; ++range)
      for (const bool sphere : {false, true}) {
        field::TraceParameters p;
        p.instant = t;
        p.stepsPerPoint = range;
        p.keepInsideSphere = sphere;
        p.sphereRadius = 320 * range;
        jobs.push_back({p, 40.0L + 37 * range});
      }
  std::vector<field::TracedPath> alone;
  for (const Job& j : jobs) alone.push_back(field::TracePath(j.p, j.start, 0));
  std::vector<field::TracedPath> together(jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < jobs.size(); ++i)
    threads.emplace_back([&, i] { together[i] = field::TracePath(jobs[i].p, jobs[i].start, 0); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_TRUE(SamePath(alone[i], together[i])) << "job " << i;
    EXPECT_GT(alone[i].points.size(), 7u) << "job " << i;
  }
  // The instant is taken from the parameters: another instant gives another path.
  EXPECT_FALSE(SamePath(alone[0], alone[6]));
}

// In 3-D a line keeps, of the points it passes, those inside the sphere.
TEST(TracePath, TheSphereKeepsOnlyThePointsInsideIt) {
  for (const real start : {60.0L, 140.0L, 290.0L}) {
    field::TraceParameters p;
    p.instant = 2.2e-7L;
    const field::TracedPath whole = field::TracePath(p, start, 0);
    ASSERT_LT(whole.points.size(), static_cast<std::size_t>(field::pointBufferSize)) << start;
    p.keepInsideSphere = true;
    p.sphereRadius = 150;
    const field::TracedPath inside = field::TracePath(p, start, 0);
    std::vector<field::WorldPoint> expected;
    for (const auto& q : whole.points)
      if (q.x * q.x + q.y * q.y < 150.0L * 150.0L || (&q == &whole.points[0] && start < 150))
        expected.push_back(q);
    ASSERT_EQ(inside.points.size(), expected.size()) << start;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(inside.points[i].x, expected[i].x) << start << " point " << i;
      EXPECT_EQ(inside.points[i].y, expected[i].y) << start << " point " << i;
    }
    EXPECT_EQ(inside.sense, whole.sense) << start;
  }
}

}  // namespace
