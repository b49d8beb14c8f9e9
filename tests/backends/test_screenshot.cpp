// Screenshots of the window: the screen through the palette under the next free name
// ORVnnnn.png of the working directory, never over an existing file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/screenshot.h"
#include "formats/png_writer.h"
#include "graphics/test_graph_fixture.h"
#include "machine/display.h"
#include "machine/files.h"

namespace {

namespace fs = std::filesystem;

// Saves screenshots into a temporary directory of the test's own and checks the chosen names, the
// untouched older files and the pixels read back. The fixture makes that directory the file root,
// which is where SaveScreenshot writes, and the tests look at it directly through the file system.
class ScreenshotTest : public orvtest::GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string, and it holds
    // the real path only afterwards.
    std::string pattern = (fs::temp_directory_path() / "orv-shots-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    platform::SetFileRoot(root.string());
  }
  void TearDown() override {
    // The file root is global and must stop pointing at the directory before that is deleted.
    platform::SetFileRoot("");
    fs::remove_all(root);
    GraphTest::TearDown();
  }
  void Put(const std::string& name, const std::string& content) {
    std::ofstream(root / name, std::ios::binary) << content;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t Entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(root), {}));
  }
  fs::path root;
};

TEST_F(ScreenshotTest, TakesTheNextFreeNamesAndKeepsEveryExistingFile) {
  // Names taken in another letter case count as taken.
  Put("orv0001.PNG", "first");
  Put("ORV0003.png", "third");
  orvtest::Scramble();
  platform::PaletteRegisters palette = platform::DefaultPalette();
  palette[3] = 0x3F;  // a colour that the default palette does not give index 3
  platform::SetAllPalette(palette);

  std::string error;
  // Number 1 is taken by the lower-case name, so the first save gets 2; with 2 and 3 then taken,
  // the second gets 4.
  EXPECT_EQ(platform::SaveScreenshot(error), "ORV0002.png") << error;
  EXPECT_EQ(platform::SaveScreenshot(error), "ORV0004.png") << error;
  EXPECT_EQ(Get("orv0001.PNG"), "first");
  EXPECT_EQ(Get("ORV0003.png"), "third");
  // Two files put there and two saved make four, so nothing else was left behind.
  EXPECT_EQ(Entries(), 4u);

  // Nothing is drawn between the saves and this rendering, so both files must match it pixel for
  // pixel.
  std::vector<uint32_t> screen;
  platform::RenderRgb(screen);
  for (const char* name : {"ORV0002.png", "ORV0004.png"}) {
    int w = 0, h = 0;
    std::vector<uint32_t> saved;
    ASSERT_TRUE(platform::ReadRgbPng((root / name).string(), w, h, saved, error)) << error;
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(saved, screen) << name;
  }
}

TEST_F(ScreenshotTest, WithoutAPictureNothingIsWritten) {
  platform::CloseGraph();
  std::string error;
  EXPECT_EQ(platform::SaveScreenshot(error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace
