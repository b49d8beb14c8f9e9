// The bit planes, the plane-wise access and the palette of the display.
#include <gtest/gtest.h>

#include <vector>

#include "machine/display.h"

namespace {

using namespace platform;

// Pins down how a colour is spread over four bit planes and how memory is reached by pixel, by
// span and by byte. Pixel calls work on the four planes together, while ReadBytes takes the plane
// chosen by SelectReadPlane and WriteBytes the planes set in the map mask; both choices stay in
// force until changed. The generation counter grows with each kind of write, and the palette test
// maps register values to RGB.
TEST(DisplayMemoryTest, PlanesHoldOneColourBitEachLeftmostPixelInTheTopBit) {
  DisplayMemory d(640, 480);
  EXPECT_EQ(d.BytesPerRow(), 80);
  EXPECT_EQ(d.PlaneBytes(), 40000u);
  d.SetPixel(9, 2, 0b1011);  // byte 2·80 + 1, second pixel
  // Pixel 9 is bit 0x80 >> 1 = 0x40 of its byte. Colour 1011 has bit 2 clear, so plane 2 stays 0.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(d.PlaneByte(p, 161), p == 2 ? 0x00 : 0x40) << p;
  EXPECT_EQ(d.GetPixel(9, 2), 11);
  EXPECT_EQ(d.GetPixel(8, 2), 0);
  d.SetPixel(639, 479, 15);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(d.PlaneByte(p, 479 * 80 + 79), 0x01);
  d.SetPixel(640, 0, 15);  // off screen: nothing
  d.SetPixel(-1, 0, 15);
  EXPECT_EQ(d.GetPixel(640, 0), 0);
  // Unchecked, x = 640 would run on into byte 80, the start of row 1.
  EXPECT_EQ(d.PlaneByte(0, 80), 0);
  d.XorPixel(9, 2, 0b0110);
  EXPECT_EQ(d.GetPixel(9, 2), 0b1101);

  DisplayMemory herc(720, 348);
  EXPECT_EQ(herc.BytesPerRow(), 90);
  EXPECT_EQ(herc.PlaneBytes(), 90u * 368u);
}

TEST(DisplayMemoryTest, ReadsTheSelectedPlaneAndWritesThePlanesOfTheMapMask) {
  DisplayMemory d(640, 480);
  for (int x = 0; x < 16; ++x) d.SetPixel(x, 0, x);
  std::vector<uint8_t> bytes(2);
  // Pixel x has colour x, so plane p shows bit p of the column: plane 0 alternates, 01010101 =
  // 0x55, and plane 3 is set from x = 8 on.
  const uint8_t expected[4][2] = {{0x55, 0x55}, {0x33, 0x33}, {0x0F, 0x0F}, {0x00, 0xFF}};
  for (int p = 0; p < 4; ++p) {
    d.SelectReadPlane(p);
    EXPECT_EQ(d.ReadBytes(0, bytes.data(), 2), 2u);
    EXPECT_EQ(bytes[0], expected[p][0]) << p;
    EXPECT_EQ(bytes[1], expected[p][1]) << p;
  }

  const std::vector<uint8_t> band = {0xF0, 0x0F, 0xAA};
  d.SetMapMask(11);  // planes 0, 1 and 3; plane 2 keeps what it had
  EXPECT_EQ(d.WriteBytes(0, band.data(), band.size()), 3u);
  EXPECT_EQ(d.PlaneByte(0, 0), 0xF0);
  EXPECT_EQ(d.PlaneByte(1, 1), 0x0F);
  EXPECT_EQ(d.PlaneByte(3, 2), 0xAA);
  EXPECT_EQ(d.PlaneByte(2, 0), 0x0F);
  EXPECT_EQ(d.PlaneByte(2, 1), 0x0F);
  EXPECT_EQ(d.PlaneByte(2, 2), 0x00);

  // The 20 rows below the screen are part of the plane; beyond it bytes are dropped or read 0.
  std::vector<uint8_t> tail(10, 0x77);
  EXPECT_EQ(d.WriteBytes(39995, tail.data(), tail.size()), 5u);
  d.SelectReadPlane(3);
  EXPECT_EQ(d.ReadBytes(39995, bytes.data(), 2), 2u);
  EXPECT_EQ(bytes[0], 0x77);
  std::vector<uint8_t> out(10, 0xEE);
  EXPECT_EQ(d.ReadBytes(39998, out.data(), out.size()), 2u);
  EXPECT_EQ(out[1], 0x77);
  // The 0xEE filling shows that ReadBytes itself clears the part it could not read.
  for (int i = 2; i < 10; ++i) EXPECT_EQ(out[i], 0x00);
  EXPECT_EQ(d.ReadBytes(50000, out.data(), 3), 0u);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(d.WriteBytes(40000, tail.data(), 1), 0u);
}

TEST(DisplayMemoryTest, FillSpanMatchesPixelByPixelAcrossByteBorders) {
  const int spans[][2] = {{0, 0},  {0, 7},  {3, 5},  {7, 8},  {5, 20},
                          {8, 15}, {1, 38}, {0, 39}, {-5, 50}};
  for (const auto& s : spans) {
    SCOPED_TRACE(testing::Message() << s[0] << ".." << s[1]);
    DisplayMemory a(40, 3), b(40, 3);
    // Colours 9 (1001) and 6 (0110) differ in every plane, so a fill that only sets bits, or only
    // clears them, is caught.
    for (int x = 0; x < 40; ++x) a.SetPixel(x, 1, 9), b.SetPixel(x, 1, 9);
    a.FillSpan(s[0], s[1], 1, 6);
    for (int x = std::max(s[0], 0); x <= std::min(s[1], 39); ++x) b.SetPixel(x, 1, 6);
    for (int p = 0; p < 4; ++p)
      for (std::size_t i = 0; i < a.PlaneBytes(); ++i)
        ASSERT_EQ(a.PlaneByte(p, i), b.PlaneByte(p, i));
  }
}

TEST(DisplayMemoryTest, EveryChangeOfMemoryAdvancesTheGeneration) {
  DisplayMemory d(32, 8);
  const uint8_t byte = 0xFF;
  const std::function<void()> changes[] = {
      [&] { d.SetPixel(1, 1, 3); },
      [&] { d.XorPixel(1, 1, 3); },
      [&] { d.FillSpan(0, 9, 2, 5); },
      [&] { d.WriteBytes(4, &byte, 1); },
      [&] { d.Clear(); },
  };
  uint64_t g = d.Generation();
  for (const auto& change : changes) {
    change();
    EXPECT_GT(d.Generation(), g);
    g = d.Generation();
  }
}

TEST(PaletteTest, EgaColoursAndPowerOnRegisters) {
  // Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55: 20 = 16 + 4 gives red 0xAA
  // and green 0x55, the brown of colour 6.
  const std::pair<uint8_t, uint32_t> colours[] = {
      {0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000},  {7, 0xAAAAAA},
      {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {62, 0xFFFF55}, {63, 0xFFFFFF}};
  for (const auto& [value, rgb] : colours) EXPECT_EQ(EgaColourRgb(value), rgb) << int(value);
  const PaletteRegisters expected = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63, 0};
  EXPECT_EQ(DefaultPalette(), expected);
}

}  // namespace
