// The headless backend: the script parser, the rule by which commands reach the program, and
// the pictures and dumps it writes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless_backend.h"
#include "formats/json.h"
#include "formats/png_writer.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace std::literals;

struct Quit {};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orv-headless-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    out = pattern;
  }
  void TearDown() override {
    SetQuitHandler(nullptr);
    SetBackend(nullptr);
    backend.reset();
    FlushKeyboardBuffer();
    FeedPointerButtons(0);
    fs::remove_all(out);
  }

  // Installs the backend for script, starts a small screen and runs program until the backend
  // ends it at the end of the script (or the program returns).
  void Run(const std::string& script, const std::function<void()>& program) {
    Options options;
    options.headless = true;
    options.outDir = out.string();
    std::string error;
    SetBackend(nullptr);
    backend.reset();
    backend = CreateHeadlessBackendFromText(script, "test.txt", options, error);
    ASSERT_TRUE(backend) << error;
    SetBackend(backend.get());
    FlushKeyboardBuffer();
    SetMouseDriverInstalled(true);
    SetCustomAdapter(64, 48);
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    MouseRegs reset{0, 0, 0, 0};
    MouseInterrupt(reset);
    FeedPointerButtons(0);
    quits = 0;
    SetQuitHandler([this] {
      ++quits;
      throw Quit{};
    });
    try {
      program();
    } catch (const Quit&) {
    }
  }

  static MouseRegs ReadMouse() {
    MouseRegs regs{3, 0, 0, 0};
    MouseInterrupt(regs);
    return regs;
  }

  std::string Read(const std::string& name) {
    std::ifstream in(out / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path out;
  std::unique_ptr<Backend> backend;
  int quits = 0;
};

// --- Parser -----------------------------------------------------------------------------------

// The messages of a script in English; German, the default, is checked at the end.
struct InEnglish {
  InEnglish() { lang::SetLanguage(*lang::LanguageOfCode("en")); }
  ~InEnglish() { lang::SetLanguage(lang::german); }
};

TEST_F(HeadlessTest, ABadLineIsReportedWithFileAndLineNumber) {
  std::optional<InEnglish> english(std::in_place);
  struct Case {
    std::string_view script;  // may hold NUL bytes
    const char* error;
  };
  const Case cases[] = {
      {"key a\nfoo 1\n"sv, "test.txt:2: unknown command 'foo'"},
      {"# comment\n\nkey\n"sv, "test.txt:3: key needs one key"},
      {"key Enterr\n"sv, "test.txt:1: 'Enterr' is not a key"},
      {"key ab\n"sv, "test.txt:1: 'ab' is not a key"},
      {"key a b\n"sv, "test.txt:1: key needs one key"},
      {"type\n"sv, "test.txt:1: type needs a text"},
      {"type €\n"sv, "test.txt:1: type: the text has characters"},
      {"move 10\n"sv, "test.txt:1: move needs X and Y"},
      {"move 10 y\n"sv, "test.txt:1: move: X and Y must be whole numbers"},
      {"move 1 2 3\n"sv, "test.txt:1: move needs X and Y"},
      {"click 1 2 middle\n"sv, "test.txt:1: click: the button is left or right"},
      {"press\n"sv, "test.txt:1: press needs left, right or both"},
      {"release now\n"sv, "test.txt:1: release takes nothing"},
      {"sleep -5\n"sv, "test.txt:1: sleep needs milliseconds"},
      {"sleep 1.5\n"sv, "test.txt:1: sleep needs milliseconds"},
      {"snap picture\n"sv, "test.txt:1: snap needs a file name ending in .png"},
      {"dump a.png\n"sv, "test.txt:1: dump needs a file name ending in .json"},
      {"sleep 1\r\nkey Enter\r\nkex x\r\n"sv, "test.txt:3: unknown command 'kex'"},
      // What the script holds is echoed without raw control bytes or broken UTF-8.
      {"fo\0o 1\n"sv, "test.txt:1: unknown command 'fo\\x00o'"},
      {"\x1b[2Jx\n"sv, "test.txt:1: unknown command '\\x1B[2Jx'"},
      {"\xff\xfe\n"sv, "test.txt:1: unknown command '\\xFF\\xFE'"},
      // Overlong forms (of "/"), UTF-16 surrogates and code points beyond U+10FFFF are no UTF-8.
      {"\xC0\xAFx\n"sv, "test.txt:1: unknown command '\\xC0\\xAFx'"},
      {"\xE0\x80\xAFx\n"sv, "test.txt:1: unknown command '\\xE0\\x80\\xAFx'"},
      {"\xF0\x80\x80\xAFx\n"sv, "test.txt:1: unknown command '\\xF0\\x80\\x80\\xAFx'"},
      {"\xED\xA0\x80x\n"sv, "test.txt:1: unknown command '\\xED\\xA0\\x80x'"},
      {"\xF4\x90\x80\x80x\n"sv, "test.txt:1: unknown command '\\xF4\\x90\\x80\\x80x'"},
      // The largest of each length is UTF-8 and echoed as it is.
      {"\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBFx\n"sv,
       "test.txt:1: unknown command '\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBFx'"},
      {"key \x01\n"sv, "test.txt:1: '\\x01' is not a key"},
      {"type a\0b\n"sv, "test.txt:1: type: the text has characters"},
      // The byte-order mark is skipped, so the line is read from its first word.
      {"\xEF\xBB\xBF"
       "foo\n"sv,
       "test.txt:1: unknown command 'foo'"},
      // Pictures and dumps stay inside --out.
      {"snap ../x.png\n"sv, "test.txt:1: snap: '../x.png' is not a plain file name"},
      {"snap /tmp/x.png\n"sv, "test.txt:1: snap: '/tmp/x.png' is not a plain file name"},
      {"dump sub/state.json\n"sv, "test.txt:1: dump: 'sub/state.json' is not a plain file name"},
      {"dump ..\\state.json\n"sv, "test.txt:1: dump: '..\\state.json' is not a plain file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    Options options;
    options.outDir = out.string();
    EXPECT_EQ(CreateHeadlessBackendFromText(c.script, "test.txt", options, error), nullptr)
        << c.script;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
  english.reset();
  std::string error;
  Options options;
  options.outDir = out.string();
  EXPECT_EQ(CreateHeadlessBackendFromText("key a\nfoo 1\n", "test.txt", options, error), nullptr);
  EXPECT_EQ(error, "test.txt:2: unbekannter Befehl 'foo'");
}

// Only a regular file is read, so that nothing waits for a writer that never comes: a FIFO, a
// socket and a device (/dev/stdin too, when it is no file) are refused before any read.
TEST_F(HeadlessTest, AScriptThatIsNoReadableFileOfASaneSizeIsRefused) {
  const InEnglish english;
  fs::create_directory(out / "folder");
  ASSERT_EQ(mkfifo((out / "fifo").c_str(), 0600), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (out / "sock").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::ofstream(out / "huge.txt") << std::string(headlessMaxScriptBytes + 1, '#');
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {(out / "missing.txt").string(), "No such file"},
      {(out / "folder").string(), "a directory"},
      {(out / "huge.txt").string(), "larger than"},
      {"/dev/zero", "a device, not a regular file"},  // a device that never ends
      {(out / "fifo").string(), "a pipe (FIFO), not a regular file"},
      {socketPath, "a socket, not a regular file"},
  };
  for (const Case& c : cases) {
    Options options;
    options.headless = true;
    options.script = c.path;
    std::string error;
    EXPECT_EQ(CreateHeadlessBackend(options, error), nullptr) << c.path;
    EXPECT_EQ(error.rfind("cannot read the script '" + c.path + "': ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  close(listener);
  // The standard input as a pipe, with a writer that never writes.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int savedStdin = dup(0);
  dup2(pipeEnds[0], 0);
  Options options;
  options.headless = true;
  options.script = "/dev/stdin";
  std::string error;
  EXPECT_EQ(CreateHeadlessBackend(options, error), nullptr);
  EXPECT_NE(error.find("a pipe (FIFO), not a regular file"), std::string::npos) << error;
  dup2(savedStdin, 0);
  close(savedStdin);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  // A script of exactly the largest size is read.
  {
    std::ofstream(out / "largest.txt") << std::string(headlessMaxScriptBytes - 1, '#') << '\n';
    ASSERT_EQ(fs::file_size(out / "largest.txt"), headlessMaxScriptBytes);
    Options largest;
    largest.headless = true;
    largest.script = (out / "largest.txt").string();
    largest.outDir = out.string();
    std::string why;
    EXPECT_NE(CreateHeadlessBackend(largest, why), nullptr) << why;
  }
}

TEST_F(HeadlessTest, KeysAndTextArriveAsDosCodes) {
  const std::string script =
      "\xEF\xBB\xBF"
      "# every kind of key, after the byte-order mark of an editor\n"
      "key Up\n"
      "  KEY f11\n"
      "type Grüße 1\n"
      "key Space\n"
      "key #\n"
      "key ä\n"
      "key Esc\n"
      "key Backspace\n"
      "key Tab\n"
      "key Plus\n"
      "key minus\n"
      "key Enter\n"
      "key F1\n";
  std::vector<int> keys;
  Run(script, [&] {
    for (;;) keys.push_back(ReadKey());
  });
  const std::vector<int> expected = {0,   72,  0,    133, 'G', 'r', 0x81, 0xE1, 'e', ' ', '1',
                                     ' ', '#', 0x84, 27,  8,   9,   '+',  '-',  13,  0,   59};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(quits, 1);
}

// --- Delivery ---------------------------------------------------------------------------------

TEST_F(HeadlessTest, CommandsWaitUntilTheProgramStopsDrawing) {
  int polls = 0, firstKeyAt = -1, secondKeyAt = -1;
  Run("key a\nkey b\n", [&] {
    for (;;) {
      ++polls;
      const bool busy = polls <= 1000;
      if (busy) PutPixel(polls % 64, 0, polls % 16);  // drawing: the program is busy
      if (KeyPressed()) {
        const uint8_t k = ReadKey();
        (k == 'a' ? firstKeyAt : secondKeyAt) = polls;
      }
    }
  });
  // The last drawing comes with poll 1000; the command after 32 quiet polls.
  EXPECT_EQ(firstKeyAt, 1000 + 32);
  // The next command needs another run of 32 polls without a change.
  EXPECT_EQ(secondKeyAt, firstKeyAt + 32);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, AProgramWaitingForAKeyGetsItAtOnce) {
  int plainPolls = 0;
  std::vector<uint8_t> keys;
  Run("key x\nkey y\n", [&] {
    keys.push_back(ReadKey());  // the first wait point carries out "key x"
    // Drawing after every poll keeps the program busy: "key y" waits for the next ReadKey.
    for (int i = 0; i < 200; ++i) {
      PutPixel(i % 64, 1, 1 + i % 15);
      ++plainPolls;
      EXPECT_FALSE(KeyPressed());
    }
    keys.push_back(ReadKey());
    ReadKey();
  });
  EXPECT_EQ(keys, (std::vector<uint8_t>{'x', 'y'}));
  EXPECT_EQ(plainPolls, 200);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, AClickIsReleasedAtTheNextWaitPoint) {
  std::vector<MouseRegs> changes;
  Run("click 30 20\nmove 5 6\npress both\nrelease\nclick 1 2 right\n", [&] {
    MouseRegs last{3, 0, 0xFFFF, 0xFFFF};
    for (;;) {
      const MouseRegs now = ReadMouse();
      if (now.bx != last.bx || now.cx != last.cx || now.dx != last.dx) changes.push_back(now);
      last = now;
    }
  });
  struct State {
    uint16_t bx, cx, dx;
  };
  const State expected[] = {{0, 32, 24}, {1, 30, 20}, {0, 30, 20}, {0, 5, 6},
                            {3, 5, 6},   {0, 5, 6},   {2, 1, 2},   {0, 1, 2}};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].bx, expected[i].bx) << i;
    EXPECT_EQ(changes[i].cx, expected[i].cx) << i;
    EXPECT_EQ(changes[i].dx, expected[i].dx) << i;
  }
}

TEST_F(HeadlessTest, TheClockIsVirtualAndSleepAdvancesIt) {
  std::vector<uint64_t> times;
  Run("key a\nsleep 1500\nkey b\n", [&] {
    times.push_back(NowMs());
    Delay(40);
    ReadKey();
    times.push_back(NowMs());
    ReadKey();
    times.push_back(NowMs());
  });
  EXPECT_EQ(times, (std::vector<uint64_t>{0, 40, 1540}));
}

TEST_F(HeadlessTest, AProgramThatNeverStopsDrawingStillGetsItsCommands) {
  // A film running without end: a frame and a pause on every round.
  uint64_t keyAt = 0;
  Run("key q\n", [&] {
    for (int frame = 0;; ++frame) {
      PutPixel(frame % 64, 2, 1 + frame % 15);
      Delay(100);
      if (KeyPressed() && ReadKey() == 'q') keyAt = NowMs();
    }
  });
  // Each round takes its pause and the 1 ms of its poll: 10 s have passed after 100 rounds.
  EXPECT_EQ(keyAt, 100 * 101u);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, AProgramThatPollsWithoutEverPausingGetsItsCommandsAfterTenSeconds) {
  // Programs that draw between their polls and never wait or pause: the player's fast end,
  // or a cursor that is redrawn while the button is held.
  struct Case {
    const char* what;
    int drawEvery;  // polls
  };
  const Case cases[] = {{"drawing after every poll", 1}, {"drawing after every second poll", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long polls = 0;
    std::vector<uint64_t> keysAt;
    Run("key a\nkey b\n", [&] {
      // Bounded, so that a clock that stands still fails here instead of running for ever.
      while (polls < 100000) {
        if (polls % c.drawEvery == 0) PutPixel(polls % 64, 3, 1 + polls % 15);
        ++polls;
        if (KeyPressed()) {
          ReadKey();
          keysAt.push_back(NowMs());
        }
      }
    });
    EXPECT_EQ(keysAt, (std::vector<uint64_t>{10000, 20000}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(polls, 30000);
  }
}

TEST_F(HeadlessTest, TheRandomSeedIsFixed) {
  std::vector<uint16_t> first, second;
  Run("", [&] {
    Randomize();
    for (int i = 0; i < 20; ++i) first.push_back(Random(1000));
  });
  Run("", [&] {
    Delay(777);
    Randomize();
    for (int i = 0; i < 20; ++i) second.push_back(Random(1000));
  });
  EXPECT_EQ(first, second);
}

// --- Pictures and dumps -----------------------------------------------------------------------

void DrawSomething() {
  SetColor(14);
  Line(0, 0, 63, 47);
  SetColor(4);
  Rectangle(10, 10, 30, 20);
  Randomize();
  for (int i = 0; i < 50; ++i) PutPixel(Random(64), Random(48), Random(16));
}

TEST_F(HeadlessTest, SnapshotsAreTheSameOnEveryRunAndShowNoPointer) {
  std::vector<std::string> files;
  for (int run = 0; run < 2; ++run) {
    const std::string name = "s" + std::to_string(run) + ".png";
    Run("snap " + name + "\n", [&] {
      DrawSomething();
      PutPixel(32, 24, 9);
      MouseRegs show{1, 0, 0, 0};
      MouseInterrupt(show);  // the pointer stands at the centre, over colour 9
      for (;;) ReadKey();
    });
    files.push_back(Read(name));
  }
  ASSERT_FALSE(files[0].empty());
  EXPECT_EQ(files[0], files[1]);

  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  std::string error;
  ASSERT_TRUE(ReadRgbPng((out / "s0.png").string(), w, h, rgb, error)) << error;
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 48);
  PaletteRegisters palette;
  GetAllPalette(palette);
  EXPECT_EQ(rgb[24 * 64 + 32], EgaColourRgb(palette[9]));
  EXPECT_EQ(rgb[47 * 64 + 63], EgaColourRgb(palette[14]));
}

TEST_F(HeadlessTest, ADumpHoldsPointerClockTonesAndTheRegisteredSections) {
  static bool registered = false;
  if (!registered) {
    RegisterDumpSection([](Json& dump) { dump["headlessTestSection"] = 5; });
    registered = true;
  }
  Run("move 12 7\nsleep 250\ndump state.json\n", [&] {
    Sound(440);
    Delay(30);
    NoSound();
    MouseRegs show{1, 0, 0, 0};
    MouseInterrupt(show);
    for (;;) ReadKey();
  });
  const std::string dump = Read("state.json");
  const std::string expectedStart =
      "{\n"
      "  \"pointer\": {\n"
      "    \"x\": 12,\n"
      "    \"y\": 7,\n"
      "    \"buttons\": 0,\n"
      "    \"visible\": true\n"
      "  },\n"
      "  \"clockMs\": 280,\n"
      "  \"tones\": [[0, 440], [30, 0]],\n";
  EXPECT_EQ(dump.substr(0, expectedStart.size()), expectedStart) << dump;
  EXPECT_NE(dump.find("\n  \"headlessTestSection\": 5"), std::string::npos) << dump;
  EXPECT_EQ(dump.substr(dump.size() - 3), "\n}\n");
}

TEST_F(HeadlessTest, AFileThatCannotBeWrittenEndsTheRun) {
  fs::create_directory(out / "taken.png");
  int code = -1;
  testing::internal::CaptureStderr();
  try {
    Run("snap taken.png\n", [] {
      for (;;) ReadKey();
    });
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(message.find("test.txt:1:"), std::string::npos) << message;
}

// Every seed of the script fuzz target and every input that once crashed it: a refused script
// is named by its line in a message fit for a terminal, a script taken plays to its end.
TEST_F(HeadlessTest, FuzzSeedsAndCrashesReadAndRunSafely) {
  // Valid UTF-8 without control bytes.
  const auto fitForTerminal = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::size_t n = c < 0x80             ? 1
                            : (c & 0xE0) == 0xC0 ? 2
                            : (c & 0xF0) == 0xE0 ? 3
                            : (c & 0xF8) == 0xF0 ? 4
                                                 : 0;
      if (c < 32 || c == 127 || n == 0 || i + n > text.size()) return false;
      for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  int files = 0, played = 0;
  for (const char* folder : {"fuzz/script-seeds", "fuzz/script-crashes"}) {
    const fs::path dir = fs::path(ORV_SOURCE_DIR) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text(std::istreambuf_iterator<char>(in), {});
      Options options;
      options.outDir = out.string();
      std::string error;
      if (!CreateHeadlessBackendFromText(text, "seed.txt", options, error)) {
        EXPECT_EQ(error.rfind("seed.txt:", 0), 0u) << error;
        EXPECT_TRUE(fitForTerminal(error)) << error;
        continue;
      }
      long rounds = 0;
      Run(text, [&] {
        for (; rounds < 1'000'000; ++rounds) {
          if (rounds % 3 == 0) ReadKey();
          ReadMouse();
          if (rounds % 5 == 0) PutPixel(rounds % 64, 0, rounds % 16);
        }
      });
      EXPECT_EQ(quits, 1);
      EXPECT_LT(rounds, 1'000'000);
      ++played;
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(played, 0);
}

}  // namespace
