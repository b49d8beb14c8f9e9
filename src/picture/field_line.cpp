#include "picture/field_line.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

#include "field/dipole_field.h"
#include "field/tracing_threads.h"
#include "graphics/vector_target.h"
#include "machine/console.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "plot/view_3d_projection.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

// The second copy of a 3-D line stands on the wall turned by 20 degrees.
constexpr real wallTurn = 0.3490658503988659L;
const real turnCos = std::cos(wallTurn);
const real turnSin = -std::sin(wallTurn);
PictureLines pictureLines;

namespace {

// A line needs more than this many bytes of free memory.
constexpr int32_t lineMemoryReserve = 20000;

// Waits until the line traced ahead at place i is done, tracing lines nobody has taken yet
// meanwhile; false when its tracing failed.
bool WaitForLineAhead(std::size_t i) {
  for (int idle = 0;;) {
    const int state = pictureLines.ahead.state[i].load(std::memory_order_acquire);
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
  PictureLines::Ahead& ahead = pictureLines.ahead;
  if (!ahead.tracing) return;
  ahead.tracing = false;
  try {
    FinishOnTracingThreads();
  } catch (...) {
    ahead.traced.clear();
    ahead.next = 0;
    throw;
  }
}

void Polyline(const platform::PointType* points, uint16_t count,
              const std::vector<platform::ExactPoint>& exact) {
  platform::DrawPoly(count, points, exact.empty() ? nullptr : exact.data());
}

}  // namespace

TraceSnapshot TakeTraceSnapshot() {
  TraceSnapshot s;
  s.trace = CurrentTraceParameters();
  s.in3D = state::settings.show3D;
  s.window = plot::views.plotWindow;
  s.view = plot::views.view3d;
  s.angles = plot::CurrentViewAngles();
  s.turnCos = turnCos;
  s.turnSin = turnSin;
  return s;
}

TracedLine TraceLine(const std::shared_ptr<const TraceSnapshot>& shared, real startX, real startY) {
  const TraceSnapshot& snapshot = *shared;
  TracedPath path = TracePath(snapshot.trace, startX, startY);
  const std::size_t n = path.points.size();
  TracedLine line;
  line.startX = startX;
  line.startY = startY;
  line.simTime = snapshot.trace.instant;
  line.storedCount = static_cast<uint16_t>(n);
  line.steps = path.steps;
  line.sense = path.sense;
  line.traced3D = snapshot.in3D;
  // The screen points: in the plane the traced half; in 3-D the projections of (0, x, -y) and
  // (x turnCos, x turnSin, -y), the two copies on the walls. The traced copy (0, x, y) and the
  // copy (x turnCos, x turnSin, y) are never drawn and are not projected here.
  if (!line.traced3D) {
    const auto& w = snapshot.window;
    line.points.reserve(n);
    for (const WorldPoint& p : path.points)
      line.points.push_back({w.ToScreenX(p.x), w.ToScreenY(p.y)});
  } else {
    const auto& v = snapshot.view;
    const plot::TurnSines sines = v.SinesOf(snapshot.angles);
    line.points.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      const WorldPoint& p = path.points[i];
      line.points[i] = plot::projection::ProjectPoint(v, 0, p.x, -p.y, sines);
      line.points[n + i] = plot::projection::ProjectPoint(v, p.x * snapshot.turnCos,
                                                          p.x * snapshot.turnSin, -p.y, sines);
    }
    line.snapshot = shared;
  }
  line.world = std::move(path.points);
  return line;
}

void StartTracingLinesAhead(const real* startXs, int count, real startY) {
  DropLinesTracedAhead();
  PictureLines::Ahead& ahead = pictureLines.ahead;
  const auto n = static_cast<std::size_t>(count);
  ahead.traced.resize(n);
  ahead.state = std::make_unique<std::atomic<int>[]>(n);
  std::vector<real> starts(startXs, startXs + count);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  ahead.lastSteps.resize(n, 0);
  std::stable_sort(order.begin(), order.end(), [&ahead](std::size_t a, std::size_t b) {
    return ahead.lastSteps[a] > ahead.lastSteps[b];
  });
  ahead.tracing = true;
  StartOnTracingThreads(
      count, [&ahead, snapshot = std::make_shared<const TraceSnapshot>(TakeTraceSnapshot()),
              starts = std::move(starts), order = std::move(order), startY](int k) {
        const std::size_t i = order[static_cast<std::size_t>(k)];
        try {
          ahead.traced[i] = TraceLine(snapshot, starts[i], startY);
          ahead.state[i].store(1, std::memory_order_release);
        } catch (...) {
          ahead.state[i].store(2, std::memory_order_release);
          throw;
        }
      });
}

void DropLinesTracedAhead() {
  // The list may only shrink once no thread writes into it any more.
  WaitForLinesAhead();
  pictureLines.ahead.traced.clear();
  pictureLines.ahead.next = 0;
}

void PictureLines::Reset() {
  DropLinesTracedAhead();
  lines.Clear();
  ahead = Ahead{};
  mirrored.clear();
}

FieldLine::FieldLine(real x, real y) : startX(x), startY(y) {
  Trace();
  color = static_cast<int16_t>(sense == 1 ? ui::terminal.colours.fieldLineColour1
                                          : ui::terminal.colours.fieldLineColour2);
}

void FieldLine::Trace() {
  PictureLines::Ahead& ahead = pictureLines.ahead;
  TracedLine line;
  // Each line traced ahead is drawn as soon as it and those before it are done; a failed one
  // ends the tracing ahead, and its exception reaches the caller here.
  if (!ahead.tracing || ahead.next >= ahead.traced.size() || !WaitForLineAhead(ahead.next))
    WaitForLinesAhead();
  // A line traced ahead is taken if it is the one asked for, at the same instant; the lines
  // traced ahead are taken in order or not at all.
  if (ahead.next < ahead.traced.size() && ahead.traced[ahead.next].startX == startX &&
      ahead.traced[ahead.next].startY == startY &&
      ahead.traced[ahead.next].simTime == state::settings.simTime &&
      ahead.traced[ahead.next].traced3D == state::settings.show3D) {
    ahead.lastSteps[ahead.next] = ahead.traced[ahead.next].steps;
    line = std::move(ahead.traced[ahead.next++]);
  } else {
    DropLinesTracedAhead();
    line = TraceLine(std::make_shared<const TraceSnapshot>(TakeTraceSnapshot()), startX, startY);
  }

  storedCount = line.storedCount;
  pointCount = static_cast<uint16_t>(storedCount < 1 ? 1 : storedCount);
  sense = line.sense;
  traced3D = line.traced3D;
  ownPoints = std::move(line.points);
  worldPoints = std::move(line.world);
  snapshot = std::move(line.snapshot);
}

platform::PointType FieldLine::TracedPoint(uint16_t i) const {
  if (!traced3D) return ownPoints[i];
  const plot::View3D& v = snapshot->view;
  return plot::projection::ProjectPoint(v, 0, worldPoints[i].x, worldPoints[i].y,
                                        v.SinesOf(snapshot->angles));
}

void FieldLine::Draw() const {
  const auto& w = plot::views.plotWindow;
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
    const auto& v = plot::views.view3d;
    if (!state::settings.showCurves) {
      exactCopy([&](const WorldPoint& p) { return v.ProjectExact(0, p.x, -p.y); });
      Polyline(traced, n, exact);
    }
    if (state::settings.mirrorLines) {
      exactCopy(
          [&](const WorldPoint& p) { return v.ProjectExact(p.x * turnCos, p.x * turnSin, -p.y); });
      Polyline(traced + n, n, exact);
    }
    return;
  }

  // Beside the curves the lines keep the left-hand side of the picture; the half plane has
  // none, and there the curves get the upper half and the lines the lower one.
  platform::MirrorCopy copies[4];
  int count = 0;
  if (!state::settings.showCurves || !state::settings.mirrorLines) copies[count++] = {false, false};
  if (!state::settings.showCurves) copies[count++] = {false, true};
  if (state::settings.mirrorLines) {
    copies[count++] = {true, true};
    copies[count++] = {true, false};
  }
  if (!vector) {
    platform::DrawPolyMirrored(n, traced, x0, y0, copies, count);
    return;
  }
  std::vector<platform::PointType>& mirrored = pictureLines.mirrored;
  mirrored.resize(n);
  for (int c = 0; c < count; ++c) {
    const bool atYAxis = copies[c].mirrorX, atXAxis = copies[c].mirrorY;
    for (uint16_t i = 0; i < n; ++i) {
      mirrored[i].x = static_cast<int16_t>(atYAxis ? x0 - traced[i].x : traced[i].x);
      mirrored[i].y = static_cast<int16_t>(atXAxis ? y0 - traced[i].y : traced[i].y);
    }
    exactCopy([&](const WorldPoint& p) {
      return w.ToScreenExact(atYAxis ? -p.x : p.x, atXAxis ? -p.y : p.y);
    });
    Polyline(mirrored.data(), n, exact);
  }
}

void FieldLine::Erase() {
  color = 0;
  Draw();
}

void FieldLine::Done() { Erase(); }

FieldLine* AddLine(real x, real y) {
  LineList& lines = pictureLines.lines;
  if (lines.size() + 1 >= static_cast<std::size_t>(lineListSize * state::PlaneReach())) {
    ui::ClearInput();
    return nullptr;
  }
  if (platform::MaxAvail() <= lineMemoryReserve) return nullptr;
  ui::ClearInput();
  return &lines.Append(std::make_unique<FieldLine>(x, y));
}

}  // namespace field
