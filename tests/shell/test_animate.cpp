// One period as an animated GIF (--animate): as many frames as steps per period, frame k the
// picture of --render --step k with the same settings pixel for pixel, in those colours, and
// repeating without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "command_line_args.h"
#include "formats/gif_decoding.h"
#include "formats/png_writer.h"
#include "shell/tools.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Compares the tool that writes an animated GIF with the tool that writes one picture, both run in
// this process as a command line would run them. Tool parses the arguments, starts a fresh run and
// returns the exit code, and the tests then decode what it left in dir. The first test holds a
// GIF's frames against separately rendered PNG files, the second holds a doubled GIF against a
// plain one. dir exists from SetUp to TearDown, so the files are named inside it and go with it.
class AnimateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The process number in the name keeps test processes that run side by side out of each
    // other's directory.
    dir = fs::temp_directory_path() / ("orv_animate_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    ShellTest::TearDown();
  }

  // The tool of the command line on a fresh program; its exit code.
  int Tool(std::vector<std::string> args) {
    platform::CloseGraph();
    FreshRun();
    shell::CommandLine line;
    std::string error;
    // EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
    // returns int.
    EXPECT_TRUE(ParseArgs(std::move(args), line, error)) << error;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = shell::RunTool(line);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Hands the platform back to the fixture's backend, so that the next Tool call and TearDown
    // start from it.
    platform::SetBackend(&backend);
    return code;
  }

  fs::path dir;
};

TEST_F(AnimateTest, EveryFrameIsThePictureOfItsStepAndThePeriodRepeats) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    int frames;
  } cases[] = {
      {"the start settings", {}, 20},
      {"3-D with curves, range 2",
       {"--steps-per-period", "10", "--3d", "--curves", "--range", "2"},
       10},
      {"half plane with energy flow, print",
       {"--steps-per-period", "10", "--half", "--flow", "--print"},
       10},
      {"mono on EGA", {"--steps-per-period", "10", "--mono", "--adapter", "ega"}, 10},
  };
  for (const Case& c : cases) {
    const std::string gif = (dir / "period.gif").string();
    std::vector<std::string> args{"--animate", gif, "--fps", "20"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    ASSERT_EQ(Tool(args), 0) << c.what;
    const gifdecoding::Animation a = gifdecoding::Decode(gif);
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_TRUE(a.loops) << c.what;
    ASSERT_EQ(static_cast<int>(a.frames.size()), c.frames) << c.what;
    for (int k = 0; k < c.frames; ++k) {
      // GIF delays count hundredths of a second, so 20 frames per second give 100 / 20 = 5.
      EXPECT_EQ(a.frames[static_cast<std::size_t>(k)].delay, 5) << c.what;
      const std::string png = (dir / "step.png").string();
      std::vector<std::string> render{"--render", png, "--step", std::to_string(k)};
      render.insert(render.end(), c.settings.begin(), c.settings.end());
      ASSERT_EQ(Tool(render), 0) << c.what;
      int w = 0, h = 0;
      std::vector<uint32_t> rgb;
      std::string error;
      ASSERT_TRUE(platform::ReadRgbPng(png, w, h, rgb, error)) << error;
      ASSERT_EQ(w, a.width);
      ASSERT_EQ(h, a.height);
      // Compared inside EXPECT_TRUE, so that a mismatch names the case and the frame instead of
      // printing pixel vectors.
      EXPECT_TRUE(rgb == a.frames[static_cast<std::size_t>(k)].rgb) << c.what << ", frame " << k;
    }
  }
}

TEST_F(AnimateTest, ScaleEnlargesEveryPixelToABlock) {
  const std::string one = (dir / "one.gif").string(), two = (dir / "two.gif").string();
  ASSERT_EQ(Tool({"--animate", one, "--steps-per-period", "10"}), 0);
  ASSERT_EQ(Tool({"--animate", two, "--steps-per-period", "10", "--scale", "2"}), 0);
  const gifdecoding::Animation a = gifdecoding::Decode(one), b = gifdecoding::Decode(two);
  ASSERT_EQ(b.width, 2 * a.width);
  ASSERT_EQ(b.height, 2 * a.height);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  const std::size_t k = 7;
  // The odd strides reach both halves of the 2 by 2 blocks: x = 13 must equal x = 6 of the plain
  // frame, x = 26 its x = 13.
  for (int y = 0; y < b.height; y += 37)
    for (int x = 0; x < b.width; x += 13)
      ASSERT_EQ(b.frames[k].rgb[static_cast<std::size_t>(y) * b.width + x],
                a.frames[k].rgb[static_cast<std::size_t>(y / 2) * a.width + x / 2]);
}

}  // namespace
}  // namespace shelltest
