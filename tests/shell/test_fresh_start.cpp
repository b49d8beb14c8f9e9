// The reset of the whole program state that every shell test starts from: after a session that
// touches every menu, the lines, the 3-D view, the half plane and the steps, the reset gives
// back the state dump of a process that has run nothing yet.
#include <gtest/gtest.h>

#include <string>

#include "formats/json.h"
#include "shell/keys.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// The dump as the fresh test process has it, before any test has run.
class FreshStartDump : public ::testing::Environment {
 public:
  void SetUp() override {
    shell::RegisterDumpSections();
    text = platform::DumpJson(platform::BuildDump());
  }
  static inline std::string text;
};
[[maybe_unused]] const auto* const kFreshStart =
    ::testing::AddGlobalTestEnvironment(new FreshStartDump);

std::string DumpNow() { return platform::DumpJson(platform::BuildDump()); }

class FreshStartTest : public ShellTest {};

TEST_F(FreshStartTest, ResetAfterASessionEqualsAFreshStart) {
  ASSERT_FALSE(FreshStartDump::text.empty());
  StartProgram();
  const std::string started = DumpNow();
  EXPECT_NE(started, FreshStartDump::text);
  Choose(MenuId::range, Command::viewRange, 3);        // range 3
  Choose(MenuId::view, Command::curves);               // curves
  Choose(MenuId::steps, Command::stepsPerPeriod, 60);  // 60 steps per period
  Choose(MenuId::steps, Command::stepForward);         // a step forward
  Choose(MenuId::view, Command::halfPlane);            // the half plane
  PointerAt(200, 200);
  shell::AddLineAtPoint();
  Choose(MenuId::view, Command::energyFlow);    // the energy flow
  Choose(MenuId::view, Command::threeD);        // 3-D
  Choose(MenuId::service, Command::colourSet);  // the colour set
  EXPECT_NE(DumpNow(), started);

  TearDown();
  SetUp();
  EXPECT_EQ(DumpNow(), FreshStartDump::text);
  // And the run after the reset starts as the first one did.
  StartProgram();
  EXPECT_EQ(DumpNow(), started);
}

}  // namespace
}  // namespace shelltest
