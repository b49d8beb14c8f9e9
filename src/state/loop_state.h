#pragma once
// Where the main loop stands, and how a menu or dialog loop ended.
#include <cstdint>

namespace state {

// The values are those of the DOS version's state code; the state dump writes them as numbers.
enum class LoopState : int16_t {
  idle = 0,          // a command has just been carried out, or a loop is still running
  chosen = 1,        // a title or an entry has been chosen, or the pointer has left a menu
  active = 14,       // a click in the drawing area adds a field line
  stepForward = 66,  // "+" asks for a time step forward
  stepBack = 67,     // "-" asks for a time step back
  leftBar = 111,     // the pointer has left the menu bar downwards
};

}  // namespace state
