#include "field/field_line.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "field/dipole_field.h"
#include "field/dipole_field_formulas.h"
#include "field/tracing_threads.h"
#include "machine/console.h"
#include "graphics/vector_target.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

PointBuffer tracedPoints{}, mirroredPoints{}, turnedPoints{}, turnedMirroredPoints{};
real turnCos = 1, turnSin = 0;
LineList lines;

namespace {

// A line needs more than this many bytes of free memory.
constexpr int32_t lineMemoryReserve = 20000;

// The screen points of one world point, stored at index n of the buffers. Each tracing thread
// has buffers of its own; the line's copy of them is published to the shared buffers when the
// line is added.
struct PointStore {
  PointBuffer& traced;
  PointBuffer& mirrored;
  PointBuffer& turned;
  PointBuffer& turnedMirrored;
  int n = 0;
  bool in3D = false;
  real radius2 = 0;
  std::vector<FieldLine::WorldPoint>* world = nullptr;

  bool Full() const { return n >= pointBufferSize; }

  void Store(real x, real y) {
    if (!in3D) {
      const auto& w = plot::plotWindow;
      traced[n] = {w.ToScreenX(x), w.ToScreenY(y)};
    } else {
      const auto& v = plot::view3d;
      const real tx = x * turnCos, ty = x * turnSin;
      v.ProjectMirrored(0, x, y, traced[n], mirrored[n]);
      v.ProjectMirrored(tx, ty, y, turned[n], turnedMirrored[n]);
    }
    world->push_back({x, y});
    ++n;
  }

  // In 3-D only the points inside the sphere are kept.
  void StoreInside(real x, real y) {
    if (!in3D || x * x + y * y < radius2) Store(x, y);
  }
};

// Lines traced ahead by StartTracingLinesAhead, in the order AddLine will ask for them, and
// whether the tracing threads may still be working on them. Each line's state is 0 while it is
// traced, 1 once it is done and 2 when its tracing failed.
std::vector<TracedLine> tracedAhead;
std::unique_ptr<std::atomic<int>[]> aheadState;
std::size_t nextTracedAhead = 0;
bool tracingAhead = false;
// The points stored by the lines of the picture traced ahead last, by their place in it: the
// lines that were longest there are handed out first, so that no long line starts last.
std::vector<uint16_t> lastLengths;

// Waits until the line traced ahead at place i is done, tracing lines nobody has taken yet
// meanwhile; false when its tracing failed.
bool WaitForLineAhead(std::size_t i) {
  for (int idle = 0;;) {
    const int state = aheadState[i].load(std::memory_order_acquire);
    if (state != 0) return state == 1;
    if (RunOneJobHere()) continue;
    // The line is being traced on another thread.
    if (++idle < 4096)
      SpinPause();
    else
      std::this_thread::yield();
  }
}

// Waits until the tracing threads are done with the lines traced ahead. When one of them
// failed, none is kept.
void WaitForLinesAhead() {
  if (!tracingAhead) return;
  tracingAhead = false;
  try {
    FinishOnTracingThreads();
  } catch (...) {
    tracedAhead.clear();
    nextTracedAhead = 0;
    throw;
  }
}

void Polyline(const platform::PointType* points, uint16_t count,
              const std::vector<platform::ExactPoint>& exact) {
  platform::DrawPoly(count, points, exact.empty() ? nullptr : exact.data());
}

}  // namespace

namespace {

// One Runge-Kutta step at the instant t, the field taken through the inline formulas. Counts
// nothing; the caller counts four evaluations a step.
[[gnu::always_inline]] inline void Step(real t, real weakFieldLimit, real weakFieldStep, real& x, real& y, int16_t dir) {
  real ex, ey;
  const real r2 = x * x + y * y;
  // On the dipole itself the field gives no direction: the point stays where it is.
  if (r2 == 0) return;
  formulas::Field(t, x, y, r2, ex, ey);
  const real m = std::sqrt(ex * ex + ey * ey);
  if (m == 0) return;
  const real h = (m > weakFieldLimit ? strongFieldStep : weakFieldStep) / m * dir;
  const real k1x = h * ex, k1y = h * ey;
  // Only the step's start is checked: a stage would meet the dipole exactly only by a
  // coincidence of rounding.
  real sx = x + k1x / 2, sy = y + k1y / 2;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k2x = h * ex, k2y = h * ey;
  sx = x + k2x / 2;
  sy = y + k2y / 2;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k3x = h * ex, k3y = h * ey;
  sx = x + k3x;
  sy = y + k3y;
  formulas::Field(t, sx, sy, sx * sx + sy * sy, ex, ey);
  const real k4x = h * ex, k4y = h * ey;
  x = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6;
  y = y + (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
}

}  // namespace

void TraceStep(real& x, real& y, int16_t dir) {
  const auto& sim = state::sim;
  Step(sim.simTime, sim.weakFieldLimit, real(sim.weakFieldStep), x, y, dir);
  CountFieldEvaluations(4);
}

TracedLine TraceLine(real startX, real startY) {
  const auto& sim = state::sim;
  real m, ex, ey;
  DipoleField(sim.simTime, startX, startY, m, ex, ey);
  // On the x axis the field is vertical: the first step always goes downwards.
  const int16_t dir = ey < 0 ? 1 : -1;

  TracedLine line;
  thread_local PointBuffer traced, mirrored, turned, turnedMirrored;
  PointStore store{traced, mirrored, turned, turnedMirrored};
  store.world = &line.world;
  store.in3D = sim.show3D;
  store.radius2 = real(sim.xHalfRange) * real(sim.xHalfRange);
  if (!store.in3D || startX < sim.xHalfRange) store.Store(startX, startY);

  real x = startX, y = startY;
  int32_t j = 0;
  const real t = sim.simTime, weakLimit = sim.weakFieldLimit, weakStep = sim.weakFieldStep;
  // The first six steps are taken without any end test.
  for (int k = 0; k < 6; ++k) {
    Step(t, weakLimit, weakStep, x, y, dir);
    ++j;
    store.StoreInside(x, y);
  }
  bool done = false;
  while (!done) {
    for (int16_t k = 0; !done && k < sim.rangeCode; ++k) {
      Step(t, weakLimit, weakStep, x, y, dir);
      ++j;
      done = j >= maxTraceSteps || x * x + y * y < 25 || y > 0.5L;
    }
    store.StoreInside(x, y);
    // A line that fills the point buffers ends there.
    if (store.Full()) done = true;
  }

  line.startX = startX;
  line.startY = startY;
  line.simTime = sim.simTime;
  line.storedCount = static_cast<uint16_t>(store.n);
  line.sense = ((x > startX && dir == 1) || (x < startX && dir == -1)) ? 0 : 1;
  line.traced3D = store.in3D;
  const int n = store.n;
  line.points.assign(traced.begin(), traced.begin() + n);
  if (line.traced3D) {
    line.points.insert(line.points.end(), mirrored.begin(), mirrored.begin() + n);
    line.points.insert(line.points.end(), turnedMirrored.begin(), turnedMirrored.begin() + n);
    line.turned.assign(turned.begin(), turned.begin() + n);
  }
  // The start's evaluation and four a step.
  CountFieldEvaluations(4 * static_cast<uint64_t>(j));
  HandOverFieldEvaluations();
  return line;
}

void StartTracingLinesAhead(const real* startXs, int count, real startY) {
  DropLinesTracedAhead();
  const auto n = static_cast<std::size_t>(count);
  tracedAhead.resize(n);
  aheadState = std::make_unique<std::atomic<int>[]>(n);
  std::vector<real> starts(startXs, startXs + count);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  lastLengths.resize(n, 0);
  std::stable_sort(order.begin(), order.end(),
                   [](std::size_t a, std::size_t b) { return lastLengths[a] > lastLengths[b]; });
  tracingAhead = true;
  StartOnTracingThreads(count, [starts = std::move(starts), order = std::move(order), startY](int k) {
    const std::size_t i = order[static_cast<std::size_t>(k)];
    try {
      tracedAhead[i] = TraceLine(starts[i], startY);
      aheadState[i].store(1, std::memory_order_release);
    } catch (...) {
      aheadState[i].store(2, std::memory_order_release);
      throw;
    }
  });
}

void DropLinesTracedAhead() {
  // The list may only shrink once no thread writes into it any more.
  WaitForLinesAhead();
  tracedAhead.clear();
  nextTracedAhead = 0;
}

FieldLine::FieldLine(real x, real y) : startX(x), startY(y) {
  Trace();
  color = static_cast<int16_t>(sense == 1 ? ui::colours.fieldLineColour1
                                          : ui::colours.fieldLineColour2);
}

void FieldLine::Trace() {
  const auto& sim = state::sim;
  TracedLine line;
  // Each line traced ahead is drawn as soon as it and those before it are done; a failed one
  // ends the tracing ahead, and its exception reaches the caller here.
  if (!tracingAhead || nextTracedAhead >= tracedAhead.size() || !WaitForLineAhead(nextTracedAhead))
    WaitForLinesAhead();
  // A line traced ahead is taken if it is the one asked for, at the same instant; the lines
  // traced ahead are taken in order or not at all.
  if (nextTracedAhead < tracedAhead.size() && tracedAhead[nextTracedAhead].startX == startX &&
      tracedAhead[nextTracedAhead].startY == startY &&
      tracedAhead[nextTracedAhead].simTime == sim.simTime &&
      tracedAhead[nextTracedAhead].traced3D == sim.show3D) {
    lastLengths[nextTracedAhead] = tracedAhead[nextTracedAhead].storedCount;
    line = std::move(tracedAhead[nextTracedAhead++]);
  } else {
    DropLinesTracedAhead();
    line = TraceLine(startX, startY);
  }

  storedCount = line.storedCount;
  pointCount = static_cast<uint16_t>(storedCount < 1 ? 1 : storedCount);
  sense = line.sense;
  traced3D = line.traced3D;
  ownPoints = std::move(line.points);
  worldPoints = std::move(line.world);

  // The shared buffers hold the points of the line traced last.
  const uint16_t n = storedCount;
  const platform::PointType* p = ownPoints.data();
  std::copy(p, p + n, tracedPoints.begin());
  if (traced3D) {
    std::copy(p + n, p + 2 * n, mirroredPoints.begin());
    std::copy(p + 2 * n, p + 3 * n, turnedMirroredPoints.begin());
    std::copy(line.turned.begin(), line.turned.end(), turnedPoints.begin());
  }
}

void FieldLine::Draw() const {
  const auto& sim = state::sim;
  const auto& w = plot::plotWindow;
  const int32_t y0 = 2 * int32_t{w.ToScreenY(0)};
  const int32_t x0 = 2 * int32_t{w.ToScreenX(0)};
  if (storedCount == 0) return;
  platform::SetColor(static_cast<uint16_t>(color));
  const uint16_t n = storedCount;
  const platform::PointType* traced = Traced();

  // A vector picture draws every copy through the world points mirrored or turned as the copy
  // is, mapped without rounding.
  const bool vector = platform::VectorPictureActive();
  std::vector<platform::ExactPoint> exact;
  auto exactCopy = [&](auto map) {
    exact.clear();
    if (!vector) return;
    for (uint16_t i = 0; i < n; ++i) exact.push_back(map(worldPoints[i]));
  };

  if (traced3D) {
    const auto& v = plot::view3d;
    if (!sim.showCurves) {
      exactCopy([&](const WorldPoint& p) { return v.ProjectExact(0, p.x, -p.y); });
      Polyline(traced + n, n, exact);
    }
    if (sim.mirrorLines) {
      exactCopy([&](const WorldPoint& p) {
        return v.ProjectExact(p.x * turnCos, p.x * turnSin, -p.y);
      });
      Polyline(traced + 2 * n, n, exact);
    }
    return;
  }

  auto mirror = [&](bool atYAxis, bool atXAxis) {
    for (uint16_t i = 0; i < n; ++i) {
      mirroredPoints[i].x = static_cast<int16_t>(atYAxis ? x0 - traced[i].x : traced[i].x);
      mirroredPoints[i].y = static_cast<int16_t>(atXAxis ? y0 - traced[i].y : traced[i].y);
    }
    exactCopy([&](const WorldPoint& p) {
      return w.ToScreenExact(atYAxis ? -p.x : p.x, atXAxis ? -p.y : p.y);
    });
    Polyline(mirroredPoints.data(), n, exact);
  };
  // Beside the curves the lines keep the left-hand side of the picture; the half plane has
  // none, and there the curves get the upper half and the lines the lower one.
  if (!sim.showCurves || !sim.mirrorLines) {
    exactCopy([&](const WorldPoint& p) { return w.ToScreenExact(p.x, p.y); });
    Polyline(traced, n, exact);
  }
  if (!sim.showCurves) mirror(false, true);
  if (sim.mirrorLines) {
    mirror(true, true);
    mirror(true, false);
  }
}

void FieldLine::Erase() {
  color = 0;
  Draw();
}

void FieldLine::Done() { Erase(); }

FieldLine* AddLine(real x, real y) {
  if (lines.size() + 1 >= static_cast<std::size_t>(lineListSize * state::PlaneReach())) {
    ui::ClearInput();
    return nullptr;
  }
  if (platform::MaxAvail() <= lineMemoryReserve) return nullptr;
  ui::ClearInput();
  return &lines.Append(std::make_unique<FieldLine>(x, y));
}

}  // namespace field
