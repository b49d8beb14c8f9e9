#include "machine/console.h"

#include <cstdio>
#include <deque>
#include <optional>
#include <utility>

#include "machine/backend.h"
#include "platform/cp437.h"

namespace platform {

namespace {

std::deque<uint8_t> keyQueue;
bool escLatched = false;

void (*helpKeyHandler)() = nullptr;
bool helpShown = false;

// Runs the help for an F1 at the front of the buffer; true when it did.
bool TakeHelpKey() {
  if (!helpKeyHandler || helpShown || keyQueue.size() < 2 || keyQueue[0] != 0 ||
      keyQueue[1] != key::F1) {
    return false;
  }
  keyQueue.pop_front();
  keyQueue.pop_front();
  helpShown = true;
  struct Done {
    ~Done() { helpShown = false; }
  } done;
  helpKeyHandler();
  return true;
}

std::string firstArgument;

// The generator of the run time: a 32-bit linear congruential sequence.
uint32_t randSeed = 0;
std::optional<uint32_t> fixedSeed;

constexpr int32_t defaultMaxAvail = 8 * 1024 * 1024;
int32_t maxAvail = defaultMaxAvail;

// Text mode 3 (80 x 25 colour) until a graphics driver says otherwise.
uint8_t biosVideoMode = 3;

}  // namespace

ExitProcedure exitProc = nullptr;

// --- Keyboard -------------------------------------------------------------------------------

bool KeyPressed() {
  PollBackend(false);
  while (TakeHelpKey()) {
  }
  return !keyQueue.empty();
}

uint8_t ReadKey() {
  for (;;) {
    while (TakeHelpKey()) {
    }
    if (!keyQueue.empty()) break;
    PollBackend(true);
  }
  const uint8_t code = keyQueue.front();
  keyQueue.pop_front();
  return code;
}

void FlushKeyboardBuffer() { keyQueue.clear(); }

void PushKey(uint8_t code) {
  if (code == key::Esc) escLatched = true;
  keyQueue.push_back(code);
}

bool TakeEscLatch() { return std::exchange(escLatched, false); }

void PushExtendedKey(uint8_t second) {
  keyQueue.push_back(0);
  keyQueue.push_back(second);
}

int KeysWaiting() { return static_cast<int>(keyQueue.size()); }

void SetHelpKeyHandler(void (*handler)()) { helpKeyHandler = handler; }

// --- Sound and time -------------------------------------------------------------------------

void Sound(uint16_t hz) { CurrentBackend().Tone(hz); }

void NoSound() { CurrentBackend().Tone(0); }

void Delay(uint16_t ms) { CurrentBackend().Sleep(ms); }

uint64_t NowMs() { return CurrentBackend().NowMs(); }

void PresentPicture() { CurrentBackend().PresentPicture(); }

void BeginFrames() { CurrentBackend().BeginFrames(); }

uint64_t PresentFrame() { return CurrentBackend().PresentFrame(); }

void EndFrames() { CurrentBackend().EndFrames(); }

// --- Text screen and run time ---------------------------------------------------------------

void ClrScr() {
  // The text screen of the DOS version is the user's terminal here, with the user's own work in
  // it: nothing is cleared.
}

void WriteLine(std::string_view cp437) {
  const std::string line = Utf8(cp437) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void WriteErrorLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void Halt(int code) {
  while (exitProc) {
    const ExitProcedure handler = exitProc;
    exitProc = nullptr;
    handler();
  }
  throw ProgramHalt{code};
}

std::string ParamStr1() { return firstArgument; }

void SetParamStr1(std::string arg) { firstArgument = std::move(arg); }

void Randomize() { randSeed = fixedSeed ? *fixedSeed : static_cast<uint32_t>(NowMs()); }

uint16_t Random(uint16_t range) {
  randSeed = randSeed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(randSeed) * range) >> 32);
}

void SetFixedRandomSeed(std::optional<uint32_t> seed) { fixedSeed = seed; }

void SetRandSeed(uint32_t seed) { randSeed = seed; }

int32_t MaxAvail() { return maxAvail; }

void SetMaxAvail(int32_t bytes) { maxAvail = bytes < 0 ? 0 : bytes; }

void ResetMaxAvail() { maxAvail = defaultMaxAvail; }

// --- BIOS data area -------------------------------------------------------------------------

void SetBiosVideoModeByte(uint8_t mode) { biosVideoMode = mode; }

uint8_t BiosVideoModeByte() { return biosVideoMode; }

}  // namespace platform
