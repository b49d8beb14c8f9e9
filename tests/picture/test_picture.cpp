// Composition of a picture, the time steps, and the state dump of the field lines.
#include <gtest/gtest.h>

#include <cmath>

#include "field_test_support.h"
#include "formats/json.h"
#include "picture/drawing_records.h"
#include "picture/extra_lines.h"
#include "picture/field_dump.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"
#include "plot/view_3d.h"
#include "plot/views.h"

namespace {

using field::real;

constexpr real period = state::kPeriod;

class PictureTest : public field_test::FieldTest {
 protected:
  // Counts the entries ahead of the end mark, so the table must hold one. The pictures and steps
  // fill the table for their instant: a count taken before a step says nothing about the lines
  // after it.
  static std::size_t StartPointCount() {
    std::size_t n = 0;
    while (field::startTables.startPoints[n] != field::endMark) ++n;
    return n;
  }
};

// Grid flag and grid record are first set to the opposite of what is expected, so the checks fail
// if the start-up leaves either untouched.
TEST_F(PictureTest, ModuleStartUpSetsTheTurnTheGridAndTheRange) {
  state::ResetState();
  state::settings.gridVisible = false;
  field::drawing.gridDrawn = 1;
  field::InitFieldModule();
  EXPECT_TRUE(state::settings.gridVisible);
  EXPECT_EQ(field::drawing.gridDrawn, 0);
  EXPECT_NEAR(field::turnCos, std::cos(20 * 3.14159265358979323846L / 180), 1e-18L);
  // The sine is negative while the cosine is that of 20 degrees, which together make a turn by -20
  // degrees. The tolerance of 1e-18 needs the long double literals; double constants would miss
  // it.
  EXPECT_NEAR(field::turnSin, -std::sin(20 * 3.14159265358979323846L / 180), 1e-18L);
  EXPECT_EQ(state::View().curveStart, 15);
  EXPECT_EQ(state::View().flowLevel[0], state::flowLevelBase[0]);
}

// One step is 4.8e-8: going back from 0 lands at the period less 4.8e-8, and going on from 2.4e-7
// gives 2.88e-7. A redraw keeps the instant.
TEST_F(PictureTest, TimeStepsWrapAroundThePeriod) {
  struct Case {
    real start;
    void (*step)();
    real expected;
  } cases[] = {
      {0, field::PreviousStep, period - 4.8e-8L},
      {period - 4.8e-8L, field::NextStep, 0},
      {2.4e-7L, field::NextStep, 2.88e-7L},
      {2.4e-7L, field::RedrawStep, 2.4e-7L},
      {0, field::RedrawStep, 0},
  };
  for (const auto& c : cases) {
    state::settings.simTime = c.start;
    c.step();
    const real t = state::settings.simTime;
    // Close to the expected instant, or just below the period when the sum stays short of it.
    const real distance = std::min(std::fabs(t - c.expected), std::fabs(t - c.expected - period));
    EXPECT_LT(distance, 1e-20L) << c.start;
    // The instant stays in the half-open range from 0 to the period. A result of exactly the
    // period would pass the distance check for an expected 0, and only the upper bound here
    // rejects it.
    EXPECT_GE(t, 0);
    EXPECT_LT(t, period);
    // The list is not cleared between the cases, so this also shows that a step, a redraw
    // included, replaces the lines and does not append to them.
    EXPECT_EQ(field::pictureLines.lines.size(), StartPointCount()) << c.start;
  }
}

TEST_F(PictureTest, PlanePictureDrawsTheDipoleAndOneLinePerStartPoint) {
  field::DrawPicture();
  EXPECT_EQ(state::settings.simTime, 0);
  ASSERT_EQ(StartPointCount(), 18u);
  ASSERT_EQ(field::pictureLines.lines.size(), 18u);
  for (std::size_t i = 0; i < 18; ++i)
    EXPECT_EQ(field::pictureLines.lines[i].startX, field::startTables.startPoints[i]);
  const auto& w = plot::views.plotWindow;
  EXPECT_EQ(platform::GetPixel(static_cast<int16_t>(w.ToScreenX(0) + 5), w.ToScreenY(0)), 15);
  EXPECT_GT(field_test::LinePixels(), 1000);
  // The grid is drawn before the lines, which cross some of its points.
  int gridUnderLines = 0;
  // These are the 21 rows and 31 columns of the grid points, 651 places. A line colour at one of
  // them means that a line was painted over the point; a grid drawn last would leave none.
  for (int16_t row = 22; row <= 422; row += 20)
    for (int16_t column = 19; column <= 619; column += 20) {
      const uint16_t c = platform::GetPixel(column, row);
      gridUnderLines +=
          c == ui::terminal.colours.fieldLineColour1 || c == ui::terminal.colours.fieldLineColour2;
    }
  EXPECT_GT(gridUnderLines, 0);
}

TEST_F(PictureTest, NextStepReplacesTheLinesOfThePicture) {
  field::DrawPicture();
  // Kept as a value, because the step replaces the line objects in the list.
  const real firstStart = field::pictureLines.lines[0].startX;
  field::NextStep();
  ASSERT_EQ(field::pictureLines.lines.size(), StartPointCount());
  EXPECT_NE(field::pictureLines.lines[0].startX, firstStart);
  for (std::size_t i = 0; i < field::pictureLines.lines.size(); ++i)
    EXPECT_EQ(field::pictureLines.lines[i].startX, field::startTables.startPoints[i]) << i;
}

TEST_F(PictureTest, EnergyFlowPictureKeepsItsLinesAndLeavesTheStyleSolid) {
  state::settings.showEnergyFlow = true;
  state::settings.linesPerGroup = 1;
  state::settings.lineSpacing = 36;
  // A step is used because DrawPicture alone does not draw the energy flow.
  field::NextStep();
  EXPECT_EQ(field::pictureLines.lines.size(), StartPointCount());
  EXPECT_GT(field_test::LinePixels(), 200);
  platform::LineSettingsType ls;
  platform::GetLineSettings(ls);
  // The line style is shared by whatever is drawn next, so a style left over from the marks would
  // show in later lines.
  EXPECT_EQ(ls.lineStyle, platform::SolidLn);
  EXPECT_EQ(ls.thickness, platform::NormWidth);
}

TEST_F(PictureTest, SpatialStepsRepaintOnlyWallsAndFloor) {
  const auto markOutsideTheSphere = [] {
    platform::PutPixel(2, 2, 4);
    return platform::GetPixel(2, 2);
  };
  struct Case {
    bool spatial;
    void (*compose)();
    // 4 means that the mark survived, 0 that the whole area was cleared. Only the step in 3-D
    // keeps it.
    uint16_t markAfter;
  } cases[] = {
      {true, field::NextStep, 4},
      {true, field::DrawPicture, 0},
      {false, field::NextStep, 0},
  };
  for (const auto& c : cases) {
    state::settings.show3D = c.spatial;
    ui::SelectArea(1);
    // Without this check the cases that expect 0 would also pass if the mark had never been
    // painted.
    ASSERT_EQ(markOutsideTheSphere(), 4);
    c.compose();
    // The area is selected again so that (2, 2) means the same pixel as before, whichever viewport
    // the drawing left selected.
    ui::SelectArea(1);
    EXPECT_EQ(platform::GetPixel(2, 2), c.markAfter) << c.spatial;
  }
}

TEST_F(PictureTest, RingsFollowTheLinesUnlessTheCurvesAreShown) {
  state::settings.show3D = true;
  for (bool curves : {false, true}) {
    state::settings.showCurves = curves;
    // The counter runs on across pictures, so only its increase tells whether this one drew rings.
    const int32_t before = field::scenery3d.ringDrawings;
    field::DrawPicture();
    EXPECT_EQ(field::scenery3d.ringDrawings - before, curves ? 0 : 1) << curves;
    EXPECT_GT(field_test::LinePixels(), 100);
  }
}

TEST_F(PictureTest, ShortMemoryLeavesThePictureWithoutLines) {
  // 20000 free bytes is the largest amount at which AddLine still refuses a line; 20001 would do.
  // The start points are computed all the same, hence 18 of them beside an empty list.
  platform::SetMaxAvail(20000);
  field::DrawPicture();
  EXPECT_TRUE(field::pictureLines.lines.empty());
  EXPECT_EQ(field_test::LinePixels(), 0);
  EXPECT_EQ(StartPointCount(), 18u);
}

TEST_F(PictureTest, DumpListsLinesStartPointsRingsAndExtrema) {
  field::DrawPicture();
  platform::Json dump = platform::Json::object();
  field::DumpState(dump);
  ASSERT_TRUE(dump.contains("lines"));
  const auto& lines = dump.at("lines");
  ASSERT_EQ(lines.size(), 18u);
  const auto& first = lines.at(0);
  const auto& line = field::pictureLines.lines[0];
  // The start is a long double but is read from the dump as a double, so the line's value is
  // narrowed before the exact comparison.
  EXPECT_EQ(first.at("startX").get<double>(), static_cast<double>(line.startX));
  EXPECT_EQ(first.at("pointCount"), line.pointCount);
  EXPECT_EQ(first.at("sense"), line.sense);
  EXPECT_EQ(first.at("color"), line.color);
  const auto& points = first.at("points");
  ASSERT_EQ(points.size(), static_cast<std::size_t>(line.pointCount));
  EXPECT_EQ(points.at(0).at(0).get<double>(), line.Traced()[0].x);
  EXPECT_EQ(points.at(0).at(1).get<double>(), line.Traced()[0].y);
  EXPECT_EQ(dump.at("startPoints").size(), 18u);
  EXPECT_EQ(dump.at("ringRadii").size(), 18u);
  EXPECT_EQ(dump.at("extrema").size(), 3u);
  EXPECT_EQ(dump.at("gridDrawn"), 1);
}

// In 3-D the dump lists the projections of the traced line itself, (0, x, y), which no copy on
// the screen shows, as the view of the picture gives them, also after the view has changed.
TEST_F(PictureTest, DumpOfA3DPictureListsTheTracedCopy) {
  state::settings.show3D = true;
  field::DrawPicture();
  // View and angles are copied before the azimuth changes. A dump that projected with the current
  // settings would be 40 degrees off and fail below.
  const plot::View3D view = plot::views.view3d;
  const plot::ViewAngles angles = plot::CurrentViewAngles();
  state::settings.viewAzimuth = static_cast<int16_t>(state::settings.viewAzimuth + 40);
  platform::Json dump = platform::Json::object();
  field::DumpState(dump);
  const auto& lines = dump.at("lines");
  ASSERT_EQ(lines.size(), field::pictureLines.lines.size());
  int compared = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto& line = field::pictureLines.lines[k];
    const auto& points = lines.at(k).at("points");
    // In 3-D only points inside the sphere are stored, so the length is storedCount, not the
    // pointCount that the plane dump is checked against.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(line.storedCount));
    for (uint16_t i = 0; i < line.storedCount; ++i, ++compared) {
      // The two projections differ in the sign of the height. For a world point (100, -30) the
      // dump must give the projection of (0, 100, -30), while Traced() holds that of the mirrored
      // copy, (0, 100, 30).
      const platform::PointType upper =
          view.Project(0, line.worldPoints[i].x, line.worldPoints[i].y, angles);
      const platform::PointType lower =
          view.Project(0, line.worldPoints[i].x, -line.worldPoints[i].y, angles);
      ASSERT_EQ(points.at(i).at(0).get<int>(), upper.x) << k << " " << i;
      ASSERT_EQ(points.at(i).at(1).get<int>(), upper.y) << k << " " << i;
      ASSERT_EQ(line.Traced()[i].x, lower.x);
      ASSERT_EQ(line.Traced()[i].y, lower.y);
    }
  }
  // Guards against lines without stored points, for which the loops above would check nothing.
  EXPECT_GT(compared, 100);
}

}  // namespace
