// Text in the 8 x 8 font and saved screen blocks of the graphics library.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/font8x8.h"
#include "graphics/graph.h"
#include "platform/cp437.h"
#include "test_graph_fixture.h"

namespace {

using namespace platform;
using orvtest::GraphTest;

// Draws text and moves saved blocks, then reads the screen back pixel by pixel and compares it
// with what the font table or an earlier snapshot predicts. FontBit is the reference for glyphs:
// column 0 is the top bit of a row byte, so column 3 tests 0x80 >> 3 = 0x10. Drawing calls take
// viewport coordinates and Px takes screen coordinates, so expected positions add the viewport's
// corner. Several tests scramble the screen first, so that untouched pixels differ from pixels
// painted black.
bool FontBit(unsigned char c, int col, int row) { return kFont8x8[c][row] & (0x80 >> col); }

TEST_F(GraphTest, TextIsDrawnFromTheFontTransparentlyAtSizeOneAndThree) {
  const std::string text = Cp437("Aä√");
  for (const uint16_t size : {1, 3}) {
    SCOPED_TRACE(size);
    SetAdapter(Adapter::Vga);
    StartAdapter();
    orvtest::Scramble(9);
    const std::vector<int> before = orvtest::Snapshot();
    SetViewPort(100, 50, 300, 150, true);
    SetColor(14);
    SetTextStyle(DefaultFont, HorizDir, size);
    OutTextXY(7, 5, text);
    for (int i = 0; i < 3; ++i)
      for (int y = 0; y < 8 * size; ++y)
        for (int x = 0; x < 8 * size; ++x) {
          // The text starts at viewport 100,50 plus 7,5, which is screen 107,55. At size 3 each
          // font dot becomes a 3 x 3 square: x = 4 of the second character lies at 107 + 24 + 4 =
          // 135 and shows font column 4 / 3 = 1.
          const int sx = 107 + i * 8 * size + x, sy = 55 + y;
          const bool on = FontBit(static_cast<unsigned char>(text[i]), x / size, y / size);
          ASSERT_EQ(Px(sx, sy), on ? 14 : before[sy * 640 + sx]) << i << ": " << x << "," << y;
        }
  }
}

TEST_F(GraphTest, FontHasTheGlyphsTheProgramUses) {
  // The full block, the root sign used as the menu mark, a frame line and the German letters.
  for (const int c :
       {0xDB, 0xFB, 0xB3, 0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, int('A'), int('0')}) {
    int lit = 0;
    for (int row = 0; row < 8; ++row) lit += __builtin_popcount(kFont8x8[c][row]);
    EXPECT_GT(lit, 4) << c;
  }
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(kFont8x8[0xDB][row], 0xFF);
    EXPECT_EQ(kFont8x8[0x20][row], 0x00);
  }
  // 'ä' is 'a' with two dots above it: the same lower rows.
  EXPECT_EQ(std::memcmp(kFont8x8[0x84] + 3, kFont8x8[0x61] + 3, 5), 0);
}

TEST_F(GraphTest, TextIsClippedPixelByPixelAtTheViewport) {
  SetViewPort(4, 4, 13, 9, true);
  SetColor(15);
  OutTextXY(-3, -2, Cp437("██"));  // two full blocks, partly outside on every side
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 4 && x <= 13 && y >= 4 && y <= 9;
      // Viewport 4,4 plus -3,-2 puts the text at 1,2; two characters of 8 pixels reach x = 16 and
      // y = 9. Both viewport corners are inclusive, so columns 4 to 13 light up.
      const bool covered = x >= 1 && x <= 16 && y >= 2 && y <= 9;
      EXPECT_EQ(Px(x, y), inside && covered ? 15 : 0) << x << "," << y;
    }
}

TEST_F(GraphTest, TextMeasuresEightPixelsPerCharacterAndSize) {
  EXPECT_EQ(TextWidth(Cp437("ä")), 8);
  EXPECT_EQ(TextWidth(Cp437("Wellenlänge")), 88);
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextHeight("x"), 8);
  SetTextStyle(DefaultFont, HorizDir, 3);
  EXPECT_EQ(TextWidth("ORVANTIS"), 192);
  EXPECT_EQ(TextHeight("ORVANTIS"), 24);
  TextSettingsType ts;
  GetTextSettings(ts);
  EXPECT_EQ(ts.charSize, 3);
  EXPECT_EQ(ts.font, DefaultFont);
  EXPECT_EQ(ts.direction, HorizDir);
}

TEST_F(GraphTest, ImageSizeIsExactlyWhatGetImageWrites) {
  const int16_t blocks[][4] = {
      {0, 0, 0, 0}, {3, 2, 10, 9}, {1, 1, 31, 23}, {20, 20, 5, 3}, {0, 0, 14, 14}};
  for (const auto& b : blocks) {
    const uint32_t size = ImageSize(b[0], b[1], b[2], b[3]);
    const uint32_t w = std::abs(b[2] - b[0]) + 1, h = std::abs(b[3] - b[1]) + 1;
    // Four fixed bytes, then for each row four planes of whole bytes. Block 0,0 to 14,14 is 15
    // wide and 15 high: 4 + 15 * 4 * 2 = 124. The fourth block has its corners swapped, hence the
    // abs above.
    EXPECT_EQ(size, 4 + h * 4 * ((w + 7) / 8));
    std::vector<uint8_t> buffer(size + 16, 0xA5);
    orvtest::Scramble();
    GetImage(b[0], b[1], b[2], b[3], buffer.data());
    for (uint32_t i = size; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], 0xA5) << "wrote past the block";
  }
}

TEST_F(GraphTest, SavedBlockPutBackInCopyModeRestoresExactly) {
  orvtest::Scramble(4);
  const std::vector<int> before = orvtest::Snapshot();
  SetViewPort(3, 2, 28, 20, true);
  std::vector<uint8_t> saved(ImageSize(2, 3, 19, 14));
  GetImage(2, 3, 19, 14, saved.data());
  SetFillStyle(SolidFill, 1);
  // The bar covers the whole viewport, 3 + 25 = 28 and 2 + 18 = 20, and so wipes out the block's
  // place at 5,5 to 22,16 before it is put back.
  Bar(0, 0, 25, 18);
  PutImage(2, 3, saved.data(), CopyPut);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool block = x >= 5 && x <= 22 && y >= 5 && y <= 16;
      const bool bar = x >= 3 && x <= 28 && y >= 2 && y <= 20;
      EXPECT_EQ(Px(x, y), block || !bar ? before[y * 32 + x] : 1) << x << "," << y;
    }
}

TEST_F(GraphTest, BlockPutTwiceWithXorRestoresAndPutsAreClipped) {
  orvtest::Scramble(8);
  std::vector<uint8_t> glyph(ImageSize(0, 0, 14, 14));
  GetImage(0, 0, 14, 14, glyph.data());
  orvtest::Scramble(1);
  const std::vector<int> before = orvtest::Snapshot();
  for (const int16_t x : {9, 25, -6}) {  // inside, beyond the right edge, beyond the left edge
    SCOPED_TRACE(x);
    PutImage(x, 4, glyph.data(), XORPut);
    // Without this check, puts that draw nothing would pass the restore test below.
    EXPECT_NE(orvtest::Snapshot(), before);
    PutImage(x, 4, glyph.data(), XORPut);
    EXPECT_EQ(orvtest::Snapshot(), before);
  }
  // With a clipped viewport nothing lands outside it.
  SetViewPort(10, 10, 17, 17, true);
  // The 15 x 15 block lands at 6,6 to 20,20 and sticks out of the 8 x 8 viewport on all four
  // sides.
  PutImage(-4, -4, glyph.data(), CopyPut);
  const std::vector<int> after = orvtest::Snapshot();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x)
      if (!(x >= 10 && x <= 17 && y >= 10 && y <= 17)) {
        EXPECT_EQ(after[y * 32 + x], before[y * 32 + x]) << x << "," << y;
      }
}

TEST_F(GraphTest, BlocksBeyondTheScreenReadAsColourZero) {
  orvtest::Scramble(12);
  SetViewPort(20, 10, 31, 23, false);
  std::vector<uint8_t> saved(ImageSize(0, 0, 19, 3));
  GetImage(0, 0, 19, 3, saved.data());  // 12 columns on screen, 8 beyond it
  SetViewPort(0, 0, 31, 23, true);
  ClearDevice();
  PutImage(0, 0, saved.data(), CopyPut);
  int lit = 0;
  // Only the columns from beyond the screen are checked. The screen was cleared before, so a lit
  // pixel here can only come from the saved block.
  for (int y = 0; y < 4; ++y)
    for (int x = 12; x < 20; ++x) lit += Px(x, y) != 0;
  EXPECT_EQ(lit, 0);
}

}  // namespace
