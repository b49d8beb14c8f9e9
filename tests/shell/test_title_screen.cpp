// The title screen: its panels and texts, the twinkle animation and what ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/png_writer.h"
#include "shell/session.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Takes the screen at the poll of the last animation cycle, just before the title screen
// clears it: the title screen's last frame.
class TitleCapture : public uitest::ScriptBackend {
 public:
  void Poll(bool waiting) override {
    if (shell::session.titleRounds > 15 && lastFrame.empty() && platform::DisplayReady()) {
      platform::RenderRgb(lastFrame);
    }
    uitest::ScriptBackend::Poll(waiting);
  }
  std::vector<uint32_t> lastFrame;
};

class TitleScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::SetBackend(&capture);
  }

  void StartGraphics(platform::Adapter adapter) {
    platform::SetAdapter(adapter);
    shell::RegisterDrivers();
    shell::StartGraphicsAuto();
  }

  TitleCapture capture;
};

// The golden picture lives in the source tree; a mismatch leaves the actual picture beside it.
// Running the test with ORV_UPDATE_GOLDEN=1 writes the actual picture as the new golden one.
TEST_F(TitleScreenTest, LastFrameMatchesTheGoldenPicture) {
  StartGraphics(platform::Adapter::Vga);
  shell::ShowTitleScreen();
  ASSERT_FALSE(capture.lastFrame.empty());
  const fs::path golden = fs::path(ORV_SOURCE_DIR) / "tests/e2e/golden/title_last_frame.png";
  const fs::path actual = fs::path(golden).replace_extension(".actual.png");
  std::string error;
  const int w = platform::Display().Width(), h = platform::Display().Height();
  if (std::getenv("ORV_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(platform::WriteRgbPng(golden.string(), w, h, capture.lastFrame, 1, error)) << error;
  }
  int gw = 0, gh = 0;
  std::vector<uint32_t> expected;
  ASSERT_TRUE(platform::ReadRgbPng(golden.string(), gw, gh, expected, error))
      << error << "; run this test with ORV_UPDATE_GOLDEN=1 to create " << golden;
  if (gw != w || gh != h || expected != capture.lastFrame) {
    platform::WriteRgbPng(actual.string(), w, h, capture.lastFrame, 1, error);
    FAIL() << "the title screen differs from " << golden << "; the actual picture is in " << actual
           << "; if the change is intended, rerun with ORV_UPDATE_GOLDEN=1";
  }
  fs::remove(actual);
}

TEST_F(TitleScreenTest, RunsSixteenCyclesAndLeavesACleanScreen) {
  StartGraphics(platform::Adapter::Vga);
  const uint64_t start = platform::NowMs();
  shell::ShowTitleScreen();
  EXPECT_EQ(shell::session.titleRounds, 16);
  // Each cycle waits 4 x 10 ms while a twinkle grows and 4 x 50 ms while the oldest one goes.
  EXPECT_EQ(platform::NowMs() - start, 16u * 240u);
  EXPECT_EQ(uitest::CountColour(0, 0, 639, 479, 0), 640 * 480);
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  EXPECT_EQ(vp.x2, 639);
  EXPECT_TRUE(vp.clip);
  platform::TextSettingsType ts{};
  platform::GetTextSettings(ts);
  EXPECT_EQ(ts.charSize, 1);
  // Normal copying again: a line drawn twice stays.
  platform::Line(0, 0, 10, 0);
  platform::Line(0, 0, 10, 0);
  EXPECT_EQ(uitest::ScreenPixel(5, 0), platform::GetColor());
}

TEST_F(TitleScreenTest, KeyEndsItAfterTheCurrentCycleAndStaysWaiting) {
  StartGraphics(platform::Adapter::Vga);
  capture.Script({uitest::Key('+')}, 0);
  shell::ShowTitleScreen();
  EXPECT_EQ(shell::session.titleRounds, 1);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), '+');
}

// The mouse layer starts only after the title screen; a click ends it all the same.
TEST_F(TitleScreenTest, ClickEndsItButBothButtonsDoNot) {
  StartGraphics(platform::Adapter::Vga);
  ASSERT_FALSE(ui::terminal.mousePresent);
  platform::FeedPointerButtons(3);
  shell::ShowTitleScreen();
  EXPECT_EQ(shell::session.titleRounds, 16);
  shell::session.titleRounds = 0;
  platform::FeedPointerButtons(2);
  shell::ShowTitleScreen();
  EXPECT_EQ(shell::session.titleRounds, 1);
  platform::FeedPointerButtons(0);
}

// Takes the screen after every cycle of the animation.
class CycleCapture : public uitest::ScriptBackend {
 public:
  void Poll(bool waiting) override {
    if (platform::DisplayReady() && shell::session.titleRounds != seenRound) {
      seenRound = shell::session.titleRounds;
      frames.emplace_back();
      platform::RenderRgb(frames.back());
    }
    uitest::ScriptBackend::Poll(waiting);
  }
  std::vector<std::vector<uint32_t>> frames;
  int seenRound = 0;
};

TEST_F(TitleScreenTest, TwinklesOnATwoColourScreenUseColourOne) {
  CycleCapture cycles;
  platform::SetBackend(&cycles);
  StartGraphics(platform::Adapter::Herc);
  shell::ShowTitleScreen();
  platform::SetBackend(&capture);  // the fixture closes graphics on its own backend
  ASSERT_EQ(cycles.frames.size(), 16u);
  // The animation field is 50..570 x 1..56 on 720 x 348. A twinkle of four nested squares in
  // colour 1 lights 8 + 16 + 24 + 32 pixels; in colours 10 to 13 half of them would vanish on
  // this screen. Where no two of the four twinkles overlap, 320 pixels are lit.
  const int width = platform::Display().Width();
  int most = 0;
  for (const auto& frame : cycles.frames) {
    int lit = 0;
    for (int y = 1; y <= 56; ++y)
      for (int x = 50; x <= 570; ++x) lit += frame[static_cast<std::size_t>(y * width + x)] != 0;
    EXPECT_LE(lit, 4 * 80);
    most = std::max(most, lit);
  }
  EXPECT_EQ(most, 4 * 80);
}

TEST_F(TitleScreenTest, PanelsFollowTheScreenSize) {
  // On 640 x 350 the column starts at row 87 and panel A spans rows 152 to 273.
  StartGraphics(platform::Adapter::Ega);
  capture.Script({uitest::Call([] {
                   // The first poll comes after the first cycle; the panels are all drawn by then.
                   const uint16_t outline = ui::terminal.colours.titleColour7;
                   EXPECT_EQ(uitest::ScreenPixel(100, 152), outline);
                   EXPECT_EQ(uitest::ScreenPixel(350, 273), outline);
                   EXPECT_NE(uitest::ScreenPixel(350, 274), outline);
                   EXPECT_EQ(uitest::ScreenPixel(1, 87 + 10), ui::terminal.colours.titleColour5);
                 })},
                 0);
  shell::ShowTitleScreen();
}

}  // namespace
}  // namespace shelltest
