#pragma once
// The one record of settings and simulation state that every module reads and writes directly.
#include <array>
#include <cstdint>

#include "platform/real.h"
#include "state/loop_state.h"

namespace state {

using platform::real;

// The period of the dipole in seconds; never changed.
inline constexpr real kPeriod = 9.6e-7L;

struct SimState {
  // Time.
  real simTime = 0.0L;     // instant of the current picture, in [0, T)
  real timeStep = 4.8e-8L;  // T / steps per period

  // View range.
  int16_t rangeCode = 1;  // 1..4 (the fourth entry stands for 6 wavelengths but multiplies by 4)
  int16_t xHalfRange = 320;
  int16_t yHalfRange = 240;
  int16_t curveStart = 10;  // 15 once start-up has applied the range
  int16_t curveEnd = 320;  // the picture's right edge: xHalfRange, twice that in the half plane
  std::array<real, 5> flowLevelBase{6.25e-8L, 4.75e-8L, 3.25e-8L, 1.75e-8L, 2.5e-9L};
  std::array<real, 5> flowLevel{};

  // Display switches.
  bool show3D = false;
  bool showCurves = false;
  bool showEnergyFlow = false;
  bool mirrorLines = true;  // false: the half plane, the dipole at the left edge
  bool gridVisible = true;
  bool monoDisplay = false;

  // Field lines of the current picture.
  int16_t linesPerGroup = 6;
  int16_t lineSpacing = 12;
  int16_t axisY = 0;
  real weakFieldLimit = 0.001L;
  int16_t weakFieldStep = 2;

  // Pointer and keyboard.
  int16_t cursorStepX = 10;
  int16_t cursorStepY = 10;

  // 3-D view box.
  real view3dXLowDiv = 1.3L;
  real view3dXHighMul = 1.1L;
  real view3dZLowMul = 0.6L;
  real view3dZHighMul = 1.5L;
  int16_t viewElevation = 15;
  int16_t viewAzimuth = 210;

  // Films and player.
  int16_t filmViewKind = 80;
  int16_t filmSpareWord = 80;

  // Main loop and screen.
  LoopState uiState = LoopState::idle;
  int16_t screenMaxX = 0;
  int16_t screenMaxY = 0;
  double aspectRatio = 1.0;
};

// The one instance for the whole run.
extern SimState sim;

// The half plane reaches twice as far from the dipole as the whole plane; the tables of the
// picture and the line list have room for twice as many entries there.
inline int16_t PlaneReach() { return sim.mirrorLines ? 1 : 2; }

// Makes code (1..4) the view range and derives the range-dependent fields (curveEnd also from
// mirrorLines). Does not redraw.
void SelectViewRange(int16_t code);

// Test hook: puts every field back to its initial value. The program never calls it.
void ResetSimStateForTests();

}  // namespace state
