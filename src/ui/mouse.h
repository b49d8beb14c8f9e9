#pragma once
// The program's thin layer over the mouse driver (interrupt 33h): the pointer state of the
// terminal record, which every other part reads right after ReadMouse.
#include <cstdint>

#include "machine/mouse_driver.h"
#include "ui/terminal.h"

namespace ui {

void MouseInit();
void MouseCall(uint16_t fn);
void ShowMouse();
void HideMouse();
void MouseCallRegs(platform::MouseRegs& regs);
void GetMousePos(int16_t& x, int16_t& y);
void SetMousePos(uint16_t x, uint16_t y);
// Without a driver: the pointer goes back to where it stood before a key took it into the
// menu bar, and the answer is true. With a driver the mouse alone leaves the bar.
bool PointerOutOfBar();
void MouseCallCD(uint16_t fn, uint16_t c, uint16_t d);
void ReadMouse();
bool ButtonDown();
uint16_t ButtonState();
// The presses of a button (0 left, 1 right) since the last question, however short they were
// (driver function 5); 0 without a driver. Reads what the polls before it delivered.
uint16_t ButtonPresses(uint16_t button);
void WaitButtonsUp();
void FlushKeys();
void ClearInput();
// While kept (the running picture is composed), ClearInput neither waits for the buttons nor
// drops the keys: what is typed or clicked meanwhile reaches the main loop and stops the run.
void KeepInput(bool keep);

// Back to the state before InitScreen and MouseInit: the terminal record and the keyboard
// pointer on the screen.
void ResetTerminal();

}  // namespace ui
