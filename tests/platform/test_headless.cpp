// The headless backend: the script parser, the rule by which commands reach the program, and
// the pictures and dumps it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/headless_backend.h"
#include "platform/json.h"
#include "platform/mouse_driver.h"
#include "platform/png_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Thrown by the quit handler that Run installs, to get out of test programs written as endless
// loops. The backend carries out the script's commands while such a program polls or waits for
// input, and calls the handler when the script is used up; Run catches the exception, and the test
// then compares what the program recorded or what the backend wrote. Screen, keyboard buffer,
// mouse and backend pointer are global, so Run and TearDown put them back in order around each
// use.
struct Quit {};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
    // directory's name is known only after the call.
    std::string pattern = (fs::temp_directory_path() / "orv-headless-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    out = pattern;
  }
  void TearDown() override {
    // The handler holds this fixture's address, so it goes first. The backend is then detached
    // before it is destroyed, so that the global pointer never refers to a dead object.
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
    // A test may call Run more than once: the previous backend is detached and destroyed before
    // its successor is made.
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
    // Mouse function 0 resets the driver, which leaves the pointer at the centre of the screen,
    // 32, 24 on this 64 by 48 one.
    MouseRegs reset{0, 0, 0, 0};
    MouseInterrupt(reset);
    FeedPointerButtons(0);
    quits = 0;
    SetQuitHandler([this] {
      ++quits;
      throw Quit{};
    });
    // Only Quit is caught. Other exceptions, such as the ProgramHalt of a failed write, pass on to
    // the test.
    try {
      program();
    } catch (const Quit&) {
    }
  }

  // Function 3 returns the buttons in bx (1 left, 2 right, 3 both) and the position in cx and dx.
  // Reading the mouse in a loop also gives the script its chance to go on.
  static MouseRegs ReadMouse() {
    MouseRegs regs{3, 0, 0, 0};
    MouseInterrupt(regs);
    return regs;
  }

  // A file that cannot be opened reads as an empty string, so callers have to check for that
  // themselves.
  std::string Read(const std::string& name) {
    std::ifstream in(out / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path out;
  std::unique_ptr<Backend> backend;
  int quits = 0;
};

// --- Parser -----------------------------------------------------------------------------------

TEST_F(HeadlessTest, ABadLineIsReportedWithFileAndLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Comments and blank lines count as lines, and a carriage return before the line feed belongs to
  // the line end, not to the command.
  const Case cases[] = {
      {"key a\nfoo 1\n", "test.txt:2: unknown command 'foo'"},
      {"# comment\n\nkey\n", "test.txt:3: key needs one key"},
      {"key Enterr\n", "test.txt:1: 'Enterr' is not a key"},
      {"key ab\n", "test.txt:1: 'ab' is not a key"},
      {"key a b\n", "test.txt:1: key needs one key"},
      {"type\n", "test.txt:1: type needs a text"},
      {"type €\n", "test.txt:1: type: the text has characters"},
      {"move 10\n", "test.txt:1: move needs X and Y"},
      {"move 10 y\n", "test.txt:1: move: X and Y must be whole numbers"},
      {"move 1 2 3\n", "test.txt:1: move needs X and Y"},
      {"click 1 2 middle\n", "test.txt:1: click: the button is left or right"},
      {"press\n", "test.txt:1: press needs left, right or both"},
      {"release now\n", "test.txt:1: release takes nothing"},
      {"sleep -5\n", "test.txt:1: sleep needs milliseconds"},
      {"sleep 1.5\n", "test.txt:1: sleep needs milliseconds"},
      {"snap picture\n", "test.txt:1: snap needs a file name ending in .png"},
      {"dump a.png\n", "test.txt:1: dump needs a file name ending in .json"},
      {"sleep 1\r\nkey Enter\r\nkex x\r\n", "test.txt:3: unknown command 'kex'"},
  };
  for (const Case& c : cases) {
    std::string error;
    Options options;
    options.outDir = out.string();
    EXPECT_EQ(CreateHeadlessBackendFromText(c.script, "test.txt", options, error), nullptr)
        << c.script;
    // The expected text only has to be the beginning of the message, so the rest of the wording is
    // free to change.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST_F(HeadlessTest, AnUnreadableScriptIsNamed) {
  Options options;
  options.headless = true;
  options.script = (out / "missing.txt").string();
  std::string error;
  EXPECT_EQ(CreateHeadlessBackend(options, error), nullptr);
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST_F(HeadlessTest, KeysAndTextArriveAsDosCodes) {
  // Names of keys and commands are matched without regard to case, and a # after a command is an
  // argument, not a comment.
  const std::string script =
      "# every kind of key\n"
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
  // A key without a character arrives as two values, 0 and then its code: Up gives 0 and 72, F11
  // gives 0 and 133. Text is delivered in code page 437, so ü is 0x81.
  const std::vector<int> expected = {0,   72,  0,   133, 'G', 'r', 0x81, 0xE1, 'e', ' ', '1',
                                     ' ', '#', 0x84, 27, 8,   9,   '+',  '-',  13,  0,   59};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(quits, 1);
}

// --- Delivery ---------------------------------------------------------------------------------

TEST_F(HeadlessTest, CommandsWaitUntilTheProgramStopsDrawing) {
  // The -1 stands for a key that never came, and it fails the lower bounds below.
  int polls = 0, firstKeyAt = -1, secondKeyAt = -1;
  Run("key a\nkey b\n", [&] {
    for (;;) {
      ++polls;
      const bool busy = polls <= 1000;
      if (busy) PutPixel(polls % 64, 0, polls % 16);  // drawing: the program is busy
      if (KeyPressed()) {
        // The key is already in the buffer, so this ReadKey does not wait and must not draw the
        // next command from the script.
        const uint8_t k = ReadKey();
        (k == 'a' ? firstKeyAt : secondKeyAt) = polls;
      }
    }
  });
  EXPECT_GT(firstKeyAt, 1000);
  EXPECT_LE(firstKeyAt, 1000 + headlessIdlePolls + 1);
  // The next command needs another run of polls without a change.
  EXPECT_GE(secondKeyAt, firstKeyAt + headlessIdlePolls);
  EXPECT_LE(secondKeyAt, firstKeyAt + headlessIdlePolls + 1);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, AProgramWaitingForAKeyGetsItAtOnce) {
  int plainPolls = 0;
  std::vector<uint8_t> keys;
  Run("key x\nkey y\n", [&] {
    keys.push_back(ReadKey());  // the first wait point carries out "key x"
    // Drawing after every poll keeps the program busy: "key y" waits for the next ReadKey.
    for (int i = 0; i < 200; ++i) {
      // The drawing must come between the polls: without it the idle polls would add up and
      // KeyPressed would deliver "key y" early.
      PutPixel(i % 64, 1, 1 + i % 15);
      ++plainPolls;
      EXPECT_FALSE(KeyPressed());
    }
    keys.push_back(ReadKey());
    // The script is empty by now, so this call ends the program through the quit handler.
    ReadKey();
  });
  EXPECT_EQ(keys, (std::vector<uint8_t>{'x', 'y'}));
  EXPECT_EQ(plainPolls, 200);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, AClickIsReleasedAtTheNextWaitPoint) {
  std::vector<MouseRegs> changes;
  Run("click 30 20\nmove 5 6\npress both\nrelease\nclick 1 2 right\n", [&] {
    // No position on this screen is 0xFFFF, so the first reading always counts as a change.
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
  // The start position comes first, then seven states from five commands: two for each click, its
  // press and its release, and one each for move, press and release.
  const State expected[] = {{0, 32, 24}, {1, 30, 20}, {0, 30, 20}, {0, 5, 6},
                            {3, 5, 6},   {0, 5, 6},   {2, 1, 2},   {0, 1, 2}};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].bx, expected[i].bx) << i;
    EXPECT_EQ(changes[i].cx, expected[i].cx) << i;
    EXPECT_EQ(changes[i].dx, expected[i].dx) << i;
  }
}

// Delay adds its 40 ms, and the sleep before "key b" adds 1500, giving 1540. The times can be
// compared exactly because real time plays no part.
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
      // ReadKey is reached only when a key is there. Called without one it would be a wait point
      // and get the command at once.
      if (KeyPressed() && ReadKey() == 'q') keyAt = NowMs();
    }
  });
  // The clock is looked at after steps of 100 ms, so equality holds only while headlessBusyMs is a
  // multiple of 100.
  EXPECT_EQ(keyAt, headlessBusyMs);
  EXPECT_EQ(quits, 1);
}

TEST_F(HeadlessTest, TheRandomSeedIsFixed) {
  std::vector<uint16_t> first, second;
  Run("", [&] {
    Randomize();
    for (int i = 0; i < 20; ++i) first.push_back(Random(1000));
  });
  Run("", [&] {
    // Moves the clock away from that of the first run, so that a seed taken from the time would
    // give other numbers.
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
  // These pixels are drawn last and may cover the line or the frame. The snapshot test reads the
  // line's end at 63, 47, so a changed count or seed must leave that pixel alone.
  for (int i = 0; i < 50; ++i) PutPixel(Random(64), Random(48), Random(16));
}

TEST_F(HeadlessTest, SnapshotsAreTheSameOnEveryRunAndShowNoPointer) {
  std::vector<std::string> files;
  for (int run = 0; run < 2; ++run) {
    const std::string name = "s" + std::to_string(run) + ".png";
    Run("snap " + name + "\n", [&] {
      DrawSomething();
      // Comes after DrawSomething, so that no random pixel can replace the colour expected under
      // the pointer.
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
  // The pixels lie row by row, so x = 32, y = 24 is index 24 * 64 + 32 = 1568. The colour number
  // goes through the palette register before it becomes RGB.
  EXPECT_EQ(rgb[24 * 64 + 32], EgaColourRgb(palette[9]));
  EXPECT_EQ(rgb[47 * 64 + 63], EgaColourRgb(palette[14]));
}

TEST_F(HeadlessTest, ADumpHoldsPointerClockTonesAndTheRegisteredSections) {
  // The registration outlasts the test, so the flag keeps a repeated run in the same process from
  // adding the section twice.
  static bool registered = false;
  if (!registered) {
    RegisterDumpSection([](Json& dump) { dump["headlessTestSection"] = 5; });
    registered = true;
  }
  // The program's 30 ms pass before its first ReadKey, the script's 250 after it: the clock shows
  // 280, with the tone on at 0 and off at 30.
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
  // A directory of the same name makes it impossible to create the file.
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

}  // namespace
