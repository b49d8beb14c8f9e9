#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/options.h"
#include "film/film_file.h"
#include "film/film_player.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "picture/extra_lines.h"
#include "picture/picture.h"
#include "platform/cp437.h"
#include "platform/real.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "shell/graphics_start.h"
#include "shell/keys.h"
#include "shell/menus.h"
#include "shell/running.h"
#include "shell/session.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "shell/tools.h"
#include "ui/help_screen.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

#ifndef ORV_VERSION
#define ORV_VERSION "unknown"
#endif

namespace shell {

namespace {

constexpr uint16_t kBarRows = 18;
constexpr std::size_t kArgumentCapacity = 255;

// The one message of the command line that is not a program text: it goes to the error stream.
void WriteCommandLineError(const std::string& message) {
  platform::WriteErrorLine("orvantis: " + message);
}

bool IsClick(uint16_t buttons) { return buttons == 1 || buttons == 2; }

}  // namespace

void ChooseLanguage(std::string_view code) {
  if (const auto chosen = lang::LanguageOfCode(code)) {
    lang::SetLanguage(*chosen);
  } else {
    lang::SetLanguage(lang::LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                             std::getenv("LANG")));
  }
}

void StopProgram() {
  ui::HideMouse();
  platform::RestoreCrtMode();
  platform::CloseGraph();
  platform::Halt(0);
}

void StartUp(const StartRequest& request) {
  if (request.half) settings.mirrorLines = false;
  field::InitFieldModule();
  platform::ClrScr();
  RegisterDrivers();
  StartGraphicsAuto();
  loop.commandArg = platform::ParamStr1().substr(0, kArgumentCapacity);
  if (loop.commandArg.empty()) ShowTitleScreen();
  // The key that ended the title screen belongs to the main loop; the first picture's tracing
  // empties the keyboard buffer before every line, so the key is kept aside until then.
  std::vector<uint8_t> titleKeys;
  while (platform::KeysWaiting() > 0) titleKeys.push_back(platform::ReadKey());
  ui::InitScreen();
  film::films.player.SetUpPanel(false);
  settings.cursorStepY = static_cast<int16_t>(
      platform::Round(static_cast<real>(settings.cursorStepY) * screen.aspectRatio));
  BuildMenus();
  InitDrawingWindows();
  ui::DrawMenuBar(menuBar);
  ui::SelectArea(1);
  ui::MouseInit();
  ui::InstallHelpKey();
  ui::InstallStatusNotice();
  if (request.firstPicture) field::DrawPicture();
  for (const uint8_t code : titleKeys) platform::PushKey(code);
  loop.uiState = LoopState::active;
}

void MainLoopPass() {
  const bool barAsked = platform::KeyPressed() && HandleKey();
  ui::ReadMouse();
  // Without a mouse the bar is entered by ESC alone: a command, the player or Mono / Color may
  // leave the keyboard's pointer up there, and "+" and "-" must still reach the picture.
  const bool stepAsked =
      loop.uiState == LoopState::stepForward || loop.uiState == LoopState::stepBack;
  if (ui::terminal.mouseY < kBarRows && (ui::terminal.mousePresent || barAsked) && !stepAsked) {
    loop.uiState = ui::TrackMenuBar(menuBar, ContinueRunning);
  }
  if (HasMenu(menuBar.result)) {
    // A menu stops the running picture before it opens.
    session.runningPicture.stoppedForMenu = Running();
    StopRunning();
    RunMenu(menuBar.result);
    session.runningPicture.stoppedForMenu = false;
  }
  menuBar.result = 0;
  ui::ReadMouse();
  if (loop.uiState == LoopState::leftBar) {
    ui::ShowStatus(Running() ? RunningStatusText() : ui::terminal.helpStatusText);
    loop.uiState = LoopState::active;
  }
  // "+" and "-" taken over the bar stop the running picture, as they do below it.
  if (loop.uiState == LoopState::stepForward || loop.uiState == LoopState::stepBack) StopRunning();
  if (loop.uiState == LoopState::stepForward) {
    field::NextStep();
    loop.uiState = LoopState::active;
  }
  if (loop.uiState == LoopState::stepBack) {
    field::PreviousStep();
    loop.uiState = LoopState::active;
  }
  const uint16_t buttons = ui::terminal.mouseButtons;
  // A click stops the running picture, and then acts on the step it stopped at.
  if (IsClick(buttons)) StopRunning();
  if ((loop.uiState == LoopState::idle || loop.uiState == LoopState::chosen) && IsClick(buttons)) {
    loop.uiState = LoopState::active;
  }
  if (loop.uiState == LoopState::active && IsClick(buttons)) {
    if (buttons == 1) {
      loop.pointX = static_cast<int16_t>(ui::terminal.mouseX);
      loop.pointY = static_cast<int16_t>(ui::terminal.mouseY);
    } else {
      loop.pointX = SnapToLattice(ui::terminal.mouseX, settings.cursorStepX);
      loop.pointY = SnapToLattice(ui::terminal.mouseY, settings.cursorStepY);
    }
    AddLineAtPoint();
    ui::WaitButtonsUp();
  }
  if (Running()) RunningFrame();
}

void ResetProgramState() {
  field::ResetPictureState();
  state::ResetState();
  menus.Reset();
  session.Reset();
  ui::ResetTerminal();
  film::films.Reset();
  platform::ResetGraphics();
  platform::machine.Reset();
}

void ProgramMain(const StartRequest& request) {
  StartUp(request);
  for (;;) MainLoopPass();
}

int RunProgram(int argc, char** argv) {
  CommandLine line;
  std::string error;
  ChooseLanguage(LanguageAsked(argc, argv));
  if (!ParseCommandLine(argc, argv, Audience::Desktop, line, error)) {
    WriteCommandLineError(error);
    return 2;
  }
  if (line.help) {
    std::string usage = UsageText(Audience::Desktop);
    if (!usage.empty() && usage.back() == '\n') usage.pop_back();
    platform::WriteLine(platform::Cp437(usage));
    return 0;
  }
  if (line.version) {
    platform::WriteLine(std::string("orvantis ") + ORV_VERSION);
    return 0;
  }
  // Pictures and films written to files need no window.
  if (ToolRequested(line)) return RunTool(line);
  const platform::Options& options = line.backend;
#ifndef __EMSCRIPTEN__
  // The window lives in a program of its own; this one hands over to it.
  if (!options.headless && !platform::HasWindowBackend()) {
    platform::ExecWindowProgram(argv, error);
    WriteCommandLineError(error);
    return 2;
  }
#endif
  auto backend = platform::CreateBackend(options, error);
  if (!backend) {
    WriteCommandLineError(error);
    return 2;
  }
  platform::SetBackend(backend.get());
  platform::SetQuitHandler([] { StopProgram(); });
  platform::InstallQuitSignals();
  RegisterDumpSections();
  int code = 0;
  try {
    ProgramMain({line.half});
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  }
  platform::RestoreQuitSignals();
  platform::SetHelpKeyHandler(nullptr);
  platform::SetNoticeHandler(nullptr);
  platform::SetQuitHandler(nullptr);
  platform::SetBackend(nullptr);
  return code;
}

}  // namespace shell
