// The half plane through the Anzeige menu: its entry, the mapping of the drawing area, the
// other settings and the instant it keeps, the way back to the whole plane, 3-D, the clicks
// in the picture and the start with --half.
#include <gtest/gtest.h>

#include "backends/options.h"
#include "field/start_points.h"
#include "picture/field_line.h"
#include "platform/cp437.h"
#include "plot/views.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using platform::Cp437;

const char* const kHalfTitle = "Halbraum / -ebene";
const char* const kHalfText =
    "Gezeigt wird nur eine Halbebene / der Halbraum (Dipol am linken Bildrand).";
const char* const kWholeTitle = "ganze Ebene / Raum";
const char* const kWholeText =
    "Gezeigt wird wieder die ganze Ebene / der ganze Raum (Dipol in der Bildmitte).";

class HalfPlaneMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartProgram();
  }
  void Restart() {
    TearDown();
    SetUp();
  }
  static void ExpectSwitchEntry(bool half) {
    EXPECT_EQ(shell::menus.view.titles[6], Cp437("----------------------"));
    EXPECT_EQ(shell::menus.view.descriptions[6], "");
    EXPECT_EQ(shell::menus.view.titles[7], Cp437(half ? kWholeTitle : kHalfTitle));
    EXPECT_EQ(shell::menus.view.descriptions[7], Cp437(half ? kWholeText : kHalfText));
  }
  static std::size_t StartPointCount() {
    std::size_t n = 0;
    while (field::startTables.startPoints[n] != field::endMark) ++n;
    return n;
  }
};

// Entry 7 names what choosing it will do, after a command and after the menus are built anew.
TEST_F(HalfPlaneMenuTest, EntryNamesTheViewItWillShow) {
  EXPECT_EQ(shell::menus.view.count, 7);
  ExpectSwitchEntry(false);
  Choose(MenuId::view, Command::halfPlane);
  EXPECT_FALSE(state::settings.mirrorLines);
  ExpectSwitchEntry(true);
  Choose(MenuId::service, Command::colourSet);  // Mono / Color builds the menus anew
  ExpectSwitchEntry(true);
  Choose(MenuId::view, Command::halfPlane);
  EXPECT_TRUE(state::settings.mirrorLines);
  ExpectSwitchEntry(false);
  // The menu box is as wide as before: the new texts fit the widest entry.
  EXPECT_LE(Cp437(kWholeTitle).size(), Cp437("E(t,x,y=0), H(t,x,y=0)").size());
}

// The dipole stands at the left edge, its mark still visible, and a pixel holds as many metres
// as in the whole plane, at every range; the rows are those of the whole plane.
TEST_F(HalfPlaneMenuTest, DrawingAreaStartsAtTheDipoleAtTheSameScale) {
  for (int16_t range = 1; range <= 4; ++range) {
    SCOPED_TRACE(testing::Message() << "range " << range);
    Restart();
    if (range > 1) Choose(MenuId::range, Command::viewRange, static_cast<int16_t>(range));
    const plot::PlotWindow2D whole = plot::views.plotWindow;
    Choose(MenuId::view, Command::halfPlane);
    const auto& w = plot::views.plotWindow;
    EXPECT_EQ(w.ToScreenX(0), 0);
    EXPECT_EQ(w.scaleX, whole.scaleX);
    EXPECT_EQ(w.scaleY, whole.scaleY);
    EXPECT_EQ(w.offsetY, whole.offsetY);
    EXPECT_EQ(w.ToScreenX(2 * state::View().xHalfRange - 1), 639);
    EXPECT_EQ(w.ToWorldX(0), 0);
    EXPECT_EQ(state::View().curveEnd, 2 * state::View().xHalfRange);
    EXPECT_EQ(uitest::ScreenPixel(5, 18 + w.ToScreenY(0)), 15);
  }
}

// Choosing the entry keeps every other setting and draws the picture of the same instant.
TEST_F(HalfPlaneMenuTest, SwitchKeepsTheOtherSettingsAndTheInstant) {
  Choose(MenuId::range, Command::viewRange, 2);
  Choose(MenuId::view, Command::curves);
  Choose(MenuId::steps, Command::stepsPerPeriod, 60);  // 60 steps per period
  Choose(MenuId::steps, Command::stepForward);
  Choose(MenuId::steps, Command::stepForward);
  const state::Settings before = state::settings;
  const state::ViewValues beforeView = state::View();
  const std::size_t linesBefore = field::pictureLines.lines.size();
  Choose(MenuId::view, Command::halfPlane);
  const state::Settings& after = state::settings;
  const state::ViewValues afterView = state::View();
  EXPECT_EQ(after.simTime, before.simTime);
  EXPECT_EQ(after.timeStep, before.timeStep);
  EXPECT_EQ(after.rangeCode, 2);
  EXPECT_EQ(afterView.xHalfRange, beforeView.xHalfRange);
  EXPECT_EQ(afterView.curveStart, beforeView.curveStart);
  EXPECT_TRUE(after.showCurves);
  EXPECT_FALSE(after.show3D);
  EXPECT_EQ(after.gridVisible, before.gridVisible);
  EXPECT_EQ(afterView.flowLevel, beforeView.flowLevel);
  EXPECT_EQ(shell::menus.stepsEntry, 9);
  EXPECT_EQ(field::pictureLines.lines.size(), StartPointCount());
  EXPECT_GT(field::pictureLines.lines.size(), linesBefore);
}

// A second choice and "N E U" give back the screen of the whole plane byte for byte.
TEST_F(HalfPlaneMenuTest, WholePlaneComesBackByteForByte) {
  Choose(MenuId::steps, Command::stepForward);
  const uitest::Snapshot whole = uitest::TakeSnapshot();
  Choose(MenuId::view, Command::halfPlane);
  EXPECT_FALSE(uitest::SameScreen(whole, uitest::kAboveStatusLine));
  Choose(MenuId::view, Command::halfPlane);
  EXPECT_TRUE(uitest::SameScreen(whole, uitest::kAboveStatusLine));

  Choose(MenuId::file, Command::newStart);
  const uitest::Snapshot reset = uitest::TakeSnapshot();
  Restart();
  Choose(MenuId::range, Command::viewRange, 3);
  Choose(MenuId::view, Command::halfPlane);
  Choose(MenuId::file, Command::newStart);
  EXPECT_TRUE(state::settings.mirrorLines);
  EXPECT_EQ(state::View().curveEnd, 320);
  ExpectSwitchEntry(false);
  EXPECT_TRUE(uitest::SameScreen(reset, uitest::kAboveStatusLine));
}

// The half plane is a 2-D view: 3-D shows the whole space, and the entry leads from 3-D to
// the half plane.
TEST_F(HalfPlaneMenuTest, ThreeDimensionsShowTheWholeSpace) {
  Choose(MenuId::view, Command::halfPlane);
  Choose(MenuId::view, Command::threeD);
  EXPECT_TRUE(state::settings.show3D);
  EXPECT_TRUE(state::settings.mirrorLines);
  EXPECT_EQ(state::View().curveEnd, state::View().xHalfRange);
  EXPECT_EQ(plot::views.plotWindow.ToScreenX(0), 319);
  ExpectSwitchEntry(false);
  Choose(MenuId::view, Command::halfPlane);
  EXPECT_FALSE(state::settings.show3D);
  EXPECT_FALSE(state::settings.mirrorLines);
  EXPECT_EQ(shell::menus.service.count, 9);
  EXPECT_EQ(shell::menus.view.titles[1], Cp437(" 3D - Darstellung"));
  ExpectSwitchEntry(true);
  EXPECT_EQ(plot::views.plotWindow.ToScreenX(0), 0);
}

// A left click adds the line through the clicked point of the half plane, a right click the
// line through the nearest point of the 20-pixel lattice.
TEST_F(HalfPlaneMenuTest, ClicksAddLinesThroughThePointsOfTheHalfPlane) {
  struct Case {
    int x, y;
    uint16_t buttons;
    int16_t pointX, pointY;
    int worldX, worldY;
  };
  const Case cases[] = {{100, 100, 1, 100, 100, 100, 140}, {107, 113, 2, 100, 120, 100, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << c.buttons);
    Restart();
    Choose(MenuId::view, Command::halfPlane);
    const std::size_t before = field::pictureLines.lines.size();
    backend.Script({uitest::Move(c.x, c.y), uitest::Buttons(c.buttons), uitest::Buttons(0)});
    RunLoop();
    ASSERT_EQ(field::pictureLines.lines.size(), before + 1);
    EXPECT_EQ(state::loop.pointX, c.pointX);
    EXPECT_EQ(state::loop.pointY, c.pointY);
    EXPECT_EQ(plot::views.plotWindow.ToWorldX(state::loop.pointX), c.worldX);
    EXPECT_EQ(plot::views.plotWindow.ToWorldY(state::loop.pointY), c.worldY);
    EXPECT_EQ(
        field::pictureLines.lines.back().startX,
        field::FindAxisCrossing(static_cast<int16_t>(c.worldX), static_cast<int16_t>(c.worldY)));
  }
}

// --half starts the program in the half plane, with the entry leading back.
TEST_F(HalfPlaneMenuTest, StartsInTheHalfPlaneWhenAsked) {
  platform::CloseGraph();
  FreshRun();
  StartProgram(platform::Adapter::Vga, {.half = true});
  EXPECT_FALSE(state::settings.mirrorLines);
  EXPECT_EQ(plot::views.plotWindow.ToScreenX(0), 0);
  EXPECT_EQ(state::View().curveEnd, 640);
  ExpectSwitchEntry(true);
  EXPECT_EQ(field::pictureLines.lines.size(), StartPointCount());
}

}  // namespace
}  // namespace shelltest
