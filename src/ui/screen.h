#pragma once
// Screen areas (menu bar, drawing area, status line), the colour roles every drawing part
// reads, the status line and the acoustic signal.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/graph.h"

namespace ui {

struct ScreenArea {
  uint16_t x1, y1, x2, y2;
};

// 0 menu bar, 1 drawing area, 2 and 3 unused, 4 status line (absolute pixels, inclusive).
extern std::array<ScreenArea, 5> screenAreas;

// The colour roles, recomputed by SetColourScheme.
struct ColourRoles {
  uint16_t flowColour, textColour, frameColour, barHighlightColour, menuHighlightColour,
      barTitleColour, menuItemColour, barFillColour, menuFillColour, menuFrameColour, titleColour1,
      solidFillColour, titleColour2, titleColour3, curveEColour, titleColour4, titleColour5,
      titleColour6, titleColour7, curveBColour, flowLevelColour0, flowLevelColour1,
      flowLevelColour2, flowLevelColour3, flowLevelColour4, flowLevelColour5, fieldLineColour1,
      fieldLineColour2;
};
extern ColourRoles colours;

// The standing text of the status line (code page 437).
extern std::string helpStatusText;

void InitScreen();
// helpStatusText in the language in force.
void SetHelpStatusText();
void SetColourScheme();
void SetScreenAreas();
void SelectArea(int16_t n);
void FrameArea(int16_t n);
void DrawScreenFrames();
void ShowStatus(const std::string& text);  // code page 437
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
