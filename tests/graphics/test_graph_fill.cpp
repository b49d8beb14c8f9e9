// Bars, 3-D bars, filled polygons, flood fills and circles of the graphics library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/graph.h"
#include "test_graph_fixture.h"

namespace {

using namespace platform;
using orvtest::GraphTest;

// Both corners are inclusive and given in screen coordinates, whatever the viewport. Only colours
// other than 0 count, so a full 16 x 16 block gives 256 and pixels painted in colour 0 add
// nothing.
int LitCount(int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Display().GetPixel(x, y) != 0;
  return n;
}

TEST_F(GraphTest, BarFillsWithItsPatternAlignedToTheScreenAndIgnoresXor) {
  for (const uint16_t pattern : {WideDotFill, CloseDotFill, HatchFill, SlashFill}) {
    SCOPED_TRACE(pattern);
    // The same pattern through two viewports that are not 8-aligned gives the same pixels.
    orvtest::Scramble(5);
    SetFillStyle(pattern, 6);
    // The bars land on random colours, so a bar that honoured XORPut would leave mixed values and
    // fail the "0 or 6" check below.
    SetWriteMode(XORPut);
    // The origin (3, 5) puts this bar on screen columns 3 to 31 and rows 5 to 23, the same area as
    // the second bar, which is drawn from origin (0, 0).
    SetViewPort(3, 5, 31, 23, true);
    Bar(0, 0, 28, 18);
    const std::vector<int> first = orvtest::Snapshot();
    // The same seed restores the same background, so the whole-screen comparison also proves that
    // the pixels around the bar are untouched.
    orvtest::Scramble(5);
    SetViewPort(0, 0, 31, 23, true);
    Bar(3, 5, 31, 23);
    SetWriteMode(CopyPut);
    EXPECT_EQ(orvtest::Snapshot(), first);
    // Every pixel is the fill colour or the background 0, repeating every 8 pixels.
    for (int y = 5; y < 24; ++y)
      for (int x = 3; x < 32; ++x) {
        const int c = first[y * 32 + x];
        EXPECT_TRUE(c == 0 || c == 6);
        if (x + 8 < 32) {
          EXPECT_EQ(c, first[y * 32 + x + 8]);
        }
        if (y + 8 < 24) {
          EXPECT_EQ(c, first[(y + 8) * 32 + x]);
        }
      }
  }
  // Wide dots are sparser than close dots; neither is empty or solid.
  ClearDevice();
  // Each bar covers 16 x 16 pixels, two whole pattern periods each way, so the two counts compare
  // densities fairly.
  SetFillStyle(WideDotFill, 1);
  Bar(0, 0, 15, 15);
  SetFillStyle(CloseDotFill, 1);
  Bar(16, 0, 31, 15);
  const int wide = LitCount(0, 0, 15, 15), close = LitCount(16, 0, 31, 15);
  EXPECT_GT(wide, 0);
  EXPECT_LT(wide, close);
  EXPECT_LT(close, 256);
}

TEST_F(GraphTest, BarTakesCornersInAnyOrderAndEmptyFillClears) {
  orvtest::Scramble(2);
  SetFillStyle(SolidFill, 12);
  Bar(20, 15, 4, 3);
  // Columns 4 to 20 are 17 and rows 3 to 15 are 13. The count stays inside the bar because the
  // scrambled pixels around it are lit too.
  EXPECT_EQ(LitCount(4, 3, 20, 15), 17 * 13);
  for (int y = 3; y <= 15; ++y)
    for (int x = 4; x <= 20; ++x) ASSERT_EQ(Px(x, y), 12);
  // The fill colour stays 12, yet the bar must write 0 over its area.
  SetFillStyle(EmptyFill, 12);
  Bar(4, 3, 20, 15);
  EXPECT_EQ(LitCount(4, 3, 20, 15), 0);
}

TEST_F(GraphTest, Bar3DDrawsFrontFaceDepthEdgesAndOptionalTop) {
  for (const bool top : {true, false}) {
    SCOPED_TRACE(top);
    ClearDevice();
    SetFillStyle(SolidFill, 2);
    SetColor(15);
    // The corner (15, 20) moves to (23, 14), (15, 10) to (23, 4) and (4, 10) to (12, 4). The other
    // points checked on the slanted edges are midpoints, such as (19, 17).
    Bar3D(4, 10, 15, 20, 8, top);  // the depth goes 8 right and 8·3/4 = 6 up
    EXPECT_EQ(Px(8, 15), 2) << "front face filled";
    for (const auto& [x, y] : {std::pair{4, 10}, {15, 10}, {4, 20}, {15, 20}, {10, 20}, {4, 15}})
      EXPECT_EQ(Px(x, y), 15) << "front outline " << x << "," << y;
    EXPECT_EQ(Px(23, 14), 15) << "lower depth edge ends 8 right, 6 up";
    EXPECT_EQ(Px(19, 17), 15) << "lower depth edge";
    EXPECT_EQ(Px(23, 9), 15) << "back edge";
    // This corner is lit even without a top, because the vertical back edge from (23, 14) ends
    // here.
    EXPECT_EQ(Px(23, 4), 15) << "back edge reaches the top";
    EXPECT_EQ(Px(12, 4), top ? 15 : 0) << "upper left depth edge";
    EXPECT_EQ(Px(18, 4), top ? 15 : 0) << "back top edge";
    EXPECT_EQ(Px(8, 7), top ? 15 : 0) << "upper left depth edge";
    EXPECT_EQ(Px(19, 7), top ? 15 : 0) << "upper right depth edge";
    EXPECT_EQ(Px(14, 6), 0) << "the top face itself is not filled";
  }
}

TEST_F(GraphTest, FillPolyFillsTheInteriorEvenOddAndOutlinesIt) {
  SetFillStyle(SolidFill, 2);
  SetColor(15);
  const PointType square[] = {{4, 4}, {20, 4}, {20, 14}, {4, 14}};
  // FillPoly joins the last point to the first by itself, so the four corners are passed without
  // repeating one.
  FillPoly(4, square);
  for (int y = 4; y <= 14; ++y)
    for (int x = 4; x <= 20; ++x) {
      const bool edge = x == 4 || x == 20 || y == 4 || y == 14;
      ASSERT_EQ(Px(x, y), edge ? 15 : 2) << x << "," << y;
    }
  EXPECT_EQ(LitCount(0, 0, 31, 23), 17 * 11);

  ClearDevice();
  const PointType star[] = {{16, 1}, {22, 22}, {4, 8}, {28, 8}, {10, 22}};
  FillPoly(5, star);
  EXPECT_EQ(Px(16, 6), 2) << "the top point is inside";
  // Row 13 meets the edges at about x = 10.4, 12.6, 19.4 and 21.6. Pairing them fills the two arms
  // and leaves the gap from 12.6 to 19.4, where x = 16 lies.
  EXPECT_EQ(Px(16, 13), 0) << "the middle is crossed twice: outside by the even-odd rule";
  EXPECT_EQ(Px(1, 1), 0);
}

TEST_F(GraphTest, FillPolyIsClippedToTheViewport) {
  SetViewPort(8, 8, 23, 15, true);
  SetFillStyle(SolidFill, 3);
  SetColor(3);
  // In viewport coordinates the polygon surrounds the 16 x 8 viewport, so its outline is cut away
  // entirely and only the interior shows. Equal counts for the screen and the viewport mean that
  // nothing leaked.
  const PointType big[] = {{-100, -100}, {200, -100}, {200, 200}, {-100, 200}};
  FillPoly(4, big);
  EXPECT_EQ(LitCount(0, 0, 31, 23), 16 * 8);
  EXPECT_EQ(LitCount(8, 8, 23, 15), 16 * 8);
}

// Polygons of many edges that begin and end on different rows, cut by the top and bottom of
// the viewport: each row is filled between its crossings, paired in order of x (even-odd), and
// the outline lies over the interior.
TEST_F(GraphTest, FillPolyFillsEveryRowBetweenItsPairedCrossings) {
  Start(96, 64);
  std::vector<std::vector<PointType>> polygons;
  // The sector starts at its centre; the loop then adds an arc in 3-degree steps, with the sine
  // subtracted because y grows downwards. At a = 91 the arc reaches y = -8, above the viewport.
  std::vector<PointType> sector{{40, 30}}, zigzag, knot;
  for (int a = -20; a <= 200; a += 3)
    sector.push_back({static_cast<int16_t>(40 + std::lrint(45 * std::cos(a * 0.01745))),
                      static_cast<int16_t>(30 - std::lrint(38 * std::sin(a * 0.01745)))});
  for (int i = 0; i <= 16; ++i)
    zigzag.push_back(
        {static_cast<int16_t>(4 + 5 * i), static_cast<int16_t>(i % 2 ? 6 + i : 58 - 2 * i)});
  zigzag.push_back({90, 62});
  zigzag.push_back({2, 62});
  // Each step of 2.6928 radians is 3/7 of a turn, so the seven points make a star whose edges
  // cross one another.
  for (int i = 0; i < 7; ++i)
    knot.push_back({static_cast<int16_t>(48 + std::lrint(40 * std::cos(i * 2.6928))),
                    static_cast<int16_t>(32 + std::lrint(36 * std::sin(i * 2.6928)))});
  polygons = {sector, zigzag, knot};
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& poly = polygons[k];
    const auto n = static_cast<uint16_t>(poly.size());
    // The outline alone, on a cleared screen.
    ClearDevice();
    SetViewPort(0, 5, 95, 56, true);
    SetColor(9);
    // DrawPoly is given the first point again to close the outline, while FillPoly below gets the
    // n points alone.
    std::vector<PointType> closed = poly;
    closed.push_back(poly[0]);
    DrawPoly(static_cast<uint16_t>(closed.size()), closed.data());
    const std::vector<int> outline = orvtest::Snapshot();
    ClearDevice();
    SetViewPort(0, 5, 95, 56, true);
    SetFillStyle(SolidFill, 4);
    FillPoly(n, poly.data());
    for (int row = 0; row < 64; ++row) {
      // Polygon points are relative to the viewport, whose top is screen row 5. Its left is 0, so
      // x needs no shift.
      const int y = row - 5;
      std::vector<double> crossings;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const PointType a = poly[i], b = poly[(i + 1) % poly.size()];
        // The lower y counts and the higher does not, so a vertex where the outline passes on
        // downwards gives one crossing, not two, and the crossings stay even in number. Level
        // edges are skipped, which also avoids dividing by zero.
        if (a.y != b.y && y >= std::min(a.y, b.y) && y < std::max(a.y, b.y))
          crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (int x = 0; x < 96; ++x) {
        bool inside = false;
        // Both rounded ends belong to the span: crossings at 10.4 and 12.6 fill x = 10 to 13.
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2)
          inside |= x >= std::lround(crossings[c]) && x <= std::lround(crossings[c + 1]);
        inside &= row >= 5 && row <= 56;
        // The outline wins over the interior, so a pixel on both is expected to be 9, not 4.
        const int expected = outline[static_cast<std::size_t>(row * 96 + x)] ? 9 : inside ? 4 : 0;
        ASSERT_EQ(Px(x, row), expected) << x << "," << row;
      }
    }
  }
}

TEST_F(GraphTest, FloodFillStopsAtTheBorderColourAndPaintsOverOthers) {
  SetColor(4);
  Rectangle(5, 5, 20, 15);
  PutPixel(10, 10, 9);  // other colours inside are filled over
  Line(12, 6, 12, 14);  // a wall of the border colour splits the box
  const std::vector<int> before = orvtest::Snapshot();
  SetFillStyle(SolidFill, 2);
  FloodFill(8, 8, 4);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      // This is the part of the box left of the wall at x = 12. The right part, x = 13 to 19, must
      // keep its old pixels.
      const bool region = x >= 6 && x <= 11 && y >= 6 && y <= 14;
      EXPECT_EQ(Px(x, y), region ? 2 : before[y * 32 + x]) << x << "," << y;
    }
  // A seed on the border colour fills nothing.
  const std::vector<int> filled = orvtest::Snapshot();
  FloodFill(5, 5, 4);
  EXPECT_EQ(orvtest::Snapshot(), filled);
}

TEST_F(GraphTest, PatternedFloodFillInTheBorderColourEndsAndMatchesABar) {
  SetColor(4);
  Rectangle(2, 2, 29, 21);
  // Painted dots then look like border and the gaps stay 0, so screen colours alone cannot show
  // which pixels the fill has already handled. It must still end and reach the whole interior.
  SetFillStyle(CloseDotFill, 4);  // the fill paints the border colour itself
  FloodFill(15, 10, 4);
  const std::vector<int> flooded = orvtest::Snapshot();
  ClearDevice();
  SetColor(4);
  Rectangle(2, 2, 29, 21);
  // The bar covers just the inside of the rectangle. Because patterns are aligned to the screen,
  // it must give the same dots as the flood fill.
  Bar(3, 3, 28, 20);
  EXPECT_EQ(orvtest::Snapshot(), flooded);
}

TEST_F(GraphTest, FloodFillOfAnOpenRegionStopsAtTheViewportEdge) {
  SetViewPort(8, 6, 23, 17, true);
  SetColor(4);
  Line(4, 0, 4, 11);  // a wall across the viewport at screen column 12
  SetFillStyle(SolidFill, 2);
  // The seed is screen pixel (17, 11), right of the wall, so columns 8 to 11 must stay 0.
  FloodFill(9, 5, 4);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const int expected = x == 12 && y >= 6 && y <= 17                ? 4
                           : (x >= 13 && x <= 23 && y >= 6 && y <= 17) ? 2
                                                                       : 0;
      EXPECT_EQ(Px(x, y), expected) << x << "," << y;
    }
  // Without clipping the same fill runs on to the screen's edges but not past the wall.
  ClearDevice();
  SetViewPort(8, 6, 23, 17, false);
  // With the origin at row 6, this wall runs from screen row 0 to 23. A shorter one would let the
  // unclipped fill run round its end to the left side.
  Line(4, -6, 4, 17);
  FloodFill(9, 5, 4);
  EXPECT_EQ(Px(31, 0), 2);
  EXPECT_EQ(Px(31, 23), 2);
  EXPECT_EQ(Px(11, 10), 0);
}

TEST_F(GraphTest, CirclesAreRoundOnAVgaScreen) {
  SetAdapter(Adapter::Vga);
  StartAdapter();
  Circle(320, 240, 50);
  EXPECT_EQ(Px(370, 240), 15);
  EXPECT_EQ(Px(270, 240), 15);
  EXPECT_EQ(Px(320, 190), 15);
  EXPECT_EQ(Px(320, 290), 15);
  EXPECT_EQ(Px(371, 240), 0);
  EXPECT_EQ(Px(320, 189), 0);
  int lit = 0;
  for (int y = 180; y <= 300; ++y)
    for (int x = 260; x <= 380; ++x)
      if (Px(x, y)) {
        ++lit;
        EXPECT_NEAR(std::hypot(x - 320.0, y - 240.0), 50.0, 0.75) << x << "," << y;
      }
  // A one-pixel circle of radius 50 has about 4·√2·50 = 283 pixels, so this bound catches an
  // outline with large gaps.
  EXPECT_GT(lit, 250);
}

TEST_F(GraphTest, CirclesAreSquashedByTheAspectRatioOnEga) {
  SetAdapter(Adapter::Ega);
  StartAdapter();
  Circle(320, 175, 40);  // vertical radius 40·7750/10000 = 31
  EXPECT_EQ(Px(360, 175), 15);
  EXPECT_EQ(Px(280, 175), 15);
  EXPECT_EQ(Px(320, 144), 15);
  EXPECT_EQ(Px(320, 206), 15);
  // The circle spans rows 175 - 31 = 144 to 175 + 31 = 206, so the rows just beyond either end
  // must be blank.
  EXPECT_EQ(LitCount(250, 100, 390, 143), 0);
  EXPECT_EQ(LitCount(250, 207, 390, 250), 0);
}

TEST_F(GraphTest, ThickCirclesAreThreePixelsWideAndCirclesClip) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Circle(15, 11, 5);
  // The three pixels are centred on the radius: 5 - 1, 5 and 5 + 1.
  for (const int dx : {4, 5, 6}) EXPECT_EQ(Px(15 + dx, 11), 15) << dx;
  EXPECT_EQ(Px(15 + 3, 11), 0);
  EXPECT_EQ(Px(15 + 7, 11), 0);
  ClearDevice();
  SetLineStyle(SolidLn, 0, NormWidth);
  SetViewPort(10, 0, 31, 23, true);
  // The centre is screen column 10, so the right end shows at column 16 and the left end, column
  // 4, is cut off.
  Circle(0, 11, 6);  // half of it lies left of the viewport
  EXPECT_EQ(Px(16, 11), 15);
  EXPECT_EQ(Px(4, 11), 0);
  EXPECT_EQ(LitCount(0, 0, 9, 23), 0);
  // A radius of 0 still lights the centre pixel. The circle before it spans rows 5 to 17 and
  // cannot have lit row 0.
  Circle(0, 0, 0);
  EXPECT_EQ(Px(10, 0), 15);
}

}  // namespace
