#pragma once
// The window backend (SDL2): the display shown through the palette, scaled by a whole factor,
// keys mapped to DOS codes, the pointer drawn over the picture, tones through SDL audio.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/options.h"
#include "backends/pointer_overlay.h"
#include "lang/catalogue.h"
#include "machine/backend.h"

namespace platform {

// The time the window backend goes by: SDL's clock, or one that a test moves on itself.
class WindowClock {
 public:
  virtual ~WindowClock() = default;
  virtual uint64_t Ms() = 0;
  // The same time in microseconds, finer.
  virtual uint64_t Us() = 0;
  virtual void Delay(uint32_t ms) = 0;
};

// nullptr (with error set) when SDL cannot start at all; a missing display is reported later,
// by OpenScreen, as the graphics start-up expects. The backend goes by SDL's clock, or by the
// clock given, which must outlive it.
std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error);
std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error,
                                          WindowClock& clock);

// How often the window backend has paused its polls to give the processor away while the
// program polled and nothing happened, how often it has shown the picture, and how many of
// those were frames of the running picture; 0 for any other backend.
struct WindowPollCounts {
  uint64_t idlePauses = 0;
  uint64_t presents = 0;
  uint64_t frames = 0;
};
WindowPollCounts PollCounts(const Backend& backend);

// The window's base title; a title message follows it after " – ".
inline constexpr const char* windowTitle = lang::N_("ORVANTIS – Strahlung des Hertzschen Dipols");

// Where the screen lies in the window's drawing surface, centred with black bars around it.
// pixelAspect is the width of a screen pixel over its height as the DOS version's monitor showed
// it (Xasp / Yasp of the mode: 1 on VGA, 0.775 on EGA, 0.75 on Hercules), so the picture keeps
// the monitor's shape. Across it is the largest whole multiple of the screen that fits, or, in
// a window narrower than the screen, the largest picture of that shape; pixels stay sharp.
struct ScreenPlacement {
  int x = 0, y = 0, w = 0, h = 0;
};
ScreenPlacement PlaceScreen(int surfaceW, int surfaceH, int screenW, int screenH,
                            double pixelAspect = 1.0);

// The window pixel (wx, wy) as a screen pixel, clamped to the screen.
void WindowToScreen(const ScreenPlacement& placed, int screenW, int screenH, int wx, int wy,
                    int& sx, int& sy);
// A window pixel inside screen pixel (sx, sy), so that it maps back to the same pixel.
void ScreenToWindow(const ScreenPlacement& placed, int screenW, int screenH, int sx, int sy,
                    int& wx, int& wy);

// The window scale when none is asked for: 2 when a desktop of usableW x usableH has room for
// the doubled screen with the window's decorations, else 1.
int DefaultWindowScale(int usableW, int usableH, int screenW, int screenH,
                       double pixelAspect = 1.0);

}  // namespace platform
