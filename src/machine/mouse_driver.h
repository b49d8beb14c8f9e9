#pragma once
// An emulated mouse driver at software interrupt 33h with the functions the program uses:
// 0 reset, 1 show pointer, 2 hide pointer, 3 position and buttons, 4 set position,
// 5 button press information (bx = 0 left, 1 right: the presses of that button since the last
// call, and where the last one was), 7 column range, 8 row range. The driver keeps its own
// show/hide counter (the pointer is visible while it is 0; reset sets −1, show counts up to 0, hide
// counts down). The pointer is drawn by the backend over the presented picture, never into display
// memory.
#include <cstdint>

namespace platform {

struct MouseRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Calls the driver with the registers (in and out).
void MouseInterrupt(MouseRegs& regs);

// The interrupt vector of 33h (get-vector service): points at the driver's first byte, which
// is not an interrupt return (0xCF), when a driver is installed; nullptr without one.
const uint8_t* GetIntVec33();

// Configuration: --no-mouse emulates a machine without a driver.
void SetMouseDriverInstalled(bool installed);

// What the backends read and feed.
struct PointerState {
  int x = 0, y = 0;
  uint16_t buttons = 0;
  bool visible = false;
};
PointerState CurrentPointer();
// Without a driver the program's own keyboard pointer is shown in the driver's place: the
// backends draw it as they draw the driver's pointer.
void SetStandInPointer(int x, int y, bool visible);
// The physical mouse moved to screen pixel (x, y) (clamped to the driver's ranges).
void FeedPointerPosition(int x, int y);
void FeedPointerButtons(uint16_t buttons);
// How often the program has read the buttons (functions 3 and 5) since the start.
uint64_t ButtonReads();
// The screen size the driver clamps to (set by InitGraph).
void SetPointerScreen(int width, int height);

}  // namespace platform
