// The command line: our options, the first argument, and the backend they ask for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/options.h"
#include "graphics/graph.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

bool Parse(std::vector<std::string> args, Options& options, std::string& error) {
  args.insert(args.begin(), "orvantis");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(args.size()), argv.data(), options, error);
}

TEST(OptionsTest, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const Options&)> check;
  };
  const Case cases[] = {
      {{},
       [](const Options& o) {
         return o.adapter == Adapter::Vga && !o.headless && o.outDir == "." && !o.freeMemory &&
                o.scale == 0 && o.firstArgument.empty() && o.extra.empty();
       }},
      {{"--adapter", "herc"}, [](const Options& o) { return o.adapter == Adapter::Herc; }},
      {{"--adapter=egamono"}, [](const Options& o) { return o.adapter == Adapter::EgaMono; }},
      {{"--adapter", "ega"}, [](const Options& o) { return o.adapter == Adapter::Ega; }},
      {{"--headless", "--script", "a.txt", "--out", "shots"},
       [](const Options& o) { return o.headless && o.script == "a.txt" && o.outDir == "shots"; }},
      {{"--no-mouse", "--free-memory", "20000"},
       [](const Options& o) { return o.noMouse && o.freeMemory == 20000; }},
      {{"--free-memory=0"}, [](const Options& o) { return o.freeMemory == 0; }},
      {{"--window-scale", "3", "--fullscreen"},
       [](const Options& o) { return o.scale == 3 && o.fullscreen; }},
      {{"--help"}, [](const Options& o) { return o.help && !o.version; }},
      {{"--version"}, [](const Options& o) { return o.version; }},
      {{"--half", "x"}, [](const Options& o) { return o.half && o.firstArgument == "x"; }},
      {{"--lang", "en"}, [](const Options& o) { return o.language == "en"; }},
      {{"--lang=de"}, [](const Options& o) { return o.language == "de"; }},
      // The first argument that is no option is the program's first argument; later ones are
      // not looked at, as in the DOS version.
      {{"x", "--no-mouse", "y"},
       [](const Options& o) { return o.firstArgument == "x" && o.noMouse; }},
      {{"--", "--no-mouse"},
       [](const Options& o) { return o.firstArgument == "--no-mouse" && !o.noMouse; }},
      {{"-v"}, [](const Options& o) { return o.firstArgument == "-v"; }},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    ASSERT_TRUE(Parse(c.args, options, error)) << line << ": " << error;
    EXPECT_TRUE(c.check(options)) << line;
  }
}

TEST(OptionsTest, BadCommandLinesGiveAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--adapter", "cga"}, "--adapter must be vga, ega, egamono or herc, not 'cga'"},
      {{"--adapter"}, "--adapter needs an adapter"},
      {{"--free-memory", "lots"}, "--free-memory needs a number of bytes"},
      {{"--free-memory", "-1"}, "--free-memory needs a number of bytes"},
      {{"--free-memory", "3000000000"}, "--free-memory needs a number of bytes"},
      {{"--window-scale", "0"}, "--window-scale needs a whole factor from 1 to 8"},
      {{"--window-scale", "2x"}, "--window-scale needs a whole factor from 1 to 8"},
      {{"--script", "a.txt"}, "--script needs --headless"},
      {{"--out", "shots"}, "--out needs --headless"},
      {{"--headless", "--window-scale", "2"}, "--window-scale belongs to the window"},
      {{"--fullscreen", "--headless"}, "--fullscreen belongs to the window"},
      {{"--headless", "--script"}, "--script needs a script file"},
      {{"--headless", "--script="}, "--script needs a script file"},
      {{"--help=me"}, "--help takes no value"},
      {{"--half=1"}, "--half takes no value"},
      {{"--lang", "fr"}, "--lang must be de or en, not 'fr'"},
      {{"--lang=EN"}, "--lang must be de or en, not 'EN'"},
      {{"--lang"}, "--lang needs a language: de or en"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.message;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
}

TEST(OptionsTest, OptionsOfLaterToolsAreKeptInOrder) {
  RegisterExtraOption("--test-render", true);
  RegisterExtraOption("--test-quiet", false);
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--test-render", "a.png", "--no-mouse", "--test-quiet", "--test-render=b"},
                    options, error))
      << error;
  EXPECT_EQ(options.extra, (std::vector<std::string>{"--test-render", "a.png", "--test-quiet",
                                                     "--test-render", "b"}));
  EXPECT_FALSE(Parse({"--test-quiet=1"}, options, error));
  EXPECT_FALSE(Parse({"--test-render"}, options, error));
  EXPECT_NE(UsageText().find("--test-render"), std::string::npos);
}

TEST(OptionsTest, CreateBackendAppliesTheOptions) {
  const fs::path dir = fs::temp_directory_path() / ("orv-options-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "key Enter\n";

  Options options;
  std::string error;
  ASSERT_TRUE(
      Parse({"--headless", "--script", (dir / "s.txt").string(), "--out", (dir / "shots").string(),
             "--adapter", "herc", "--no-mouse", "--free-memory", "30000", "skip"},
            options, error));
  auto backend = CreateBackend(options, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_EQ(CurrentAdapter(), Adapter::Herc);
  EXPECT_EQ(GetIntVec33(), nullptr);
  EXPECT_EQ(MaxAvail(), 30000);
  EXPECT_EQ(ParamStr1(), "skip");
  EXPECT_TRUE(fs::is_directory(dir / "shots"));
  backend.reset();

  ASSERT_TRUE(Parse({"--headless", "--script", (dir / "none.txt").string()}, options, error));
  EXPECT_EQ(CreateBackend(options, error), nullptr);
  EXPECT_NE(error.find("none.txt"), std::string::npos);

  ResetMaxAvail();
  SetMouseDriverInstalled(true);
  SetAdapter(Adapter::Vga);
  SetParamStr1("");
  fs::remove_all(dir);
}

}  // namespace
