#pragma once
// Screen areas (menu bar, drawing area, status line), the colour roles every drawing part
// reads, the status line and the acoustic signal.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/graph.h"
#include "ui/terminal.h"

namespace ui {

void InitScreen();
// helpStatusText in the language in force.
void SetHelpStatusText();
void SetColourScheme();
void SetScreenAreas();
void SelectArea(int16_t n);
void FrameArea(int16_t n);
void DrawScreenFrames();
void ShowStatus(const std::string& text);  // code page 437
// A passing notice (UTF-8) in the status line, or with "" the status line as it was before the
// notice, unless something has been written there meanwhile. InstallStatusNotice lets the
// backend show its notices this way.
void ShowStatusNotice(const std::string& utf8);
void InstallStatusNotice();
void SignalTone();

// Everything the drawing state holds, so that a part drawing in passing can give it back.
struct DrawingState {
  platform::ViewPortType viewport;
  platform::LineSettingsType line;
  platform::FillSettingsType fill;
  platform::TextSettingsType text;
  uint16_t colour;
  int16_t writeMode, x, y;
};
DrawingState SaveDrawingState();
void RestoreDrawingState(const DrawingState& s);

}  // namespace ui
