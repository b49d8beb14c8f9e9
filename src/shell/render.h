#pragma once
// Pictures for files: the picture of one instant with chosen settings, drawn on the running
// program through the same commands as the window, and the screen read back through the
// palette.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/svg_picture.h"
#include "platform/real.h"

namespace shell {

using platform::real;

// What the picture shows; the defaults are those of the start.
struct PictureRequest {
  std::optional<real> time;     // the instant in seconds, 0 <= time < kPeriod
  std::optional<int32_t> step;  // or the instant after this many "+" steps from t = 0
  int16_t stepsPerPeriod = 20;  // 10, 20, ... 70, as the entries of the Rechnung menu
  int16_t range = 1;            // 1 to 4, as the entries of the Bildbereich menu
  bool view3D = false, curves = false, flow = false, mono = false;  // flow only in 2-D
  bool half = false;                                                // the half plane (2-D only)
};

// Draws, on the program after StartUp, the picture the request asks for. The settings are
// made as their menu commands make them; the screen is then redrawn as after a change of the
// colour set, and the last step is the time step that leads to the instant, as "+" takes it.
// Without any change of setting and at t = 0 the start picture stays as it is; when StartUp left
// it out, it is drawn then, and only then (every other picture covers it).
enum class StartPicture { drawn, leftOut };
void DrawRequestedPicture(const PictureRequest& request, StartPicture start = StartPicture::drawn);
// The settings of the request made as DrawRequestedPicture makes them, the screen redrawn after
// a change, but no picture drawn: for a tool that composes pictures of its own from there.
void MakeRequestedSettings(const PictureRequest& request);

// The picture of the instant one step after `before`, the step taken as "+" takes it, drawn as
// the tools draw it: in 3-D on the scenery alone, with nothing of the picture before. A series
// of pictures on the same settings keeps the scenery in `scenery` (empty at first).
void ComposePictureFrom(real before, std::vector<uint8_t>* scenery = nullptr);

// The colours of a picture: the screen's palette, or with paper the paper colours for print.
std::array<uint32_t, 16> PictureColours(bool paper);

// The instant that `steps` presses of "+" reach from t = 0 at time step `step`, added up as the
// program adds them; `before` is the instant one press earlier (for 0 steps, 0 − step).
void InstantAfterSteps(int32_t steps, real step, real& instant, real& before);

// One period on the settings in force as an animated GIF at path that repeats without end:
// frame k is the picture of step k (as --render --step k draws it), in the screen's colours or
// with paper the paper colours, each pixel a scale x scale block, fps frames a second. The
// screen shows the last step's picture afterwards. False with the reason when the file could
// not be written; size is that of one frame in screen pixels.
struct PictureSize {
  int width = 0, height = 0;
};
bool WritePeriodGif(const std::string& path, bool paper, int scale, int fps, PictureSize& size,
                    std::string& error);

// The same of the picture on the screen, which comes back afterwards at its instant with the
// lines added by a click (the page's "Periode als GIF"); a running picture is stopped first.
bool WriteScreenPeriodGif(const std::string& path, std::string& error);

// The screen through the palette (0xRRGGBB), without the pointer: the drawing area, or with
// full the whole screen.
struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
};
// With paper, through the paper colours of pictures for print instead of the palette.
ScreenPicture CaptureScreen(bool full, bool paper = false);

// Records what is drawn into the picture while it lives.
struct VectorRecording {
  explicit VectorRecording(platform::SvgPicture& picture);
  ~VectorRecording();
  VectorRecording(const VectorRecording&) = delete;
  VectorRecording& operator=(const VectorRecording&) = delete;
};

// What a vector picture of the screen shows: the drawing area or the whole screen, in the
// screen's colours or the paper colours, with the instant in its title.
platform::SvgFrame PictureFrame(bool full, bool paper);

// The picture on the screen as an SVG document of the drawing area: the screen is drawn anew,
// as the commands that change the picture draw it, while a vector picture records it, and the
// lines added by a click are drawn again. Lines deleted from the picture come back.
std::string RedrawnPictureSvg();

}  // namespace shell
