#pragma once
// The running picture: the space bar sets the field in motion. The instant follows the clock,
// one period in the chosen tempo, and every picture is composed at its own instant, as
// --render --time draws it. Stopping leaves the instant on the nearest step of the
// steps-per-period grid and draws that step's picture.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/real.h"

namespace shell {

using platform::real;

// The tempos: one period in so many seconds; "<" takes the next slower, ">" the next faster.
inline constexpr std::array<int, 5> kTempoSeconds{1, 2, 4, 8, 16};
inline constexpr int kDefaultTempo = 2;  // 4 s per period

struct RunningPicture {
  bool running = false;
  int tempo = kDefaultTempo;  // index into kTempoSeconds
  // The clock's time at which the picture stood at originInstant; the instant runs on from it.
  uint64_t originMs = 0;
  real originInstant = 0;
  // A menu title chosen while the picture ran has stopped it; "Lauf / Halt" then leaves it.
  bool stoppedForMenu = false;
  uint64_t pictures = 0;  // pictures composed while running, over the whole run
  // The 3-D scenery of the run, drawn once; the settings do not change while it runs.
  std::vector<uint8_t> scenery;

  bool operator==(const RunningPicture&) const = default;
};

bool Running();
int TempoSeconds();
// Makes seconds (1, 2, 4, 8 or 16) the tempo; false for any other value.
bool SetTempoSeconds(int seconds);

// The instant the running picture shows at the clock's time nowMs, in [0, period).
real RunningInstant(uint64_t nowMs);

void StartRunning();
// Stops the run: the instant goes to the nearest step, whose picture is drawn; the status line
// gets its standing text again.
void StopRunning();
void ToggleRunning();
// One tempo slower (delta -1, "<") or faster (+1, ">"); the instant goes on from where it is.
void ChangeTempo(int delta);

// One picture at the clock's instant, shown as the screen's next frame.
void RunningFrame();
// RunningFrame while the picture runs, nothing when it stands still: the menu bar's tracking
// calls it on every pass, so that the picture goes on under a pointer resting on the bar.
void ContinueRunning();

// The status line while the picture runs: the tempo and how to stop.
std::string RunningStatusText();

}  // namespace shell
