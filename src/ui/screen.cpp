/*
 * Divides the screen into menu bar, drawing area and status line, and fills the shared terminal
 * record with the areas and colours that drawing code reads. InitScreen keeps the order: colours
 * and areas are worked out before the frames and the status text that use them. A passing notice
 * borrows the status line by keeping its pixels, and the drawing state is saved around it so that
 * a drawing in progress can go on.
 */
#include "ui/screen.h"

#include <vector>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "state/sim_state.h"

namespace ui {

namespace {

// One column of the colour table. In the two-colour columns every role is either the
// background 0 or the one foreground value fg.
ColourRoles FullColourScheme() {
  ColourRoles c{};
  c.flowColour = 15;
  c.textColour = 14;
  c.frameColour = 15;
  c.barHighlightColour = 7;
  c.menuHighlightColour = 4;
  c.barTitleColour = 12;
  c.menuItemColour = 1;
  c.barFillColour = 0;
  c.menuFillColour = 7;
  c.menuFrameColour = 15;
  c.titleColour1 = 8;
  c.solidFillColour = 8;
  c.titleColour2 = 14;
  c.titleColour3 = 1;
  c.curveEColour = 15;
  c.titleColour4 = 13;
  c.titleColour5 = 14;
  c.titleColour6 = 12;
  c.titleColour7 = 11;
  c.curveBColour = 6;
  c.flowLevelColour0 = 14;
  c.flowLevelColour1 = 7;
  c.flowLevelColour2 = 6;
  c.flowLevelColour3 = 2;
  c.flowLevelColour4 = 14;
  c.flowLevelColour5 = 15;
  c.fieldLineColour1 = 10;
  c.fieldLineColour2 = 11;
  return c;
}

ColourRoles TwoColourScheme(uint16_t fg) {
  ColourRoles c{};
  c.flowColour = fg;
  c.textColour = fg;
  c.frameColour = fg;
  c.barHighlightColour = fg;
  c.menuHighlightColour = fg;
  // The bar and menu fills are fg, so what is written on them has to be 0 to be seen.
  c.barTitleColour = 0;
  c.menuItemColour = 0;
  c.barFillColour = fg;
  c.menuFillColour = fg;
  c.menuFrameColour = 0;
  c.titleColour1 = 0;
  c.solidFillColour = 0;
  c.titleColour2 = 0;
  c.titleColour3 = fg;
  c.curveEColour = fg;
  c.titleColour4 = fg;
  c.titleColour5 = fg;
  c.titleColour6 = fg;
  c.titleColour7 = fg;
  c.curveBColour = fg;
  c.flowLevelColour0 = fg;
  c.flowLevelColour1 = fg;
  c.flowLevelColour2 = fg;
  c.flowLevelColour3 = fg;
  c.flowLevelColour4 = fg;
  c.flowLevelColour5 = fg;
  c.fieldLineColour1 = fg;
  c.fieldLineColour2 = fg;
  return c;
}

}  // namespace

void SetHelpStatusText() {
  terminal.helpStatusText = platform::Cp437(lang::Tr(
      "   \"+\" - Taste :   Feldlinien  nach  einem  weiteren  Zeitschritt.   F1 = Hilfe"));
}

void InitScreen() {
  SetHelpStatusText();
  SetColourScheme();
  SetScreenAreas();
  DrawScreenFrames();
  ShowStatus(terminal.helpStatusText);
}

void SetColourScheme() {
  const int16_t maxColour = platform::GetMaxColor();
  // The mono setting wins over the mode: with 16 colours fg is then 15. Without it, modes with
  // fewer colours and EGAMonoHi take 1.
  if (state::settings.monoDisplay) {
    terminal.colours = TwoColourScheme(static_cast<uint16_t>(maxColour));
  } else if (maxColour < 15 || platform::GetGraphMode() == platform::EGAMonoHi) {
    terminal.colours = TwoColourScheme(1);
  } else {
    terminal.colours = FullColourScheme();
  }
}

void SetScreenAreas() {
  const auto maxX = static_cast<uint16_t>(platform::GetMaxX());
  const auto maxY = static_cast<uint16_t>(platform::GetMaxY());
  terminal.screenAreas[0] = {1, 1, static_cast<uint16_t>(maxX - 1), 16};
  terminal.screenAreas[1] = {0, static_cast<uint16_t>(terminal.screenAreas[0].y2 + 2), maxX,
                             static_cast<uint16_t>(maxY - 18)};
  terminal.screenAreas[4] = {1, static_cast<uint16_t>(terminal.screenAreas[1].y2 + 2),
                             static_cast<uint16_t>(maxX - 1), static_cast<uint16_t>(maxY - 1)};
}

void SelectArea(int16_t n) {
  const ScreenArea& a = terminal.screenAreas[static_cast<std::size_t>(n)];
  platform::SetViewPort(static_cast<int16_t>(a.x1), static_cast<int16_t>(a.y1),
                        static_cast<int16_t>(a.x2), static_cast<int16_t>(a.y2), true);
}

void FrameArea(int16_t n) {
  const ScreenArea& a = terminal.screenAreas[static_cast<std::size_t>(n)];
  platform::Rectangle(static_cast<int16_t>(a.x1 - 1), static_cast<int16_t>(a.y1 - 1),
                      static_cast<int16_t>(a.x2 + 1), static_cast<int16_t>(a.y2 + 1));
}

void DrawScreenFrames() {
  // FrameArea gives absolute coordinates, one pixel outside the area, and these are right only
  // with the viewport on the whole screen.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::SetColor(terminal.colours.frameColour);
  FrameArea(0);
  FrameArea(4);
}

void ShowStatus(const std::string& text) {
  // The viewport and the colour stay on the status line afterwards, so a caller must select its
  // own area before drawing on.
  SelectArea(4);
  platform::ClearViewPort();
  platform::SetColor(terminal.colours.textColour);
  platform::OutTextXY(1, 4, text);
  platform::CurrentBackend().SetStatusText(platform::Utf8(text));
}

namespace {

std::vector<uint8_t> StatusImage() {
  const ScreenArea& a = terminal.screenAreas[4];
  // Coordinates count from the viewport, so area 4 must be selected first. w and h are the last
  // column and row, not sizes: rows 463 to 478 give h 15 for 16 rows.
  const auto w = static_cast<int16_t>(a.x2 - a.x1), h = static_cast<int16_t>(a.y2 - a.y1);
  std::vector<uint8_t> image(platform::ImageSize(0, 0, w, h));
  platform::GetImage(0, 0, w, h, image.data());
  return image;
}

}  // namespace

void ShowStatusNotice(const std::string& utf8) {
  const ScreenArea& a = terminal.screenAreas[4];
  if (platform::GetGraphMode() < 0 || a.x2 <= a.x1 || a.y2 <= a.y1) return;
  const DrawingState state = SaveDrawingState();
  SelectArea(4);
  if (!utf8.empty()) {
    // Only the first of several notices saves what lies under it; a later one would save the
    // earlier notice instead.
    if (terminal.statusNotice.shown.empty()) terminal.statusNotice.under = StatusImage();
    ShowStatus(platform::Cp437(utf8));
    terminal.statusNotice.shown = StatusImage();
  } else if (!terminal.statusNotice.shown.empty()) {
    if (StatusImage() == terminal.statusNotice.shown)
      platform::PutImage(0, 0, terminal.statusNotice.under.data(), platform::CopyPut);
    terminal.statusNotice = {};
  }
  RestoreDrawingState(state);
}

void InstallStatusNotice() {
  terminal.statusNotice = {};
  platform::SetNoticeHandler(&ShowStatusNotice);
}

void SignalTone() {
  platform::NoSound();
  // Falls in four steps of 100 ms and holds the program up for about 0.4 seconds; Sound goes on
  // until NoSound.
  for (uint16_t hz : {440, 340, 240, 140}) {
    platform::Sound(hz);
    platform::Delay(100);
  }
  platform::NoSound();
}

DrawingState SaveDrawingState() {
  DrawingState s{};
  platform::GetViewSettings(s.viewport);
  platform::GetLineSettings(s.line);
  platform::GetFillSettings(s.fill);
  platform::GetTextSettings(s.text);
  s.colour = platform::GetColor();
  s.writeMode = platform::GetWriteMode();
  s.x = platform::GetX();
  s.y = platform::GetY();
  return s;
}

void RestoreDrawingState(const DrawingState& s) {
  // The viewport goes first and MoveTo last: setting a viewport moves the current position to its
  // corner, and s.x and s.y count from there.
  platform::SetViewPort(s.viewport.x1, s.viewport.y1, s.viewport.x2, s.viewport.y2,
                        s.viewport.clip);
  platform::SetLineStyle(s.line.lineStyle, s.line.pattern, s.line.thickness);
  platform::SetFillStyle(s.fill.pattern, s.fill.colour);
  platform::SetTextStyle(s.text.font, s.text.direction, s.text.charSize);
  platform::SetColor(s.colour);
  platform::SetWriteMode(s.writeMode);
  platform::MoveTo(s.x, s.y);
}

}  // namespace ui
