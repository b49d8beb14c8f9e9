// The files of the command-line tools (a picture, a film as a GIF under its own name or a
// given one, a film as PNG frames) replace a link planted at their names instead of writing
// through it, and on a full disk leave the earlier file, no broken one and no temporary one,
// with a message that names the file and exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/options.h"
#include "command_line_args.h"
#include "film/film_fixture.h"
#include "machine/files.h"
#include "shell/tools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FilmTest;

class ToolOutputTest : public FilmTest {
 protected:
  void SetUp() override {
    FilmTest::SetUp();
    WriteAll("Test.flm", NumberedFilm(2, 2));
    fs::create_directory(Path("frames"));
    fs::create_directory(Path("elsewhere"));
    std::ofstream(Path("elsewhere") / "precious", std::ios::binary) << "precious";
  }

  // Runs the tool of the command line; the exit code, with what it wrote to stderr.
  int Tool(std::vector<std::string> args, std::string& messages) {
    shell::CommandLine line;
    std::string error;
    EXPECT_TRUE(shelltest::ParseArgs(std::move(args), line, error)) << error;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = shell::RunTool(line);
    testing::internal::GetCapturedStdout();
    messages = testing::internal::GetCapturedStderr();
    platform::SetBackend(&script_);
    return code;
  }

  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Listing(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  struct Output {
    const char* kind;
    std::vector<std::string> args;
    fs::path written;  // the (first) file the tool writes
    const char* magic;
  };
  std::vector<Output> Outputs() const {
    return {
        {"--render", {"--render", Path("picture.png").string()}, Path("picture.png"), "\x89PNG"},
        {"--export-gif under the film's name", {"--export-gif", "test"}, Path("Test.gif"), "GIF8"},
        {"--export-gif under a given name",
         {"--export-gif", "Test", Path("given.gif").string()},
         Path("given.gif"),
         "GIF8"},
        {"--export-frames",
         {"--export-frames", "Test", Path("frames").string()},
         Path("frames") / "Test-0001.png",
         "\x89PNG"},
    };
  }
};

TEST_F(ToolOutputTest, ALinkAtTheOutputNameIsReplacedNotWrittenThrough) {
  for (const Output& o : Outputs()) {
    SCOPED_TRACE(o.kind);
    fs::create_symlink(Path("elsewhere") / "precious", o.written);
    std::string messages;
    EXPECT_EQ(Tool(o.args, messages), 0) << messages;
    EXPECT_EQ(Get(Path("elsewhere") / "precious"), "precious");
    EXPECT_FALSE(fs::is_symlink(o.written));
    EXPECT_EQ(Get(o.written).rfind(o.magic, 0), 0u);
  }
}

TEST_F(ToolOutputTest, AFullDiskKeepsTheEarlierFileAndNamesTheFile) {
  for (const Output& o : Outputs()) {
    SCOPED_TRACE(o.kind);
    std::ofstream(o.written, std::ios::binary) << "the earlier file";
    const std::vector<std::string> before = Listing(o.written.parent_path());
    platform::SetFileSizeLimit(100);
    std::string messages;
    EXPECT_EQ(Tool(o.args, messages), 1);
    platform::SetFileSizeLimit(std::nullopt);
    EXPECT_NE(messages.find("orvantis: " + o.written.string() +
                            " lässt sich nicht schreiben: No space left on device"),
              std::string::npos)
        << messages;
    EXPECT_EQ(Get(o.written), "the earlier file");
    EXPECT_EQ(Listing(o.written.parent_path()), before);
  }
}

}  // namespace
