/*
 * Serves the keyboard from a queue of DOS codes and forwards sound, time and frames to the current
 * backend. PollBackend lets the backend push keys and post notices; KeyPressed and ReadKey then
 * pass a notice or an F1 to its handler before the program sees what is left in the queue. The
 * state lives in the global machine record, so handlers that poll again work on the same queue.
 * Halt leaves by an exception, which means that callers and handlers may be unwound at a poll.
 */
#include "machine/console.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "machine/backend.h"
#include "machine/machine.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// Runs the help for an F1 at the front of the buffer; true when it did.
bool TakeHelpKey() {
  Machine::Console& c = machine.console;
  // F1 is the pair 0, 59, and both codes must be there, since 59 alone is the character ';'. While
  // helpShown is set the pair stays in the queue, so the handler can read F1 itself and is not
  // started a second time.
  if (!c.helpKeyHandler || c.helpShown || c.keyQueue.size() < 2 || c.keyQueue[0] != 0 ||
      c.keyQueue[1] != key::F1) {
    return false;
  }
  c.keyQueue.pop_front();
  c.keyQueue.pop_front();
  c.helpShown = true;
  // The flag is reset by a destructor so that it is also cleared when the handler leaves by an
  // exception, such as the ProgramHalt of Halt.
  struct Done {
    ~Done() { machine.console.helpShown = false; }
  } done;
  c.helpKeyHandler();
  return true;
}

// Hands a posted notice to the handler.
void TakeNotice() {
  Machine::Console& c = machine.console;
  if (!c.pendingNotice) return;
  // The notice is taken out before the handler runs: if the handler polls, it does not get the
  // same notice again, and one posted meanwhile is kept. Without a handler the notice is dropped.
  const std::string notice = std::move(*c.pendingNotice);
  c.pendingNotice.reset();
  if (c.noticeHandler) c.noticeHandler(notice);
}

}  // namespace

// --- Keyboard -------------------------------------------------------------------------------

bool KeyPressed() {
  PollBackend(false);
  TakeNotice();
  // Several F1 presses in a row are used up here, so the answer counts only codes left for the
  // program.
  while (TakeHelpKey()) {
  }
  return !machine.console.keyQueue.empty();
}

// A key already waiting is returned without a poll. An extended key takes two calls: Up gives 0,
// then 72. The help check is repeated after each poll, as that poll may have delivered an F1.
uint8_t ReadKey() {
  for (;;) {
    while (TakeHelpKey()) {
    }
    if (!machine.console.keyQueue.empty()) break;
    PollBackend(true);
    TakeNotice();
  }
  const uint8_t code = machine.console.keyQueue.front();
  machine.console.keyQueue.pop_front();
  return code;
}

// escLatched is left alone, so TakeEscLatch still reports an ESC that is thrown away here.
void FlushKeyboardBuffer() { machine.console.keyQueue.clear(); }

void PushKey(uint8_t code) {
  if (code == key::Esc) machine.console.escLatched = true;
  machine.console.keyQueue.push_back(code);
}

bool TakeEscLatch() { return std::exchange(machine.console.escLatched, false); }

void PushExtendedKey(uint8_t second) {
  machine.console.keyQueue.push_back(0);
  machine.console.keyQueue.push_back(second);
}

// Counts codes, not keys: an extended key counts as 2.
int KeysWaiting() { return static_cast<int>(machine.console.keyQueue.size()); }

void SetHelpKeyHandler(void (*handler)()) { machine.console.helpKeyHandler = handler; }

void SetNoticeHandler(void (*handler)(const std::string& utf8)) {
  machine.console.noticeHandler = handler;
  // A notice still waiting is discarded, so the new handler does not receive one posted before it
  // was set.
  machine.console.pendingNotice.reset();
}

// There is room for one notice; a later one replaces one not yet taken.
void PostNotice(const std::string& utf8) { machine.console.pendingNotice = utf8; }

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
  // The loop goes on as long as a handler installs another one, so a handler must not put itself
  // back each time.
  while (machine.console.exitProc) {
    const ExitProcedure handler = machine.console.exitProc;
    machine.console.exitProc = nullptr;
    handler();
  }
  throw ProgramHalt{code};
}

std::string ParamStr1() { return machine.console.firstArgument; }

void SetParamStr1(std::string arg) { machine.console.firstArgument = std::move(arg); }

void Randomize() {
  const std::optional<uint32_t> fixed = machine.link.fixedSeed;
  machine.console.randSeed = fixed ? *fixed : static_cast<uint32_t>(NowMs());
}

// The seed advances modulo 2^32 by unsigned wrap-around, and the upper half of the 64-bit product
// scales it to the range. An advanced seed of 0x80000000 with range 10 gives 5; range 0 gives 0.
uint16_t Random(uint16_t range) {
  uint32_t& seed = machine.console.randSeed;
  seed = seed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(seed) * range) >> 32);
}

void SetFixedRandomSeed(std::optional<uint32_t> seed) { machine.link.fixedSeed = seed; }

void SetRandSeed(uint32_t seed) { machine.console.randSeed = seed; }

int32_t MaxAvail() { return machine.console.maxAvail; }

void SetMaxAvail(int32_t bytes) { machine.console.maxAvail = bytes < 0 ? 0 : bytes; }

void ResetMaxAvail() { machine.console.maxAvail = Machine::Console::defaultMaxAvail; }

// --- BIOS data area -------------------------------------------------------------------------

void SetBiosVideoModeByte(uint8_t mode) { machine.console.biosVideoMode = mode; }

uint8_t BiosVideoModeByte() { return machine.console.biosVideoMode; }

}  // namespace platform
