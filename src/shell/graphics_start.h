#pragma once
// Switching from text mode to the graphics mode the whole program runs in: the two drivers the
// program carries, the start with hardware detection, the screen metrics for everybody else, and
// the exit handler that brings text mode back however the program ends.
#include <cstdint>

#include "machine/console.h"

namespace shell {

// The graphics driver and mode of the run, and the exit handler the graphics start-up replaced.
struct GraphicsStart {
  int16_t graphDriver = 0;  // 0 asks for detection, 7 is the Hercules monochrome driver
  int16_t graphMode = 0;
  int16_t graphError = 0;  // result of the initialisation, 0 = success
  platform::ExitProcedure savedExitHandler = nullptr;

  bool operator==(const GraphicsStart&) const = default;
};

// Registers the EGA/VGA driver, then the Hercules driver; a failure ends the program (exit 1).
void RegisterDrivers();
// Starts graphics on the detected hardware and sets the mode found once more.
void StartGraphicsAuto();
// Starts graphics with the given driver and mode; a failure ends the program (exit 1).
void StartGraphics(int16_t driver, int16_t mode);
// Restores the saved exit handler, then text mode.
void GraphicsExitHandler();

}  // namespace shell
