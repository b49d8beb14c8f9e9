// The running picture: the instant follows the clock at the chosen tempo, each picture is the
// one --render --time draws at its instant, and whatever stops the run leaves the picture on
// the nearest step of the grid before it acts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field/start_points.h"
#include "platform/cp437.h"
#include "shell/render.h"
#include "shell/running.h"
#include "shell/session.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::kPeriod;
using shell::real;

class RunningTest : public ShellTest {
 protected:
  void Restart(platform::Adapter adapter = platform::Adapter::Vga) {
    platform::CloseGraph();
    backend.dryPolls = 0;
    FreshRun();
    StartProgram(adapter);
  }

  // The drawing area as --render draws the request.
  shell::ScreenPicture Rendered(shell::PictureRequest request, platform::Adapter adapter) {
    Restart(adapter);
    shell::DrawRequestedPicture(request);
    return shell::CaptureScreen(false);
  }

  // The space bar in the picture, read by the main loop.
  void Press(uint8_t key) {
    platform::PushKey(key);
    shell::MainLoopPass();
  }

  static real Step(int32_t k, real timeStep) {
    real instant = 0, before = 0;
    shell::InstantAfterSteps(k, timeStep, instant, before);
    return instant;
  }
};

int Differing(const shell::ScreenPicture& a, const shell::ScreenPicture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

TEST_F(RunningTest, TheInstantFollowsTheClockAtEveryTempo) {
  struct Case {
    std::string tempoKeys;
    int seconds;
    uint32_t sleepMs;
    real share;  // of the period after the sleep
  } cases[] = {
      {"", 4, 1000, 0.25L},   {">", 2, 500, 0.25L},    {">>", 1, 1250, 0.25L},
      {"<", 8, 6000, 0.75L},  {"<<", 16, 4000, 0.25L}, {"<<<", 16, 12000, 0.75L},
      {">>>", 1, 3000, 0.0L},
  };
  for (const Case& c : cases) {
    Restart();
    platform::FeedPointerPosition(320, 240);
    for (char k : c.tempoKeys) Press(static_cast<uint8_t>(k));
    Press(' ');
    ASSERT_TRUE(shell::Running()) << c.tempoKeys;
    EXPECT_EQ(shell::TempoSeconds(), c.seconds) << c.tempoKeys;
    platform::Delay(static_cast<uint16_t>(c.sleepMs));
    shell::MainLoopPass();
    EXPECT_EQ(state::settings.simTime, kPeriod * c.share) << c.tempoKeys;
  }
}

TEST_F(RunningTest, EveryRunningPictureIsThePictureOfItsInstant) {
  struct Case {
    const char* what;
    shell::PictureRequest request;
    platform::Adapter adapter = platform::Adapter::Vga;
  };
  std::vector<Case> cases(12);
  cases[0].what = "2-D";
  cases[1].what = "3-D";
  cases[1].request.view3D = true;
  cases[2].what = "3-D with curves";
  cases[2].request.view3D = cases[2].request.curves = true;
  cases[3].what = "half plane";
  cases[3].request.half = true;
  cases[4].what = "curves";
  cases[4].request.curves = true;
  cases[5].what = "energy flow";
  cases[5].request.flow = true;
  cases[6].what = "range 4";
  cases[6].request.range = 4;
  cases[7].what = "70 steps, range 2";
  cases[7].request.stepsPerPeriod = 70;
  cases[7].request.range = 2;
  cases[8].what = "mono";
  cases[8].request.mono = true;
  cases[9].what = "EGA";
  cases[9].adapter = platform::Adapter::Ega;
  cases[10].what = "Hercules, 3-D";
  cases[10].adapter = platform::Adapter::Herc;
  cases[10].request.view3D = true;
  cases[11].what = "monochrome EGA, flow";
  cases[11].adapter = platform::Adapter::EgaMono;
  cases[11].request.flow = true;
  for (const Case& c : cases) {
    Restart(c.adapter);
    shell::DrawRequestedPicture(c.request);
    platform::FeedPointerPosition(320, 240);
    Press(' ');
    // Several pictures one after the other, so that nothing of an earlier one may stay.
    for (const uint16_t ms : {700, 900, 650}) {
      platform::Delay(ms);
      shell::MainLoopPass();
    }
    ASSERT_TRUE(shell::Running()) << c.what;
    const real instant = state::settings.simTime;
    EXPECT_EQ(instant, kPeriod * (real(2250) / real(4000))) << c.what;
    const shell::ScreenPicture running = shell::CaptureScreen(false);
    shell::PictureRequest at = c.request;
    at.time = instant;
    EXPECT_EQ(Differing(running, Rendered(at, c.adapter)), 0) << c.what;
  }
}

TEST_F(RunningTest, StoppingSnapsToTheNearestStepAndPlusGoesOnFromThere) {
  struct Case {
    int16_t stepsPerPeriod;
    uint16_t ms;  // at 4 s per period
    int32_t step;
  } cases[] = {{20, 1080, 5}, {20, 1130, 6}, {70, 3990, 0}, {10, 2150, 5}};
  for (const Case& c : cases) {
    Restart();
    shell::PictureRequest request;
    request.stepsPerPeriod = c.stepsPerPeriod;
    shell::DrawRequestedPicture(request);
    platform::FeedPointerPosition(320, 240);
    Press(' ');
    platform::Delay(c.ms);
    shell::MainLoopPass();
    Press(' ');
    EXPECT_FALSE(shell::Running());
    EXPECT_EQ(state::settings.simTime, Step(c.step, state::settings.timeStep)) << c.ms;
    request.step = c.step;
    const shell::ScreenPicture stopped = shell::CaptureScreen(false);
    Press('+');
    EXPECT_EQ(state::settings.simTime, Step(c.step + 1, state::settings.timeStep)) << c.ms;
    platform::FeedPointerPosition(320, 240);
    EXPECT_EQ(Differing(stopped, Rendered(request, platform::Adapter::Vga)), 0) << c.ms;
  }
}

TEST_F(RunningTest, EachStoppingKeyAndClickStopsFirstAndThenActs) {
  struct Case {
    const char* what;
    uint8_t key;  // 0: a click instead
    uint16_t buttons;
    int32_t stepAfter;  // the run is stopped at step 5
    int16_t linesAdded;
  } cases[] = {
      {"space", ' ', 0, 5, 0},
      {"ESC", platform::key::Esc, 0, 5, 0},
      {"Enter", platform::key::Enter, 0, 5, 1},
      {"+", '+', 0, 6, 0},
      {"-", '-', 0, 4, 0},
      {"left click", 0, 1, 5, 1},
      {"right click", 0, 2, 5, 1},
  };
  for (const Case& c : cases) {
    Restart();
    platform::FeedPointerPosition(200, 150);
    Press(' ');
    platform::Delay(1040);
    shell::MainLoopPass();
    ASSERT_TRUE(shell::Running()) << c.what;
    // ESC sends the pointer to the bar, where a second ESC leaves the bar's keyboard tracking.
    // It comes after the stopped picture has been drawn, which empties the keyboard buffer.
    if (c.key == platform::key::Esc) backend.Script({uitest::Key(platform::key::Esc)}, 5000);
    if (c.key != 0) {
      Press(c.key);
    } else {
      backend.Script({uitest::Buttons(c.buttons), uitest::Buttons(0)});
      RunLoop(1);
    }
    EXPECT_FALSE(shell::Running()) << c.what;
    EXPECT_EQ(state::settings.simTime, Step(c.stepAfter, state::settings.timeStep)) << c.what;
    // The stopped picture has a line for every start point of its step, and the line the
    // stopping click or Enter has added.
    int16_t starts = 0;
    while (field::startTables.startPoints[static_cast<std::size_t>(starts)] != field::endMark)
      ++starts;
    EXPECT_EQ(field::pictureLines.lines.size(), static_cast<std::size_t>(starts + c.linesAdded))
        << c.what;
    if (c.key == platform::key::Esc) {
      ui::ReadMouse();
      EXPECT_EQ(ui::terminal.mouseY, 10) << c.what;
    }
  }
}

TEST_F(RunningTest, AMenuStopsTheRunAndLaufHaltStartsItOnlyWhenItStoodStill) {
  Restart();
  platform::FeedPointerPosition(320, 240);
  // From the still picture the Film menu's last entry starts the run.
  Choose(MenuId::film, Command::runOrHalt);
  EXPECT_TRUE(shell::Running());
  platform::Delay(1000);
  shell::MainLoopPass();
  // Opening the menu while it runs stops it on the step; the same entry leaves it still.
  platform::FeedPointerPosition(ui::menuBar.left[Title(MenuId::film)] + 15, 5);
  backend.events.push_back(uitest::Idle(10));
  backend.events.push_back(uitest::Key(platform::key::Enter));
  for (int k = 1; k < 7; ++k) {
    backend.events.push_back(uitest::Idle(10));
    backend.events.push_back(uitest::Ext(platform::key::Down));
  }
  backend.events.push_back(uitest::Idle(10));
  backend.events.push_back(uitest::Key(platform::key::Enter));
  RunLoop(1);
  EXPECT_FALSE(shell::Running());
  EXPECT_EQ(state::settings.simTime, Step(5, state::settings.timeStep));
}

// The titles of the menu bar and their highlights: its rows left of the label's place.
int BarTitlesDiffering(const uitest::Snapshot& a, const uitest::Snapshot& b) {
  const ui::MenuBar& bar = ui::menuBar;
  const int labelFrom = bar.x1 + bar.right[bar.count - 1u] + 1;
  int n = 0;
  for (int y = 0; y <= bar.y2 + 1; ++y)
    for (int x = 0; x < labelFrom; ++x) n += uitest::PixelOf(a, x, y) != uitest::PixelOf(b, x, y);
  return n;
}

// The picture runs on while the pointer rests on the menu bar or moves over it, the title under
// the pointer lit as over a still picture; a click on a title, or "+", stops the run on the step
// nearest to the instant reached meanwhile and then acts.
TEST_F(RunningTest, ThePictureRunsOnUnderThePointerOnTheMenuBar) {
  struct Case {
    const char* what;
    bool click;         // else "+"
    int32_t stepAfter;  // the run reaches step 10 on the bar
  } cases[] = {{"a click on Film", true, 10}, {"+ over the bar", false, 11}};
  const ui::MenuBar& bar = ui::menuBar;
  for (const Case& c : cases) {
    Restart();
    const auto over = [&](int16_t title) { return uitest::Move(bar.left[title] + 15, 5); };
    const uitest::Snapshot fresh = uitest::TakeSnapshot();
    // The bar with Film lit over the still picture.
    uitest::Snapshot still;
    backend.Script(
        {over(5), uitest::Call([&] { still = uitest::TakeSnapshot(); }), uitest::Move(200, 300)},
        30);
    RunLoop(1);
    Press(' ');
    platform::Delay(1000);
    shell::MainLoopPass();
    ASSERT_TRUE(shell::Running()) << c.what;
    // On the bar for a second, over Film, over Anzeige and back over Film.
    uint64_t picturesOnBar = 0;
    real onBar = 0;
    uitest::Snapshot lit;
    const auto enter =
        uitest::Call([&] { picturesOnBar = shell::session.runningPicture.pictures; });
    const auto aSecond = uitest::Call([&] { backend.Sleep(1000); });
    const auto look = uitest::Call([&] {
      picturesOnBar = shell::session.runningPicture.pictures - picturesOnBar;
      onBar = state::settings.simTime;
      lit = uitest::TakeSnapshot();
    });
    backend.Script({over(5), enter, aSecond, over(4), over(5), look}, 30);
    int32_t stoppedAt = -1;
    const auto stopped = uitest::Call([&] {
      if (!shell::Running())
        stoppedAt = platform::Round(state::settings.simTime / state::settings.timeStep);
    });
    if (c.click) {
      // The menu opens on the stopped picture; ESC closes it.
      backend.Script({uitest::Buttons(1), uitest::Buttons(0), stopped,
                      uitest::Key(platform::key::Esc), uitest::Move(200, 300)},
                     30);
    } else {
      backend.Script({uitest::Key('+'), uitest::Move(200, 300)}, 30);
    }
    RunLoop(1);
    EXPECT_GT(picturesOnBar, 2u) << c.what;
    EXPECT_EQ(onBar, kPeriod / 2) << c.what;
    EXPECT_EQ(BarTitlesDiffering(lit, still), 0) << c.what;
    EXPECT_FALSE(shell::Running()) << c.what;
    if (c.click) {
      EXPECT_EQ(stoppedAt, 10) << c.what;
    }
    EXPECT_EQ(state::settings.simTime, Step(c.stepAfter, state::settings.timeStep)) << c.what;
    // No highlight is left behind.
    EXPECT_EQ(BarTitlesDiffering(uitest::TakeSnapshot(), fresh), 0) << c.what;
  }
}

TEST_F(RunningTest, TheStatusLineNamesTheTempoAndHowToStop) {
  Restart();
  platform::FeedPointerPosition(320, 240);
  Press(' ');
  const std::string text = platform::Utf8(shell::RunningStatusText());
  EXPECT_NE(text.find("4 s"), std::string::npos) << text;
  EXPECT_NE(text.find("Leertaste"), std::string::npos) << text;
  EXPECT_LE(shell::RunningStatusText().size(), 79u);
  Press('>');
  EXPECT_NE(platform::Utf8(shell::RunningStatusText()).find("2 s"), std::string::npos);
  // Tempo stays within its five steps.
  for (int i = 0; i < 6; ++i) Press('>');
  EXPECT_EQ(shell::TempoSeconds(), 1);
  for (int i = 0; i < 6; ++i) Press('<');
  EXPECT_EQ(shell::TempoSeconds(), 16);
}

}  // namespace
}  // namespace shelltest
