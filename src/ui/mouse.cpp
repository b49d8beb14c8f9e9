/*
 * Gives the program one pointer, taken from the mouse driver when there is one and otherwise moved
 * by the keyboard. MouseInit decides which by setting terminal.mousePresent, and later calls
 * branch on it; it reads the screen size, so the graphics mode has to be set first. ReadMouse
 * leaves its answer in the shared terminal record, while a move of the keyboard pointer is passed
 * on to the screen by PublishKeyboardPointer.
 */
#include "ui/mouse.h"

#include <algorithm>

#include "graphics/graph.h"
#include "machine/console.h"

namespace ui {

Terminal terminal;

namespace {

constexpr uint8_t kInterruptReturn = 0xCF;
// The rows of the menu bar: a pointer above this row is in the bar.
constexpr uint16_t kBarRows = 18;

// The keyboard pointer is shown where the driver's would be, drawn and removed as it is.
void PublishKeyboardPointer() {
  platform::SetStandInPointer(terminal.keyboardPointer.x, terminal.keyboardPointer.y,
                              terminal.mouseVisible && terminal.keyboardPointerHidden == 0);
}

uint16_t ClampTo(uint16_t v, int16_t max) {
  // Compared in 32 bits, with a negative max taken as 0: 700 against 639 gives 639.
  return static_cast<uint16_t>(std::min<int32_t>(v, std::max<int16_t>(max, 0)));
}

void MoveKeyboardPointer(uint16_t x, uint16_t y) {
  x = ClampTo(x, platform::GetMaxX());
  y = ClampTo(y, platform::GetMaxY());
  // Only the step from below into the bar is remembered: going from (100, 50) to (30, 8) stores
  // (100, 50), and a further move to (60, 8) keeps it.
  if (y < kBarRows && terminal.keyboardPointer.y >= kBarRows) {
    terminal.keyboardPointer.barReturnX = terminal.keyboardPointer.x;
    terminal.keyboardPointer.barReturnY = terminal.keyboardPointer.y;
  }
  terminal.keyboardPointer.x = x;
  terminal.keyboardPointer.y = y;
  PublishKeyboardPointer();
}

void Driver(uint16_t fn, uint16_t c = 0, uint16_t d = 0) {
  platform::MouseRegs regs{fn, 0, c, d};
  platform::MouseInterrupt(regs);
}

}  // namespace

void MouseInit() {
  const uint8_t* vector = platform::GetIntVec33();
  // No driver is installed when the vector is null or leads straight to an interrupt return.
  if (vector == nullptr || *vector == kInterruptReturn) {
    terminal.mousePresent = false;
    const uint16_t x = static_cast<uint16_t>((platform::GetMaxX() + 1) / 2);
    const uint16_t y = static_cast<uint16_t>((platform::GetMaxY() + 1) / 2);
    terminal.keyboardPointer = {x, y, x, y};
    terminal.mouseVisible = true;
    terminal.keyboardPointerHidden = 0;
    PublishKeyboardPointer();
    return;
  }
  Driver(0);
  Driver(1);
  terminal.mousePresent = true;
  terminal.mouseVisible = true;
}

void MouseCall(uint16_t fn) {
  if (terminal.mousePresent) {
    Driver(fn);
    return;
  }
  // Hidings nest as in the driver: two calls of function 2 need two of function 1, and a surplus 1
  // is ignored.
  if (fn == 2) ++terminal.keyboardPointerHidden;
  if (fn == 1 && terminal.keyboardPointerHidden > 0) --terminal.keyboardPointerHidden;
  PublishKeyboardPointer();
}

void ShowMouse() {
  if (terminal.mouseVisible) return;
  if (terminal.mousePresent) Driver(1);
  terminal.mouseVisible = true;
  if (!terminal.mousePresent) PublishKeyboardPointer();
}

void HideMouse() {
  // The driver counts its hidings, so only a real change may reach it; a second Driver(2) would
  // need a second Driver(1).
  if (!terminal.mouseVisible) return;
  if (terminal.mousePresent) Driver(2);
  terminal.mouseVisible = false;
  if (!terminal.mousePresent) PublishKeyboardPointer();
}

void MouseCallRegs(platform::MouseRegs& regs) {
  if (!terminal.mousePresent) return;
  platform::MouseRegs work = regs;
  platform::MouseInterrupt(work);
  regs = work;
}

void GetMousePos(int16_t& x, int16_t& y) {
  x = static_cast<int16_t>(terminal.keyboardPointer.x);
  y = static_cast<int16_t>(terminal.keyboardPointer.y);
  if (!terminal.mousePresent) return;
  platform::MouseRegs regs{3, 0, 0, 0};
  platform::MouseInterrupt(regs);
  x = static_cast<int16_t>(regs.cx);
  y = static_cast<int16_t>(regs.dx);
}

void SetMousePos(uint16_t x, uint16_t y) {
  if (terminal.mousePresent) {
    Driver(4, x, y);
  } else {
    MoveKeyboardPointer(x, y);
  }
}

bool PointerOutOfBar() {
  if (terminal.mousePresent) return false;
  MoveKeyboardPointer(terminal.keyboardPointer.barReturnX, terminal.keyboardPointer.barReturnY);
  return true;
}

void MouseCallCD(uint16_t fn, uint16_t c, uint16_t d) {
  if (terminal.mousePresent) Driver(fn, c, d);
}

void ReadMouse() {
  // Without a driver MouseCallRegs leaves these values untouched, so they are then the answer: no
  // button, and the keyboard pointer's place.
  platform::MouseRegs regs{3, 0, terminal.keyboardPointer.x, terminal.keyboardPointer.y};
  MouseCallRegs(regs);
  terminal.mouseButtons = regs.bx;
  terminal.mouseX = regs.cx;
  terminal.mouseY = regs.dx;
}

bool ButtonDown() {
  ReadMouse();
  return terminal.mouseButtons != 0;
}

uint16_t ButtonState() {
  ReadMouse();
  return terminal.mouseButtons;
}

uint16_t ButtonPresses(uint16_t button) {
  if (!terminal.mousePresent) return 0;
  platform::MouseRegs regs{5, button, 0, 0};
  platform::MouseInterrupt(regs);
  return regs.bx;
}

void WaitButtonsUp() {
  if (!terminal.mousePresent) return;
  for (;;) {
    platform::MouseRegs regs{3, 0, 0, 0};
    platform::MouseInterrupt(regs);
    if (regs.bx == 0) return;
  }
}

void FlushKeys() {
  while (platform::KeyPressed()) platform::ReadKey();
}

void KeepInput(bool keep) { terminal.inputKept = keep; }

void ClearInput() {
  if (terminal.inputKept) return;
  // Waiting comes first so that keys typed while a button is held are dropped too.
  WaitButtonsUp();
  FlushKeys();
}

void ResetTerminal() {
  // Also ends KeepInput and drops the colours, the areas and a kept notice.
  terminal = Terminal{};
  platform::SetStandInPointer(0, 0, false);
}

}  // namespace ui
