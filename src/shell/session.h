#pragma once
// What the shell keeps for the run: the graphics start-up, the running picture and the title
// screen's count.
#include <cstdint>

#include "shell/graphics_start.h"
#include "shell/running.h"

namespace shell {

struct Session {
  GraphicsStart graphicsStart;
  RunningPicture runningPicture;
  // Cycles of the title screen's twinkle animation; counted from 0 once per run.
  int16_t titleRounds = 0;

  void Reset() { *this = Session{}; }
  bool operator==(const Session&) const = default;
};
// Global because the program runs once per process: the exit handler, the main loop and the
// dump all reach the one session.
extern Session session;

}  // namespace shell
