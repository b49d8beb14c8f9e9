#include "ui/mouse.h"

#include "platform/console.h"

namespace ui {

bool mousePresent = false;
bool mouseVisible = false;
platform::MouseRegs mouseRegs{};

namespace {

constexpr uint8_t kInterruptReturn = 0xCF;

void Driver(uint16_t fn, uint16_t c = 0, uint16_t d = 0) {
  platform::MouseRegs regs{fn, 0, c, d};
  platform::MouseInterrupt(regs);
}

}  // namespace

void MouseInit() {
  const uint8_t* vector = platform::GetIntVec33();
  if (vector == nullptr || *vector == kInterruptReturn) {
    mousePresent = false;
    return;
  }
  Driver(0);
  Driver(1);
  mousePresent = true;
  mouseVisible = true;
}

void MouseCall(uint16_t fn) {
  if (mousePresent) Driver(fn);
}

void ShowMouse() {
  if (!mousePresent || mouseVisible) return;
  Driver(1);
  mouseVisible = true;
}

void HideMouse() {
  if (!mousePresent || !mouseVisible) return;
  Driver(2);
  mouseVisible = false;
}

void MouseCallRegs(platform::MouseRegs& regs) {
  if (!mousePresent) return;
  platform::MouseRegs work = regs;
  platform::MouseInterrupt(work);
  regs = work;
}

void GetMousePos(int16_t& x, int16_t& y) {
  x = 0;
  y = 0;
  if (!mousePresent) return;
  platform::MouseRegs regs{3, 0, 0, 0};
  platform::MouseInterrupt(regs);
  x = static_cast<int16_t>(regs.cx);
  y = static_cast<int16_t>(regs.dx);
}

void SetMousePos(uint16_t x, uint16_t y) {
  if (mousePresent) Driver(4, x, y);
}

void MouseCallCD(uint16_t fn, uint16_t c, uint16_t d) {
  if (mousePresent) Driver(fn, c, d);
}

void ReadMouse() {
  mouseRegs.ax = 3;
  MouseCallRegs(mouseRegs);
}

bool ButtonDown() {
  ReadMouse();
  return mouseButtons != 0;
}

uint16_t ButtonState() {
  ReadMouse();
  return mouseButtons;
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

void ClearInput() {
  WaitButtonsUp();
  FlushKeys();
}

void ResetMouseForTests() {
  mousePresent = false;
  mouseVisible = false;
  mouseRegs = {};
}

}  // namespace ui
