// Animated GIF files: what a viewer decodes from them is exactly the frames given, scaled into
// blocks, in the given colours, however little or much changes from frame to frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/gif_decoding.h"
#include "formats/gif_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 7, kH = 5;

class GifWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orv_gif_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Sixteen different colours, none of them the EGA defaults, so that a table taken from
  // elsewhere shows.
  static std::array<uint32_t, 16> Colours() {
    std::array<uint32_t, 16> c{};
    for (uint32_t i = 0; i < 16; ++i) c[i] = (i * 17) << 16 | (255 - i * 13) << 8 | (i * 5 + 3);
    return c;
  }
  // A picture of indices from a rule.
  template <typename F>
  static std::vector<uint8_t> Picture(F rule) {
    std::vector<uint8_t> p(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) p[y * kW + x] = static_cast<uint8_t>(rule(x, y) & 15);
    return p;
  }
  static std::vector<uint32_t> Expected(const std::vector<uint8_t>& p, int scale) {
    const auto colours = Colours();
    std::vector<uint32_t> rgb;
    for (int y = 0; y < kH * scale; ++y)
      for (int x = 0; x < kW * scale; ++x) rgb.push_back(colours[p[(y / scale) * kW + x / scale]]);
    return rgb;
  }

  fs::path dir;
};

TEST_F(GifWriterTest, DecodedFramesAreTheGivenPicturesInBlocks) {
  const auto a = Picture([](int x, int y) { return x + 3 * y; });
  auto b = a;
  b[2 * kW + 4] = 15;  // one pixel in the middle
  auto c = b;
  c[0] = 9;  // the first and the last pixel: the whole picture
  c[kW * kH - 1] = 9;
  const auto d = Picture([](int x, int y) { return (x * y) % 16; });
  // A frame like the one before (a, a) must still be a frame of its own.
  const std::vector<std::vector<uint8_t>> pictures{a, a, b, c, d, a};
  struct Case {
    int scale;
    bool loop;
    int delay;
  } cases[] = {{1, false, 10}, {3, true, 4}, {2, false, 100}};
  for (const Case& k : cases) {
    SCOPED_TRACE("scale " + std::to_string(k.scale));
    const std::string path = (dir / ("film" + std::to_string(k.scale) + ".gif")).string();
    std::string error;
    platform::GifWriter writer;
    ASSERT_TRUE(writer.Open(path, kW, kH, Colours(), k.scale, k.loop, error)) << error;
    for (const auto& p : pictures) ASSERT_TRUE(writer.AddFrame(p, k.delay, error)) << error;
    ASSERT_TRUE(writer.Close(error)) << error;

    const gifdecoding::Animation film = gifdecoding::Decode(path);
    ASSERT_TRUE(film.error.empty()) << film.error;
    EXPECT_EQ(film.width, kW * k.scale);
    EXPECT_EQ(film.height, kH * k.scale);
    EXPECT_EQ(film.loops, k.loop);
    const auto colours = Colours();
    EXPECT_EQ(film.colourTable, std::vector<uint32_t>(colours.begin(), colours.end()));
    ASSERT_EQ(film.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_EQ(film.frames[i].rgb, Expected(pictures[i], k.scale)) << "frame " << i;
      EXPECT_EQ(film.frames[i].delay, k.delay) << "frame " << i;
    }
  }
}

// Frames compressed apart (as the export does on several threads) make the very file that
// frames added one by one make; a frame that could not be compressed ends the file.
TEST_F(GifWriterTest, FramesCompressedApartGiveTheSameFile) {
  const auto a = Picture([](int x, int y) { return x + 3 * y; });
  auto b = a;
  b[2 * kW + 4] = 15;
  const auto c = Picture([](int x, int y) { return (x * y) % 16; });
  const std::vector<std::vector<uint8_t>> pictures{a, a, b, c, a};
  for (int scale : {1, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const std::string one = (dir / "one.gif").string(), apart = (dir / "apart.gif").string();
    std::string error;
    platform::GifWriter byOne, byParts;
    ASSERT_TRUE(byOne.Open(one, kW, kH, Colours(), scale, true, error)) << error;
    ASSERT_TRUE(byParts.Open(apart, kW, kH, Colours(), scale, true, error)) << error;
    std::vector<platform::GifWriter::EncodedFrame> encoded;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      ASSERT_TRUE(byOne.AddFrame(pictures[i], 7, error)) << error;
      encoded.push_back(byParts.EncodeFrame(i ? &pictures[i - 1] : nullptr, pictures[i], 7));
    }
    // Added in order, whatever order they were compressed in.
    for (const auto& frame : encoded) ASSERT_TRUE(byParts.AddEncodedFrame(frame, error)) << error;
    ASSERT_TRUE(byOne.Close(error)) << error;
    ASSERT_TRUE(byParts.Close(error)) << error;
    std::ifstream f1(one, std::ios::binary), f2(apart, std::ios::binary);
    const std::string bytes1((std::istreambuf_iterator<char>(f1)), {});
    const std::string bytes2((std::istreambuf_iterator<char>(f2)), {});
    EXPECT_FALSE(bytes1.empty());
    EXPECT_EQ(bytes1, bytes2);
  }

  const std::string broken = (dir / "broken.gif").string();
  std::string error;
  platform::GifWriter writer;
  ASSERT_TRUE(writer.Open(broken, kW, kH, Colours(), 1, false, error)) << error;
  const auto frame = writer.EncodeFrame(nullptr, std::vector<uint8_t>(3, 0), 10);
  EXPECT_FALSE(frame.error.empty());
  EXPECT_FALSE(writer.AddEncodedFrame(frame, error));
  EXPECT_EQ(error, "invalid GIF frame");
  EXPECT_FALSE(fs::exists(broken));
}

TEST_F(GifWriterTest, UnfinishedOrUnwritableFileLeavesNothing) {
  const auto p = Picture([](int x, int) { return x; });
  std::string error;
  const fs::path unfinished = dir / "unfinished.gif";
  {
    platform::GifWriter writer;
    ASSERT_TRUE(writer.Open(unfinished.string(), kW, kH, Colours(), 1, false, error)) << error;
    ASSERT_TRUE(writer.AddFrame(p, 10, error)) << error;
  }
  EXPECT_FALSE(fs::exists(unfinished));

  // A frame of the wrong size ends the file.
  const fs::path wrong = dir / "wrong.gif";
  {
    platform::GifWriter writer;
    ASSERT_TRUE(writer.Open(wrong.string(), kW, kH, Colours(), 1, false, error)) << error;
    EXPECT_FALSE(writer.AddFrame(std::vector<uint8_t>(3), 10, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writer.Close(error));
  }
  EXPECT_FALSE(fs::exists(wrong));

  platform::GifWriter writer;
  error.clear();
  EXPECT_FALSE(
      writer.Open((dir / "missing" / "x.gif").string(), kW, kH, Colours(), 1, false, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
