#pragma once
// The electric field lines of the current picture: tracing by a fourth-order Runge-Kutta
// integrator through the dipole field, the screen points of the traced half, and the drawing
// of the line with its mirror images in the plane or on the walls of the 3-D picture.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "field/tracing.h"
#include "graphics/graph.h"
#include "platform/real.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"

namespace field {

using platform::real;

// Cosine and sine of the turn that places the second copy of a 3-D line.
extern const real turnCos, turnSin;

struct TraceSnapshot;

struct FieldLine {
  real startX = 0;
  real startY = 0;
  int16_t color = 0;
  uint16_t pointCount = 0;
  int16_t sense = 0;

  // Init: traces the line from (x, y) at simTime and chooses its colour by its sense.
  FieldLine(real x, real y);
  // Traces the line and keeps its points.
  void Trace();
  // Draws the line's copies in color with the current line style into the selected area.
  void Draw() const;
  // Draws the line over in the background colour; color stays 0.
  void Erase();
  // Erase; the owner of the line frees it right after.
  void Done();

  // The points this line stored (none for a 3-D line entirely outside the sphere), whether
  // it was traced for the 3-D picture, and its screen points: in the plane the traced ones, in
  // 3-D those of the two walls, the mirrored and the turned mirrored copy (each storedCount
  // long, in this order).
  uint16_t storedCount = 0;
  bool traced3D = false;
  std::vector<platform::PointType> ownPoints;

  // The screen point of stored point i of the traced line itself: in 3-D the projection of
  // (0, x, y), which no picture draws and only the dump shows, made from the world point with
  // the view the line was traced in.
  platform::PointType TracedPoint(uint16_t i) const;
  // The screen points of the plane's traced line, or of the first wall in 3-D.
  const platform::PointType* Traced() const { return ownPoints.data(); }

  // The world points of the stored screen points, before any rounding: the positions a vector
  // picture draws the copies of the line through.
  using WorldPoint = field::WorldPoint;
  std::vector<WorldPoint> worldPoints;
  // What a 3-D line was traced with (else none).
  std::shared_ptr<const TraceSnapshot> snapshot;
};

// One traced line before it joins the list: its start, the instant it was traced at, what it
// found, its points in the layout of FieldLine::ownPoints, and its world points.
struct TracedLine {
  real startX = 0, startY = 0, simTime = 0;
  uint16_t storedCount = 0;
  int32_t steps = 0;
  int16_t sense = 0;
  bool traced3D = false;
  std::vector<platform::PointType> points;  // as a FieldLine keeps them
  std::vector<FieldLine::WorldPoint> world;
  std::shared_ptr<const TraceSnapshot> snapshot;  // in 3-D
};

// Everything the tracing of a line for the picture reads, taken at one moment: the tracing's
// parameters, the mapping of the plane and the 3-D view with its angles, the turn of the second
// 3-D copy. The tracing threads read nothing else.
struct TraceSnapshot {
  TraceParameters trace;
  bool in3D = false;
  plot::PlotWindow2D window;
  plot::View3D view;
  plot::ViewAngles angles;
  real turnCos = 1, turnSin = 0;
};

// The snapshot of the present settings, plot window and 3-D view.
TraceSnapshot TakeTraceSnapshot();

// Traces the line from (startX, startY) as the snapshot says; safe to call from several threads
// at once.
TracedLine TraceLine(const std::shared_ptr<const TraceSnapshot>& snapshot, real startX,
                     real startY);

// Starts tracing the lines from the given start points on the tracing threads, from a snapshot
// taken now. The FieldLines created next from these start points, in this order and at the same
// instant and view, take the traced lines instead of tracing them again; anything else drops
// them. Taking the first of them, or dropping them, waits for the tracing threads.
void StartTracingLinesAhead(const real* startXs, int count, real startY);
void DropLinesTracedAhead();

// The field lines of the current picture, in the order they were added. The list owns them;
// it holds at most maxLines() - 1 lines (99, and 199 in the half plane, whose pictures have
// twice as many lines).
inline constexpr int16_t lineListSize = 100;

class LineList {
 public:
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  FieldLine& operator[](std::size_t i) { return *lines_[i]; }
  const FieldLine& operator[](std::size_t i) const { return *lines_[i]; }
  FieldLine& back() { return *lines_.back(); }

  FieldLine& Append(std::unique_ptr<FieldLine> line) {
    lines_.push_back(std::move(line));
    return *lines_.back();
  }
  // Removes line i; the lines after it move up.
  void Erase(std::size_t i) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i)); }
  void Clear() { lines_.clear(); }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& line : lines_) f(*line);
  }

 private:
  std::vector<std::unique_ptr<FieldLine>> lines_;
};

// The lines of the picture and what goes with them from one picture to the next; reset with
// the picture (ResetPictureState).
struct PictureLines {
  LineList lines;

  // The lines traced ahead by StartTracingLinesAhead (field_line.cpp alone touches them), in
  // the order AddLine will ask for them, and whether the tracing threads may still be working
  // on them. Each line's state is 0 while it is traced, 1 once it is done and 2 when its tracing
  // failed. lastSteps: the Runge-Kutta steps of the lines of the picture traced ahead last, by
  // their place in it; the lines that took longest there are handed out first, so that no long
  // line starts last.
  struct Ahead {
    std::vector<TracedLine> traced;
    std::unique_ptr<std::atomic<int>[]> state;
    std::size_t next = 0;
    bool tracing = false;
    std::vector<int32_t> lastSteps;
  } ahead;
  // The work buffer of the mirrored copies of a 2-D line.
  std::vector<platform::PointType> mirrored;

  // Drops the lines traced ahead (waiting for the tracing threads) and empties the rest.
  void Reset();
};

// The one record of the picture's lines: the picture is drawn on one thread only.
extern PictureLines pictureLines;

// Appends a line traced from (x, y) to the list and returns it, unless the list is full or free
// memory is short (then nullptr). Does not draw.
FieldLine* AddLine(real x, real y);

}  // namespace field
