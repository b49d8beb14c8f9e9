#pragma once
// The graphics library the program draws with: a BGI-style interface over the display planes
// (display.h). All drawing state (viewport and clip, current position, colour, line, fill and
// text styles, write mode) lives in one place inside graph.cpp. Coordinates are 16-bit screen
// pixels relative to the current viewport; with clipping on, drawing is cut at the viewport's
// edges (clipped, never rejected). Colours are palette indices 0..GetMaxColor.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace platform {

// Graphics drivers and modes. Detect asks InitGraph to find the adapter.
enum GraphDriver : int16_t { Detect = 0, EGA = 3, EGAMono = 5, HercMono = 7, VGA = 9 };
enum GraphMode : int16_t {
  HercMonoHi = 0,  // 720 x 348, 2 colours
  EGAHi = 1,       // 640 x 350, 16 colours (EGA driver)
  VGAHi = 2,       // 640 x 480, 16 colours (VGA driver)
  EGAMonoHi = 3,   // 640 x 350, 2 colours: mode 3 of the EGA/VGA driver is the monochrome mode
};

// Result codes of GraphResult.
enum GraphError : int16_t {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -10,
  grError = -11,
};

enum LineStyle : uint16_t { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum LineWidth : uint16_t { NormWidth = 1, ThickWidth = 3 };
enum FillPattern : uint16_t {
  EmptyFill = 0,
  SolidFill = 1,
  LineFill = 2,
  LtSlashFill = 3,
  SlashFill = 4,
  BkSlashFill = 5,
  LtBkSlashFill = 6,
  HatchFill = 7,
  XHatchFill = 8,
  InterleaveFill = 9,
  WideDotFill = 10,
  CloseDotFill = 11,
};
// The 8 x 8 fill patterns, row by row, the leftmost pixel in the most significant bit. They are
// aligned to the screen, so that neighbouring fills of one pattern join without a seam.
inline constexpr uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};
enum WriteMode : int16_t { CopyPut = 0, XORPut = 1 };
enum TextFont : uint16_t { DefaultFont = 0 };
enum TextDirection : uint16_t { HorizDir = 0 };

struct PointType {
  int16_t x, y;
};
// A position relative to the viewport before it was rounded to a pixel (whole numbers are pixel
// centres), for vector pictures (vector_target.h).
struct ExactPoint {
  real x, y;
};

struct ViewPortType {
  int16_t x1, y1, x2, y2;
  bool clip;
};
struct LineSettingsType {
  uint16_t lineStyle, pattern, thickness;
};
struct FillSettingsType {
  uint16_t pattern, colour;
};
struct TextSettingsType {
  uint16_t font, direction, charSize;
};

// Which adapter "detection" finds. VGA by default; the command line can choose another so that
// the reduced colour scheme and the other screen sizes can be seen. Custom gives a screen of
// any size for tests (16 colours unless twoColours).
enum class Adapter { Vga, Ega, EgaMono, Herc, Custom };
void SetAdapter(Adapter adapter);
void SetCustomAdapter(int width, int height, bool twoColours = false);
Adapter CurrentAdapter();

// --- Start and end --------------------------------------------------------------------------
// Registers a driver carried inside the program. Returns the driver number, negative on failure.
int16_t RegisterBGIdriver(const void* driver);
// The two driver images that the program carries (opaque tokens for RegisterBGIdriver).
inline constexpr unsigned char EgaVgaDriver[] = "ORVANTIS EGA/VGA driver";
inline constexpr unsigned char HercDriver[] = "ORVANTIS Hercules driver";
// Initialises graphics: driver 0 detects the adapter; driver and mode are returned. Opens the
// screen through the backend; a failure (for example no display) sets GraphResult.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
int16_t GraphResult();  // the last result; reading it resets it to grOk
std::string GraphErrorMsg(int16_t code);
int16_t GetGraphMode();
void SetGraphMode(int16_t mode);  // clears the screen and resets the drawing state
void RestoreCrtMode();            // back to text mode: the window shows nothing more
void CloseGraph();
bool GraphicsActive();
// Closes the screen and gives the library the state of a fresh start: the VGA, no vector
// target, the default drawing state.
void ResetGraphics();

// --- Screen facts ---------------------------------------------------------------------------
int16_t GetMaxX();
int16_t GetMaxY();
int16_t GetMaxColor();  // 15 on 16-colour screens, 1 on two-colour screens
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);

// --- Viewport -------------------------------------------------------------------------------
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewSettings(ViewPortType& vp);
void ClearViewPort();  // fills the viewport with colour 0 and moves to (0, 0)
void ClearDevice();    // clears the whole screen, viewport back to the whole screen

// --- Drawing state --------------------------------------------------------------------------
void SetColor(uint16_t colour);
uint16_t GetColor();
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
void GetLineSettings(LineSettingsType& ls);
void SetFillStyle(uint16_t pattern, uint16_t colour);
void GetFillSettings(FillSettingsType& fs);
void SetWriteMode(int16_t mode);  // CopyPut or XORPut; applies to lines, rectangles, polylines
int16_t GetWriteMode();
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t charSize);
void GetTextSettings(TextSettingsType& ts);

// --- Drawing --------------------------------------------------------------------------------
void MoveTo(int16_t x, int16_t y);
void LineTo(int16_t x, int16_t y);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t GetX();
int16_t GetY();
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // filled, no outline
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top);
void Circle(int16_t x, int16_t y, uint16_t radius);  // round on screen (aspect ratio)
void DrawPoly(uint16_t numPoints, const PointType* points);
void FillPoly(uint16_t numPoints, const PointType* points);
void FloodFill(int16_t x, int16_t y, uint16_t border);
void PutPixel(int16_t x, int16_t y, uint16_t colour);
uint16_t GetPixel(int16_t x, int16_t y);
// Text with its top-left corner at (x, y), code page 437 bytes, in the 8 x 8 font.
void OutTextXY(int16_t x, int16_t y, std::string_view text);
uint16_t TextWidth(std::string_view text);   // 8 · size pixels per character
uint16_t TextHeight(std::string_view text);  // 8 · size

// The same primitives with the positions the pixels were rounded from: the display planes get
// the pixels, a vector target the exact positions. exact may be nullptr.
void MoveTo(int16_t x, int16_t y, ExactPoint exact);
void LineTo(int16_t x, int16_t y, ExactPoint exact);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ExactPoint from, ExactPoint to);
void Circle(int16_t x, int16_t y, uint16_t radius, ExactPoint centre);
void DrawPoly(uint16_t numPoints, const PointType* points, const ExactPoint* exact);
void FillPoly(uint16_t numPoints, const PointType* points, const ExactPoint* exact);

// A polyline and mirror images of it, each as DrawPoly draws it: the copy has the points
// (mirrorX ? sumX - x : x, mirrorY ? sumY - y : y), each held in 16 bits as a PointType holds
// it. In copy mode with thin lines the copies are walked together, pixel for pixel the images of
// one walk; a vector target gets the copies' pixel positions.
struct MirrorCopy {
  bool mirrorX = false, mirrorY = false;
};
void DrawPolyMirrored(uint16_t numPoints, const PointType* points, int32_t sumX, int32_t sumY,
                      const MirrorCopy* copies, int copyCount);

// --- Screen blocks --------------------------------------------------------------------------
// Bytes needed to save the block (x1, y1)..(x2, y2) with GetImage.
uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
void PutImage(int16_t x, int16_t y, const void* buffer, int16_t mode);  // CopyPut or XORPut

}  // namespace platform
