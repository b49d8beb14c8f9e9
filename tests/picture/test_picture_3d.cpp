// The 3-D scenery: frame, walls and floor, the rings, and the clearing outside the sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "field/start_points.h"
#include "formats/png_writer.h"
#include "machine/display.h"
#include "picture/drawing_area_fixture.h"
#include "picture/drawing_records.h"
#include "picture/extra_lines.h"
#include "picture/field_line.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"
#include "plot/views.h"

namespace {

using field::real;

class Picture3DTest : public testing_support::DrawingAreaTest {
 protected:
  void SetUp() override {
    DrawingAreaTest::SetUp();
    state::settings.show3D = true;
  }
  // The screen pixel of the floor point at radius r and angle deg.
  static uint16_t FloorPixel(real r, real deg) {
    const real a = deg * std::numbers::pi_v<real> / 180;
    const auto& v = plot::views.view3d;
    const int16_t x = v.ScreenX(r * std::cos(a), r * std::sin(a), 0);
    const int16_t y = v.ScreenY(r * std::cos(a), r * std::sin(a), 0);
    EXPECT_TRUE(x >= 0 && x <= 639 && y >= 0 && y <= 443) << r << " at " << deg;
    return platform::GetPixel(x, y);
  }
  static void PaintArea(uint16_t colour) {
    plot::views.view3d.SelectViewport();
    platform::SetFillStyle(platform::SolidFill, colour);
    platform::Bar(0, 0, 639, 443);
  }
  static void SetRings(std::initializer_list<real> radii) {
    std::size_t i = 0;
    for (real r : radii) field::startTables.ringRadii[i++] = r;
    field::startTables.ringRadii[i] = field::endMark;
  }
};

TEST_F(Picture3DTest, ClearOutsidePaintsArcsJustBeyondTheSphere) {
  PaintArea(5);
  field::ClearOutside3D();
  // At range 1: radii 325, 329, ..., 389 between 30 and 40 degrees (those up to 357 lie in the
  // drawing area), and 324, 326, ..., 346 between 75 and 90 degrees.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(FloorPixel(321 + 4 * i, 35), 0) << i;
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(FloorPixel(322 + 2 * j, 80), 0) << j;
  EXPECT_EQ(FloorPixel(300, 35), 5);  // inside the sphere
  EXPECT_EQ(FloorPixel(340, 55), 5);  // between the two bands
  EXPECT_EQ(FloorPixel(354, 80), 5);  // beyond the second band
  ExpectLineStyleReset();
}

TEST_F(Picture3DTest, RingsOnTheSphereOrBeyondAreNotDrawn) {
  PaintArea(0);
  SetRings({100, 320, 321, 200});
  const auto before = field::scenery3d.ringDrawings;
  field::DrawRings();
  EXPECT_EQ(field::scenery3d.ringDrawings, before + 1);
  EXPECT_EQ(field::scenery3d.ringsDrawn, 2);
  const uint16_t ring = ui::terminal.colours.curveBColour;
  EXPECT_EQ(FloorPixel(100, 45), ring);
  EXPECT_EQ(FloorPixel(200, 0), ring);
  EXPECT_EQ(FloorPixel(200, -20), ring);
  EXPECT_NE(FloorPixel(320, 45), ring);
  EXPECT_EQ(FloorPixel(200, -40), 0);  // the ring runs only between the walls
}

TEST_F(Picture3DTest, RingsAreNotDrawnIn2D) {
  state::settings.show3D = false;
  SetRings({100, 200});
  const auto before = field::scenery3d.ringDrawings;
  field::DrawRings();
  EXPECT_EQ(field::scenery3d.ringDrawings, before);
  EXPECT_EQ(LitPixels(0, 0, 639, 443), 0);
}

TEST_F(Picture3DTest, FrameFillsWallsAndFloorAndRepaintRestoresOnlyThem) {
  field::DrawFrame3D();
  const auto& v = plot::views.view3d;
  const uint16_t fill = ui::terminal.colours.solidFillColour;
  auto wallPixel = [&](real x, real y, real z) {
    return platform::GetPixel(v.ScreenX(x, y, z), v.ScreenY(x, y, z));
  };
  const real c20 = std::cos(20 * std::numbers::pi_v<real> / 180);
  const real s20 = std::sin(20 * std::numbers::pi_v<real> / 180);
  EXPECT_EQ(wallPixel(0, 150, 120), fill);                 // the first wall
  EXPECT_EQ(wallPixel(150 * c20, -150 * s20, 120), fill);  // the second wall
  EXPECT_EQ(FloorPixel(150, 35), fill);
  // The closed part of the sphere is a wire frame of meridians.
  const real d = std::numbers::pi_v<real> / 180;
  EXPECT_EQ(wallPixel(320 * std::cos(45 * d) * std::sin(-200 * d),
                      320 * std::cos(45 * d) * std::cos(-200 * d), 320 * std::sin(45 * d)),
            ui::terminal.colours.frameColour);

  // What was drawn on the walls and floor vanishes with the repaint; a mark elsewhere stays.
  platform::PutPixel(v.ScreenX(0, 150, 100), v.ScreenY(0, 150, 100), 14);
  platform::PutPixel(v.ScreenX(100, 100, 0), v.ScreenY(100, 100, 0), 14);
  platform::PutPixel(5, 5, 14);
  field::RepaintWalls3D();
  EXPECT_EQ(wallPixel(0, 150, 100), fill);
  EXPECT_EQ(wallPixel(100, 100, 0), fill);
  EXPECT_EQ(platform::GetPixel(5, 5), 14);
}

// The walls and floor a repaint puts back are those it fills: pictures whose repaint finds the
// walls kept and pictures whose repaint fills them afresh (nothing kept) are the same, through
// changes of the range, the view, the curves and the colours between them, and over a ground of
// another colour.
TEST_F(Picture3DTest, WallsPutBackAreTheWallsFilled) {
  auto run = [&](bool fillEveryTime) {
    std::vector<std::vector<uint8_t>> screens;
    field::ResetPictureState();
    SetRange(1);
    state::settings.show3D = true;
    state::settings.showCurves = false;
    state::settings.monoDisplay = false;
    state::settings.simTime = 0;
    ui::SetColourScheme();
    field::DrawPicture();
    for (int k = 0; k < 9; ++k) {
      if (k == 2) SetRange(4);
      if (k == 3) state::settings.viewAzimuth = 200;
      if (k == 5) state::settings.showCurves = true;
      if (k == 6) {
        state::settings.monoDisplay = true;
        ui::SetColourScheme();
      }
      if (k == 7) PaintArea(3);
      if (fillEveryTime) field::scenery3d.walls.kept = false;
      field::NextStep();
      const auto& d = platform::Display();
      std::vector<uint8_t> planes;
      for (int p = 0; p < 4; ++p) {
        const std::vector<uint8_t> plane = d.PlaneCopy(p);
        planes.insert(planes.end(), plane.begin(), plane.end());
      }
      screens.push_back(planes);
      EXPECT_TRUE(field::scenery3d.walls.kept) << k;
    }
    state::settings.viewAzimuth = 210;
    state::settings.monoDisplay = false;
    ui::SetColourScheme();
    return screens;
  };
  const auto putBack = run(false), filled = run(true);
  ASSERT_EQ(putBack.size(), filled.size());
  for (std::size_t k = 0; k < putBack.size(); ++k)
    EXPECT_TRUE(putBack[k] == filled[k]) << "picture " << k;
}

TEST_F(Picture3DTest, WithTheCurvesShownTheFirstWallCarriesNoFieldLines) {
  // The pixels that only the first wall covers: the second wall is filled before it and the
  // two overlap near the axis.
  const auto& v = plot::views.view3d;
  const real r = state::View().xHalfRange;
  PaintArea(0);
  platform::SetColor(1);
  platform::SetFillStyle(platform::SolidFill, 1);
  v.FilledVerticalSector(r, 0, 90, 0);
  platform::SetColor(0);
  platform::SetFillStyle(platform::SolidFill, 0);
  v.FilledVerticalSector(r, 0, 90, -250);
  std::vector<platform::PointType> firstWallOnly;
  for (int16_t y = 0; y <= 443; ++y)
    for (int16_t x = 0; x <= 639; ++x)
      if (platform::GetPixel(x, y) == 1) firstWallOnly.push_back({x, y});
  ASSERT_GT(firstWallOnly.size(), 1000u);

  auto lineColouredPixels = [&] {
    int n = 0;
    for (const auto& p : firstWallOnly) {
      const uint16_t c = platform::GetPixel(p.x, p.y);
      n += c == ui::terminal.colours.fieldLineColour1 || c == ui::terminal.colours.fieldLineColour2;
    }
    return n;
  };
  field::DrawPicture();
  ASSERT_FALSE(field::pictureLines.lines.empty());
  EXPECT_GT(lineColouredPixels(), 0);
  field::ReleaseAllLines();
  state::settings.showCurves = true;
  const auto ringDrawingsBefore = field::scenery3d.ringDrawings;
  field::DrawPicture();
  EXPECT_EQ(lineColouredPixels(), 0);
  EXPECT_EQ(field::scenery3d.ringDrawings,
            ringDrawingsBefore);  // the floor carries no rings then
  field::ReleaseAllLines();
}

// The first 3-D picture after a 2-D one with its grid is the 3-D picture itself: taking the
// grid away leaves the dipole's axis and the sphere's arcs whole, with no hole at every
// 20th pixel where a grid point was.
TEST_F(Picture3DTest, TheGridsErasureLeavesTheAxisAndTheArcsWhole) {
  auto area = [] {
    std::vector<uint16_t> pixels;
    for (int16_t y = 0; y <= 443; ++y)
      for (int16_t x = 0; x <= 639; ++x) pixels.push_back(platform::GetPixel(x, y));
    return pixels;
  };
  testing_support::SetDisplay(true, false, false);
  field::drawing.gridDrawn = 0;
  field::DrawPicture();
  const std::vector<uint16_t> direct = area();
  field::ReleaseAllLines();

  testing_support::SetDisplay(false, false, false);
  field::ShowGrid();
  field::DrawPicture();
  ASSERT_EQ(field::drawing.gridDrawn, 1);
  // As the Anzeige menu switches to 3-D.
  state::settings.show3D = true;
  state::settings.gridVisible = false;
  platform::ClearViewPort();
  field::DrawFrame3D();
  field::RedrawStep();
  const std::vector<uint16_t> afterPlane = area();
  int differing = 0;
  for (std::size_t i = 0; i < direct.size(); ++i) differing += direct[i] != afterPlane[i];
  EXPECT_EQ(differing, 0);
  field::ReleaseAllLines();
}

// Whole pictures against golden images: the composition of curves, energy flow and 3-D scenery
// with the field lines, at t = 0 and one step later. ORV_UPDATE_GOLDEN=1 writes the images
// anew; on a mismatch the actual picture is written beside the expected one.
struct GoldenCase {
  const char* name;
  bool show3D, curves, flow;
  int16_t range = 1;
  bool half = false;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class PictureGoldenTest : public testing_support::DrawingAreaTest,
                          public ::testing::WithParamInterface<GoldenCase> {
 protected:
  // The default colours of the 16-colour palette.
  static constexpr uint32_t palette[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

  static std::vector<uint32_t> Screen(int& width, int& height) {
    platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
    width = platform::GetMaxX() + 1;
    height = platform::GetMaxY() + 1;
    std::vector<uint32_t> rgb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        rgb[static_cast<std::size_t>(y) * width + x] =
            palette[platform::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) & 15];
    return rgb;
  }

  static void Compare(const std::string& name) {
    const std::string dir = std::string(ORV_SOURCE_DIR) + "/tests/picture/golden/";
    int width = 0, height = 0;
    const std::vector<uint32_t> actual = Screen(width, height);
    std::string error;
    const char* update = std::getenv("ORV_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      ASSERT_TRUE(platform::WriteRgbPng(dir + name + ".png", width, height, actual, 1, error))
          << error;
      return;
    }
    int goldenWidth = 0, goldenHeight = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(
        platform::ReadRgbPng(dir + name + ".png", goldenWidth, goldenHeight, expected, error))
        << error << " (ORV_UPDATE_GOLDEN=1 writes the golden images)";
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
    if (differing > 0) {
      platform::WriteRgbPng(dir + name + ".actual.png", width, height, actual, 1, error);
      ADD_FAILURE() << name << ": " << differing << " pixels differ; the actual picture is "
                    << dir + name + ".actual.png";
    }
  }
};

TEST_P(PictureGoldenTest, PictureAtTheStartAndOneStepLater) {
  const GoldenCase& c = GetParam();
  SetRange(c.range);
  testing_support::SetHalfPlane(c.half);
  testing_support::SetDisplay(c.show3D, c.curves, c.flow);
  field::DrawPicture();
  field::RedrawStep();  // the energy flow is drawn by the steps only
  Compare(std::string(c.name) + "_t0");
  field::NextStep();
  Compare(std::string(c.name) + "_t1");
  field::ReleaseAllLines();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureGoldenTest,
    ::testing::Values(GoldenCase{"plane_curves", false, true, false},
                      GoldenCase{"plane_energy_flow", false, false, true},
                      GoldenCase{"spatial", true, false, false},
                      GoldenCase{"spatial_curves", true, true, false},
                      GoldenCase{"half_plane_range1", false, false, false, 1, true},
                      GoldenCase{"half_plane_range4", false, false, false, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
