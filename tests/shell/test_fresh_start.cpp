// The reset of the whole program state that every shell test starts from: after a session that
// touches every menu, the lines, the 3-D view, the half plane and the steps, the reset gives
// back the state dump of a process that has run nothing yet.
#include <gtest/gtest.h>

#include <string>

#include "field/start_points.h"
#include "formats/json.h"
#include "picture/drawing_records.h"
#include "plot/views.h"
#include "shell/keys.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "ui/terminal.h"

namespace shelltest {
namespace {

// The records of the program's state that the dump leaves out, or shows only in part.
struct Records {
  field::StartPointTables startTables;
  plot::PlotViews views;
  field::DrawingRecords drawing;
  shell::Session session;
  ui::Terminal terminal;

  static Records Now() {
    return {field::startTables, plot::views, field::drawing, shell::session, ui::terminal};
  }
  bool operator==(const Records&) const = default;
};

// The dump and the records as the fresh test process has them, before any test has run.
class FreshStartDump : public ::testing::Environment {
 public:
  void SetUp() override {
    shell::RegisterDumpSections();
    text = platform::DumpJson(platform::BuildDump());
    records = Records::Now();
  }
  static inline std::string text;
  static inline Records records;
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
  const Records afterSession = Records::Now();
  EXPECT_NE(afterSession.startTables, FreshStartDump::records.startTables);
  EXPECT_NE(afterSession.views, FreshStartDump::records.views);
  EXPECT_NE(afterSession.drawing, FreshStartDump::records.drawing);
  EXPECT_NE(afterSession.session, FreshStartDump::records.session);
  EXPECT_NE(afterSession.terminal, FreshStartDump::records.terminal);

  TearDown();
  SetUp();
  EXPECT_EQ(DumpNow(), FreshStartDump::text);
  EXPECT_EQ(Records::Now(), FreshStartDump::records);
  // And the run after the reset starts as the first one did.
  StartProgram();
  EXPECT_EQ(DumpNow(), started);
}

}  // namespace
}  // namespace shelltest
