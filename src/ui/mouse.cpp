#include "ui/mouse.h"

#include <algorithm>

#include "graphics/graph.h"
#include "machine/console.h"

namespace ui {

bool mousePresent = false;
bool mouseVisible = false;
platform::MouseRegs mouseRegs{};

namespace {

constexpr uint8_t kInterruptReturn = 0xCF;
// The rows of the menu bar: a pointer above this row is in the bar.
constexpr uint16_t kBarRows = 18;

bool inputKept = false;

// Without a driver the pointer is the keyboard's alone: the arrow keys and the menus move it,
// it never presses a button, and it starts in the middle of the screen as the driver's does.
// barReturn is where it stood below the bar when a key took it up there.
struct KeyboardPointer {
  uint16_t x = 0, y = 0;
  uint16_t barReturnX = 0, barReturnY = 0;
};
KeyboardPointer keyboardPointer;
// Hidings of the keyboard pointer by the driver functions 2 and 1, as the driver counts them.
int keyboardPointerHidden = 0;

// The keyboard pointer is shown where the driver's would be, drawn and removed as it is.
void PublishKeyboardPointer() {
  platform::SetStandInPointer(keyboardPointer.x, keyboardPointer.y,
                              mouseVisible && keyboardPointerHidden == 0);
}

uint16_t ClampTo(uint16_t v, int16_t max) {
  return static_cast<uint16_t>(std::min<int32_t>(v, std::max<int16_t>(max, 0)));
}

void MoveKeyboardPointer(uint16_t x, uint16_t y) {
  x = ClampTo(x, platform::GetMaxX());
  y = ClampTo(y, platform::GetMaxY());
  if (y < kBarRows && keyboardPointer.y >= kBarRows) {
    keyboardPointer.barReturnX = keyboardPointer.x;
    keyboardPointer.barReturnY = keyboardPointer.y;
  }
  keyboardPointer.x = x;
  keyboardPointer.y = y;
  PublishKeyboardPointer();
}

void Driver(uint16_t fn, uint16_t c = 0, uint16_t d = 0) {
  platform::MouseRegs regs{fn, 0, c, d};
  platform::MouseInterrupt(regs);
}

}  // namespace

void MouseInit() {
  const uint8_t* vector = platform::GetIntVec33();
  if (vector == nullptr || *vector == kInterruptReturn) {
    mousePresent = false;
    const uint16_t x = static_cast<uint16_t>((platform::GetMaxX() + 1) / 2);
    const uint16_t y = static_cast<uint16_t>((platform::GetMaxY() + 1) / 2);
    keyboardPointer = {x, y, x, y};
    mouseVisible = true;
    keyboardPointerHidden = 0;
    PublishKeyboardPointer();
    return;
  }
  Driver(0);
  Driver(1);
  mousePresent = true;
  mouseVisible = true;
}

void MouseCall(uint16_t fn) {
  if (mousePresent) {
    Driver(fn);
    return;
  }
  if (fn == 2) ++keyboardPointerHidden;
  if (fn == 1 && keyboardPointerHidden > 0) --keyboardPointerHidden;
  PublishKeyboardPointer();
}

void ShowMouse() {
  if (mouseVisible) return;
  if (mousePresent) Driver(1);
  mouseVisible = true;
  if (!mousePresent) PublishKeyboardPointer();
}

void HideMouse() {
  if (!mouseVisible) return;
  if (mousePresent) Driver(2);
  mouseVisible = false;
  if (!mousePresent) PublishKeyboardPointer();
}

void MouseCallRegs(platform::MouseRegs& regs) {
  if (!mousePresent) return;
  platform::MouseRegs work = regs;
  platform::MouseInterrupt(work);
  regs = work;
}

void GetMousePos(int16_t& x, int16_t& y) {
  x = static_cast<int16_t>(keyboardPointer.x);
  y = static_cast<int16_t>(keyboardPointer.y);
  if (!mousePresent) return;
  platform::MouseRegs regs{3, 0, 0, 0};
  platform::MouseInterrupt(regs);
  x = static_cast<int16_t>(regs.cx);
  y = static_cast<int16_t>(regs.dx);
}

void SetMousePos(uint16_t x, uint16_t y) {
  if (mousePresent) {
    Driver(4, x, y);
  } else {
    MoveKeyboardPointer(x, y);
  }
}

bool PointerOutOfBar() {
  if (mousePresent) return false;
  MoveKeyboardPointer(keyboardPointer.barReturnX, keyboardPointer.barReturnY);
  return true;
}

void MouseCallCD(uint16_t fn, uint16_t c, uint16_t d) {
  if (mousePresent) Driver(fn, c, d);
}

void ReadMouse() {
  mouseRegs.ax = 3;
  if (mousePresent) {
    MouseCallRegs(mouseRegs);
  } else {
    mouseRegs.bx = 0;
    mouseRegs.cx = keyboardPointer.x;
    mouseRegs.dx = keyboardPointer.y;
  }
}

bool ButtonDown() {
  ReadMouse();
  return mouseButtons != 0;
}

uint16_t ButtonState() {
  ReadMouse();
  return mouseButtons;
}

uint16_t ButtonPresses(uint16_t button) {
  if (!mousePresent) return 0;
  platform::MouseRegs regs{5, button, 0, 0};
  platform::MouseInterrupt(regs);
  return regs.bx;
}

void WaitButtonsUp() {
  if (!mousePresent) return;
  for (;;) {
    platform::MouseRegs regs{3, 0, 0, 0};
    platform::MouseInterrupt(regs);
    if (regs.bx == 0) return;
  }
}

void FlushKeys() {
  while (platform::KeyPressed()) platform::ReadKey();
}

void KeepInput(bool keep) { inputKept = keep; }

void ClearInput() {
  if (inputKept) return;
  WaitButtonsUp();
  FlushKeys();
}

void ResetMouseForTests() {
  inputKept = false;
  mousePresent = false;
  mouseVisible = false;
  mouseRegs = {};
  keyboardPointer = {};
  keyboardPointerHidden = 0;
  platform::SetStandInPointer(0, 0, false);
}

}  // namespace ui
