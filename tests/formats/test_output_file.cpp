// The files that the tools and scripts write under the user's names: each appears at its name
// only when complete, replaces a link instead of writing through it, and leaves nothing broken
// or temporary behind when the disk is full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/gif_writer.h"
#include "formats/png_writer.h"
#include "machine/files.h"
#include "machine/output_file.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Every test gets a fresh directory holding elsewhere/precious, a file outside the written names
// that planted links point at and whose content must survive. The size limit and the hooks outlive
// a single write, so the fixture clears them after each test.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in the buffer it is given, so it needs this writable string, which
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "orv-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directory(root / "elsewhere");
    Put(root / "elsewhere" / "precious", "precious");
  }
  // This runs even after a failed ASSERT has left the test early; otherwise a hook would keep
  // references to that test's dead local variables, and a size limit would make later writes fail.
  void TearDown() override {
    SetFileSizeLimit(std::nullopt);
    SetBeforeCreateHook(nullptr);
    SetOutputStepHook(nullptr);
    fs::remove_all(root);
  }
  static void Put(const fs::path& path, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorted because a directory is read in no fixed order; it does not descend, so elsewhere counts
  // as one entry whatever it holds.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Precious() const { return root / "elsewhere" / "precious"; }
  fs::path root;
};

struct Writer {
  const char* kind;
  const char* name;
  std::function<bool(const std::string& path, std::string& error)> write;
  const char* magic;  // how the written file begins
};

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"PNG", "picture.png",
       [](const std::string& path, std::string& error) {
         return WriteRgbPng(path, 40, 30, std::vector<uint32_t>(40 * 30, 0x123456), 2, error);
       },
       "\x89PNG"},
      {"GIF", "film.gif",
       [](const std::string& path, std::string& error) {
         GifWriter gif;
         std::array<uint32_t, 16> colours{};
         colours[1] = 0xFFFFFF;
         if (!gif.Open(path, 40, 30, colours, 2, true, error)) return false;
         std::vector<uint8_t> frame(40 * 30, 0);
         for (int n = 0; n < 3; ++n) {
           // Index n * 41 in rows of 40 is the pixel (n, n): 0, 41, 82. Earlier pixels stay lit,
           // so each frame differs from the last.
           frame[static_cast<std::size_t>(n) * 41] = 1;
           if (!gif.AddFrame(frame, 10, error)) return false;
         }
         return gif.Close(error);
       },
       "GIF89a"},
      {"dump", "state.json",
       [](const std::string& path, std::string& error) {
         // 3004 bytes, well over the largest room of 100 that the full disk test allows.
         return WriteWholeFile(path, "{\n" + std::string(3000, ' ') + "}\n", error);
       },
       "{\n"},
  };
  return writers;
}

TEST_F(OutputFileTest, APlantedLinkIsReplacedAndWhatItNamesStaysAsItWas) {
  struct Link {
    const char* what;
    std::function<void(const fs::path& target, const fs::path& at)> plant;
  };
  const Link links[] = {
      {"symbolic link", [](const fs::path& t, const fs::path& at) { fs::create_symlink(t, at); }},
      {"hard link", [](const fs::path& t, const fs::path& at) { fs::create_hard_link(t, at); }},
  };
  for (const Writer& w : Writers()) {
    for (const Link& link : links) {
      SCOPED_TRACE(std::string(w.kind) + " over a " + link.what);
      const fs::path at = root / w.name;
      // Removing the name from the round before takes away only that directory entry, not the file
      // a link points to; a missing name is no error.
      fs::remove(at);
      link.plant(Precious(), at);
      std::string error;
      ASSERT_TRUE(w.write(at.string(), error)) << error;
      EXPECT_EQ(Get(Precious()), "precious");
      EXPECT_FALSE(fs::is_symlink(at));
      // A write through the hard link would leave the count at 2; 1 shows that the name now has a
      // file of its own.
      EXPECT_EQ(fs::hard_link_count(at), 1u);
      EXPECT_EQ(Get(at).rfind(w.magic, 0), 0u);
      // A dangling link: nothing is created where it points.
      fs::remove(at);
      fs::create_symlink(root / "elsewhere" / "new", at);
      ASSERT_TRUE(w.write(at.string(), error)) << error;
      EXPECT_FALSE(fs::exists(root / "elsewhere" / "new"));
      EXPECT_FALSE(fs::is_symlink(at));
    }
  }
}

// The new file's data are made to reach the disk before it takes the name, so that a power
// cut cannot leave an empty file there; the old file stays under the name until the new one
// replaces it, so that the name never names nothing.
TEST_F(OutputFileTest, TheDataReachTheDiskBeforeTheNameAndTheOldFileStaysUntilReplaced) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.kind);
    const fs::path at = root / w.name;
    Put(at, "the earlier file");
    std::vector<std::string> steps;
    // The hook is called before the step it names, since at rename the old content is still under
    // the name. At sync the path is the file being written, which must already hold the data.
    SetOutputStepHook([&](const std::string& step, const std::string& path) {
      steps.push_back(step);
      EXPECT_EQ(Get(at), "the earlier file") << "at the step " << step;
      if (step == "sync") {
        EXPECT_EQ(Get(path).rfind(w.magic, 0), 0u) << path;
      }
      if (step == "rename") {
        EXPECT_EQ(path, at.string());
      }
    });
    std::string error;
    ASSERT_TRUE(w.write(at.string(), error)) << error;
    SetOutputStepHook(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"sync", "rename"}));
    EXPECT_EQ(Get(at).rfind(w.magic, 0), 0u);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"elsewhere", w.name}));
    fs::remove(at);
  }
}

TEST_F(OutputFileTest, AFullDiskLeavesTheOldFileAndNoTemporaryOne) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.kind);
    const fs::path at = root / w.name;
    Put(at, "the earlier file");
    // No room fails at the start, 20 and 100 bytes part way through, so cleaning up is tried with
    // nothing and with something written.
    for (const uint64_t room : {0u, 20u, 100u}) {
      SetFileSizeLimit(room);
      std::string error;
      EXPECT_FALSE(w.write(at.string(), error)) << room;
      SetFileSizeLimit(std::nullopt);
      EXPECT_NE(error.find(at.string()), std::string::npos) << error;
      EXPECT_NE(error.find("No space left"), std::string::npos) << error;
      EXPECT_EQ(Get(at), "the earlier file");
      EXPECT_EQ(Listing(), (std::vector<std::string>{"elsewhere", w.name}));
    }
    // Without a file before, none is left.
    fs::remove(at);
    SetFileSizeLimit(20);
    std::string error;
    EXPECT_FALSE(w.write(at.string(), error));
    SetFileSizeLimit(std::nullopt);
    EXPECT_EQ(Listing(), std::vector<std::string>{"elsewhere"});
  }
}

TEST_F(OutputFileTest, ARivalAtTheTemporaryNameIsPassedOver) {
  // A hard link to a precious file planted at the temporary name just before its creation is
  // neither written through nor removed.
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.kind);
    std::vector<std::string> rivals;
    SetBeforeCreateHook([&](const std::string& path) {
      // Only the first name offered gets a rival, so the writer's next choice is free and the
      // write can succeed.
      if (rivals.empty()) {
        fs::create_hard_link(Precious(), path);
        rivals.push_back(path);
      }
    });
    std::string error;
    ASSERT_TRUE(w.write((root / w.name).string(), error)) << error;
    SetBeforeCreateHook(nullptr);
    ASSERT_EQ(rivals.size(), 1u);
    EXPECT_EQ(Get(Precious()), "precious");
    // Get returns an empty string for a missing file, so this also fails if the writer removed the
    // rival.
    EXPECT_EQ(Get(rivals[0]), "precious");
    EXPECT_EQ(Get(root / w.name).rfind(w.magic, 0), 0u);
    fs::remove(rivals[0]);
    fs::remove(root / w.name);
  }
}

TEST_F(OutputFileTest, ANameThatCannotBeWrittenIsNamedInTheMessage) {
  fs::create_directory(root / "taken.png");
  // One name is taken by a directory, the other lies in a directory that does not exist.
  const std::string cases[] = {(root / "taken.png").string(),
                               (root / "missing" / "a.png").string()};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_FALSE(Writers()[0].write(path, error));
    // Only the beginning, with the path in front, is compared; the reason that follows is left
    // open.
    EXPECT_EQ(error.rfind(path + " lässt sich nicht schreiben: ", 0), 0u) << error;
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"elsewhere", "taken.png"}));
}

}  // namespace
