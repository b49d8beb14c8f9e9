/*
 * Holds the drawing state g of the graphics library and opens the screen, answers queries, sets
 * styles, and draws pixels and text. Drawing calls turn viewport coordinates into absolute ones,
 * cut them with Clip, write colour numbers to the display planes and hand the same primitive to
 * the vector target if one is set. InitGraph has to succeed first; until then they return without
 * effect. Two flags track the screen: RestoreCrtMode drops only screenOpen, so SetGraphMode can
 * reopen it, while CloseGraph drops initialised too. Refused calls leave a code in g.result for
 * GraphResult.
 */
#include "graphics/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/font8x8.h"
#include "graphics/graph_internal.h"
#include "machine/backend.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"

namespace platform {

namespace graph {

namespace {

// xasp : yasp is the width of a pixel to its height: 7750 : 10000 means pixels taller than wide,
// 10000 : 10000 square ones.
struct ModeFacts {
  int16_t driver, mode;
  int width, height;
  int maxColour;
  uint16_t xasp, yasp;
};

ModeFacts FactsOf(Adapter a) {
  switch (a) {
    case Adapter::Ega: return {EGA, EGAHi, 640, 350, 15, 7750, 10000};
    case Adapter::EgaMono: return {EGA, EGAMonoHi, 640, 350, 1, 7750, 10000};
    case Adapter::Herc: return {HercMono, HercMonoHi, 720, 348, 1, 7500, 10000};
    case Adapter::Custom:
      return {g.customTwoColours ? int16_t(EGA) : int16_t(VGA),
              g.customTwoColours ? int16_t(EGAMonoHi) : int16_t(VGAHi),
              g.customWidth,
              g.customHeight,
              g.customTwoColours ? 1 : 15,
              10000,
              10000};
    case Adapter::Vga:
    default: return {VGA, VGAHi, 640, 480, 15, 10000, 10000};
  }
}

// Derives the viewport and colours from g.width, g.height and g.maxColour, so these must be set
// first. On a 640 x 480 screen the viewport becomes (0, 0)..(639, 479).
void Defaults() {
  g.viewport = {0, 0, static_cast<int16_t>(g.width - 1), static_cast<int16_t>(g.height - 1), true};
  g.cpX = g.cpY = 0;
  g.colour = static_cast<uint16_t>(g.maxColour);
  g.line = {SolidLn, 0xFFFF, NormWidth};
  g.linePattern = 0xFFFF;
  g.fill = {SolidFill, static_cast<uint16_t>(g.maxColour)};
  g.writeMode = CopyPut;
  g.text = {DefaultFont, HorizDir, 1};
}

void OpenFailed(const std::string& reason) {
  g.result = grNotDetected;
  g.failReason = reason;
}

}  // namespace

// The inclusive rectangle, in absolute pixels, that drawing may touch. With clipping off the
// viewport still moves the origin but only the screen edges cut: in a viewport from x 100 to 200,
// x = 150 lands on 250 and is drawn.
ClipRect Clip() {
  if (g.viewport.clip)
    return {std::max<int>(g.viewport.x1, 0), std::max<int>(g.viewport.y1, 0),
            std::min<int>(g.viewport.x2, g.width - 1), std::min<int>(g.viewport.y2, g.height - 1)};
  return {0, 0, g.width - 1, g.height - 1};
}

// Works as a mask because maxColour is 15 or 1, all ones in binary: 17 becomes 1 on a 16-colour
// screen, and 2 becomes 0 on a two-colour one.
int MaskColour(int colour) { return colour & g.maxColour; }

// Not a plain getter: fetching the target ends the running chain of lines, so code that wants to
// continue a chain must read chainOpen before this call.
VectorTarget* Vector() {
  if (!g.vectorTarget || !g.initialised) return nullptr;
  g.chainOpen = false;
  return g.vectorTarget;
}

VectorPen CurrentPen() {
  const ClipRect clip = Clip();
  VectorPen pen;
  pen.colour = g.colour;
  pen.linePattern = g.linePattern;
  pen.thickness = g.line.thickness;
  pen.xorMode = g.writeMode == XORPut;
  pen.fill = g.fill;
  pen.clipX1 = clip.x1;
  pen.clipY1 = clip.y1;
  pen.clipX2 = clip.x2;
  pen.clipY2 = clip.y2;
  return pen;
}

}  // namespace graph

// Only the pointer is kept, so the target must outlive its use here; nullptr ends the recording.
void SetVectorTarget(VectorTarget* target) {
  graph::g.vectorTarget = target;
  graph::g.chainOpen = false;
  // Lines drawn without a target did not keep the exact current position.
  graph::g.cpExactX = graph::g.cpX;
  graph::g.cpExactY = graph::g.cpY;
}

VectorTarget* CurrentVectorTarget() { return graph::g.vectorTarget; }

using graph::g;

void SetAdapter(Adapter a) { g.adapter = a; }

void SetCustomAdapter(int width, int height, bool twoColours) {
  g.adapter = Adapter::Custom;
  g.customWidth = std::clamp(width, 8, 4096);
  g.customHeight = std::clamp(height, 8, 4096);
  g.customTwoColours = twoColours;
}

Adapter CurrentAdapter() { return g.adapter; }

// Compares addresses, not contents: the caller must pass the array EgaVgaDriver or HercDriver
// itself, as a copy of its text is refused.
int16_t RegisterBGIdriver(const void* driver) {
  if (driver == EgaVgaDriver) return VGA;
  if (driver == HercDriver) return HercMono;
  g.result = grInvalidDriver;
  return grInvalidDriver;
}

// The driver and mode are checked before the old screen is closed, so a mismatch leaves an open
// screen as it was. With Detect the incoming mode is ignored. On failure driver receives the error
// code and mode keeps its value.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path) {
  const graph::ModeFacts facts = graph::FactsOf(g.adapter);
  if (driver != Detect && driver != facts.driver) {
    graph::OpenFailed("");
    driver = grNotDetected;
    return;
  }
  if (driver != Detect && mode != facts.mode) {
    g.result = grInvalidMode;
    driver = grInvalidMode;
    return;
  }
  if (g.screenOpen && HasBackend()) CurrentBackend().CloseScreen();
  // Both flags fall before the new attempt, so a failed opening leaves the library uninitialised
  // instead of relying on a closed screen.
  g.screenOpen = false;
  g.initialised = false;
  if (!HasBackend()) {
    graph::OpenFailed("no display backend");
    driver = grNotDetected;
    return;
  }
  std::string reason;
  if (!CurrentBackend().OpenScreen(facts.width, facts.height, reason)) {
    graph::OpenFailed(reason);
    driver = grNotDetected;
    return;
  }
  g.initialised = g.screenOpen = true;
  g.driver = facts.driver;
  g.mode = facts.mode;
  g.width = facts.width;
  g.height = facts.height;
  g.maxColour = facts.maxColour;
  g.xasp = facts.xasp;
  g.yasp = facts.yasp;
  CreateDisplay(g.width, g.height, g.maxColour == 1);
  SetPointerScreen(g.width, g.height);
  graph::Defaults();
  g.result = grOk;
  driver = g.driver;
  mode = g.mode;
}

// A second call in a row returns grOk, so a caller that needs the code twice must store it.
int16_t GraphResult() {
  const int16_t r = g.result;
  g.result = grOk;
  return r;
}

std::string GraphErrorMsg(int16_t code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialised (call InitGraph)";
    case grNotDetected:
      return g.failReason.empty() ? "Graphics hardware not detected"
                                  : "Graphics hardware not detected (" + g.failReason + ")";
    case grFileNotFound: return "Graphics driver file not found";
    case grInvalidDriver: return "Invalid graphics driver";
    case grNoLoadMem: return "Not enough memory to load the graphics driver";
    case grInvalidMode: return "Invalid graphics mode for the selected driver";
    case grError: return "Graphics error";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

int16_t GetGraphMode() { return g.mode; }

// Accepts only the mode already in force; its use is to start afresh or to come back after
// RestoreCrtMode. If reopening fails, initialised stays true and the call can be repeated.
void SetGraphMode(int16_t mode) {
  if (!g.initialised) {
    g.result = grNoInitGraph;
    return;
  }
  if (mode != g.mode) {
    g.result = grInvalidMode;
    return;
  }
  if (!g.screenOpen) {
    std::string reason;
    if (!HasBackend() || !CurrentBackend().OpenScreen(g.width, g.height, reason)) {
      graph::OpenFailed(HasBackend() ? reason : "no display backend");
      return;
    }
    g.screenOpen = true;
  }
  Display().Clear();
  SetAllPalette(DefaultPalette());
  graph::Defaults();
}

void RestoreCrtMode() {
  if (g.screenOpen && HasBackend()) CurrentBackend().CloseScreen();
  g.screenOpen = false;
}

void CloseGraph() {
  RestoreCrtMode();
  g.initialised = false;
}

void ResetGraphics() {
  // Must come before the assignment: a fresh State forgets screenOpen, and the backend's screen
  // would then stay open.
  CloseGraph();
  g = graph::State{};
}

bool GraphicsActive() { return g.initialised && g.screenOpen; }

int16_t GetMaxX() {
  // Before InitGraph the answer comes from the chosen adapter, for example 639 for the VGA.
  return static_cast<int16_t>((g.initialised ? g.width : graph::FactsOf(g.adapter).width) - 1);
}

int16_t GetMaxY() {
  return static_cast<int16_t>((g.initialised ? g.height : graph::FactsOf(g.adapter).height) - 1);
}

int16_t GetMaxColor() {
  return static_cast<int16_t>(g.initialised ? g.maxColour : graph::FactsOf(g.adapter).maxColour);
}

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  const graph::ModeFacts facts = graph::FactsOf(g.adapter);
  xasp = g.initialised ? g.xasp : facts.xasp;
  yasp = g.initialised ? g.yasp : facts.yasp;
}

void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  // Keeps the viewport inside the screen, which ClearViewPort relies on when it fills spans
  // without clipping. A refused call changes neither viewport nor position; a viewport of one
  // pixel is allowed.
  if (x1 < 0 || y1 < 0 || x2 >= g.width || y2 >= g.height || x1 > x2 || y1 > y2) {
    g.result = grError;
    return;
  }
  g.viewport = {x1, y1, x2, y2, clip};
  g.cpX = g.cpY = 0;
  g.cpExactX = g.cpExactY = 0;
}

void GetViewSettings(ViewPortType& vp) { vp = g.viewport; }

void ClearViewPort() {
  if (!g.initialised) return;
  DisplayMemory& d = Display();
  for (int y = g.viewport.y1; y <= g.viewport.y2; ++y)
    d.FillSpan(g.viewport.x1, g.viewport.x2, y, 0);
  g.cpX = g.cpY = 0;
  g.cpExactX = g.cpExactY = 0;
  if (VectorTarget* v = graph::Vector())
    v->Clear(g.viewport.x1, g.viewport.y1, g.viewport.x2, g.viewport.y2);
}

void ClearDevice() {
  if (!g.initialised) return;
  Display().Clear();
  // Colours and styles survive, unlike in SetGraphMode, which restores the defaults.
  g.viewport = {0, 0, static_cast<int16_t>(g.width - 1), static_cast<int16_t>(g.height - 1), true};
  g.cpX = g.cpY = 0;
  g.cpExactX = g.cpExactY = 0;
  if (VectorTarget* v = graph::Vector()) v->Clear(0, 0, g.width - 1, g.height - 1);
}

void SetColor(uint16_t colour) { g.colour = static_cast<uint16_t>(graph::MaskColour(colour)); }

uint16_t GetColor() { return g.colour; }

void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  if (style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    g.result = grError;
    return;
  }
  // The standard looks of the dotted, centre and dashed lines, sixteen pixels per period.
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  g.line = {style, pattern, thickness};
  // The style check above also guards this index: 0 to 3 pick a table entry, 4 takes the caller's
  // pattern. g.line keeps the arguments as given for GetLineSettings.
  g.linePattern = style == UserBitLn ? pattern : kPatterns[style];
  g.patternPhase = 0;
}

void GetLineSettings(LineSettingsType& ls) { ls = g.line; }

void SetFillStyle(uint16_t pattern, uint16_t colour) {
  if (pattern > CloseDotFill) {
    g.result = grError;
    return;
  }
  g.fill = {pattern, static_cast<uint16_t>(graph::MaskColour(colour))};
}

void GetFillSettings(FillSettingsType& fs) { fs = g.fill; }

void SetWriteMode(int16_t mode) { g.writeMode = mode == XORPut ? XORPut : CopyPut; }

int16_t GetWriteMode() { return g.writeMode; }

void SetTextStyle(uint16_t font, uint16_t direction, uint16_t charSize) {
  g.text = {font, direction, static_cast<uint16_t>(std::clamp<int>(charSize, 1, 10))};
}

void GetTextSettings(TextSettingsType& ts) { ts = g.text; }

void MoveTo(int16_t x, int16_t y) { MoveTo(x, y, ExactPoint{real(x), real(y)}); }

// Restarts the line pattern and ends the chain, so the next line begins a new path.
void MoveTo(int16_t x, int16_t y, ExactPoint exact) {
  g.patternPhase = 0;
  g.cpX = x;
  g.cpY = y;
  g.cpExactX = exact.x;
  g.cpExactY = exact.y;
  g.chainOpen = false;
}

int16_t GetX() { return static_cast<int16_t>(g.cpX); }
int16_t GetY() { return static_cast<int16_t>(g.cpY); }

void PutPixel(int16_t x, int16_t y, uint16_t colour) {
  if (!g.initialised) return;
  // The sum is formed in int, so a large 16-bit x cannot wrap round into the viewport.
  const int ax = g.viewport.x1 + x, ay = g.viewport.y1 + y;
  if (!graph::Clip().Contains(ax, ay)) return;
  Display().SetPixel(ax, ay, graph::MaskColour(colour));
  if (VectorTarget* v = graph::Vector())
    v->Pixel(graph::CurrentPen(), ax, ay, static_cast<uint16_t>(graph::MaskColour(colour)));
}

uint16_t GetPixel(int16_t x, int16_t y) {
  if (!g.initialised) return 0;
  const int ax = g.viewport.x1 + x, ay = g.viewport.y1 + y;
  // A position outside the clip rectangle gives 0, the same as a background pixel.
  if (!graph::Clip().Contains(ax, ay)) return 0;
  return static_cast<uint16_t>(graph::ScreenColour(ax, ay));
}

void OutTextXY(int16_t x, int16_t y, std::string_view text) {
  if (!g.initialised) return;
  DisplayMemory& d = Display();
  const graph::ClipRect clip = graph::Clip();
  const int size = g.text.charSize;
  int left = g.viewport.x1 + x;
  const int top = g.viewport.y1 + y;
  // The target gets the whole text uncut, with the clip rectangle in the pen; only the pixels
  // below are tested one by one.
  if (VectorTarget* v = graph::Vector()) v->Text(graph::CurrentPen(), left, top, size, text);
  for (const char ch : text) {
    // Without the cast, bytes from 128 up would give a negative index where char is signed.
    const unsigned char* glyph = kFont8x8[static_cast<unsigned char>(ch)];
    // Skips characters wholly outside. At size 2 a character is 16 wide: with clip.x1 = 0, left =
    // -16 is skipped, while left = -15 still shows one column.
    if (left <= clip.x2 && left + 8 * size > clip.x1 && top <= clip.y2 &&
        top + 8 * size > clip.y1) {
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          // Clear bits are not painted, so what lies beneath shows through.
          if (!(glyph[row] & (0x80 >> col))) continue;
          for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
              // Each font pixel becomes a block of size x size: at size 2, column 3 covers left +
              // 6 and left + 7.
              const int px = left + col * size + dx, py = top + row * size + dy;
              if (clip.Contains(px, py)) d.SetPixel(px, py, g.colour);
            }
        }
      }
    }
    // Advances for skipped characters too, so later ones keep their places.
    left += 8 * size;
  }
}

uint16_t TextWidth(std::string_view text) {
  return static_cast<uint16_t>(8 * g.text.charSize * text.size());
}

uint16_t TextHeight(std::string_view) { return static_cast<uint16_t>(8 * g.text.charSize); }

}  // namespace platform
