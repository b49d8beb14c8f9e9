/*
 * Paints the arrow into a rendered frame, and compares or dumps pointer states for the backends.
 */
#include "backends/pointer_overlay.h"

#include "formats/json.h"

namespace platform {

namespace {

// 'X' black outline, '.' white inside, the tip at the top-left corner.
constexpr const char* arrowRows[] = {
    "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
    "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X", "XX  X..X", "X    X..X", "     X..X",  "      XX",
};

}  // namespace

void DrawPointerArrow(std::vector<uint32_t>& frame, int width, int height, int x, int y) {
  // A frame too small for the picture is left untouched, which keeps the pixel index below within
  // bounds.
  if (frame.size() < static_cast<std::size_t>(width) * height) return;
  int row = 0;
  for (const char* line : arrowRows) {
    const int py = y + row++;
    if (py < 0 || py >= height) continue;
    for (int col = 0; line[col] != '\0'; ++col) {
      const int px = x + col;
      // Clipping goes pixel by pixel: with x = -1 column 0 is dropped and column 1 lands on pixel
      // 0. Blanks leave the picture as it is.
      if (px < 0 || px >= width || line[col] == ' ') continue;
      frame[static_cast<std::size_t>(py) * width + px] = line[col] == 'X' ? 0x000000u : 0xFFFFFFu;
    }
  }
}

bool SamePicturePointer(const PointerState& a, const PointerState& b) {
  if (a.visible != b.visible) return false;
  // Hidden pointers look alike wherever they are; buttons do not count, as the arrow is drawn
  // without them.
  return !a.visible || (a.x == b.x && a.y == b.y);
}

Json PointerJson(const PointerState& p) {
  Json pointer = Json::object();
  pointer["x"] = p.x;
  pointer["y"] = p.y;
  pointer["buttons"] = static_cast<int>(p.buttons);
  pointer["visible"] = p.visible;
  return pointer;
}

}  // namespace platform
