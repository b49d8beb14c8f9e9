#pragma once
// The whole program on a scripted headless screen: the start-up of the shell up to the first
// picture, and passes of the main loop that consume the scripted input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "backends/options.h"
#include "film/film_file.h"
#include "film/film_player.h"
#include "graphics/graph.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "picture/extra_lines.h"
#include "picture/field_line.h"
#include "picture/picture.h"
#include "shell/graphics_start.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/running.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/ui_fixture.h"

namespace shelltest {

using shell::Command;
using shell::MenuId;

// The place of a menu's title in the bar, as an index of its arrays.
inline std::size_t Title(MenuId menu) { return static_cast<std::size_t>(shell::TitleOf(menu)); }

using uitest::Event;

// Back to the state of a fresh run, with the scripted pointer at rest in the middle.
inline void FreshRun() {
  shell::ResetProgramState();
  platform::FeedPointerButtons(0);
  platform::FeedPointerPosition(320, 240);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetBackend(&backend);
    platform::SetAdapter(platform::Adapter::Vga);
    FreshRun();
  }

  void TearDown() override {
    shell::ResetProgramState();
    platform::SetBackend(nullptr);
  }

  // The start-up with a first argument, so without the title screen.
  void StartProgram(platform::Adapter adapter = platform::Adapter::Vga,
                    const shell::StartRequest& request = {}) {
    platform::SetAdapter(adapter);
    platform::SetParamStr1("x");
    shell::StartUp(request);
  }

  // Main-loop passes until the scripted input is used up, and a few more so that the last
  // event is acted on.
  void RunLoop(int extraPasses = 3) {
    while (!backend.events.empty()) shell::MainLoopPass();
    for (int i = 0; i < extraPasses; ++i) shell::MainLoopPass();
  }

  // Opens the menu and chooses the entry of command (and value) with Down arrows and Enter.
  void Choose(shell::MenuId menu, shell::Command command, int16_t value = 0) {
    const int entry = shell::EntryOf(menu, command, value);
    EXPECT_NE(entry, 0) << "the menu has no such entry";
    ChooseAt(shell::TitleOf(menu), entry);
  }

  // Opens bar title `title` and chooses the entry at place `entry` with Down arrows and Enter.
  void ChooseAt(int16_t title, int entry) {
    for (int k = 1; k < entry; ++k) {
      backend.events.push_back(uitest::Idle(10));
      backend.events.push_back(uitest::Ext(platform::key::Down));
    }
    backend.events.push_back(uitest::Idle(10));
    backend.events.push_back(uitest::Key(platform::key::Enter));
    shell::RunMenu(title);
    EXPECT_TRUE(backend.events.empty());
  }

  // The program's pointer moved to (x, y) and read there, as the main loop would see it.
  void PointerAt(int x, int y) {
    platform::FeedPointerPosition(x, y);
    ui::ReadMouse();
  }

  uitest::ScriptBackend backend;
};

}  // namespace shelltest
