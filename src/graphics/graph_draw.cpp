// Lines, outlines, filled shapes and flood fill of the graphics library.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "graphics/graph.h"
#include "graphics/graph_internal.h"

namespace platform {

namespace graph {

Outline::Outline()
    : clip_(Clip()),
      display_(Display()),
      xor_(g.writeMode == XORPut),
      colour_(g.colour),
      bytesPerRow_(static_cast<std::size_t>(display_.BytesPerRow())) {
  clip_.x2 = std::min(clip_.x2, display_.Width() - 1);
  clip_.y2 = std::min(clip_.y2, display_.Height() - 1);
  for (int p = 0; p < 4; ++p) {
    planes_[p] = display_.Plane(p);
    masks_[p] = (colour_ & (1 << p)) ? 0xFF : 0x00;
  }
}

Outline::~Outline() {
  if (plotted_) display_.Touch();
  if (!xor_ || pixels_.empty()) return;
  std::sort(pixels_.begin(), pixels_.end());
  pixels_.erase(std::unique(pixels_.begin(), pixels_.end()), pixels_.end());
  DisplayMemory& d = Display();
  const uint32_t w = static_cast<uint32_t>(g.width);
  for (const uint32_t p : pixels_)
    d.XorPixel(static_cast<int>(p % w), static_cast<int>(p / w), colour_);
}

void Outline::Segment(int x1, int y1, int x2, int y2, bool skipStart) {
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
  if (std::max(x1, x2) + halfX < clip_.x1 || std::min(x1, x2) - halfX > clip_.x2 ||
      std::max(y1, y2) + halfY < clip_.y1 || std::min(y1, y2) - halfY > clip_.y2)
    return;
  const int major1 = xMajor ? x1 : y1, majorStep = xMajor ? sx : sy;
  const int low = xMajor ? clip_.x1 : clip_.y1, high = xMajor ? clip_.x2 : clip_.y2;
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
          Plot(major, minor);
        else
          Plot(minor, major);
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
  if (numPoints == 1)
    out.Segment(AbsX(points[0].x), AbsY(points[0].y), AbsX(points[0].x), AbsY(points[0].y));
  // Each piece after the first starts on the pixel the piece before ended on, at the same place
  // of the line style, and draws it again only when the line is thick. A piece of normal width
  // to a neighbouring pixel (most pieces of a field line) then draws just its end, where the
  // style says so; a piece that stays on its pixel draws nothing.
  const bool thin = g.line.thickness != ThickWidth;
  for (uint16_t i = 1; i < numPoints; ++i) {
    const int dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
    if (i > 1 && thin && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
      if (dx == 0 && dy == 0) continue;
      const int phase = g.patternPhase = (g.patternPhase + 1) & 15;
      if ((g.linePattern >> (15 - phase)) & 1) out.Plot(AbsX(points[i].x), AbsY(points[i].y));
      continue;
    }
    out.Segment(AbsX(points[i - 1].x), AbsY(points[i - 1].y), AbsX(points[i].x), AbsY(points[i].y),
                i > 1);
  }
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
