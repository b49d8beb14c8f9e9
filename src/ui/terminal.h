#pragma once
// What the user works with: the pointer as the program polled it last, the screen's areas, the
// colour roles every drawing part reads and the status line.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct ScreenArea {
  uint16_t x1, y1, x2, y2;

  bool operator==(const ScreenArea&) const = default;
};

// The colour roles, recomputed by SetColourScheme.
struct ColourRoles {
  uint16_t flowColour, textColour, frameColour, barHighlightColour, menuHighlightColour,
      barTitleColour, menuItemColour, barFillColour, menuFillColour, menuFrameColour, titleColour1,
      solidFillColour, titleColour2, titleColour3, curveEColour, titleColour4, titleColour5,
      titleColour6, titleColour7, curveBColour, flowLevelColour0, flowLevelColour1,
      flowLevelColour2, flowLevelColour3, flowLevelColour4, flowLevelColour5, fieldLineColour1,
      fieldLineColour2;

  bool operator==(const ColourRoles&) const = default;
};

// Without a driver the pointer is the keyboard's alone: the arrow keys and the menus move it,
// it never presses a button, and it starts in the middle of the screen as the driver's does.
// barReturn is where it stood below the bar when a key took it up there.
struct KeyboardPointer {
  uint16_t x = 0, y = 0;
  uint16_t barReturnX = 0, barReturnY = 0;

  bool operator==(const KeyboardPointer&) const = default;
};

// The status line under a notice, and the notice as drawn.
struct StatusNotice {
  std::vector<uint8_t> under, shown;

  bool operator==(const StatusNotice&) const = default;
};

struct Terminal {
  // The pointer. Without a driver (mousePresent false) it is moved by the keyboard alone:
  // ReadMouse reports where SetMousePos last put it, clamped to the screen, with no button
  // pressed.
  bool mousePresent = false;
  bool mouseVisible = false;
  // The state ReadMouse polled last (the bx, cx and dx words of driver function 3), which every
  // other part reads right after it.
  uint16_t mouseButtons = 0, mouseX = 0, mouseY = 0;
  // While kept (the running picture is composed), ClearInput neither waits for the buttons nor
  // drops the keys.
  bool inputKept = false;
  KeyboardPointer keyboardPointer;
  // Hidings of the keyboard pointer by the driver functions 2 and 1, as the driver counts them.
  int keyboardPointerHidden = 0;

  // 0 menu bar, 1 drawing area, 2 and 3 unused, 4 status line (absolute pixels, inclusive).
  std::array<ScreenArea, 5> screenAreas{{
      {1, 1, 194, 229},
      {1, 1, 194, 229},
      {1, 1, 2, 2},
      {1, 1, 2, 2},
      {1, 1, 2, 2},
  }};
  ColourRoles colours{};
  // The standing text of the status line (code page 437).
  std::string helpStatusText;
  StatusNotice statusNotice;

  bool operator==(const Terminal&) const = default;
};
// Global because there is one screen and one pointer, which the menus, the dialogs, the
// pictures and the films all use.
extern Terminal terminal;

}  // namespace ui
