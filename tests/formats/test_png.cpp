// Writing and reading the PNG files of the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/png_writer.h"

namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the directories apart when tests run at the same time in
    // several processes.
    dir = fs::temp_directory_path() /
          ("orv_png_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PngTest, WrittenPixelsReadBackScaledIntoBlocks) {
  const std::vector<uint32_t> rgb = {0x000000, 0xFFFFFF, 0xAA5500, 0x5555FF, 0x00AA00, 0xAA00AA};
  for (const int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    const std::string path = (dir / ("shot" + std::to_string(scale) + ".png")).string();
    std::string error;
    ASSERT_TRUE(platform::WriteRgbPng(path, 3, 2, rgb, scale, error)) << error;
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(platform::ReadRgbPng(path, w, h, back, error)) << error;
    ASSERT_EQ(w, 3 * scale);
    ASSERT_EQ(h, 2 * scale);
    // Each source pixel must fill a block of scale x scale. At scale 3 the picture is 9 x 6, and
    // its pixel (7, 4) comes from rgb[(4 / 3) * 3 + 7 / 3] = rgb[5], the last colour.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(back[y * w + x], rgb[(y / scale) * 3 + x / scale]) << x << "," << y;
  }
}

// The pictures of the tools are 4-bit palette PNGs: the same pixels as the RGB file, at every
// scale and odd width; a picture of more than 16 colours falls back to RGB.
TEST_F(PngTest, PalettePicturesReadBackAsTheirPixels) {
  // Ten pixels in eight different colours, which fit the 16 entries of a 4-bit palette.
  const std::vector<uint32_t> few = {0x000000, 0xFFFFFF, 0xAA5500, 0x5555FF, 0x00AA00,
                                     0xAA00AA, 0x000000, 0xFFFFFF, 0x55FFFF, 0xFF5555};
  std::vector<uint32_t> many;
  for (uint32_t k = 0; k < 10; ++k) many.push_back(0x0F0F0F * k + 0x000100);
  many.insert(many.end(), many.begin(), many.end());
  // The red bytes so far are multiples of 15, so adding 2 meets none of them: 20 different
  // colours, too many for the palette.
  for (uint32_t k = 0; k < 10; ++k) many[10 + k] += 0x020000;
  // The rgb member is a reference, so the pixel vectors must outlive the table. In the PNG header
  // colour type 3 is palette and 2 is RGB.
  struct Case {
    const std::vector<uint32_t>& rgb;
    int width, height, scale;
    uint8_t colourType, depth;
  };
  // Five pixels of 4 bits take two and a half bytes, and at scale 3 the fifteen take seven and a
  // half, so these rows end in a half-used byte.
  const Case cases[] = {{few, 5, 2, 1, 3, 4},
                        {few, 5, 2, 3, 3, 4},
                        {few, 1, 10, 2, 3, 4},
                        {many, 5, 4, 1, 2, 8},
                        {many, 4, 5, 2, 2, 8}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " scale " << c.scale);
    const std::string path = (dir / ("picture" + std::to_string(n++) + ".png")).string();
    std::string error;
    ASSERT_TRUE(platform::WritePalettePng(path, c.width, c.height, c.rgb, c.scale, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The depth and colour type follow the 8 bytes of signature, 8 of chunk length and name, and 4
    // each of width and height, which puts them at offsets 24 and 25.
    std::vector<char> header(26);
    in.read(header.data(), 26);
    EXPECT_EQ(static_cast<uint8_t>(header[24]), c.depth);
    EXPECT_EQ(static_cast<uint8_t>(header[25]), c.colourType);
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(platform::ReadRgbPng(path, w, h, back, error)) << error;
    ASSERT_EQ(w, c.width * c.scale);
    ASSERT_EQ(h, c.height * c.scale);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(back[y * w + x], c.rgb[(y / c.scale) * c.width + x / c.scale]) << x << "," << y;
  }
  std::string error;
  EXPECT_FALSE(
      platform::WritePalettePng((dir / "missing" / "x.png").string(), 2, 2, few, 1, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(PngTest, FailuresAreReportedNotHidden) {
  std::string error;
  const std::vector<uint32_t> rgb(4, 0);
  EXPECT_FALSE(platform::WriteRgbPng((dir / "missing" / "x.png").string(), 2, 2, rgb, 1, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  error.clear();
  // Nine pixels are needed and rgb has four; the writer must refuse instead of reading past the
  // end.
  EXPECT_FALSE(platform::WriteRgbPng((dir / "small.png").string(), 3, 3, rgb, 1, error));
  EXPECT_FALSE(error.empty());

  int w = 0, h = 0;
  std::vector<uint32_t> back;
  // Emptied first, so that a message left by the call before cannot pass the check.
  error.clear();
  EXPECT_FALSE(platform::ReadRgbPng((dir / "none.png").string(), w, h, back, error));
  EXPECT_FALSE(error.empty());
  const fs::path text = dir / "text.png";
  // This file exists and opens, so the refusal must come from its content, unlike the missing file
  // above.
  std::ofstream(text) << "not a picture at all";
  error.clear();
  EXPECT_FALSE(platform::ReadRgbPng(text.string(), w, h, back, error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

  // A PNG cut short in its image data fails with libpng's reason instead of crashing.
  std::string full;
  ASSERT_TRUE(platform::WriteRgbPng((dir / "full.png").string(), 2, 2, rgb, 8, error)) << error;
  {
    std::ifstream in(dir / "full.png", std::ios::binary);
    full.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(dir / "cut.png", std::ios::binary) << full.substr(0, full.size() / 2);
  error.clear();
  EXPECT_FALSE(platform::ReadRgbPng((dir / "cut.png").string(), w, h, back, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
