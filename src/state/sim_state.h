#pragma once
// The state of the program in a few records, each with its defaults in one place: the settings
// (what the menus set), the values derived from them, the main loop, the screen and the view
// words of the film header; and the constants beside them.
#include <array>
#include <cstdint>
#include <string>

#include "platform/real.h"
#include "state/loop_state.h"

namespace state {

using platform::real;

// The period of the dipole in seconds.
inline constexpr real kPeriod = 9.6e-7L;
// Below this field strength a tracing step has the fixed length weakFieldStep.
inline constexpr real weakFieldLimit = 0.001L;
inline constexpr int16_t weakFieldStep = 2;
// The bounds of the energy-flow classes in the first view range; range n divides them by n.
inline constexpr std::array<real, 5> flowLevelBase{6.25e-8L, 4.75e-8L, 3.25e-8L, 1.75e-8L, 2.5e-9L};
// The box of the 3-D view in multiples of the half ranges.
inline constexpr real view3dXLowDiv = 1.3L;
inline constexpr real view3dXHighMul = 1.1L;
inline constexpr real view3dZLowMul = 0.6L;
inline constexpr real view3dZHighMul = 1.5L;

// What the menus and keys set.
struct Settings {
  // Time.
  real simTime = 0.0L;      // instant of the current picture, in [0, T)
  real timeStep = 4.8e-8L;  // T / steps per period

  // View range: 1..4 (the fourth entry stands for 6 wavelengths but multiplies by 4).
  int16_t rangeCode = 1;

  // Display switches.
  bool show3D = false;
  bool showCurves = false;
  bool showEnergyFlow = false;
  bool mirrorLines = true;  // false: the half plane, the dipole at the left edge
  bool gridVisible = true;
  bool monoDisplay = false;

  // Field lines of the picture: groups and spacing of the start points, the axis they start on.
  int16_t linesPerGroup = 6;
  int16_t lineSpacing = 12;
  int16_t axisY = 0;

  // Pointer steps of the arrow keys (cursorStepY is scaled by the aspect at start-up).
  int16_t cursorStepX = 10;
  int16_t cursorStepY = 10;

  // The 3-D view.
  int16_t viewElevation = 15;
  int16_t viewAzimuth = 210;

  void Reset() { *this = Settings{}; }

  // The display modes, with the line spacing each needs: the energy flow wants fewer, wider
  // spaced lines, and the 3-D picture has neither the flow nor the grid.
  void ShowEnergyFlow() {
    showEnergyFlow = true;
    show3D = false;
    linesPerGroup = 1;
    lineSpacing = 36;
  }
  void HideEnergyFlow() {
    showEnergyFlow = false;
    linesPerGroup = Settings{}.linesPerGroup;
    lineSpacing = Settings{}.lineSpacing;
  }
  void Show3D() {
    show3D = true;
    gridVisible = false;
    HideEnergyFlow();
  }
};

// The values that follow from the view range (and, for curveEnd, from mirrorLines).
struct ViewValues {
  int16_t xHalfRange = 0;
  int16_t yHalfRange = 0;
  int16_t curveStart = 0;
  int16_t curveEnd = 0;  // the picture's right edge: xHalfRange, twice that in the half plane
  std::array<real, 5> flowLevel{};
};

ViewValues DeriveView(const Settings& s);

// The words of the film header that are not the picture's: as recorded last or read last.
struct FilmWords {
  int16_t filmViewKind = 80;  // 1: 3-D, 2: 2-D; 80 before the first film recorded or shown
  int16_t filmSpareWord = 80;

  void Reset() { *this = FilmWords{}; }
};

// The main loop: where it stands and the point of the last click or Enter.
struct MainLoop {
  LoopState uiState = LoopState::idle;
  int16_t pointX = 0, pointY = 0;
  std::string commandArg;  // the first argument, as read at start-up

  void Reset() { *this = MainLoop{}; }
};

// The screen mode's size and the aspect of its pixels.
struct Screen {
  int16_t screenMaxX = 0;
  int16_t screenMaxY = 0;
  double aspectRatio = 1.0;

  void Reset() { *this = Screen{}; }
};

// The one instance of each for the whole run; global because every layer above reads the
// settings and the screen of the one run, and the main loop and the films write theirs.
extern Settings settings;
extern MainLoop loop;
extern Screen screen;
extern FilmWords filmWords;

// The derived values of the present settings.
inline ViewValues View() { return DeriveView(settings); }

// The half plane reaches twice as far from the dipole as the whole plane; the tables of the
// picture and the line list have room for twice as many entries there.
inline int16_t PlaneReach() { return settings.mirrorLines ? 1 : 2; }

// Makes code (1..4) the view range. Does not redraw.
inline void SelectViewRange(int16_t code) { settings.rangeCode = code; }

// Puts the records of this layer back to their defaults: the state of a fresh start.
void ResetState();

}  // namespace state
