// The keyboard queue, the exit-handler chain and the small run-time services.
#include <gtest/gtest.h>

#include <vector>

#include "machine/backend.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "platform/cp437.h"

namespace {

using namespace platform;

// Hands out keys only from inside a waiting poll, after a few of them.
class TypingBackend : public NullBackend {
 public:
  void Poll(bool waiting) override {
    ++(waiting ? waitingPolls : plainPolls);
    if (waiting && waitingPolls == 3) PushKey('x');
  }
  void Tone(uint16_t hz) override { tones.push_back(hz); }
  int waitingPolls = 0, plainPolls = 0;
  std::vector<uint16_t> tones;
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.Reset();
    SetBackend(&backend);
  }
  void TearDown() override {
    machine.Reset();
    SetBackend(nullptr);
  }
  TypingBackend backend;
};

TEST_F(ConsoleTest, KeysComeOutInOrderWithExtendedKeysAsTwoCodes) {
  PushKey('a');
  PushExtendedKey(key::Up);
  PushKey(key::Enter);
  PushExtendedKey(key::F12);
  EXPECT_EQ(KeysWaiting(), 6);
  const std::vector<uint8_t> expected = {'a', 0, 72, 13, 0, 134};
  std::vector<uint8_t> got;
  while (KeyPressed()) got.push_back(ReadKey());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(backend.waitingPolls, 0);  // nothing had to be waited for
}

// The help key: taken out of the buffer where it reaches the front, with the handler reading
// the keys after it itself (F1 included), and never handed to the program.
std::vector<std::vector<uint8_t>> helpReads;

void HelpReadsUntilF1() {
  std::vector<uint8_t> read;
  for (;;) {
    const uint8_t c = ReadKey();
    const uint8_t second = c == 0 ? ReadKey() : 0;
    if (c == 0 && second == key::F1) break;
    read.push_back(c);
    if (c == 0) read.push_back(second);
  }
  helpReads.push_back(read);
}

TEST_F(ConsoleTest, F1RunsTheHelpInsteadOfReachingTheProgram) {
  helpReads.clear();
  SetHelpKeyHandler(&HelpReadsUntilF1);
  PushKey('a');
  PushExtendedKey(key::F1);
  PushExtendedKey(key::Down);  // read by the help
  PushExtendedKey(key::F1);    // closes it
  PushKey('b');
  PushExtendedKey(key::F1);  // a second help, closed by the F1 a waiting poll brings
  PushExtendedKey(key::Up);
  PushExtendedKey(key::F1);
  std::vector<uint8_t> program;
  while (KeyPressed()) program.push_back(ReadKey());
  SetHelpKeyHandler(nullptr);
  EXPECT_EQ(program, (std::vector<uint8_t>{'a', 'b'}));
  ASSERT_EQ(helpReads.size(), 2u);
  EXPECT_EQ(helpReads[0], (std::vector<uint8_t>{0, key::Down}));
  EXPECT_EQ(helpReads[1], (std::vector<uint8_t>{0, key::Up}));
}

TEST_F(ConsoleTest, F1InAWaitingReadRunsTheHelpAndTheReadGoesOn) {
  helpReads.clear();
  SetHelpKeyHandler(&HelpReadsUntilF1);
  PushExtendedKey(key::F1);
  PushExtendedKey(key::F1);
  // The help ends, the buffer is empty, and the read waits for the key of the third poll.
  EXPECT_EQ(ReadKey(), 'x');
  SetHelpKeyHandler(nullptr);
  EXPECT_EQ(helpReads.size(), 1u);
  // Without a handler F1 is an ordinary extended key.
  PushExtendedKey(key::F1);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), key::F1);
}

TEST_F(ConsoleTest, KeyPressedPollsTheBackendWithoutWaiting) {
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.plainPolls, 2);
  EXPECT_EQ(backend.waitingPolls, 0);
}

TEST_F(ConsoleTest, ReadKeyWaitsInWaitingPollsUntilAKeyArrives) {
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(backend.waitingPolls, 3);
}

TEST_F(ConsoleTest, FlushEmptiesTheBufferAtOnce) {
  PushExtendedKey(key::Left);
  PushKey('q');
  FlushKeyboardBuffer();
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleTest, SoundAndDelayGoToTheBackend) {
  NullBackend silent;
  SetBackend(&silent);
  const uint64_t before = NowMs();
  Delay(250);
  Delay(5);
  EXPECT_EQ(NowMs(), before + 255);
  Sound(440);
  EXPECT_EQ(silent.lastTone, 440);
  NoSound();
  EXPECT_EQ(silent.lastTone, 0);
}

TEST_F(ConsoleTest, WriteLineGivesUtf8AndANewline) {
  testing::internal::CaptureStdout();
  WriteLine(Cp437("Graphics error: Grün"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Graphics error: Grün\n");
}

// --- Exit handlers ----------------------------------------------------------------------------

std::vector<int> ran;
ExitProcedure savedByInner = nullptr;

void OuterHandler() { ran.push_back(1); }
void InnerHandler() {
  ran.push_back(2);
  machine.console.exitProc =
      savedByInner;  // hands over to the handler it found, as a good handler does
}

TEST_F(ConsoleTest, HaltRunsTheWholeChainThenEndsWithTheCode) {
  ran.clear();
  machine.console.exitProc = OuterHandler;
  savedByInner = machine.console.exitProc;
  machine.console.exitProc = InnerHandler;
  try {
    Halt(7);
    FAIL() << "Halt returned";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 7);
  }
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  EXPECT_EQ(machine.console.exitProc, nullptr);
}

TEST_F(ConsoleTest, QuitWithoutAHandlerHaltsWithCodeZero) {
  SetQuitHandler(nullptr);
  try {
    RequestQuit();
    FAIL() << "RequestQuit returned";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  int asked = 0;
  SetQuitHandler([&] { ++asked; });
  RequestQuit();
  EXPECT_EQ(asked, 1);
  SetQuitHandler(nullptr);
}

TEST(BackendTest, WithoutABackendTheServicesRunOnASilentOne) {
  SetBackend(nullptr);
  EXPECT_FALSE(HasBackend());
  const uint64_t before = NowMs();
  Delay(10);
  EXPECT_EQ(NowMs(), before + 10);
  EXPECT_FALSE(HasBackend());
}

// --- Random generator, memory figure ---------------------------------------------------------

TEST_F(ConsoleTest, RandomStaysInRangeAndRepeatsForTheSameSeed) {
  SetFixedRandomSeed(1234);
  Randomize();
  std::vector<uint16_t> first;
  for (int i = 0; i < 200; ++i) first.push_back(Random(6));
  Randomize();
  std::vector<uint16_t> second;
  for (int i = 0; i < 200; ++i) second.push_back(Random(6));
  SetFixedRandomSeed(std::nullopt);
  EXPECT_EQ(first, second);
  std::vector<int> seen(6, 0);
  for (uint16_t v : first) {
    ASSERT_LT(v, 6);
    ++seen[v];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
}

TEST_F(ConsoleTest, RandomizeTakesTheClockWithoutAFixedSeed) {
  SetFixedRandomSeed(std::nullopt);
  NullBackend clock;
  SetBackend(&clock);
  Randomize();
  const uint16_t atZero = Random(60000);
  clock.Sleep(977);
  Randomize();
  EXPECT_NE(Random(60000), atZero);
}

TEST(RunTimeTest, MaxAvailIsLargeUntilLowered) {
  ResetMaxAvail();
  EXPECT_GE(MaxAvail(), 8 * 1024 * 1024);
  SetMaxAvail(20000);
  EXPECT_EQ(MaxAvail(), 20000);
  ResetMaxAvail();
  EXPECT_GE(MaxAvail(), 8 * 1024 * 1024);
}

}  // namespace
