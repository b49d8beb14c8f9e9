// Pictures as SVG: the polylines of a vector picture lie over the pixels of the same picture,
// and they run through the traced points before rounding, so that along every field line the
// flux function of the dipole keeps its value far more closely than the pixels can; the paper
// colours give a white picture with dark lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "field/dipole_field.h"
#include "formats/svg_picture.h"
#include "machine/display.h"
#include "picture/curves.h"
#include "picture/field_line.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "plot/views.h"
#include "shell/render.h"
#include "shell/shell_state.h"
#include "shell_fixture.h"
#include "state/sim_state.h"
#include "ui/screen.h"

namespace shelltest {
namespace {

using real = long double;

struct Polyline {
  uint32_t colour;
  std::vector<std::pair<real, real>> points;
};

uint32_t Hex(const std::string& text) {
  return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

std::vector<Polyline> Polylines(const std::string& svg) {
  std::vector<Polyline> out;
  static const std::string start = "<polyline points=\"", stroke = " stroke=\"#";
  for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const std::size_t first = at + start.size(), last = svg.find('"', first);
    const std::size_t end = svg.find('>', last);
    const std::size_t colour = svg.find(stroke, last);
    if (last == std::string::npos || end == std::string::npos || colour == std::string::npos ||
        colour > end)
      continue;
    Polyline line{Hex(svg.substr(colour + stroke.size(), 6)), {}};
    const std::string points = svg.substr(first, last - first);
    const char* p = points.c_str();
    double x, y;
    int used;
    while (std::sscanf(p, "%lf,%lf%n", &x, &y, &used) == 2) {
      line.points.emplace_back(x, y);
      p += used;
    }
    out.push_back(std::move(line));
  }
  return out;
}

// The flux function sin²θ·(p/r + ṗ/c) of the dipole at the retarded time, at distance a from the
// dipole's axis and height b along it.
real Flux(real t, real a, real b) {
  const real omega = 6544984.694978736L, c = 3e8L;
  const real r = std::sqrt(a * a + b * b), tau = t - r / c;
  const real p = 100 * std::cos(omega * tau), pDot = -100 * omega * std::sin(omega * tau);
  return a * a / (r * r) * (p / r + pDot / c);
}

class RenderSvgTest : public ShellTest {
 protected:
  struct Picture {
    std::string svg;
    shell::ScreenPicture png;
  };

  Picture Render(const shell::PictureRequest& request, bool paper = false) {
    platform::CloseGraph();
    backend.dryPolls = 0;
    FreshRun();
    StartProgram();
    platform::SvgPicture svg;
    {
      shell::VectorRecording recording(svg);
      shell::DrawRequestedPicture(request);
    }
    return {svg.Svg(shell::PictureFrame(false, paper)), shell::CaptureScreen(false, paper)};
  }

  static uint32_t ScreenRgb(int colour) { return platform::ScreenColours()[colour]; }
};

shell::PictureRequest Request(int16_t range, bool view3D, bool curves, bool flow, int32_t step,
                              bool half = false) {
  shell::PictureRequest r;
  r.range = range;
  r.view3D = view3D;
  r.curves = curves;
  r.flow = flow;
  r.step = step;
  r.half = half;
  return r;
}

struct Case {
  const char* what;
  shell::PictureRequest request;
};

const Case kCases[] = {
    {"2-D, range 1, three steps", Request(1, false, false, false, 3)},
    {"2-D, range 4", Request(4, false, false, false, 1)},
    {"2-D with the curves, range 2", Request(2, false, true, false, 5)},
    {"2-D with the energy flow (dotted lines)", Request(1, false, false, true, 2)},
    {"3-D, range 1", Request(1, true, false, false, 4)},
    {"3-D with the curves, range 4", Request(4, true, true, false, 7)},
    {"half plane, range 1", Request(1, false, false, false, 3, true)},
    {"half plane with the curves, range 4", Request(4, false, true, false, 6, true)},
    {"half plane with the energy flow, range 2", Request(2, false, false, true, 2, true)},
};

TEST_F(RenderSvgTest, PolylinesLieOverThePixelsOfTheirColour) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Picture pic = Render(c.request);
    const std::vector<Polyline> lines = Polylines(pic.svg);
    const uint32_t sense1 = ScreenRgb(ui::terminal.colours.fieldLineColour1);
    const uint32_t sense2 = ScreenRgb(ui::terminal.colours.fieldLineColour2);
    // Dotted lines leave gaps of two pixels: a vertex in a gap is within one pixel of the gap's
    // ends.
    const int reach = c.request.flow ? 2 : 1;
    int fieldLines = 0, vertices = 0, missed = 0;
    for (const Polyline& line : lines) {
      // The field lines are drawn last; what was drawn before them (curves, labels, frame) is
      // partly painted over by what follows.
      if (line.colour != sense1 && line.colour != sense2) continue;
      ++fieldLines;
      for (const auto& [x, y] : line.points) {
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        // At the edges the pixels of a copy may lie just outside the picture.
        if (px < 1 || py < 1 || px >= pic.png.width - 1 || py >= pic.png.height - 1) continue;
        ++vertices;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            const int qx = px + dx, qy = py + dy;
            if (qx < 0 || qy < 0 || qx >= pic.png.width || qy >= pic.png.height) continue;
            near = pic.png.rgb[static_cast<std::size_t>(qy) * pic.png.width + qx] == line.colour;
          }
        missed += !near;
      }
    }
    EXPECT_GT(fieldLines, 10);
    EXPECT_GT(vertices, 1000);
    EXPECT_EQ(missed, 0);
  }
}

// Whether a line has a pixel in the picture: lines traced from start points beyond its edge may
// stay outside it with all their copies.
bool InPicture(const field::FieldLine& line, const shell::ScreenPicture& png) {
  for (const platform::PointType& p : line.ownPoints) {
    if (p.x >= 0 && p.y >= 0 && p.x < png.width && p.y < png.height) return true;
  }
  return false;
}

TEST_F(RenderSvgTest, EveryDrawnCopyOfAFieldLineIsOnePolylineThroughAllItsPoints) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Picture pic = Render(c.request);
    // The copies drawn of each line in 2-D: the traced line and its mirror image at the axis,
    // both again on the other side of the dipole; beside the curves only the latter two, in
    // the half plane only the former two, or with the curves the traced line alone. In 3-D
    // the two walls, the first not with the curves.
    const int copies =
        c.request.view3D
            ? (state::settings.showCurves ? 0 : 1) + (state::settings.mirrorLines ? 1 : 0)
            : (state::settings.mirrorLines ? 2 : 0) + (!state::settings.showCurves   ? 2
                                                       : state::settings.mirrorLines ? 0
                                                                                     : 1);
    std::multiset<std::size_t> expected, found;
    field::pictureLines.lines.ForEach([&](const field::FieldLine& line) {
      if (line.storedCount > 0 && InPicture(line, pic.png))
        for (int k = 0; k < copies; ++k) expected.insert(line.storedCount);
    });
    const uint32_t sense1 = ScreenRgb(ui::terminal.colours.fieldLineColour1);
    const uint32_t sense2 = ScreenRgb(ui::terminal.colours.fieldLineColour2);
    for (const Polyline& line : Polylines(pic.svg))
      // The energy-flow marks are strokes of two points each, whatever their colour.
      if ((line.colour == sense1 || line.colour == sense2) && line.points.size() > 2)
        found.insert(line.points.size());
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(found, expected);
  }
}

// How far, in pixels, a point of the picture lies from the contour of the flux function through
// the start of its line: the difference of the flux over its gradient on the screen. map takes
// (a, b) of the field plane to the screen.
template <typename Map>
real ContourDistance(real t, real a, real b, real flux0, Map map) {
  const real ha = 1e-4L * std::max<real>(1, std::fabs(a)),
             hb = 1e-4L * std::max<real>(1, std::fabs(b));
  const real fa = (Flux(t, a + ha, b) - Flux(t, a - ha, b)) / (2 * ha);
  const real fb = (Flux(t, a, b + hb) - Flux(t, a, b - hb)) / (2 * hb);
  const auto [xa1, ya1] = map(a + ha, b);
  const auto [xa0, ya0] = map(a - ha, b);
  const auto [xb1, yb1] = map(a, b + hb);
  const auto [xb0, yb0] = map(a, b - hb);
  // The screen's derivatives of (a, b), and from them the flux's gradient on the screen.
  const real j11 = (xa1 - xa0) / (2 * ha), j12 = (xb1 - xb0) / (2 * hb);
  const real j21 = (ya1 - ya0) / (2 * ha), j22 = (yb1 - yb0) / (2 * hb);
  const real det = j11 * j22 - j12 * j21;
  const real gx = (fa * j22 - fb * j21) / det, gy = (fb * j11 - fa * j12) / det;
  return std::fabs(Flux(t, a, b) - flux0) / std::hypot(gx, gy);
}

// The point (a, b) of the field plane that map takes to the screen point (x, y), found by
// Newton's method from the guess.
template <typename Map>
bool Invert(Map map, real x, real y, real& a, real& b) {
  for (int i = 0; i < 40; ++i) {
    const auto [fx, fy] = map(a, b);
    const real ex = fx - x, ey = fy - y;
    if (std::hypot(ex, ey) < 1e-9L) return true;
    const real h = 1e-3L;
    const auto [ax, ay] = map(a + h, b);
    const auto [bx, by] = map(a, b + h);
    const real j11 = (ax - fx) / h, j12 = (bx - fx) / h, j21 = (ay - fy) / h, j22 = (by - fy) / h;
    const real det = j11 * j22 - j12 * j21;
    a -= (ex * j22 - ey * j12) / det;
    b -= (ey * j11 - ex * j21) / det;
  }
  const auto [fx, fy] = map(a, b);
  return std::hypot(fx - x, fy - y) < 1e-6L;
}

TEST_F(RenderSvgTest, FieldLinesFollowTheContoursOfTheFluxFunction) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Picture pic = Render(c.request);
    const real t = state::settings.simTime;
    const uint32_t sense1 = ScreenRgb(ui::terminal.colours.fieldLineColour1);
    const uint32_t sense2 = ScreenRgb(ui::terminal.colours.fieldLineColour2);
    const auto& w = plot::views.plotWindow;
    const auto& v = plot::views.view3d;
    // Positions in the picture are pixel centres plus one half.
    auto plane = [&](real a, real b) {
      const platform::ExactPoint p = w.ToScreenExact(a, b);
      return std::pair<real, real>{p.x + 0.5L, p.y + 0.5L};
    };
    // The two walls of the 3-D picture: the field plane and its copy turned by 20 degrees.
    auto wall = [&](bool turned) {
      return [&, turned](real a, real b) {
        const platform::ExactPoint p =
            turned ? v.ProjectExact(a * field::turnCos, a * field::turnSin, b)
                   : v.ProjectExact(0, a, b);
        return std::pair<real, real>{p.x + 0.5L, p.y + 0.5L};
      };
    };
    const real dipoleX = c.request.view3D ? v.ProjectExact(0, 0, 0).x + 0.5L : 0;
    const bool turnedOnRight =
        v.ProjectExact(100 * field::turnCos, 100 * field::turnSin, 0).x + 0.5L > dipoleX;
    real worst = 0, worstRounded = 0;
    int checked = 0;
    for (const Polyline& line : Polylines(pic.svg)) {
      if (line.colour != sense1 && line.colour != sense2) continue;
      real flux0 = 0, a = 0, b = 0;
      bool first = true;
      for (const auto& [x, y] : line.points) {
        bool found;
        if (!c.request.view3D) {
          a = (x - 0.5L - w.offsetX) / w.scaleX;
          b = (w.offsetY - (y - 0.5L)) / w.scaleY;
          found = true;
        } else {
          const auto map = wall((x > dipoleX) == turnedOnRight);
          if (first) {
            a = state::View().xHalfRange / 2.0L;
            b = 10;
          }
          found = Invert(map, x, y, a, b);
        }
        ASSERT_TRUE(found) << x << ", " << y;
        // A line ends within 5 m of the dipole, where the field and the flux are singular.
        if (std::hypot(a, b) < 5) continue;
        if (first) {
          flux0 = Flux(t, a, b);
          first = false;
          continue;
        }
        const real d = !c.request.view3D
                           ? ContourDistance(t, a, b, flux0, plane)
                           : ContourDistance(t, a, b, flux0, wall((x > dipoleX) == turnedOnRight));
        worst = std::max(worst, d);
        ++checked;
        // The same point rounded to its pixel, as a raster picture has it.
        const real rx = std::floor(x) + 0.5L, ry = std::floor(y) + 0.5L;
        real ra = a, rb = b;
        if (!c.request.view3D) {
          ra = (rx - 0.5L - w.offsetX) / w.scaleX;
          rb = (w.offsetY - (ry - 0.5L)) / w.scaleY;
          worstRounded = std::max(worstRounded, ContourDistance(t, ra, rb, flux0, plane));
        } else {
          const auto map = wall((x > dipoleX) == turnedOnRight);
          ASSERT_TRUE(Invert(map, rx, ry, ra, rb)) << rx << ", " << ry;
          worstRounded = std::max(worstRounded, ContourDistance(t, ra, rb, flux0, map));
        }
      }
    }
    EXPECT_GT(checked, 500);
    EXPECT_LT(worst, 0.05L);
    // Rounded to their pixels the same points leave their contours by far more: the measure
    // sees what rounding does.
    EXPECT_GT(worstRounded, 0.3L);
    RecordProperty(c.what, std::to_string(static_cast<double>(worst)) + " (rounded " +
                               std::to_string(static_cast<double>(worstRounded)) + ")");
  }
}

TEST_F(RenderSvgTest, CurvesRunThroughTheirValuesBeforeRounding) {
  for (const Case& c : kCases) {
    if (!c.request.curves) continue;
    SCOPED_TRACE(c.what);
    const Picture pic = Render(c.request);
    const auto& w = plot::views.plotWindow;
    const auto& v = plot::views.view3d;
    const uint32_t e = ScreenRgb(ui::terminal.colours.curveEColour),
                   b = ScreenRgb(ui::terminal.colours.curveBColour);
    // The world point (a, value) of a curve, a along the axis: E stands in the field plane, B is
    // drawn obliquely in 2-D and across the axis in 3-D. Positions are pixel centres plus one half.
    auto mapOf = [&](bool isE) {
      return [&, isE](real a, real value) {
        const platform::ExactPoint p =
            c.request.view3D ? (isE ? v.ProjectExact(0, a, value) : v.ProjectExact(-value, a, 0))
                             : (isE ? w.ToScreenExact(a, value) : w.ObliqueExact(a, value));
        return std::pair<real, real>{p.x + 0.5L, p.y + 0.5L};
      };
    };
    // The curve's value at a metres along the axis, in metres of the picture.
    auto valueAt = [&](bool isE, int32_t a) {
      const int16_t range = state::settings.rangeCode;
      if (!isE)
        return (c.request.view3D ? field::CurveScale3D(range) : field::CurveScaleB(range)) *
               field::MagneticField(state::settings.simTime, a, 0);
      real magnitude, ex, ey;
      field::DipoleField(state::settings.simTime, a, 0, magnitude, ex, ey);
      return (c.request.view3D ? field::CurveScale3D(range) : field::CurveScaleE(range)) * ey;
    };
    int vertices[2] = {0, 0};
    real worst = 0, worstRounded = 0;
    for (const Polyline& line : Polylines(pic.svg)) {
      if (line.colour != e && line.colour != b) continue;
      const bool isE = line.colour == e;
      const auto map = mapOf(isE);
      // The curves are sampled at every whole metre along the axis. A run of vertices one metre
      // apart is a stretch of a curve; the axes, the arrows, the frame and the rings of the 3-D
      // picture in the same colours are not.
      std::vector<std::pair<int32_t, std::pair<real, real>>> run;
      auto take = [&] {
        if (run.size() >= 8)
          for (const auto& [at, vertex] : run) {
            const real exact = valueAt(isE, at);
            const auto [ex, ey] = map(at, exact);
            worst = std::max(worst, std::hypot(vertex.first - ex, vertex.second - ey));
            const auto [rx, ry] = map(at, std::round(exact));
            worstRounded = std::max(worstRounded, std::hypot(rx - ex, ry - ey));
            ++vertices[isE];
          }
        run.clear();
      };
      real a = state::View().xHalfRange / 2.0L, value = 0;
      for (const auto& [x, y] : line.points) {
        if (!Invert(map, x, y, a, value)) {
          take();
          a = state::View().xHalfRange / 2.0L;
          value = 0;
          continue;
        }
        const int32_t at = static_cast<int32_t>(std::lrint(a));
        const bool sample = std::fabs(a - at) < 0.1L;
        if (!sample || (!run.empty() && at != run.back().first + 1)) take();
        if (sample) run.push_back({at, {x, y}});
      }
      take();
    }
    EXPECT_GT(vertices[1], 200) << "E";
    EXPECT_GT(vertices[0], 200) << "B";
    // The vertices are written to 0.001 px.
    EXPECT_LT(worst, 0.002L);
    // Values rounded to whole metres, as for the pixels, would lie visibly farther off.
    EXPECT_GT(worstRounded, 0.02L);
    RecordProperty(c.what, std::to_string(static_cast<double>(worst)) + " (rounded " +
                               std::to_string(static_cast<double>(worstRounded)) +
                               "), vertices E " + std::to_string(vertices[1]) + ", B " +
                               std::to_string(vertices[0]));
  }
}

TEST_F(RenderSvgTest, PictureDrawnAnewKeepsTheLinesAddedByAClick) {
  Render(Request(1, false, false, false, 2));
  auto starts = [] {
    std::multiset<real> out;
    field::pictureLines.lines.ForEach(
        [&](const field::FieldLine& line) { out.insert(line.startX); });
    return out;
  };
  const std::multiset<real> composed = starts();
  field::AddLineThrough(60.2L, 39.8L);
  field::AddLineThrough(-30, 150);
  const std::multiset<real> withClicks = starts();
  ASSERT_EQ(withClicks.size(), composed.size() + 2);
  const real instant = state::settings.simTime;

  const std::string svg = shell::RedrawnPictureSvg();
  EXPECT_EQ(starts(), withClicks);
  EXPECT_EQ(state::settings.simTime, instant);
  // Four copies of every line in the picture, the added ones among them.
  const shell::ScreenPicture png = shell::CaptureScreen(false);
  std::size_t inPicture = 0;
  field::pictureLines.lines.ForEach(
      [&](const field::FieldLine& line) { inPicture += InPicture(line, png); });
  const std::size_t last = field::pictureLines.lines.size() - 1;
  ASSERT_TRUE(InPicture(field::pictureLines.lines[last], png) &&
              InPicture(field::pictureLines.lines[last - 1], png));
  const uint32_t sense1 = ScreenRgb(ui::terminal.colours.fieldLineColour1);
  const uint32_t sense2 = ScreenRgb(ui::terminal.colours.fieldLineColour2);
  std::size_t fieldLines = 0;
  for (const Polyline& line : Polylines(svg))
    fieldLines += line.colour == sense1 || line.colour == sense2;
  EXPECT_EQ(fieldLines, 4 * inPicture);
}

TEST_F(RenderSvgTest, PaperColoursGiveAWhitePictureWithDarkLines) {
  auto luminance = [](uint32_t rgb) {
    return 0.299 * (rgb >> 16 & 255) + 0.587 * (rgb >> 8 & 255) + 0.114 * (rgb & 255);
  };
  for (const Case& c : {kCases[0], kCases[3], kCases[4]}) {
    SCOPED_TRACE(c.what);
    const Picture pic = Render(c.request, true);
    const std::array<uint32_t, 16> paper = platform::PaperColours(false);
    // The PNG: white where the screen is black, field lines dark, and nowhere black areas.
    const platform::DisplayMemory& d = platform::Display();
    const ui::ScreenArea& area = ui::terminal.screenAreas[1];
    int light = 0, blackBlocks = 0;
    auto dark = [&](int x, int y) {
      return luminance(pic.png.rgb[static_cast<std::size_t>(y) * pic.png.width + x]) < 60;
    };
    for (int y = 0; y < pic.png.height; ++y)
      for (int x = 0; x < pic.png.width; ++x) {
        const int index = d.GetPixel(x + area.x1, y + area.y1);
        const uint32_t rgb = pic.png.rgb[static_cast<std::size_t>(y) * pic.png.width + x];
        ASSERT_EQ(rgb, paper[index]);
        light += luminance(rgb) > 200;
        // A dark area: a block of 10 x 10 dark pixels (where many lines meet at the dipole
        // they come close to that).
        if (x + 10 > pic.png.width || y + 10 > pic.png.height) continue;
        bool block = true;
        for (int k = 0; k < 100 && block; ++k) block = dark(x + k % 10, y + k / 10);
        blackBlocks += block;
      }
    EXPECT_EQ(paper[0], 0xFFFFFFu);
    EXPECT_GT(luminance(paper[ui::terminal.colours.solidFillColour]), 200);
    EXPECT_GT(light, pic.png.width * pic.png.height * 9 / 10);
    EXPECT_EQ(blackBlocks, 0);
    EXPECT_LT(luminance(paper[ui::terminal.colours.fieldLineColour1]), 110);
    EXPECT_LT(luminance(paper[ui::terminal.colours.fieldLineColour2]), 110);
    // The two senses still differ in grey.
    EXPECT_GT(std::fabs(luminance(paper[ui::terminal.colours.fieldLineColour1]) -
                        luminance(paper[ui::terminal.colours.fieldLineColour2])),
              40);
    // The SVG: a white ground and every polyline dark.
    EXPECT_NE(pic.svg.find("<rect width=\"640\" height=\"444\" fill=\"#ffffff\"/>"),
              std::string::npos);
    const std::vector<Polyline> lines = Polylines(pic.svg);
    ASSERT_FALSE(lines.empty());
    for (const Polyline& line : lines)
      EXPECT_LT(luminance(line.colour), 140) << std::hex << line.colour;
  }
}

// On paper the sense drawn light green on the screen is dark blue and the one drawn light cyan
// a reddish brown, in the PNG and in the SVG alike, as README tells a worksheet's reader.
TEST_F(RenderSvgTest, PaperColoursOfTheTwoSensesAreBlueForGreenAndBrownForCyan) {
  const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 255); };
  const auto count = [](const std::vector<Polyline>& lines, uint32_t colour) {
    return std::count_if(lines.begin(), lines.end(),
                         [colour](const Polyline& l) { return l.colour == colour; });
  };
  for (const Case& c : {kCases[0], kCases[4]}) {
    SCOPED_TRACE(c.what);
    const std::vector<Polyline> onScreen = Polylines(Render(c.request).svg);
    const Picture printed = Render(c.request, true);
    const std::vector<Polyline> onPaper = Polylines(printed.svg);

    const std::array<uint32_t, 16> screen = platform::ScreenColours();
    const std::array<uint32_t, 16> paper = platform::PaperColours(false);
    const uint16_t green = ui::terminal.colours.fieldLineColour1,
                   cyan = ui::terminal.colours.fieldLineColour2;
    ASSERT_GT(channel(screen[green], 8), channel(screen[green], 0) + 60) << "green on the screen";
    ASSERT_GT(channel(screen[cyan], 0), channel(screen[cyan], 16) + 60) << "cyan on the screen";
    const uint32_t blue = paper[green], brown = paper[cyan];
    EXPECT_GT(channel(blue, 0), channel(blue, 16) + 60) << std::hex << blue;
    EXPECT_GT(channel(brown, 16), channel(brown, 0) + 60) << std::hex << brown;

    ASSERT_GT(count(onScreen, screen[green]), 0);
    ASSERT_GT(count(onScreen, screen[cyan]), 0);
    EXPECT_EQ(count(onPaper, blue), count(onScreen, screen[green]));
    EXPECT_EQ(count(onPaper, brown), count(onScreen, screen[cyan]));
    const platform::DisplayMemory& d = platform::Display();
    const ui::ScreenArea& area = ui::terminal.screenAreas[1];
    int greenPixels = 0, cyanPixels = 0;
    for (int y = 0; y < printed.png.height; ++y)
      for (int x = 0; x < printed.png.width; ++x) {
        const int index = d.GetPixel(x + area.x1, y + area.y1);
        const uint32_t rgb = printed.png.rgb[static_cast<std::size_t>(y) * printed.png.width + x];
        if (index == green) greenPixels += rgb == blue;
        if (index == cyan) cyanPixels += rgb == brown;
      }
    EXPECT_GT(greenPixels, 100);
    EXPECT_GT(cyanPixels, 100);
  }
}

}  // namespace
}  // namespace shelltest
