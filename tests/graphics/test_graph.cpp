// Start-up, adapters, drawing state, viewports, clipping and lines of the graphics library.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/graph.h"
#include "graphics/vector_target.h"
#include "test_graph_fixture.h"

namespace {

using namespace platform;
using orvtest::GraphTest;

// One adapter with the driver, mode and limits it must report; maxX and maxY are the last column
// and row, one less than the size the backend is asked for.
struct AdapterCase {
  Adapter adapter;
  int16_t driver, mode, maxX, maxY, maxColour;
  uint16_t xasp, yasp;
};

TEST_F(GraphTest, AdaptersReportTheirDriverModeSizeColoursAndAspect) {
  const AdapterCase cases[] = {
      {Adapter::Vga, VGA, VGAHi, 639, 479, 15, 10000, 10000},
      {Adapter::Ega, EGA, EGAHi, 639, 349, 15, 7750, 10000},
      {Adapter::EgaMono, EGA, EGAMonoHi, 639, 349, 1, 7750, 10000},
      {Adapter::Herc, HercMono, HercMonoHi, 719, 347, 1, 7500, 10000},
  };
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    SetAdapter(c.adapter);
    // Detect leaves the choice to InitGraph, which hands the driver and mode it took back through
    // these two variables.
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(GetGraphMode(), c.mode);
    EXPECT_EQ(GetMaxX(), c.maxX);
    EXPECT_EQ(GetMaxY(), c.maxY);
    EXPECT_EQ(GetMaxColor(), c.maxColour);
    uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(xasp, yasp);
    EXPECT_EQ(xasp, c.xasp);
    EXPECT_EQ(yasp, c.yasp);
    EXPECT_EQ(backend.lastWidth, c.maxX + 1);
    EXPECT_EQ(backend.lastHeight, c.maxY + 1);
    EXPECT_EQ(Display().Width(), c.maxX + 1);
    // A plane row is rounded up to whole bytes: maxX 639 gives 647 / 8 = 80, 719 gives 90. The
    // rows number 20 more than the screen shows, so the VGA plane has 80 * 500 = 40000 bytes.
    EXPECT_EQ(Display().PlaneBytes(), static_cast<std::size_t>((c.maxX + 8) / 8) * (c.maxY + 21));
    EXPECT_EQ(DisplayTwoColours(), c.maxColour == 1);
    EXPECT_TRUE(GraphicsActive());
  }
}

TEST_F(GraphTest, CustomScreenHasAnySizeAndTwoColoursOnRequest) {
  Start(50, 30, true);
  EXPECT_EQ(GetMaxX(), 49);
  EXPECT_EQ(GetMaxY(), 29);
  EXPECT_EQ(GetMaxColor(), 1);
  EXPECT_EQ(GetGraphMode(), EGAMonoHi);
  // Colours are cut to what the screen holds.
  SetColor(14);
  // Only the lowest bit of a colour is left on this screen: 14 is even and becomes 0, 15 is odd
  // and becomes 1.
  EXPECT_EQ(GetColor(), 0);
  SetColor(15);
  EXPECT_EQ(GetColor(), 1);
  PutPixel(3, 3, 15);
  EXPECT_EQ(GetPixel(3, 3), 1);
  EXPECT_EQ(Px(3, 3), 1);
}

TEST_F(GraphTest, FailedScreenOpeningIsReportedWithTheBackendsReason) {
  CloseGraph();
  backend.failWith = "no display: DISPLAY is not set";
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  // Kept in a variable because GraphResult clears the stored code as it returns it; the message
  // further down still needs it.
  const int16_t result = GraphResult();
  EXPECT_EQ(result, grNotDetected);
  EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
  EXPECT_LT(driver, 0);
  EXPECT_FALSE(GraphicsActive());
  const std::string message = GraphErrorMsg(result);
  EXPECT_NE(message.find("Graphics hardware not detected"), std::string::npos) << message;
  EXPECT_NE(message.find("no display: DISPLAY is not set"), std::string::npos) << message;
  // Drawing without graphics does nothing and does not crash.
  Line(0, 0, 10, 10);
  FloodFill(1, 1, 3);
  OutTextXY(0, 0, "x");
}

TEST_F(GraphTest, ErrorMessagesAreDistinctPerCode) {
  // -77 is none of the named codes, yet it too must get a message, and one that no named code has.
  const int16_t codes[] = {grOk,           grNoInitGraph,   grNotDetected,
                           grFileNotFound, grInvalidDriver, grNoLoadMem,
                           grInvalidMode,  grError,         -77};
  std::vector<std::string> seen;
  for (const int16_t code : codes) {
    const std::string m = GraphErrorMsg(code);
    EXPECT_FALSE(m.empty());
    for (const std::string& other : seen) EXPECT_NE(m, other);
    seen.push_back(m);
  }
}

TEST_F(GraphTest, RegistersOnlyTheDriversTheProgramCarries) {
  EXPECT_EQ(RegisterBGIdriver(EgaVgaDriver), VGA);
  EXPECT_EQ(RegisterBGIdriver(HercDriver), HercMono);
  // Success gives back the driver number and records no error; the refusals below both return the
  // error code and leave it for GraphResult.
  EXPECT_EQ(GraphResult(), grOk);
  static const unsigned char foreign[] = "pk\x08\x08 BGI Device Driver";
  EXPECT_EQ(RegisterBGIdriver(foreign), grInvalidDriver);
  EXPECT_EQ(RegisterBGIdriver(nullptr), grInvalidDriver);
  EXPECT_EQ(GraphResult(), grInvalidDriver);
}

TEST_F(GraphTest, ExplicitDriverMustMatchTheAdapter) {
  CloseGraph();
  int16_t driver = HercMono, mode = HercMonoHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grNotDetected);
  // Both variables are set again before each try, since InitGraph takes them by reference and a
  // failed start can change them, as the negative driver after a failed opening shows.
  driver = VGA;
  mode = EGAHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grInvalidMode);
  driver = VGA;
  mode = VGAHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk);
}

// RestoreCrtMode already closes the backend's screen, so both CloseGraph calls after it find
// nothing open and must not close it again.
TEST_F(GraphTest, ScreenIsClosedOnceHoweverTextModeIsRestored) {
  EXPECT_EQ(backend.opened, 1);
  RestoreCrtMode();
  EXPECT_FALSE(GraphicsActive());
  CloseGraph();
  CloseGraph();
  EXPECT_EQ(backend.closed, 1);
}

// A target that records nothing: only whether one is set matters here.
class NoVectors : public VectorTarget {
 public:
  void Path(const VectorPen&, const ExactPoint*, std::size_t, bool, bool) override {}
  void Polygon(const VectorPen&, const ExactPoint*, std::size_t) override {}
  void Box(const VectorPen&, int, int, int, int) override {}
  void Ellipse(const VectorPen&, ExactPoint, real, real) override {}
  void Pixel(const VectorPen&, int, int, uint16_t) override {}
  void Text(const VectorPen&, int, int, int, std::string_view) override {}
  void Clear(int, int, int, int) override {}
};

TEST_F(GraphTest, ResetClosesTheScreenAndGivesBackTheLibraryOfAFreshStart) {
  // This object dies with the test, so the library must not keep its address after the reset. The
  // settings below are moved off their defaults first, or the later checks would prove nothing.
  NoVectors vectors;
  SetVectorTarget(&vectors);
  SetViewPort(2, 2, 10, 10, false);
  SetColor(3);
  SetLineStyle(DottedLn, 0, ThickWidth);
  SetFillStyle(HatchFill, 2);
  SetWriteMode(XORPut);
  SetTextStyle(DefaultFont, HorizDir, 3);
  MoveTo(4, 5);
  ResetGraphics();
  EXPECT_EQ(backend.closed, 1);
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(CurrentAdapter(), Adapter::Vga);
  EXPECT_EQ(CurrentVectorTarget(), nullptr);
  // With graphics closed the size reported is that of the VGA, the adapter the reset goes back to.
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);

  // Started again, it draws as a library that never ran.
  StartAdapter();
  ViewPortType vp{};
  GetViewSettings(vp);
  EXPECT_EQ(vp.x2, 639);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(GetColor(), 15);
  LineSettingsType ls{};
  GetLineSettings(ls);
  EXPECT_EQ(ls.lineStyle, SolidLn);
  EXPECT_EQ(ls.thickness, NormWidth);
  FillSettingsType fs{};
  GetFillSettings(fs);
  EXPECT_EQ(fs.pattern, SolidFill);
  EXPECT_EQ(GetWriteMode(), CopyPut);
  TextSettingsType ts{};
  GetTextSettings(ts);
  EXPECT_EQ(ts.charSize, 1);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

TEST_F(GraphTest, SetGraphModeClearsTheScreenAndResetsTheDrawingState) {
  SetViewPort(2, 2, 10, 10, false);
  SetColor(3);
  SetLineStyle(DottedLn, 0, ThickWidth);
  SetFillStyle(WideDotFill, 4);
  SetWriteMode(XORPut);
  SetTextStyle(DefaultFont, HorizDir, 3);
  MoveTo(5, 6);
  // The viewport begins at (2, 2), so this lights screen pixel (3, 3), which Px, counting from the
  // screen's corner, must later find dark.
  PutPixel(1, 1, 9);
  PaletteRegisters pal = DefaultPalette();
  pal[1] = 63;
  SetAllPalette(pal);

  // Asking for the mode already running is enough to clear the screen and to put pen, fill, text,
  // viewport, position and palette back.
  SetGraphMode(GetGraphMode());
  EXPECT_EQ(GraphResult(), grOk);
  ViewPortType vp;
  GetViewSettings(vp);
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y1, 0);
  EXPECT_EQ(vp.x2, 31);
  EXPECT_EQ(vp.y2, 23);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(GetColor(), 15);
  LineSettingsType ls;
  GetLineSettings(ls);
  EXPECT_EQ(ls.lineStyle, SolidLn);
  EXPECT_EQ(ls.thickness, NormWidth);
  FillSettingsType fs;
  GetFillSettings(fs);
  EXPECT_EQ(fs.pattern, SolidFill);
  EXPECT_EQ(fs.colour, 15);
  TextSettingsType ts;
  GetTextSettings(ts);
  EXPECT_EQ(ts.charSize, 1);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(Px(3, 3), 0);
  GetAllPalette(pal);
  EXPECT_EQ(pal, DefaultPalette());
  // Copy mode again: a line drawn twice stays.
  Line(0, 5, 8, 5);
  Line(0, 5, 8, 5);
  // Had XOR stayed on, the second line would have cancelled the first, 15 ^ 15 = 0.
  EXPECT_EQ(Px(4, 5), 15);

  SetGraphMode(EGAHi);
  EXPECT_EQ(GraphResult(), grInvalidMode);
}

TEST_F(GraphTest, SetGraphModeAfterRestoreCrtModeOpensTheScreenAgain) {
  RestoreCrtMode();
  SetGraphMode(GetGraphMode());
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(backend.opened, 2);
}

TEST_F(GraphTest, InvalidStylesAndViewportsAreRefusedAndLeaveTheStateAlone) {
  // Valid settings unlike the defaults go in first, so the checks after the refusals can tell
  // state kept from state reset.
  SetLineStyle(DashedLn, 0, ThickWidth);
  SetLineStyle(9, 0, NormWidth);
  EXPECT_EQ(GraphResult(), grError);
  SetLineStyle(SolidLn, 0, 2);
  EXPECT_EQ(GraphResult(), grError);
  LineSettingsType ls;
  GetLineSettings(ls);
  EXPECT_EQ(ls.lineStyle, DashedLn);
  EXPECT_EQ(ls.thickness, ThickWidth);

  SetFillStyle(CloseDotFill, 2);
  SetFillStyle(40, 3);
  EXPECT_EQ(GraphResult(), grError);
  FillSettingsType fs;
  GetFillSettings(fs);
  EXPECT_EQ(fs.pattern, CloseDotFill);
  EXPECT_EQ(fs.colour, 2);

  SetViewPort(4, 4, 20, 20, true);
  // On the screen of 32 x 24 the columns end at 31 and the rows at 23: the first three entries
  // step over the left, right and bottom edge by one, the last two have an end before its start.
  // They ask for no clipping, so clip still being set shows that none took hold.
  const int16_t bad[][4] = {
      {-1, 0, 10, 10}, {0, 0, 32, 10}, {0, 0, 10, 24}, {10, 0, 9, 10}, {0, 10, 10, 9}};
  for (const auto& b : bad) {
    SetViewPort(b[0], b[1], b[2], b[3], false);
    EXPECT_EQ(GraphResult(), grError);
  }
  ViewPortType vp;
  GetViewSettings(vp);
  EXPECT_EQ(vp.x1, 4);
  EXPECT_EQ(vp.y2, 20);
  EXPECT_TRUE(vp.clip);
}

TEST_F(GraphTest, CoordinatesAreRelativeToTheViewport) {
  SetViewPort(5, 3, 20, 15, true);
  PutPixel(0, 0, 7);
  EXPECT_EQ(Px(5, 3), 7);
  EXPECT_EQ(GetPixel(0, 0), 7);
  // Columns 1 to 4 and row 2 of the viewport are columns 6 to 9 and row 5 of the screen, its
  // corner being (5, 3).
  Line(1, 2, 4, 2);
  for (int x = 6; x <= 9; ++x) EXPECT_EQ(Px(x, 5), 15);
  MoveTo(2, 2);
  LineTo(2, 6);
  EXPECT_EQ(GetX(), 2);
  EXPECT_EQ(GetY(), 6);
  for (int y = 5; y <= 9; ++y) EXPECT_EQ(Px(7, y), 15);
}

TEST_F(GraphTest, ClipOnCutsAtTheViewportClipOffOnlyAtTheScreen) {
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip);
    // Clearing the device also sets the viewport to the whole screen again, so the window left by
    // the first round does not limit the second.
    ClearDevice();
    SetViewPort(10, 10, 19, 19, clip);
    // In screen coordinates this is row 15 from column -10 to 50, and the pixels after it are at
    // (7, 7), (25, 10) and (-1, 10).
    Line(-20, 5, 40, 5);  // across the viewport and beyond both screen edges
    PutPixel(-3, -3, 4);  // left of and above the viewport
    PutPixel(15, 0, 4);   // right of the viewport
    PutPixel(-11, 0, 4);  // left of the screen
    EXPECT_EQ(GetPixel(-3, -3), clip ? 0 : 4);
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 10 && x <= 19;
      EXPECT_EQ(Px(x, 15), (inside || !clip) ? 15 : 0) << x;
    }
    EXPECT_EQ(Px(7, 7), clip ? 0 : 4);
    EXPECT_EQ(Px(25, 10), clip ? 0 : 4);
  }
}

TEST_F(GraphTest, ClearViewPortClearsOnlyTheViewportAndHomesThePosition) {
  // Busy content, so that untouched pixels can be told from cleared ones; a blank screen would
  // hide clearing that goes too far. Clipping is off below, and clearing must still stop at the
  // viewport.
  orvtest::Scramble();
  const std::vector<int> before = orvtest::Snapshot();
  SetViewPort(3, 4, 12, 9, false);
  MoveTo(5, 5);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 3 && x <= 12 && y >= 4 && y <= 9;
      EXPECT_EQ(Px(x, y), inside ? 0 : before[y * 32 + x]) << x << "," << y;
    }
  ClearDevice();
  EXPECT_EQ(orvtest::Snapshot(), std::vector<int>(32 * 24, 0));
  ViewPortType vp;
  GetViewSettings(vp);
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.x2, 31);
}

TEST_F(GraphTest, StyledAndThickLinesFollowTheirPatterns) {
  struct Case {
    uint16_t style, user;
    uint16_t pattern;
  };
  const Case cases[] = {{SolidLn, 0, 0xFFFF},
                        {DottedLn, 0, 0xCCCC},
                        {CenterLn, 0, 0xFC78},
                        {DashedLn, 0, 0xF8F8},
                        {UserBitLn, 0xA5C3, 0xA5C3}};
  for (const Case& c : cases) {
    for (const uint16_t width : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << width);
      ClearDevice();
      SetLineStyle(c.style, c.user, width);
      Line(0, 10, 31, 10);  // horizontal: thick lines add the rows above and below
      Line(5, 0, 5, 7);     // vertical: thick lines add the columns beside
      for (int x = 0; x < 32; ++x) {
        // Pattern bits go from the highest down and repeat every 16 pixels. For 0xCCCC, x = 0 and
        // 1 read bits 15 and 14 and are lit, 2 and 3 are dark, and x = 16 starts again at bit 15.
        const int on = (c.pattern >> (15 - (x & 15))) & 1 ? 15 : 0;
        EXPECT_EQ(Px(x, 10), on) << x;
        EXPECT_EQ(Px(x, 9), width == ThickWidth ? on : 0) << x;
        EXPECT_EQ(Px(x, 11), width == ThickWidth ? on : 0) << x;
      }
      for (int y = 0; y <= 7; ++y) {
        const int on = (c.pattern >> (15 - y)) & 1 ? 15 : 0;
        EXPECT_EQ(Px(5, y), on) << y;
        EXPECT_EQ(Px(4, y), width == ThickWidth ? on : 0) << y;
        EXPECT_EQ(Px(6, y), width == ThickWidth ? on : 0) << y;
      }
    }
  }
}

// Pieces reaching far beyond the viewport are cut to it before their pixels are walked. Inside
// the viewport they must light exactly the pixels the whole pieces light without clipping, in
// every style and width, along polylines whose pattern runs on from piece to piece.
TEST_F(GraphTest, ClippedPolylinesLightThePixelsOfTheWholeLinesInsideTheViewport) {
  Start(400, 300);
  const int left = 150, top = 120, right = 181, bottom = 141;
  std::mt19937 rng(11);
  auto coordinate = [&](int from, int to) {
    // Both ends are included: from -140 to 160 there are 301 values, hence the + 1.
    return static_cast<int16_t>(from +
                                static_cast<int>(rng() % static_cast<unsigned>(to - from + 1)));
  };
  for (const uint16_t style : {SolidLn, DottedLn, UserBitLn})
    for (const uint16_t width : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " width " << width);
      for (int round = 0; round < 40; ++round) {
        // Ends from far outside to well inside, all on the screen so that the unclipped
        // drawing walks every pixel; some pieces are single pixels or steep.
        std::vector<PointType> points;
        // Added to the viewport corner (150, 120), the ends fall in columns 10 to 310 and rows 10
        // to 270 of the 400 x 300 screen, which leaves room for thick lines too.
        for (int k = 0; k < 6; ++k)
          points.push_back({coordinate(-140, 160), coordinate(-110, 150)});
        if (round % 5 == 0) points.push_back(points.back());
        std::vector<int> seen[2];
        for (const bool clip : {true, false}) {
          ClearDevice();
          SetViewPort(left, top, right, bottom, clip);
          SetLineStyle(style, 0xB38F, width);
          DrawPoly(static_cast<uint16_t>(points.size()), points.data());
          // The bool is the index: seen[0] is the unclipped drawing, seen[1] the clipped one.
          seen[clip] = orvtest::Snapshot();
        }
        for (int y = 0; y < 300; ++y)
          for (int x = 0; x < 400; ++x) {
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            const std::size_t at = static_cast<std::size_t>(y) * 400 + x;
            ASSERT_EQ(seen[1][at], inside ? seen[0][at] : 0)
                << "round " << round << " at " << x << ", " << y;
          }
      }
    }
}

// A line of colour 9 across the viewport, and the pen of a drawing that is to be compared over
// it.
void LineUnderPen(uint16_t colour, uint16_t style, uint16_t width) {
  SetColor(9);
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 20, 120, 60);
  SetColor(colour);
  SetLineStyle(style, 0xB38F, width);
}

// A polyline draws the pixel where two pieces meet once; it must look exactly as the chain of
// LineTo pieces through the same points, which draws it twice: pieces of zero, one and a few
// pixels, repeated points, every style and width, clipped or not, over a line of another
// colour.
TEST_F(GraphTest, PolylineLooksAsTheChainOfLineToPiecesThroughItsPoints) {
  Start(200, 150);
  std::mt19937 rng(5);
  auto near = [&](int v) { return static_cast<int16_t>(v + static_cast<int>(rng() % 7) - 3); };
  for (const uint16_t style : {SolidLn, DottedLn, UserBitLn})
    for (const uint16_t width : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " width " << width);
      for (int round = 0; round < 20; ++round) {
        std::vector<PointType> points{{near(100), near(75)}};
        for (int k = 0; k < 40; ++k) {
          const PointType last = points.back();
          // Every seventh piece has length zero. Otherwise halving and adding pulls the point back
          // towards (100, 74), so the chain stays small: from x = 110, near gives 107 to 113 and
          // the next x is 103 to 106.
          points.push_back(k % 7 == 3 ? last
                                      : PointType{static_cast<int16_t>(near(last.x) / 2 + 50),
                                                  static_cast<int16_t>(near(last.y) / 2 + 37)});
        }
        std::vector<int> seen[2];
        for (const bool chain : {false, true}) {
          ClearDevice();
          // The corner puts the drawing near screen column 140, and the right edge moves from 150
          // to 131 over the rounds, so in even rounds, which clip, it comes to cut through the
          // pieces.
          SetViewPort(40, 30, 150 - round, 110, round % 2 == 0);
          LineUnderPen(static_cast<uint16_t>(1 + round % 15), style, width);
          if (chain) {
            MoveTo(points[0].x, points[0].y);
            for (std::size_t k = 1; k < points.size(); ++k) LineTo(points[k].x, points[k].y);
          } else {
            DrawPoly(static_cast<uint16_t>(points.size()), points.data());
          }
          seen[chain] = orvtest::Snapshot();
        }
        SetLineStyle(SolidLn, 0, NormWidth);
        ASSERT_TRUE(seen[0] == seen[1]) << round;
      }
    }
}

// The mirror images of a polyline drawn together look exactly as one DrawPoly per image: pieces
// within the clip rectangle, across its edge and far outside it, points whose images leave 16
// bits, every style and width, copy and XOR mode, any choice of images.
TEST_F(GraphTest, MirroredPolylinesLookAsOneDrawPolyPerImage) {
  Start(200, 150);
  std::mt19937 rng(11);
  auto near = [&](int v, int spread) {
    return static_cast<int16_t>(v + static_cast<int>(rng() % (2 * spread + 1)) - spread);
  };
  // Original, mirrored in y, in both, in x; a run of neighbours in this table is the choice of
  // images in each round.
  const MirrorCopy all[4] = {{false, false}, {false, true}, {true, true}, {true, false}};
  for (const uint16_t style : {SolidLn, DottedLn, UserBitLn})
    for (const uint16_t width : {NormWidth, ThickWidth})
      for (const int16_t mode : {CopyPut, XORPut})
        for (int round = 0; round < 12; ++round) {
          SCOPED_TRACE(testing::Message() << "style " << style << " width " << width << " mode "
                                          << mode << " round " << round);
          std::vector<PointType> points{{near(60, 5), near(40, 5)}};
          const int count = round == 0 ? 1 : 60;
          for (int k = 1; k < count; ++k) {
            const PointType last = points.back();
            // With sumX = 146 in round 3, the image of x = -32766 is 32912, too large for int16_t;
            // the reference below cuts it to -32624, and drawing the images together must give the
            // same screen.
            if (round % 4 == 3 && k == 30)
              points.push_back({-32766, 32766});  // an image beyond 16 bits
            else if (k % 9 == 4)
              points.push_back({near(last.x, 90), near(last.y, 90)});
            else
              points.push_back({near(last.x, k % 3), near(last.y, k % 3)});
          }
          // A mirrored coordinate is the sum minus the old one, so the axes lie at half the sums:
          // with sumX = 140, x = 60 goes to 80.
          const int32_t sumX = 2 * (70 + round % 5), sumY = 2 * (50 - round % 3);
          // first + images never passes 4, the size of the table: round 5 gives first = 2 and
          // images = 1 + 5 % 2 = 2, the last two entries.
          const int first = round % 3, images = 1 + round % (4 - first);
          std::vector<int> seen[2];
          for (const bool together : {false, true}) {
            ClearDevice();
            SetViewPort(30, 20, 170 - round, 120, round % 2 == 0);
            LineUnderPen(static_cast<uint16_t>(1 + round % 15), style, width);
            // XOR shows what copying hides: a pixel drawn once too often among overlapping images
            // comes out inverted back.
            SetWriteMode(mode);
            if (together) {
              DrawPolyMirrored(static_cast<uint16_t>(points.size()), points.data(), sumX, sumY,
                               all + first, images);
            } else {
              for (int c = first; c < first + images; ++c) {
                std::vector<PointType> image;
                for (const PointType& p : points)
                  image.push_back({static_cast<int16_t>(all[c].mirrorX ? sumX - p.x : p.x),
                                   static_cast<int16_t>(all[c].mirrorY ? sumY - p.y : p.y)});
                DrawPoly(static_cast<uint16_t>(image.size()), image.data());
              }
            }
            seen[together] = orvtest::Snapshot();
          }
          // Put back before the assertion, because a failed ASSERT leaves the test at once.
          SetWriteMode(CopyPut);
          SetLineStyle(SolidLn, 0, NormWidth);
          ASSERT_TRUE(seen[0] == seen[1]);
        }
}

// A field line is traced in pieces of one or two pixels; drawn dotted, it must look dotted, so
// the pattern runs on along a chain of LineTo calls and starts afresh at MoveTo.
TEST_F(GraphTest, PatternRunsOnAlongAChainOfLineToPieces) {
  SetLineStyle(DottedLn, 0, NormWidth);
  MoveTo(0, 10);
  // Steps one pixel, or two after a multiple of 3: 1, 2, 3, 5, 6, 8, 9 and so on up to 30. The
  // call after the loop adds column 31.
  for (int x = 1; x < 32; x += (x % 3 == 0) ? 2 : 1) LineTo(static_cast<int16_t>(x), 10);
  LineTo(31, 10);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(Px(x, 10), (0xCCCC >> (15 - (x & 15))) & 1 ? 15 : 0) << x;

  MoveTo(1, 12);  // a new chain: the pattern begins again at its first pixel
  LineTo(4, 12);
  // Counted from the first pixel of the chain at x = 1: columns 1 and 2 are lit, 3 and 4 dark. A
  // pattern tied to the screen would light 1 and 4 instead.
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(Px(x, 12), (0xCCCC >> (15 - (x - 1))) & 1 ? 15 : 0) << x;
  SetLineStyle(SolidLn, 0, NormWidth);
}

TEST_F(GraphTest, DiagonalLineHitsBothEndsAndOnePixelPerColumn) {
  Line(2, 3, 27, 14);
  EXPECT_EQ(Px(2, 3), 15);
  EXPECT_EQ(Px(27, 14), 15);
  // The line moves 25 columns and 11 rows, so x is the longer direction and each column gets a
  // single pixel.
  for (int x = 2; x <= 27; ++x) {
    int count = 0;
    for (int y = 0; y < 24; ++y) count += Px(x, y) != 0;
    EXPECT_EQ(count, 1) << x;
  }
}

// Every outline drawn twice in XOR mode leaves the screen as it was, and drawn once changes
// each pixel it covers exactly once (a shared vertex is not inverted twice).
class XorOutlineTest : public GraphTest,
                       public ::testing::WithParamInterface<std::tuple<uint16_t, uint16_t>> {};

TEST_P(XorOutlineTest, DrawingTwiceRestoresAndOnceInvertsEveryCoveredPixelOnce) {
  const uint16_t style = std::get<0>(GetParam()), width = std::get<1>(GetParam());
  // The first point stands again at the end, so the start is a vertex two edges share, where
  // inverting once per edge would cancel it.
  const PointType closed[] = {{3, 3}, {20, 5}, {12, 18}, {3, 3}};
  const PointType zigzag[] = {{1, 20}, {8, 2}, {15, 20}, {22, 2}, {30, 20}};
  // Edges of this star cross, so some pixels belong to two of them and must still look the same in
  // XOR and copy mode.
  const PointType star[] = {{16, 1}, {22, 22}, {4, 8}, {28, 8}, {10, 22}};
  struct Shape {
    const char* name;
    std::function<void()> draw;
    bool fills;  // FillPoly paints its interior in copy mode, over its own outline
  };
  // Chosen for overlaps and edges: lines that start and end off the screen, a rectangle whose long
  // sides touch when thin and overlap when thick, one whose four corners are the same pixel.
  const Shape shapes[] = {
      {"line", [] { Line(-4, 2, 35, 19); }, false},
      {"steep line", [] { Line(9, -3, 14, 30); }, false},
      {"lineto",
       [] {
         MoveTo(2, 2);
         LineTo(25, 20);
       },
       false},
      {"rectangle", [] { Rectangle(4, 4, 26, 17); }, false},
      {"flat rectangle", [] { Rectangle(4, 10, 26, 11); }, false},
      {"point rectangle", [] { Rectangle(7, 7, 7, 7); }, false},
      {"closed polyline", [&] { DrawPoly(4, closed); }, false},
      {"zigzag", [&] { DrawPoly(5, zigzag); }, false},
      {"fillpoly outline", [&] { FillPoly(5, star); }, true},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    auto start = [&](int colour) {
      SetLineStyle(style, 0x9F31, width);
      SetFillStyle(EmptyFill, 3);
      SetColor(colour);
    };
    // Once on black: every covered pixel must carry the colour, none is cancelled out.
    ClearDevice();
    start(5);
    SetWriteMode(XORPut);
    shape.draw();
    const std::vector<int> once = orvtest::Snapshot();
    // The same shape copied onto black is the reference: one XOR gives 0 ^ 5 = 5, a second on the
    // same pixel gives 0 and breaks the equality.
    SetWriteMode(CopyPut);
    ClearDevice();
    start(5);
    shape.draw();
    EXPECT_EQ(orvtest::Snapshot(), once) << "XOR on black must equal copying";

    // Twice over a busy background: everything comes back.
    if (shape.fills) continue;
    orvtest::Scramble(11);
    const std::vector<int> before = orvtest::Snapshot();
    start(5);
    SetWriteMode(XORPut);
    shape.draw();
    // Without this, a shape that draws nothing would pass the check that the background came back.
    EXPECT_NE(orvtest::Snapshot(), before);
    shape.draw();
    SetWriteMode(CopyPut);
    EXPECT_EQ(orvtest::Snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(StylesAndWidths, XorOutlineTest,
                         ::testing::Combine(::testing::Values(SolidLn, DottedLn, CenterLn, DashedLn,
                                                              UserBitLn),
                                            ::testing::Values(NormWidth, ThickWidth)));

TEST_F(GraphTest, XorLineInvertsTheColourBits) {
  orvtest::Scramble(3);
  const int before = Px(10, 6);
  SetColor(9);
  SetWriteMode(XORPut);
  // Both ends are the same, so the line is a single pixel.
  Line(10, 6, 10, 6);
  // 9 is binary 1001: bits 3 and 0 flip, so a pixel of 12 would turn to 5.
  EXPECT_EQ(Px(10, 6), before ^ 9);
}

TEST_F(GraphTest, DrawingAdvancesTheDisplayGeneration) {
  uint64_t g = Display().Generation();
  const std::function<void()> draws[] = {
      [] { PutPixel(1, 1, 3); },    [] { Line(0, 0, 5, 5); },      [] { Bar(2, 2, 6, 6); },
      [] { OutTextXY(0, 0, "A"); }, [] { ClearViewPort(); },       [] { ClearDevice(); },
      [] { Circle(10, 10, 4); },    [] { FloodFill(20, 20, 15); },
  };
  for (const auto& draw : draws) {
    draw();
    EXPECT_GT(Display().Generation(), g);
    // Taken afresh after each drawing, so that every one of them has to raise the count by itself.
    g = Display().Generation();
  }
}

}  // namespace
