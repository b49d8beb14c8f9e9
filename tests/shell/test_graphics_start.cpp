// Graphics start-up: the metrics of each mode, the Hercules video-mode byte, the exit handler
// and the failure that ends the program with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "shell/session.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class GraphicsStartTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::SetBiosVideoModeByte(3);
  }
};

TEST_F(GraphicsStartTest, ModesGiveTheirMetrics) {
  struct Case {
    platform::Adapter adapter;
    int16_t driver, mode, maxX, maxY;
    double aspect;
    uint8_t biosMode;
  };
  const Case cases[] = {{platform::Adapter::Vga, 9, 2, 639, 479, 1.0, 3},
                        {platform::Adapter::Ega, 3, 1, 639, 349, 0.775, 3},
                        {platform::Adapter::EgaMono, 3, 3, 639, 349, 0.775, 3},
                        {platform::Adapter::Herc, 7, 0, 719, 347, 0.75, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxX + 1);
    platform::SetBiosVideoModeByte(3);
    platform::machine.console.exitProc = nullptr;
    platform::SetAdapter(c.adapter);
    shell::RegisterDrivers();
    shell::StartGraphicsAuto();
    EXPECT_EQ(shell::session.graphicsStart.graphDriver, c.driver);
    EXPECT_EQ(shell::session.graphicsStart.graphMode, c.mode);
    EXPECT_EQ(shell::session.graphicsStart.graphError, 0);
    EXPECT_EQ(state::screen.screenMaxX, c.maxX);
    EXPECT_EQ(state::screen.screenMaxY, c.maxY);
    EXPECT_DOUBLE_EQ(state::screen.aspectRatio, c.aspect);
    EXPECT_EQ(platform::BiosVideoModeByte(), c.biosMode);
    EXPECT_TRUE(platform::GraphicsActive());
  }
}

int earlierHandlerRuns = 0;
void EarlierHandler() { ++earlierHandlerRuns; }

// Whatever ends the program, the handler brings text mode back and then passes on to the
// handler that was installed before it.
TEST_F(GraphicsStartTest, ExitHandlerRestoresTextModeAndChainsOn) {
  earlierHandlerRuns = 0;
  platform::machine.console.exitProc = EarlierHandler;
  shell::StartGraphicsAuto();
  EXPECT_EQ(shell::session.graphicsStart.savedExitHandler, &EarlierHandler);
  try {
    platform::Halt(5);
  } catch (const platform::ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 5);
  }
  EXPECT_FALSE(platform::GraphicsActive());
  EXPECT_EQ(earlierHandlerRuns, 1);
  EXPECT_EQ(platform::machine.console.exitProc, nullptr);
}

// A backend whose screen cannot be opened, as on a machine without a display.
class NoScreen : public platform::NullBackend {
 public:
  bool OpenScreen(int, int, std::string& error) override {
    error = "no display";
    return false;
  }
};

TEST_F(GraphicsStartTest, FailureWritesTheLibraryMessageAndEndsWithCodeOne) {
  NoScreen noScreen;
  platform::SetBackend(&noScreen);
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    shell::StartGraphicsAuto();
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(shell::session.graphicsStart.graphError, platform::grNotDetected);
  EXPECT_EQ(out, "Graphics error: " + platform::GraphErrorMsg(platform::grNotDetected) + "\n");
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_EQ(out.find("BGI"), std::string::npos);
  EXPECT_EQ(platform::machine.console.exitProc, nullptr);
}

}  // namespace
}  // namespace shelltest
