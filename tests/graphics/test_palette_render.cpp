// The screen shown through the palette registers.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graph.h"
#include "machine/display.h"
#include "test_graph_fixture.h"

namespace {

using namespace platform;
using orvtest::GraphTest;

// Draws pixels, changes the palette registers and checks the RGB values RenderRgb returns row by
// row: memory keeps colour numbers, and the registers decide how they look on screen.
TEST_F(GraphTest, RenderShowsPixelsThroughThePaletteRegisters) {
  PutPixel(0, 0, 6);
  PutPixel(1, 0, 15);
  std::vector<uint32_t> rgb;
  RenderRgb(rgb);
  ASSERT_EQ(rgb.size(), 32u * 24u);
  EXPECT_EQ(rgb[0], 0xAA5500u);
  EXPECT_EQ(rgb[1], 0xFFFFFFu);
  EXPECT_EQ(rgb[2], 0x000000u);

  PaletteRegisters pal;
  GetAllPalette(pal);
  EXPECT_EQ(pal, DefaultPalette());
  pal[6] = 4;  // brown becomes red
  pal[0] = 1;  // and the background blue
  const uint64_t g = Display().Generation();
  SetAllPalette(pal);
  EXPECT_GT(Display().Generation(), g) << "a palette change must reach the screen";
  PaletteRegisters back;
  GetAllPalette(back);
  EXPECT_EQ(back, pal);
  RenderRgb(rgb);
  EXPECT_EQ(rgb[0], 0xAA0000u);
  // Pixel 2 was never drawn, so it holds colour 0 and follows register 0.
  EXPECT_EQ(rgb[2], 0x0000AAu);
}

TEST_F(GraphTest, TwoColourScreensShowWhiteOnBlack) {
  Start(16, 8, true);
  PutPixel(2, 0, 1);
  PaletteRegisters pal = DefaultPalette();
  pal[1] = 4;
  SetAllPalette(pal);
  std::vector<uint32_t> rgb;
  RenderRgb(rgb);
  // Register 1 now holds 4, yet a lit pixel stays white: two-colour screens ignore it.
  EXPECT_EQ(rgb[2], 0xFFFFFFu);
  EXPECT_EQ(rgb[3], 0x000000u);
}

}  // namespace
