#include "shell/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "formats/gif_writer.h"
#include "graphics/graph.h"
#include "machine/display.h"
#include "picture/field_line.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"
#include "shell/menus.h"
#include "shell/running.h"
#include "shell/shell_state.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

namespace {

// Makes the settings of the request as the menu commands make them. True when anything
// differs from the settings of the start, so that the screen has to be drawn anew.
bool MakeSettings(const PictureRequest& request) {
  // The steps per period only change the time step; the next step uses it.
  ChooseStepsPerPeriod(request.stepsPerPeriod);
  bool changed = false;
  if (request.range != settings.rangeCode) {
    SelectViewRange(request.range);
    RangeDrawingWindows();
    changed = true;
  }
  if (request.view3D) {
    settings.Show3D();
    changed = true;
  }
  if (request.flow) {
    settings.ShowEnergyFlow();
    changed = true;
  }
  if (request.half && settings.mirrorLines) {
    settings.show3D = false;
    SetHalfPlane(true);
    changed = true;
  }
  if (request.curves) {
    settings.showCurves = true;
    changed = true;
  }
  if (request.mono) {
    settings.monoDisplay = true;
    ApplyColourSet();
    changed = true;
  }
  return changed;
}

}  // namespace

void InstantAfterSteps(int32_t steps, real step, real& instant, real& before) {
  real t = 0;
  before = t - step;
  for (int32_t i = 0; i < steps; ++i) {
    before = t;
    t = t + step;
    if (t >= kPeriod) t = t - kPeriod;
  }
  instant = t;
}

// The 3-D picture repaints only its walls from one picture to the next, so the scenery is drawn
// afresh first, as the switch from the 2-D picture leaves it.
void ComposePictureFrom(real before, std::vector<uint8_t>* scenery) {
  if (settings.show3D) field::SceneryAsAfter2D(scenery);
  settings.simTime = before;
  field::NextStep();
}

void DrawRequestedPicture(const PictureRequest& request, StartPicture start) {
  const real startStep = settings.timeStep;
  const bool changed = MakeSettings(request);
  real instant = 0, before = -settings.timeStep;
  if (request.step) {
    InstantAfterSteps(*request.step, settings.timeStep, instant, before);
  } else if (request.time) {
    instant = *request.time;
    before = instant - settings.timeStep;
  }
  if (!changed && instant == 0) {
    if (start == StartPicture::leftOut) {
      // The start picture was that of the start's time step, which its label shows.
      const real requestedStep = settings.timeStep;
      settings.timeStep = startStep;
      field::DrawPicture();
      settings.timeStep = requestedStep;
    }
    return;
  }
  if (changed) {
    RedrawScreenFrame();
    ui::ShowMouse();
  }
  settings.simTime = before;
  field::NextStep();
}

void MakeRequestedSettings(const PictureRequest& request) {
  if (!MakeSettings(request)) return;
  RedrawScreenFrame();
  ui::ShowMouse();
}

std::array<uint32_t, 16> PictureColours(bool paper) {
  return paper ? platform::PaperColours(platform::DisplayTwoColours()) : platform::ScreenColours();
}

namespace {

// The pixels a picture covers: the whole screen, or the drawing area, within the display.
struct PictureRect {
  int x1, y1, x2, y2;
};

PictureRect PictureArea(bool full) {
  const platform::DisplayMemory& display = platform::Display();
  const int w = display.Width(), h = display.Height();
  if (full) return {0, 0, w - 1, h - 1};
  const ui::ScreenArea& area = ui::terminal.screenAreas[1];
  return {std::min<int>(area.x1, w - 1), std::min<int>(area.y1, h - 1),
          std::min<int>(area.x2, w - 1), std::min<int>(area.y2, h - 1)};
}

}  // namespace

ScreenPicture CaptureScreen(bool full, bool paper) {
  std::vector<uint32_t> screen;
  platform::RenderRgb(screen, PictureColours(paper));
  const int w = platform::Display().Width();
  const PictureRect r = PictureArea(full);
  ScreenPicture picture;
  picture.width = r.x2 - r.x1 + 1;
  picture.height = r.y2 - r.y1 + 1;
  if (full) {
    picture.rgb = std::move(screen);
    return picture;
  }
  picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = r.y1; y <= r.y2; ++y) {
    const auto row = screen.begin() + static_cast<std::ptrdiff_t>(y) * w;
    picture.rgb.insert(picture.rgb.end(), row + r.x1, row + r.x2 + 1);
  }
  return picture;
}

platform::SvgFrame PictureFrame(bool full, bool paper) {
  platform::SvgFrame frame;
  const PictureRect r = PictureArea(full);
  frame.x1 = r.x1;
  frame.y1 = r.y1;
  frame.x2 = r.x2;
  frame.y2 = r.y2;
  frame.colours = PictureColours(paper);
  char instant[64];
  std::snprintf(instant, sizeof instant, "%.4g", static_cast<double>(settings.simTime));
  frame.title = std::string("ORVANTIS – Strahlung des Hertzschen Dipols, t = ") + instant + " s";
  return frame;
}

VectorRecording::VectorRecording(platform::SvgPicture& picture) {
  platform::SetVectorTarget(&picture);
}

VectorRecording::~VectorRecording() { platform::SetVectorTarget(nullptr); }

namespace {

// Where the lines on the screen cross the axis.
std::vector<real> LinesOnScreen() {
  std::vector<real> at;
  field::pictureLines.lines.ForEach(
      [&](const field::FieldLine& line) { at.push_back(line.startX); });
  return at;
}

// After the picture has been drawn anew: the lines of `before` that it lacks (those a click
// added) are added again.
void AddLinesBack(const std::vector<real>& before) {
  std::multiset<real> composed;
  field::pictureLines.lines.ForEach(
      [&](const field::FieldLine& line) { composed.insert(line.startX); });
  for (const real s : before) {
    const auto it = composed.find(s);
    if (it != composed.end())
      composed.erase(it);
    else
      field::AddLineFromAxis(s);
  }
}

}  // namespace

bool WritePeriodGif(const std::string& path, bool paper, int scale, int fps, PictureSize& size,
                    std::string& error) {
  const std::array<uint32_t, 16> colours = PictureColours(paper);
  const long frames = platform::Round(kPeriod / settings.timeStep);
  const int delay = std::max(1, static_cast<int>(std::lround(100.0 / fps)));
  const PictureRect r = PictureArea(false);
  size = {r.x2 - r.x1 + 1, r.y2 - r.y1 + 1};
  platform::GifWriter gif;
  if (!gif.Open(path, size.width, size.height, colours, scale, true, error)) return false;
  std::vector<uint8_t> indices, scenery;
  real before = -settings.timeStep;
  for (long k = 0; k < frames; ++k) {
    ComposePictureFrom(before, &scenery);
    before = settings.simTime;
    const ScreenPicture picture = CaptureScreen(false, paper);
    // Each colour of the picture is the first entry of the table that holds it.
    indices.resize(picture.rgb.size());
    for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
      uint8_t index = 0;
      while (index < 15 && colours[index] != picture.rgb[i]) ++index;
      indices[i] = index;
    }
    if (!gif.AddFrame(indices, delay, error)) return false;
  }
  return gif.Close(error);
}

bool WriteScreenPeriodGif(const std::string& path, std::string& error) {
  StopRunning();
  const std::vector<real> lines = LinesOnScreen();
  const real instant = settings.simTime;
  PictureSize size;
  const bool written = WritePeriodGif(path, false, 1, 10, size, error);
  ComposePictureFrom(instant - settings.timeStep);
  settings.simTime = instant;
  AddLinesBack(lines);
  return written;
}

std::string RedrawnPictureSvg() {
  // The lines added by a click come back after the picture is drawn anew.
  const std::vector<real> before = LinesOnScreen();
  platform::SvgPicture svg;
  {
    VectorRecording recording(svg);
    const real instant = settings.simTime;
    RedrawAll();
    // The redrawn picture is that of the same instant.
    settings.simTime = instant;
    AddLinesBack(before);
  }
  return svg.Svg(PictureFrame(false, false));
}

}  // namespace shell
