// Lines, outlines, filled shapes and flood fill of the graphics library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "graphics/graph.h"
#include "graphics/graph_internal.h"

namespace platform {

namespace graph {

Outline::Outline()
    : display_(Display()),
      xor_(g.writeMode == XORPut),
      colour_(g.colour),
      writer_{Clip(), display_.Cells(), DisplayMemory::ColourCell(colour_), 0} {
  writer_.clip.x2 = std::min(writer_.clip.x2, display_.Width() - 1);
  writer_.clip.y2 = std::min(writer_.clip.y2, display_.Height() - 1);
  writer_.bytesPerRow = static_cast<std::size_t>(display_.BytesPerRow());
}

Outline::~Outline() {
  if (writer_.plotted) display_.Touch();
  if (!xor_ || pixels_.empty()) return;
  std::sort(pixels_.begin(), pixels_.end());
  pixels_.erase(std::unique(pixels_.begin(), pixels_.end()), pixels_.end());
  DisplayMemory& d = Display();
  const uint32_t w = static_cast<uint32_t>(g.width);
  for (const uint32_t p : pixels_)
    d.XorPixel(static_cast<int>(p % w), static_cast<int>(p / w), colour_);
}

void Outline::Segment(int x1, int y1, int x2, int y2, bool skipStart) {
  if (xor_) {
    Walk(x1, y1, x2, y2, skipStart, [this](int x, int y) { Plot(x, y); });
    return;
  }
  PlaneWriter w = writer_;
  Walk(x1, y1, x2, y2, skipStart, [&w](int x, int y) { w.Plot(x, y); });
  writer_.plotted = w.plotted;
}

void Outline::Polyline(const PointType* points, uint16_t n, int dx, int dy) {
  if (xor_) {
    auto plot = [this](int x, int y) { Plot(x, y); };
    Chain(points, n, dx, dy, plot, plot);
    return;
  }
  PlaneWriter w = writer_;
  Chain(
      points, n, dx, dy, [&w](int x, int y) { w.Plot(x, y); },
      [&w](int x, int y) { w.PlotInside(x, y); });
  writer_.plotted = w.plotted;
}

template <typename PlotPixel>
void Outline::Walk(int x1, int y1, int x2, int y2, bool skipStart, PlotPixel&& plot) {
  const ClipRect clip = writer_.clip;
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const bool xMajor = dx >= dy;
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const uint16_t pattern = g.linePattern;
  const int phase = g.patternPhase;
  const int half = g.line.thickness == ThickWidth ? 1 : 0;
  const int steps = xMajor ? dx : dy;
  // The end pixel is the next piece's first pixel.
  g.patternPhase = (phase + steps) & 15;

  // Only the steps whose pixels lie inside the clip rectangle along the major axis are walked;
  // a piece entirely outside it is not walked at all.
  const int halfX = xMajor ? 0 : half, halfY = xMajor ? half : 0;
  if (std::max(x1, x2) + halfX < clip.x1 || std::min(x1, x2) - halfX > clip.x2 ||
      std::max(y1, y2) + halfY < clip.y1 || std::min(y1, y2) - halfY > clip.y2)
    return;
  const int major1 = xMajor ? x1 : y1, majorStep = xMajor ? sx : sy;
  const int low = xMajor ? clip.x1 : clip.y1, high = xMajor ? clip.x2 : clip.y2;
  const int first =
      std::max(majorStep > 0 ? low - major1 : major1 - high, skipStart && half == 0 ? 1 : 0);
  const int last = std::min(majorStep > 0 ? high - major1 : major1 - low, steps);
  if (first > last) return;
  const int minorDelta = xMajor ? dy : dx;
  const int minorStep = xMajor ? sy : sx;

  for (int off = -half; off <= half; ++off) {
    // The Bresenham state after the first steps: the error term stays in [0, steps), so the
    // minor axis has moved by the ceiling of (first * minorDelta - err) / steps.
    int err = steps / 2;
    int64_t moved = 0;
    if (first == 1) {
      // One step, as the walk below takes it (the usual start of a polyline's piece).
      err -= minorDelta;
      if (err < 0) {
        moved = 1;
        err += steps;
      }
    } else if (first > 1) {
      const int64_t behind = int64_t{first} * minorDelta - err;
      if (behind > 0) moved = (behind + steps - 1) / steps;
      err = static_cast<int>(err - int64_t{first} * minorDelta + moved * steps);
    }
    int major = major1 + majorStep * first;
    int minor = (xMajor ? y1 : x1) + off + minorStep * static_cast<int>(moved);
    for (int i = first; i <= last; ++i) {
      if ((pattern >> (15 - ((phase + i) & 15))) & 1) {
        if (xMajor)
          plot(major, minor);
        else
          plot(minor, major);
      }
      major += majorStep;
      err -= minorDelta;
      if (err < 0) {
        minor += minorStep;
        err += steps;
      }
    }
  }
}

// The pixels after (x, y) of a thin piece by (ux, uy) that lies within the clip rectangle, as
// Walk gives them without its clipping; returns the line style's place after the piece.
template <typename PlotPixel>
[[gnu::always_inline]] inline int WalkInside(int x, int y, int ux, int uy, uint16_t pattern,
                                             int phase, PlotPixel&& plot) {
  const int ax = std::abs(ux), ay = std::abs(uy);
  const int sx = ux > 0 ? 1 : -1, sy = uy > 0 ? 1 : -1;
  if (ax >= ay) {
    for (int k = 1, err = ax / 2; k <= ax; ++k) {
      x += sx;
      err -= ay;
      if (err < 0) {
        y += sy;
        err += ax;
      }
      if ((pattern >> (15 - ((phase + k) & 15))) & 1) plot(x, y);
    }
    return (phase + ax) & 15;
  }
  for (int k = 1, err = ay / 2; k <= ay; ++k) {
    y += sy;
    err -= ax;
    if (err < 0) {
      x += sx;
      err += ay;
    }
    if ((pattern >> (15 - ((phase + k) & 15))) & 1) plot(x, y);
  }
  return (phase + ay) & 15;
}

template <typename PlotPixel, typename PlotInside>
void Outline::Chain(const PointType* points, uint16_t n, int dx, int dy, PlotPixel&& plot,
                    PlotInside&& plotInside) {
  if (n == 1)
    Walk(points[0].x + dx, points[0].y + dy, points[0].x + dx, points[0].y + dy, false, plot);
  // Each piece after the first starts on the pixel the piece before ended on, at the same place
  // of the line style, and draws it again only when the line is thick. A piece of normal width
  // to a neighbouring pixel (most pieces of a field line) then draws just its end, where the
  // style says so; a piece that stays on its pixel draws nothing.
  const bool thin = g.line.thickness != ThickWidth;
  const ClipRect clip = writer_.clip;
  const uint16_t pattern = g.linePattern;
  int phase = g.patternPhase;
  for (uint16_t i = 1; i < n; ++i) {
    const int ux = points[i].x - points[i - 1].x, uy = points[i].y - points[i - 1].y;
    if (i > 1 && thin && ux >= -1 && ux <= 1 && uy >= -1 && uy <= 1) {
      if (ux == 0 && uy == 0) continue;
      phase = (phase + 1) & 15;
      if ((pattern >> (15 - phase)) & 1) plot(points[i].x + dx, points[i].y + dy);
      continue;
    }
    const int x1 = points[i - 1].x + dx, y1 = points[i - 1].y + dy;
    const int x2 = points[i].x + dx, y2 = points[i].y + dy;
    if (i > 1 && thin && clip.Contains(x1, y1) && clip.Contains(x2, y2)) {
      phase = WalkInside(x1, y1, ux, uy, pattern, phase, plotInside);
      continue;
    }
    g.patternPhase = phase;
    Walk(x1, y1, x2, y2, i > 1, plot);
    phase = g.patternPhase;
  }
  g.patternPhase = phase;
}

void Outline::MirroredPolyline(const PointType* points, uint16_t n, int32_t sumX, int32_t sumY,
                               const MirrorCopy* copies, int copyCount, int dx, int dy) {
  PlaneWriter w = writer_;
  const ClipRect clip = w.clip;
  // The images of a point in screen coordinates; images of the points are within 16 bits.
  int32_t fx[4], fy[4], ox[4], oy[4];
  for (int c = 0; c < copyCount; ++c) {
    fx[c] = copies[c].mirrorX ? -1 : 1;
    fy[c] = copies[c].mirrorY ? -1 : 1;
    ox[c] = (copies[c].mirrorX ? sumX : 0) + dx;
    oy[c] = (copies[c].mirrorY ? sumY : 0) + dy;
  }
  // The points whose images all lie within the clip rectangle form a rectangle themselves.
  ClipRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  for (int c = 0; c < copyCount; ++c) {
    const int x1 = fx[c] > 0 ? clip.x1 - ox[c] : ox[c] - clip.x2;
    const int x2 = fx[c] > 0 ? clip.x2 - ox[c] : ox[c] - clip.x1;
    const int y1 = fy[c] > 0 ? clip.y1 - oy[c] : oy[c] - clip.y2;
    const int y2 = fy[c] > 0 ? clip.y2 - oy[c] : oy[c] - clip.y1;
    all = {std::max(all.x1, x1), std::max(all.y1, y1), std::min(all.x2, x2), std::min(all.y2, y2)};
  }
  auto plotAll = [&](int x, int y) {
    if (all.Contains(x, y)) {
      for (int c = 0; c < copyCount; ++c) w.PlotInside(ox[c] + fx[c] * x, oy[c] + fy[c] * y);
    } else {
      for (int c = 0; c < copyCount; ++c) w.Plot(ox[c] + fx[c] * x, oy[c] + fy[c] * y);
    }
  };
  auto plotInside = [&](int x, int y) {
    for (int c = 0; c < copyCount; ++c) w.PlotInside(ox[c] + fx[c] * x, oy[c] + fy[c] * y);
  };
  auto inside = [&](int x, int y) { return all.Contains(x, y); };
  // A mirrored walk is the mirror image of the walk: it takes the same steps, only the other
  // way. Pieces that leave the clip rectangle in some copy are walked copy by copy.
  auto walkCopies = [&](int i, int phase) {
    int after = phase;
    for (int c = 0; c < copyCount; ++c) {
      g.patternPhase = phase;
      Walk(ox[c] + fx[c] * points[i - 1].x, oy[c] + fy[c] * points[i - 1].y,
           ox[c] + fx[c] * points[i].x, oy[c] + fy[c] * points[i].y, i > 1,
           [&w](int x, int y) { w.Plot(x, y); });
      after = g.patternPhase;
    }
    return after;
  };
  const uint16_t pattern = g.linePattern;
  int phase = g.patternPhase;
  if (n == 1) {
    for (int c = 0; c < copyCount; ++c) {
      const int x = ox[c] + fx[c] * points[0].x, y = oy[c] + fy[c] * points[0].y;
      g.patternPhase = phase;
      Walk(x, y, x, y, false, [&w](int px, int py) { w.Plot(px, py); });
    }
  }
  for (uint16_t i = 1; i < n; ++i) {
    const int ux = points[i].x - points[i - 1].x, uy = points[i].y - points[i - 1].y;
    if (i > 1 && ux >= -1 && ux <= 1 && uy >= -1 && uy <= 1) {
      if (ux == 0 && uy == 0) continue;
      phase = (phase + 1) & 15;
      if ((pattern >> (15 - phase)) & 1) plotAll(points[i].x, points[i].y);
      continue;
    }
    if (i > 1 && inside(points[i - 1].x, points[i - 1].y) && inside(points[i].x, points[i].y)) {
      phase = WalkInside(points[i - 1].x, points[i - 1].y, ux, uy, pattern, phase, plotInside);
      continue;
    }
    phase = walkCopies(i, phase);
  }
  g.patternPhase = phase;
  writer_.plotted = w.plotted;
}

void FillSpan(int x1, int x2, int y) {
  const ClipRect clip = Clip();
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, clip.x1);
  x2 = std::min(x2, clip.x2);
  if (y < clip.y1 || y > clip.y2 || x1 > x2) return;
  DisplayMemory& d = Display();
  const uint8_t row = kFillPatterns[g.fill.pattern][y & 7];
  if (row == 0xFF || row == 0x00) {
    d.FillSpan(x1, x2, y, row ? g.fill.colour : 0);
    return;
  }
  for (int x = x1; x <= x2; ++x) d.SetPixel(x, y, (row & (0x80 >> (x & 7))) ? g.fill.colour : 0);
}

}  // namespace graph

using graph::g;

namespace {

int AbsX(int x) { return g.viewport.x1 + x; }
int AbsY(int y) { return g.viewport.y1 + y; }
ExactPoint Absolute(ExactPoint p) { return {p.x + g.viewport.x1, p.y + g.viewport.y1}; }

// The points of a polyline or polygon for the vector target: the exact ones where the caller
// gave them, else the pixels.
std::vector<ExactPoint> VectorPoints(uint16_t n, const PointType* points, const ExactPoint* exact) {
  std::vector<ExactPoint> out(n);
  for (uint16_t i = 0; i < n; ++i)
    out[i] = Absolute(exact ? exact[i] : ExactPoint{real(points[i].x), real(points[i].y)});
  return out;
}

void BarAbsolute(int x1, int y1, int x2, int y2) {
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y) graph::FillSpan(x1, x2, y);
}

void BarToVector(VectorTarget& v, int x1, int y1, int x2, int y2) {
  const graph::ClipRect clip = graph::Clip();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, clip.x1);
  x2 = std::min(x2, clip.x2);
  y1 = std::max(y1, clip.y1);
  y2 = std::min(y2, clip.y2);
  if (x1 <= x2 && y1 <= y2) v.Box(graph::CurrentPen(), x1, y1, x2, y2);
}

void RectangleInto(graph::Outline& out, int x1, int y1, int x2, int y2) {
  out.Segment(x1, y1, x2, y1);
  out.Segment(x2, y1, x2, y2);
  out.Segment(x2, y2, x1, y2);
  out.Segment(x1, y2, x1, y1);
}

}  // namespace

void LineTo(int16_t x, int16_t y) {
  if (!CurrentVectorTarget()) {
    // Without a vector picture the exact position is not kept.
    if (g.initialised) {
      graph::Outline out;
      out.Segment(AbsX(g.cpX), AbsY(g.cpY), AbsX(x), AbsY(y));
    }
    g.cpX = x;
    g.cpY = y;
    return;
  }
  LineTo(x, y, ExactPoint{real(x), real(y)});
}

void LineTo(int16_t x, int16_t y, ExactPoint exact) {
  if (g.initialised) {
    graph::Outline out;
    out.Segment(AbsX(g.cpX), AbsY(g.cpY), AbsX(x), AbsY(y));
    const bool chained = g.chainOpen;
    if (VectorTarget* v = graph::Vector()) {
      const ExactPoint ends[2] = {Absolute({g.cpExactX, g.cpExactY}), Absolute(exact)};
      v->Path(graph::CurrentPen(), ends, 2, false, chained);
      g.chainOpen = true;
    }
  }
  g.cpX = x;
  g.cpY = y;
  g.cpExactX = exact.x;
  g.cpExactY = exact.y;
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Line(x1, y1, x2, y2, ExactPoint{real(x1), real(y1)}, ExactPoint{real(x2), real(y2)});
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ExactPoint from, ExactPoint to) {
  if (!g.initialised) return;
  g.patternPhase = 0;
  graph::Outline out;
  out.Segment(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
  if (VectorTarget* v = graph::Vector()) {
    const ExactPoint ends[2] = {Absolute(from), Absolute(to)};
    v->Path(graph::CurrentPen(), ends, 2, false, false);
  }
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!g.initialised) return;
  g.patternPhase = 0;
  graph::Outline out;
  RectangleInto(out, AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
  if (VectorTarget* v = graph::Vector()) {
    const ExactPoint corners[4] = {Absolute({real(x1), real(y1)}), Absolute({real(x2), real(y1)}),
                                   Absolute({real(x2), real(y2)}), Absolute({real(x1), real(y2)})};
    v->Path(graph::CurrentPen(), corners, 4, true, false);
  }
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!g.initialised) return;
  BarAbsolute(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
  if (VectorTarget* v = graph::Vector()) BarToVector(*v, AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
}

void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {
  if (!g.initialised) return;
  g.patternPhase = 0;
  int ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
  if (ax1 > ax2) std::swap(ax1, ax2);
  if (ay1 > ay2) std::swap(ay1, ay2);
  BarAbsolute(ax1, ay1, ax2, ay2);
  const int dx = depth, dy = depth * 3 / 4;
  graph::Outline out;
  RectangleInto(out, ax1, ay1, ax2, ay2);
  out.Segment(ax2, ay2, ax2 + dx, ay2 - dy);
  out.Segment(ax2 + dx, ay2 - dy, ax2 + dx, ay1 - dy);
  if (top) {
    out.Segment(ax2, ay1, ax2 + dx, ay1 - dy);
    out.Segment(ax1, ay1, ax1 + dx, ay1 - dy);
    out.Segment(ax1 + dx, ay1 - dy, ax2 + dx, ay1 - dy);
  }
  if (VectorTarget* v = graph::Vector()) {
    BarToVector(*v, ax1, ay1, ax2, ay2);
    const VectorPen pen = graph::CurrentPen();
    auto path = [&](std::initializer_list<ExactPoint> pts, bool closed) {
      v->Path(pen, pts.begin(), pts.size(), closed, false);
    };
    const auto p = [](int x, int y) { return ExactPoint{real(x), real(y)}; };
    path({p(ax1, ay1), p(ax2, ay1), p(ax2, ay2), p(ax1, ay2)}, true);
    path({p(ax2, ay2), p(ax2 + dx, ay2 - dy), p(ax2 + dx, ay1 - dy)}, false);
    if (top) {
      path({p(ax2, ay1), p(ax2 + dx, ay1 - dy)}, false);
      path({p(ax1, ay1), p(ax1 + dx, ay1 - dy), p(ax2 + dx, ay1 - dy)}, false);
    }
  }
}

void Circle(int16_t x, int16_t y, uint16_t radius) {
  Circle(x, y, radius, ExactPoint{real(x), real(y)});
}

void Circle(int16_t x, int16_t y, uint16_t radius, ExactPoint centre) {
  if (!g.initialised) return;
  if (VectorTarget* v = graph::Vector()) {
    // Drawn solid and in copy mode, as on the screen.
    VectorPen pen = graph::CurrentPen();
    pen.linePattern = 0xFFFF;
    pen.xorMode = false;
    const real rx = radius;
    const real ry =
        static_cast<real>((static_cast<long long>(radius) * g.xasp + g.yasp / 2) / g.yasp);
    v->Ellipse(pen, Absolute(centre), rx, ry);
  }
  // Round on screen: the vertical radius is scaled by the pixels' aspect ratio. Circles are
  // always drawn in copy mode and solid, in the current thickness.
  const int cx = AbsX(x), cy = AbsY(y);
  const graph::ClipRect clip = graph::Clip();
  DisplayMemory& d = Display();
  auto plot = [&](int px, int py) {
    if (clip.Contains(px, py)) d.SetPixel(px, py, g.colour);
  };
  const int half = g.line.thickness == ThickWidth ? 1 : 0;
  for (int r = static_cast<int>(radius) - half; r <= static_cast<int>(radius) + half; ++r) {
    if (r < 0) continue;
    const long long rx = r;
    const long long ry = (rx * g.xasp + g.yasp / 2) / g.yasp;
    auto plot4 = [&](long long px, long long py) {
      plot(cx + int(px), cy + int(py));
      plot(cx - int(px), cy + int(py));
      plot(cx + int(px), cy - int(py));
      plot(cx - int(px), cy - int(py));
    };
    if (rx == 0 || ry == 0) {
      for (long long i = -rx; i <= rx; ++i) plot(cx + int(i), cy);
      for (long long i = -ry; i <= ry; ++i) plot(cx, cy + int(i));
      continue;
    }
    // The midpoint ellipse algorithm with all decision terms scaled by four.
    const long long a2 = rx * rx, b2 = ry * ry;
    long long px = 0, py = ry;
    long long ddx = 0, ddy = 2 * a2 * py;
    long long d1 = 4 * b2 - 4 * a2 * ry + a2;
    while (ddx < ddy) {
      plot4(px, py);
      ++px;
      ddx += 2 * b2;
      if (d1 < 0) {
        d1 += 4 * (ddx + b2);
      } else {
        --py;
        ddy -= 2 * a2;
        d1 += 4 * (ddx - ddy + b2);
      }
    }
    long long d2 = b2 * (4 * px * px + 4 * px + 1) + 4 * a2 * (py - 1) * (py - 1) - 4 * a2 * b2;
    while (py >= 0) {
      plot4(px, py);
      --py;
      ddy -= 2 * a2;
      if (d2 > 0) {
        d2 += 4 * (a2 - ddy);
      } else {
        ++px;
        ddx += 2 * b2;
        d2 += 4 * (ddx - ddy + a2);
      }
    }
  }
}

void DrawPoly(uint16_t numPoints, const PointType* points) { DrawPoly(numPoints, points, nullptr); }

void DrawPoly(uint16_t numPoints, const PointType* points, const ExactPoint* exact) {
  if (!g.initialised || numPoints == 0 || points == nullptr) return;
  if (VectorTarget* v = graph::Vector()) {
    const std::vector<ExactPoint> pts = VectorPoints(numPoints, points, exact);
    v->Path(graph::CurrentPen(), pts.data(), pts.size(), false, false);
  }
  g.patternPhase = 0;
  graph::Outline out;
  out.Polyline(points, numPoints, g.viewport.x1, g.viewport.y1);
}

void DrawPolyMirrored(uint16_t numPoints, const PointType* points, int32_t sumX, int32_t sumY,
                      const MirrorCopy* copies, int copyCount) {
  if (!g.initialised || numPoints == 0 || points == nullptr || copyCount <= 0) return;
  // An image beyond 16 bits wraps as the PointType holds it, and is then no mirror image.
  int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (uint16_t i = 1; i < numPoints; ++i) {
    minX = std::min<int>(minX, points[i].x);
    maxX = std::max<int>(maxX, points[i].x);
    minY = std::min<int>(minY, points[i].y);
    maxY = std::max<int>(maxY, points[i].y);
  }
  auto fits = [](int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
  bool together =
      copyCount <= 4 && g.writeMode != XORPut && g.line.thickness != ThickWidth && !graph::Vector();
  for (int c = 0; together && c < copyCount; ++c) {
    if (copies[c].mirrorX && !(fits(sumX - minX) && fits(sumX - maxX))) together = false;
    if (copies[c].mirrorY && !(fits(sumY - minY) && fits(sumY - maxY))) together = false;
  }
  if (!together) {
    std::vector<PointType> image(numPoints);
    for (int c = 0; c < copyCount; ++c) {
      for (uint16_t i = 0; i < numPoints; ++i) {
        image[i].x = static_cast<int16_t>(copies[c].mirrorX ? sumX - points[i].x : points[i].x);
        image[i].y = static_cast<int16_t>(copies[c].mirrorY ? sumY - points[i].y : points[i].y);
      }
      DrawPoly(numPoints, image.data());
    }
    return;
  }
  g.patternPhase = 0;
  graph::Outline out;
  out.MirroredPolyline(points, numPoints, sumX, sumY, copies, copyCount, g.viewport.x1,
                       g.viewport.y1);
}

void FillPoly(uint16_t numPoints, const PointType* points) { FillPoly(numPoints, points, nullptr); }

void FillPoly(uint16_t numPoints, const PointType* points, const ExactPoint* exact) {
  if (!g.initialised || numPoints == 0 || points == nullptr) return;
  if (VectorTarget* v = graph::Vector()) {
    const std::vector<ExactPoint> pts = VectorPoints(numPoints, points, exact);
    v->Polygon(graph::CurrentPen(), pts.data(), pts.size());
  }
  g.patternPhase = 0;
  // The interior by scan lines, even-odd: a row meets an edge when it lies in the edge's
  // half-open row range, so that a vertex shared by two edges counts once.
  const graph::ClipRect clip = graph::Clip();
  int minY = points[0].y, maxY = points[0].y;
  for (uint16_t i = 1; i < numPoints; ++i) {
    minY = std::min<int>(minY, points[i].y);
    maxY = std::max<int>(maxY, points[i].y);
  }
  const int rowFrom = std::max(AbsY(minY), clip.y1), rowTo = std::min(AbsY(maxY), clip.y2);
  // The edges that are not horizontal, by the first row they meet; a row looks only at the
  // edges whose range has begun and not ended. The edges keep their direction, so that every
  // crossing is computed from the same end as it would be in the order of the points.
  struct Edge {
    int lo, hi;
    PointType a, b;
  };
  std::vector<Edge> edges;
  edges.reserve(numPoints);
  for (uint16_t i = 0; i < numPoints; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[i + 1 == numPoints ? 0 : i + 1];
    if (a.y == b.y) continue;
    edges.push_back({std::min<int>(a.y, b.y), std::max<int>(a.y, b.y), a, b});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.lo < r.lo; });
  std::vector<const Edge*> active;
  std::size_t nextEdge = 0;
  std::vector<double> crossings;
  for (int row = rowFrom; row <= rowTo; ++row) {
    crossings.clear();
    const int y = row - g.viewport.y1;
    while (nextEdge < edges.size() && edges[nextEdge].lo <= y) active.push_back(&edges[nextEdge++]);
    active.erase(
        std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->hi <= y; }),
        active.end());
    for (const Edge* e : active) {
      const PointType& a = e->a;
      const PointType& b = e->b;
      crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
      graph::FillSpan(AbsX(static_cast<int>(std::lround(crossings[k]))),
                      AbsX(static_cast<int>(std::lround(crossings[k + 1]))), row);
  }
  graph::Outline out;
  for (uint16_t i = 0; i < numPoints; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % numPoints];
    out.Segment(AbsX(a.x), AbsY(a.y), AbsX(b.x), AbsY(b.y));
  }
}

void FloodFill(int16_t x, int16_t y, uint16_t border) {
  if (!g.initialised) return;
  // The 4-connected region of pixels other than the border colour around the seed, inside the
  // clip rectangle. Every pixel is visited once, so a fill whose pattern paints the border
  // colour, or leaves gaps, still ends.
  const graph::ClipRect clip = graph::Clip();
  const int sx = AbsX(x), sy = AbsY(y);
  const int borderColour = graph::MaskColour(border);
  if (!clip.Contains(sx, sy) || graph::ScreenColour(sx, sy) == borderColour) return;
  const int w = clip.x2 - clip.x1 + 1, h = clip.y2 - clip.y1 + 1;
  std::vector<uint8_t> visited(static_cast<std::size_t>(w) * h, 0);
  auto seen = [&](int px, int py) -> uint8_t& {
    return visited[static_cast<std::size_t>(py - clip.y1) * w + (px - clip.x1)];
  };
  auto open = [&](int px, int py) {
    return !seen(px, py) && graph::ScreenColour(px, py) != borderColour;
  };
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{sx, sy}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > clip.x1 && open(left - 1, s.y)) --left;
    while (right < clip.x2 && open(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) seen(px, s.y) = 1;
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < clip.y1 || ny > clip.y2) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) stack.push_back({px, ny});
        inRun = o;
      }
    }
    // Painting only touches visited pixels, whose colour the search no longer reads.
    graph::FillSpan(left, right, s.y);
  }
}

}  // namespace platform
