#include "shell/keys.h"

#include "machine/console.h"
#include "picture/picture.h"
#include "platform/real.h"
#include "shell/running.h"
#include "shell/shell_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr uint16_t kBarPointX = 10, kBarPointY = 10;

// Pointer coordinates are unsigned: a step that would leave the screen at the top or the left
// stops at 0.
uint16_t StepBack(uint16_t v, int16_t step) {
  return v > step ? static_cast<uint16_t>(v - step) : 0;
}

void MovePointer(uint8_t second) {
  ui::ReadMouse();
  const uint16_t x = ui::terminal.mouseX, y = ui::terminal.mouseY;
  switch (second) {
    case platform::key::Left: ui::SetMousePos(StepBack(x, settings.cursorStepX), y); break;
    case platform::key::Right:
      ui::SetMousePos(static_cast<uint16_t>(x + settings.cursorStepX), y);
      break;
    case platform::key::Up: ui::SetMousePos(x, StepBack(y, settings.cursorStepY)); break;
    case platform::key::Down:
      ui::SetMousePos(x, static_cast<uint16_t>(y + settings.cursorStepY));
      break;
    default: break;
  }
}

}  // namespace

int16_t SnapToLattice(uint16_t v, int16_t cursorStep) {
  const int32_t lattice = 2 * int32_t{cursorStep};
  return static_cast<int16_t>(lattice * platform::Round(static_cast<platform::real>(v) / lattice));
}

void AddLineAtPoint() {
  ui::HideMouse();
  ui::ShowStatus("");
  if (!settings.show3D)
    field::AddLineThrough(views.plotWindow.ToWorldX(loop.pointX),
                          views.plotWindow.ToWorldY(loop.pointY));
  ui::ShowMouse();
}

bool HandleKey() {
  const uint8_t c = platform::ReadKey();
  // The running picture: the space bar starts and stops it, "<" and ">" change its tempo, and
  // the keys that act on the picture stop it first and then act on the step it stopped at.
  if (c == ' ' || c == '<' || c == '>') {
    if (c == ' ') {
      ToggleRunning();
    } else {
      ChangeTempo(c == '>' ? 1 : -1);
    }
    ui::ClearInput();
    return false;
  }
  if (c == platform::key::Esc || c == platform::key::Enter || c == '+' || c == '-') StopRunning();
  if (c == platform::key::Esc) ui::SetMousePos(kBarPointX, kBarPointY);
  if (c == '+') {
    loop.uiState = LoopState::stepForward;
  } else if (c == '-') {
    loop.uiState = LoopState::stepBack;
  } else {
    if (loop.uiState == LoopState::active && c == platform::key::Enter) {
      loop.pointX = static_cast<int16_t>(ui::terminal.mouseX);
      loop.pointY = static_cast<int16_t>(ui::terminal.mouseY);
      AddLineAtPoint();
    }
    if (c == 0) MovePointer(platform::ReadKey());
  }
  ui::ClearInput();
  return c == platform::key::Esc;
}

}  // namespace shell
