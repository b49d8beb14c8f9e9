#include "minimal_tracer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "field/dipole_field_formulas.h"

namespace minimal {

namespace {

// The field through the program's own inline formulas, so that both do the very same arithmetic.
struct Field {
  real ex, ey, radiation;
};

inline Field E(real t, real x, real y) {
  Field f;
  f.radiation = field::formulas::Field(t, x, y, x * x + y * y, f.ex, f.ey);
  return f;
}

// One line from (x0, 0): Runge-Kutta steps of 0.5 m (2 m in fields of 0.001 or less) scaled by
// the field at the step's start, downwards first; it ends above y = 0.5, within 5 m of the
// dipole, after 16384 steps or when 2049 points are stored.
Line TraceLine(real t, real x0, int range, real sphere2, bool spatial, uint64_t& evaluations) {
  Line line;
  line.startX = x0;
  const Field f0 = E(t, x0, 0);
  const int dir = f0.ey < 0 ? 1 : -1;
  uint64_t n = 1;
  auto keep = [&](real x, real y) {
    if (!spatial || x * x + y * y < sphere2) line.points.push_back({x, y});
  };
  if (!spatial || x0 * x0 < sphere2) line.points.push_back({x0, 0});
  real x = x0, y = 0;
  auto step = [&] {
    const Field f = E(t, x, y);
    const real m = std::sqrt(f.ex * f.ex + f.ey * f.ey);
    const real h = (m > 0.001L ? 0.5L : real(2)) / m * dir;
    const real k1x = h * f.ex, k1y = h * f.ey;
    const Field f2 = E(t, x + k1x / 2, y + k1y / 2);
    const real k2x = h * f2.ex, k2y = h * f2.ey;
    const Field f3 = E(t, x + k2x / 2, y + k2y / 2);
    const real k3x = h * f3.ex, k3y = h * f3.ey;
    const Field f4 = E(t, x + k3x, y + k3y);
    const real k4x = h * f4.ex, k4y = h * f4.ey;
    x = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6;
    y = y + (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
    n += 4;
  };
  int steps = 0;
  for (; steps < 6; ++steps) {
    step();
    keep(x, y);
  }
  for (bool done = false; !done;) {
    for (int k = 0; !done && k < range; ++k) {
      step();
      ++steps;
      done = steps >= 16384 || x * x + y * y < 25 || y > 0.5L;
    }
    keep(x, y);
    if (line.points.size() >= 2049) done = true;
  }
  line.sense = ((x > x0 && dir == 1) || (x < x0 && dir == -1)) ? 0 : 1;
  evaluations += n;
  return line;
}

// The position of the largest (or smallest) radiation term within 1 m of x, in centimetres.
real Refine(real t, real x, bool maximum) {
  real best = 0, bestX = x;
  for (int k = -100; k <= 100; ++k) {
    const real at = x + 0.01L * k;
    const real v = E(t, at, 0).radiation;
    if (k == -100 || (maximum ? v > best : v < best)) {
      best = v;
      bestX = at;
    }
  }
  return bestX;
}

// The start points: the extrema of the radiation term on the axis, sampled every metre in
// intervals of half a wavelength, refined, and six points spaced 12 m before each.
std::vector<real> StartPoints(real t, int range, bool halfPlane, uint64_t& evaluations) {
  const long start = 15 * range, end = (halfPlane ? 2 : 1) * 320 * range + 288;
  long a = start, b = std::lrint(t * field::c - 72);
  if (b < a) b += 144;
  std::vector<real> extrema;
  std::vector<real> v;
  for (;;) {
    const long n = std::min(b - a + 1, 331L);
    v.resize(static_cast<std::size_t>(n));
    for (long j = 0; j < n; ++j) v[j] = E(t, real(a + j), 0).radiation;
    evaluations += static_cast<uint64_t>(n);
    for (long i = 2; i <= n - 3; ++i) {
      const bool max = (v[i - 1] < v[i] && v[i + 1] < v[i]) ||
                       (v[i - 1] == v[i] && v[i - 2] < v[i] && v[i + 2] < v[i]);
      const bool min = (v[i - 1] > v[i] && v[i + 1] > v[i]) ||
                       (v[i - 1] == v[i] && v[i - 2] > v[i] && v[i + 2] > v[i]);
      if (max) extrema.push_back(Refine(t, real(a + i), true));
      if (min) extrema.push_back(Refine(t, real(a + i), false));
      evaluations += 201 * (uint64_t{max} + uint64_t{min});
    }
    a = b;
    b += 144;
    if (b >= end) break;
  }
  std::vector<real> starts;
  for (real z : extrema)
    for (int j = 5; j >= 0; --j)
      if (z > std::lrint((j + 0.5L) * 12)) starts.push_back(z - std::lrint((j + 0.5L) * 12 - 2));
  return starts;
}

// Threads that wait for a round of jobs, spinning briefly and then sleeping on the round number.
class Pool {
 public:
  ~Pool() {
    stop_ = true;
    round_.fetch_add(1 << 16);
    round_.notify_all();
    for (auto& t : threads_) t.join();
  }

  template <typename Job>
  void Run(int jobs, int threads, Job&& job) {
    run_ = [&](int i) { job(i); };
    jobs_ = jobs;
    next_.store(0);
    const int helpers = std::max(0, std::min(threads, jobs) - 1);
    while (static_cast<int>(threads_.size()) < helpers)
      threads_.emplace_back([this, id = static_cast<int>(threads_.size())] { Work(id); });
    busy_.store(helpers);
    // The number of helpers comes with the round, so a thread that looks late joins only its own.
    round_.store(((round_.load() >> 16) + 1) << 16 | static_cast<uint64_t>(helpers),
                 std::memory_order_release);
    round_.notify_all();
    Take();
    while (busy_.load(std::memory_order_acquire) != 0) {
    }
    run_ = nullptr;
  }

 private:
  void Take() {
    for (int i; (i = next_.fetch_add(1)) < jobs_;) run_(i);
  }

  void Work(int id) {
    uint64_t seen = 0;
    for (;;) {
      uint64_t now = round_.load(std::memory_order_acquire);
      for (int spin = 0; now == seen && spin < 2000; ++spin)
        now = round_.load(std::memory_order_acquire);
      if (now == seen) {
        round_.wait(seen);
        now = round_.load(std::memory_order_acquire);
      }
      seen = now;
      if (stop_) return;
      if (id >= static_cast<int>(now & 0xffff)) continue;
      Take();
      busy_.fetch_sub(1, std::memory_order_release);
    }
  }

  std::vector<std::thread> threads_;
  std::function<void(int)> run_;
  int jobs_ = 0;
  std::atomic<int> next_{0}, busy_{0};
  std::atomic<uint64_t> round_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

Picture Trace(const View& view, int threads) {
  static Pool pool;
  Picture picture;
  const std::vector<real> starts =
      StartPoints(view.time, view.range, view.halfPlane, picture.evaluations);
  picture.lines.resize(starts.size());
  const real sphere = 320 * view.range;
  std::vector<uint64_t> counts(starts.size(), 0);
  pool.Run(static_cast<int>(starts.size()), threads, [&](int i) {
    picture.lines[i] =
        TraceLine(view.time, starts[i], view.range, sphere * sphere, view.spatial, counts[i]);
  });
  for (uint64_t n : counts) picture.evaluations += n;
  return picture;
}

}  // namespace minimal
