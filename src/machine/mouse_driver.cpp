#include "machine/mouse_driver.h"

#include <algorithm>
#include <array>
#include <utility>

#include "machine/backend.h"
#include "machine/machine.h"

namespace platform {

namespace {

// The first bytes of the driver's entry: something other than an interrupt return (0xCF).
const uint8_t driverEntry[] = {0x55, 0x8B, 0xEC};

void ClampPosition() {
  Machine::MouseDriver& driver = machine.mouse;
  driver.x = std::clamp(driver.x, driver.minX, driver.maxX);
  driver.y = std::clamp(driver.y, driver.minY, driver.maxY);
}

void FullScreenRanges() {
  Machine::MouseDriver& driver = machine.mouse;
  driver.minX = 0;
  driver.maxX = std::max(0, driver.screenWidth - 1);
  driver.minY = 0;
  driver.maxY = std::max(0, driver.screenHeight - 1);
}

void SetRange(int& low, int& high, uint16_t cx, uint16_t dx) {
  // The driver reads the limits as signed words and accepts them in either order.
  int a = static_cast<int16_t>(cx), b = static_cast<int16_t>(dx);
  if (a > b) std::swap(a, b);
  low = a;
  high = b;
  ClampPosition();
}

}  // namespace

void MouseInterrupt(MouseRegs& regs) {
  Machine::MouseDriver& driver = machine.mouse;
  if (!driver.installed) return;
  switch (regs.ax) {
    case 0:  // reset
      FullScreenRanges();
      driver.x = driver.screenWidth / 2;
      driver.y = driver.screenHeight / 2;
      driver.showCount = -1;
      driver.presses = {};
      regs.ax = 0xFFFF;
      regs.bx = 2;
      break;
    case 1:  // show pointer
      if (driver.showCount < 0) ++driver.showCount;
      break;
    case 2:  // hide pointer
      --driver.showCount;
      break;
    case 3:  // position and buttons
      PollBackend(false);
      ++driver.buttonReads;
      regs.bx = driver.buttons;
      regs.cx = static_cast<uint16_t>(driver.x);
      regs.dx = static_cast<uint16_t>(driver.y);
      break;
    case 4:  // set position
      driver.x = static_cast<int16_t>(regs.cx);
      driver.y = static_cast<int16_t>(regs.dx);
      ClampPosition();
      CurrentBackend().WarpPointer(driver.x, driver.y);
      break;
    case 5: {  // button press information: what the polls before it delivered
      const std::size_t button = regs.bx & 1;
      ++driver.buttonReads;
      regs.ax = driver.buttons;
      regs.bx = driver.presses[button];
      regs.cx = static_cast<uint16_t>(driver.pressX[button]);
      regs.dx = static_cast<uint16_t>(driver.pressY[button]);
      driver.presses[button] = 0;
      break;
    }
    case 7:  // column range
      SetRange(driver.minX, driver.maxX, regs.cx, regs.dx);
      break;
    case 8:  // row range
      SetRange(driver.minY, driver.maxY, regs.cx, regs.dx);
      break;
    default: break;
  }
}

const uint8_t* GetIntVec33() {
  Machine::MouseDriver& driver = machine.mouse;
  return driver.installed ? driverEntry : nullptr;
}

void SetMouseDriverInstalled(bool installed) {
  Machine::MouseDriver& driver = machine.mouse;
  driver.installed = installed;
}

PointerState CurrentPointer() {
  Machine::MouseDriver& driver = machine.mouse;
  if (!driver.installed) return driver.standIn;
  return {driver.x, driver.y, driver.buttons, driver.showCount == 0};
}

void SetStandInPointer(int x, int y, bool visible) { machine.mouse.standIn = {x, y, 0, visible}; }

void FeedPointerPosition(int x, int y) {
  Machine::MouseDriver& driver = machine.mouse;
  driver.x = x;
  driver.y = y;
  ClampPosition();
}

uint64_t ButtonReads() {
  Machine::MouseDriver& driver = machine.mouse;
  return driver.buttonReads;
}

void FeedPointerButtons(uint16_t buttons) {
  Machine::MouseDriver& driver = machine.mouse;
  // The driver counts every press as it comes, so that a press is not lost to a program that
  // looks at the buttons only now and then.
  for (std::size_t b = 0; b < 2; ++b) {
    const uint16_t bit = static_cast<uint16_t>(1u << b);
    if ((buttons & bit) && !(driver.buttons & bit)) {
      if (driver.presses[b] < UINT16_MAX) ++driver.presses[b];
      driver.pressX[b] = driver.x;
      driver.pressY[b] = driver.y;
    }
  }
  driver.buttons = buttons;
}

void SetPointerScreen(int width, int height) {
  Machine::MouseDriver& driver = machine.mouse;
  driver.screenWidth = width;
  driver.screenHeight = height;
  FullScreenRanges();
  ClampPosition();
}

}  // namespace platform
