// The pointer steps, the keys of the drawing area and the clicks the main loop turns into extra
// field lines.
#include <gtest/gtest.h>

#include "platform/real.h"
#include "plot/views.h"
#include "shell/keys.h"
#include "shell/session.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// A right click snaps to the nearest multiple of twice the cursor step; an exact half goes to
// the even multiple.
TEST(SnapToLattice, RoundsToTheNearestLatticePoint) {
  struct Case {
    uint16_t v;
    int16_t step, snapped;
  };
  const Case cases[] = {{107, 10, 100}, {113, 10, 120}, {110, 10, 120}, {130, 10, 120},
                        {9, 10, 0},     {0, 10, 0},     {100, 8, 96},   {639, 10, 640}};
  for (const Case& c : cases) {
    EXPECT_EQ(shell::SnapToLattice(c.v, c.step), c.snapped) << c.v << " with step " << c.step;
  }
}

class LoopTest : public ShellTest {};

TEST_F(LoopTest, StartUpShowsTheFirstPictureWithTheDrawingAreaActive) {
  StartProgram();
  EXPECT_EQ(state::loop.uiState, state::LoopState::active);
  EXPECT_EQ(state::settings.simTime, 0.0L);
  EXPECT_FALSE(field::pictureLines.lines.empty());
  EXPECT_TRUE(ui::terminal.mousePresent);
  EXPECT_EQ(state::loop.commandArg, "x");
  EXPECT_EQ(shell::session.titleRounds, 0);
  // World and screen have the same scale on 640 x 480 with the first view range.
  EXPECT_EQ(plot::views.plotWindow.xMin, -319);
  EXPECT_EQ(plot::views.plotWindow.xMax, 320);
  EXPECT_EQ(plot::views.plotWindow.yMin, -221);
  EXPECT_EQ(plot::views.plotWindow.yMax, 222);
  EXPECT_EQ(plot::views.view3d.zMax, 360);
}

TEST_F(LoopTest, WithoutFirstArgumentTheTitleScreenComesFirst) {
  platform::SetParamStr1("");
  shell::StartUp();
  EXPECT_EQ(shell::session.titleRounds, 16);
  EXPECT_EQ(state::loop.uiState, state::LoopState::active);
}

// The key that ends the title screen is still waiting when the main loop begins, although the
// first picture's tracing empties the keyboard buffer: "+" steps, ESC puts the pointer on the bar.
TEST_F(LoopTest, TheKeyThatEndsTheTitleScreenReachesTheMainLoop) {
  struct Case {
    uint8_t key;
    bool steps;
  };
  for (const Case c : {Case{'+', true}, Case{platform::key::Esc, false}}) {
    FreshRun();
    platform::SetParamStr1("");
    backend.Script({uitest::Key(c.key)}, 0);
    shell::StartUp();
    EXPECT_EQ(shell::session.titleRounds, 1);
    ASSERT_EQ(platform::KeysWaiting(), 1) << int{c.key};
    if (c.steps) {
      shell::MainLoopPass();
      EXPECT_EQ(state::settings.simTime, state::settings.timeStep);
    } else {
      shell::HandleKey();
      ui::ReadMouse();
      EXPECT_EQ(ui::terminal.mouseX, 10);
      EXPECT_EQ(ui::terminal.mouseY, 10);
    }
    EXPECT_EQ(platform::KeysWaiting(), 0);
    platform::CloseGraph();
  }
}

// The vertical pointer step follows the pixel aspect of the mode, rounded (a half to even),
// and the reset gives it the same value again.
TEST_F(LoopTest, VerticalCursorStepFollowsTheAspectRatio) {
  struct Case {
    platform::Adapter adapter;
    double forcedAspect;  // 0: the mode's own
    int16_t step;
  };
  const Case cases[] = {{platform::Adapter::Vga, 0, 10},
                        {platform::Adapter::Herc, 0, 8},    // 7.5
                        {platform::Adapter::Ega, 0, 8},     // 7.75
                        {platform::Adapter::Vga, 0.25, 2},  // 2.5
                        {platform::Adapter::Vga, 1.25, 12},
                        // 10 × 0.35 lies just below 3.5 in the extended real; in double it
                        // would round up to 3.5 and give 4.
                        {platform::Adapter::Vga, 0.35, 3}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartProgram(c.adapter);
    if (c.forcedAspect != 0) {
      state::screen.aspectRatio = c.forcedAspect;
    } else {
      EXPECT_EQ(state::settings.cursorStepY, c.step);
    }
    shell::ResetToInitialSettings();
    shell::ResetToInitialSettings();
    EXPECT_EQ(state::settings.cursorStepY, c.step) << state::screen.aspectRatio;
    EXPECT_EQ(state::settings.cursorStepX, 10);
  }
}

TEST_F(LoopTest, ArrowKeysMoveThePointerByTheCursorSteps) {
  StartProgram();
  struct Case {
    int x, y;
    uint8_t key;
    int wantX, wantY;
  };
  const Case cases[] = {{100, 100, platform::key::Left, 90, 100},
                        {100, 100, platform::key::Right, 110, 100},
                        {100, 100, platform::key::Up, 100, 90},
                        {100, 100, platform::key::Down, 100, 110},
                        // Pointer coordinates cannot go below 0.
                        {3, 100, platform::key::Left, 0, 100},
                        {100, 4, platform::key::Up, 100, 0},
                        // Other extended keys leave the pointer alone; F1 opens the help,
                        // which the ESC after it closes again.
                        {100, 100, platform::key::Home, 100, 100},
                        {100, 100, platform::key::F1, 100, 100}};
  for (const Case& c : cases) {
    PointerAt(c.x, c.y);
    platform::PushExtendedKey(c.key);
    if (c.key == platform::key::F1) platform::PushKey(platform::key::Esc);
    while (platform::KeyPressed()) shell::HandleKey();
    ui::ReadMouse();
    EXPECT_EQ(ui::terminal.mouseX, c.wantX) << "key " << int{c.key} << " at " << c.x << ", " << c.y;
    EXPECT_EQ(ui::terminal.mouseY, c.wantY) << "key " << int{c.key} << " at " << c.x << ", " << c.y;
    EXPECT_EQ(platform::KeysWaiting(), 0);
  }
}

TEST_F(LoopTest, DownArrowOnAHerculesScreenMovesEightRows) {
  StartProgram(platform::Adapter::Herc);
  PointerAt(100, 100);
  platform::PushExtendedKey(platform::key::Down);
  shell::HandleKey();
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseY, 108);
}

TEST_F(LoopTest, EscSendsThePointerToTheMenuBar) {
  StartProgram();
  PointerAt(300, 300);
  platform::PushKey(platform::key::Esc);
  shell::HandleKey();
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 10);
  EXPECT_EQ(ui::terminal.mouseY, 10);
}

TEST_F(LoopTest, PlusAndMinusStepThePictureOnceEach) {
  StartProgram();
  PointerAt(300, 300);
  platform::PushKey('+');
  platform::PushKey('+');  // typed ahead: dropped
  shell::MainLoopPass();
  EXPECT_EQ(state::settings.simTime, state::settings.timeStep);
  EXPECT_EQ(state::loop.uiState, state::LoopState::active);
  EXPECT_EQ(platform::KeysWaiting(), 0);
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 300);
  EXPECT_EQ(ui::terminal.mouseY, 300);
  platform::PushKey('-');
  shell::MainLoopPass();
  platform::PushKey('-');
  shell::MainLoopPass();
  EXPECT_EQ(state::settings.simTime, state::kPeriod - state::settings.timeStep);
}

// Enter acts like a left click at the pointer, but only while the drawing area is active, and
// in 3-D it only clears the status line.
TEST_F(LoopTest, EnterAddsALineAtThePointerOnlyInTheActiveDrawingArea) {
  struct Case {
    state::LoopState uiState;
    bool show3D;
    int added;
  };
  using state::LoopState;
  const Case cases[] = {
      {LoopState::active, false, 1}, {LoopState::idle, false, 0}, {LoopState::active, true, 0}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartProgram();
    state::loop.uiState = c.uiState;
    state::settings.show3D = c.show3D;
    const std::size_t before = field::pictureLines.lines.size();
    PointerAt(100, 100);
    platform::PushKey(platform::key::Enter);
    shell::HandleKey();
    EXPECT_EQ(field::pictureLines.lines.size(), before + c.added)
        << "uiState " << static_cast<int>(c.uiState);
    if (c.uiState == LoopState::active) {
      EXPECT_EQ(state::loop.pointX, 100);
      EXPECT_EQ(uitest::CountColour(1, 463, 638, 478, 0), 638 * 16) << "status line not cleared";
    }
  }
}

// Clicks in the picture: left at the pointer, right on the 20-pixel lattice, both buttons
// nothing, in 3-D nothing; a click after a command re-activates the area in the same pass.
TEST_F(LoopTest, ClicksAddLinesThroughTheClickedPoint) {
  struct Case {
    int x, y;
    uint16_t buttons;
    state::LoopState uiState;
    bool show3D;
    int added;
    int16_t pointX, pointY;
    int worldX, worldY;
  };
  constexpr auto active = state::LoopState::active, idle = state::LoopState::idle;
  const Case cases[] = {{100, 100, 1, active, false, 1, 100, 100, -219, 140},
                        {107, 113, 2, active, false, 1, 100, 120, -219, 120},
                        {100, 100, 1, idle, false, 1, 100, 100, -219, 140},
                        {100, 100, 3, active, false, 0, 0, 0, 0, 0},
                        {100, 100, 1, active, true, 0, 100, 100, -219, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " at " << c.x << ", " << c.y
                                    << (c.show3D ? " in 3-D" : ""));
    TearDown();
    SetUp();
    StartProgram();
    state::loop.uiState = c.uiState;
    state::settings.show3D = c.show3D;
    const std::size_t before = field::pictureLines.lines.size();
    backend.Script({uitest::Move(c.x, c.y), uitest::Buttons(c.buttons), uitest::Buttons(0)});
    RunLoop();
    EXPECT_EQ(field::pictureLines.lines.size(), before + c.added);
    EXPECT_EQ(state::loop.pointX, c.pointX);
    EXPECT_EQ(state::loop.pointY, c.pointY);
    if (c.pointX != 0) {
      EXPECT_EQ(plot::views.plotWindow.ToWorldX(state::loop.pointX), c.worldX);
      EXPECT_EQ(plot::views.plotWindow.ToWorldY(state::loop.pointY), c.worldY);
      EXPECT_EQ(state::loop.uiState, state::LoopState::active);
    }
  }
}

TEST_F(LoopTest, PointerLeavingTheBarDownwardsBringsTheHelpTextBack) {
  StartProgram();
  backend.Script({uitest::Move(100, 8), uitest::Move(100, 300)}, 20);
  RunLoop();
  EXPECT_EQ(state::loop.uiState, state::LoopState::active);
  EXPECT_EQ(ui::menuBar.result, 0);
  // The status line holds the help text again, not the description of "   Service ".
  ui::ShowStatus(ui::terminal.helpStatusText);
  const uitest::Snapshot help = uitest::TakeSnapshot();
  backend.Script({uitest::Move(100, 8), uitest::Move(100, 300)}, 20);
  RunLoop();
  EXPECT_TRUE(uitest::SameScreen(help));
}

// The blank seventh title opens nothing, but the button is still down when the loop comes to
// the click in the picture, so the click adds a line through the point above the picture.
TEST_F(LoopTest, ClickOnTheBlankSeventhTitleAddsALine) {
  StartProgram();
  const std::size_t before = field::pictureLines.lines.size();
  const int x = ui::menuBar.left[Title(MenuId::none)] + 4;
  backend.Script({uitest::Move(x, 8), uitest::Buttons(1), uitest::Idle(40), uitest::Buttons(0),
                  uitest::Move(x, 300)},
                 20);
  RunLoop();
  EXPECT_EQ(field::pictureLines.lines.size(), before + 1);
  EXPECT_EQ(state::loop.pointX, x);
  EXPECT_EQ(state::loop.pointY, 8);
  EXPECT_EQ(ui::menuBar.result, 0);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// "+" and "-" step the picture whenever no menu is open, also while the pointer rests on the
// bar after a command put it there; without a mouse the bar is entered by ESC alone.
TEST_F(LoopTest, PlusAndMinusStepWhileThePointerRestsOnTheBar) {
  struct Case {
    const char* what;
    bool mouse;
    MenuId menu;
    Command command;  // the command that leaves the pointer on the bar
  };
  const Case cases[] = {
      {"Mono / Color with a mouse", true, MenuId::service, Command::colourSet},
      {"+ Zeitschritt with a mouse", true, MenuId::steps, Command::stepForward},
      {"Mono / Color without a mouse", false, MenuId::service, Command::colourSet},
      {"+ Zeitschritt without a mouse", false, MenuId::steps, Command::stepForward}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    platform::SetMouseDriverInstalled(c.mouse);
    StartProgram();
    Choose(c.menu, c.command);
    ui::ReadMouse();
    ASSERT_LT(ui::terminal.mouseY, 18);
    const platform::real before = state::settings.simTime;
    for (uint8_t key : {'+', '+', '-'}) {
      platform::PushKey(key);
      shell::MainLoopPass();
    }
    EXPECT_NEAR(static_cast<double>(state::settings.simTime - before),
                static_cast<double>(state::settings.timeStep), 1e-20);
    EXPECT_EQ(shell::menuBar.result, 0);
    EXPECT_EQ(platform::KeysWaiting(), 0);
    if (!c.mouse) {
      // Without a mouse the pointer stays where the command put it, visible, until ESC takes
      // the bar; ESC there brings it back to where it stood before ESC was first pressed.
      EXPECT_TRUE(platform::CurrentPointer().visible);
      platform::PushKey(platform::key::Esc);
      backend.events.push_back(uitest::Idle(10));
      backend.events.push_back(uitest::Key(platform::key::Esc));
      shell::MainLoopPass();
      EXPECT_TRUE(backend.events.empty());
      ui::ReadMouse();
      EXPECT_GE(ui::terminal.mouseY, 18);
    }
  }
}

}  // namespace
}  // namespace shelltest
