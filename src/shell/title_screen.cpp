#include "shell/title_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"
#include "platform/real.h"
#include "shell/menus.h"
#include "shell/session.h"
#include "shell/shell_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

namespace {

using platform::real;

constexpr int16_t columnLeft = 1, columnRight = 31, columnDepth = 20;
constexpr int kTwinkles = 4;
constexpr int16_t kSquares = 4;
constexpr uint16_t kGrowMs = 10, kShrinkMs = 50;
constexpr int16_t kLastRound = 15;
constexpr uint8_t kInterruptReturn = 0xCF;

int16_t R(real v) { return static_cast<int16_t>(platform::Round(v)); }

// The buttons held now. The program's mouse layer starts only after the title screen, so until
// then the driver, if one is installed, is asked directly: a click ends the title screen too.
uint16_t ButtonsNow() {
  if (ui::terminal.mousePresent) {
    ui::ReadMouse();
    return ui::terminal.mouseButtons;
  }
  const uint8_t* vector = platform::GetIntVec33();
  if (vector == nullptr || *vector == kInterruptReturn) return 0;
  platform::MouseRegs regs{3, 0, 0, 0};
  platform::MouseInterrupt(regs);
  return regs.bx;
}

// Whether a button went down since the last question, however briefly: the title screen looks
// at the buttons only once a round of some 240 ms, and a click is shorter.
bool ClickedMeanwhile() {
  const uint8_t* vector = platform::GetIntVec33();
  if (vector == nullptr || *vector == kInterruptReturn) return false;
  bool pressed = false;
  for (uint16_t button : {0, 1}) {
    platform::MouseRegs regs{5, button, 0, 0};
    platform::MouseInterrupt(regs);
    pressed = pressed || regs.bx > 0;
  }
  return pressed;
}

struct Point {
  int16_t x, y;
};

// One square of a twinkle, drawn in XOR so that drawing it again removes it.
void TwinkleSquare(Point p, int16_t k) {
  const uint16_t colour = platform::GetMaxColor() < 15 ? 1 : static_cast<uint16_t>(9 + k);
  platform::SetColor(colour);
  platform::Rectangle(static_cast<int16_t>(p.x - k), static_cast<int16_t>(p.y - k),
                      static_cast<int16_t>(p.x + k), static_cast<int16_t>(p.y + k));
}

void RunAnimation(int16_t maxX, int16_t maxY) {
  const auto w = static_cast<uint16_t>(maxX - 200);
  const auto h = static_cast<uint16_t>(R(maxY / 4.0L) - 31);
  platform::SetViewPort(50, 1, static_cast<int16_t>(maxX - 150),
                        static_cast<int16_t>(R(maxY / 4.0L) - 30), false);
  platform::Randomize();
  platform::SetWriteMode(platform::XORPut);
  auto randomPoint = [&] {
    const auto x = static_cast<int16_t>(platform::Random(w));
    const auto y = static_cast<int16_t>(platform::Random(h));
    return Point{x, y};
  };

  // The visible twinkles as a ring: oldest is the next to go, and its slot takes the new one.
  std::array<Point, kTwinkles> visible{};
  for (auto& p : visible) {
    p = randomPoint();
    for (int16_t k = 1; k <= kSquares; ++k) TwinkleSquare(p, k);
  }
  std::size_t oldest = 0;
  // Presses from before the title screen do not end it.
  ClickedMeanwhile();
  for (;;) {
    const Point fresh = randomPoint();
    for (int16_t k = 1; k <= kSquares; ++k) {
      TwinkleSquare(fresh, k);
      platform::Delay(kGrowMs);
    }
    for (int16_t k = kSquares; k >= 1; --k) {
      platform::Delay(kShrinkMs);
      TwinkleSquare(visible[oldest], k);
    }
    visible[oldest] = fresh;
    oldest = (oldest + 1) % kTwinkles;
    const uint16_t buttons = ButtonsNow();
    const bool clicked = ClickedMeanwhile();
    ++session.titleRounds;
    if (platform::KeyPressed() || buttons == 1 || buttons == 2 || clicked ||
        session.titleRounds > kLastRound) {
      return;
    }
  }
}

}  // namespace

void ShowTitleScreen() {
  using namespace platform;
  const auto& c = ui::terminal.colours;
  ApplyColourSet();
  const int16_t maxX = screen.screenMaxX, maxY = screen.screenMaxY;
  const int16_t columnTop = R(maxY / 4.0L), columnBottom = static_cast<int16_t>(maxY - 30);
  const int16_t splitX = R(maxX / 2.3L);  // right edge of panel B
  const int16_t panelTopA = R(maxY / 2.3L);
  const int16_t splitY = R(maxY / 1.3L);  // top of panel B
  const auto panelLeftC = static_cast<int16_t>(splitX + 130);

  // Panel A, the name panel.
  SetFillStyle(CloseDotFill, c.titleColour6);
  SetColor(c.titleColour7);
  Bar3D(28, panelTopA, static_cast<int16_t>(splitX + 90), static_cast<int16_t>(splitY + 5), 30,
        true);

  // Panel B, the lower panel, with its top face dotted.
  SetFillStyle(SolidFill, c.titleColour3);
  SetColor(c.curveEColour);
  Bar3D(81, splitY, splitX, static_cast<int16_t>(maxY - 20), 40, true);
  SetFillStyle(WideDotFill, c.titleColour7);
  FloodFill(81 + 80, static_cast<int16_t>(splitY - 40 + 12), c.curveEColour);
  FloodFill(81 + 50, static_cast<int16_t>(splitY - 3), c.curveEColour);

  // The side face of panel B.
  SetFillStyle(WideDotFill, c.titleColour1);
  SetViewPort(static_cast<int16_t>(splitX + 1), static_cast<int16_t>(splitY + 4),
              static_cast<int16_t>(splitX + 28), static_cast<int16_t>(splitY + 6), true);
  ClearViewPort();
  SetViewPort(0, 0, maxX, maxY, false);
  FloodFill(static_cast<int16_t>(splitX + 8), static_cast<int16_t>(splitY + 2), c.curveEColour);

  // The column, without text.
  SetViewPort(1, static_cast<int16_t>(columnTop - 20), 51, columnBottom, false);
  ClearViewPort();
  SetViewPort(0, 0, maxX, maxY, false);
  SetFillStyle(CloseDotFill, c.titleColour5);
  SetColor(c.titleColour5);
  Bar3D(columnLeft, columnTop, columnRight, columnBottom, columnDepth, true);
  SetFillStyle(SolidFill, c.titleColour1);
  FloodFill(36, static_cast<int16_t>(columnTop + 5), c.titleColour5);

  // Panel C, the right panel.
  SetViewPort(0, 0, maxX, maxY, false);
  SetFillStyle(WideDotFill, c.titleColour4);
  SetColor(c.titleColour5);
  Bar3D(panelLeftC, static_cast<int16_t>(maxY / 4), static_cast<int16_t>(maxX - 20),
        static_cast<int16_t>(maxY - 20), 20, true);

  // The name and the subject in panel A.
  SetViewPort(28, panelTopA, static_cast<int16_t>(splitX + 90), static_cast<int16_t>(splitY + 5),
              true);
  SetColor(c.titleColour5);
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(60, 25, "ORVANTIS");
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(60, 55, platform::Cp437(lang::Tr("Strahlung des Hertzschen Dipols")));

  // The information file, near the bottom of panel C.
  SetViewPort(0, 0, maxX, maxY, false);
  SetColor(c.curveEColour);
  OutTextXY(static_cast<int16_t>(panelLeftC + 10), static_cast<int16_t>(maxY - 50),
            platform::Cp437(lang::Tr("Info-Datei:")));
  // The file's name stands at its column, or further left where a longer name (another
  // language's) would leave the panel.
  const std::string infoName = platform::Cp437(lang::InfoFileName(lang::CurrentLanguage()));
  const int infoX =
      std::min<int>(panelLeftC + 110, maxX - 20 - 8 * static_cast<int>(infoName.size()));
  OutTextXY(static_cast<int16_t>(infoX), static_cast<int16_t>(maxY - 50), infoName);
  OutTextXY(static_cast<int16_t>(panelLeftC + 10), static_cast<int16_t>(maxY - 35),
            platform::Cp437(lang::Tr("F1 = Hilfe")));

  RunAnimation(maxX, maxY);

  SetViewPort(0, 0, maxX, maxY, true);
  SetTextStyle(DefaultFont, HorizDir, 1);
  ClearViewPort();
  SetWriteMode(CopyPut);
}

}  // namespace shell
