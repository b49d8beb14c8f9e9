#pragma once
// Console and run-time services: the keyboard queue with DOS key codes, the loudspeaker, delays,
// the text screen, program end with exit handlers, the command line, the random generator and
// the free-memory figure. Every input poll gives the backend a chance to pump its events.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// --- Keyboard -------------------------------------------------------------------------------
// Keys are DOS codes: printable characters as code page 437 bytes; an extended key is 0
// followed by its second code (Up 72, Down 80, Left 75, Right 77, Home 71, End 79, Page Up 73,
// Page Down 81, F1..F10 59..68, F11 133, F12 134); Enter 13, ESC 27, Backspace 8.
namespace key {
inline constexpr uint8_t Enter = 13, Esc = 27, Backspace = 8;
inline constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, F1 = 59, F10 = 68, F12 = 134;
inline constexpr uint8_t F11 = 133, Tab = 9;
inline constexpr uint8_t Home = 71, End = 79, PageUp = 73, PageDown = 81;
}  // namespace key

// True when a key is waiting (polls the backend first; never blocks).
bool KeyPressed();
// Reads one code, waiting for a key when none is waiting.
uint8_t ReadKey();
// Empties the keyboard buffer at once (the BIOS buffer's tail set to its head).
void FlushKeyboardBuffer();
// For backends: puts one key (one code, or 0 and a second code for an extended key).
void PushKey(uint8_t code);
void PushExtendedKey(uint8_t second);
int KeysWaiting();
// True when ESC has been delivered since the last call, also when the key itself was read or
// flushed from the buffer meanwhile; a loop that empties the buffer now and then still learns
// of an ESC. It does not poll: it tells what the polls before it delivered.
bool TakeEscLatch();
// The help key: while a handler is set, an F1 that reaches the front of the keyboard buffer is
// taken out and the handler runs at once, inside the poll (KeyPressed or ReadKey) that found
// it; the program never reads the key. The handler reads the keys itself, F1 included.
void SetHelpKeyHandler(void (*handler)());
// A passing notice of the backend's (the screenshot's confirmation in full screen, where no
// title is seen). PostNotice only notes it; the handler runs with it inside the next poll of
// the keyboard (KeyPressed or ReadKey), where the program may draw. An empty notice takes the
// shown one away.
void SetNoticeHandler(void (*handler)(const std::string& utf8));
void PostNotice(const std::string& utf8);

// --- Sound and time -------------------------------------------------------------------------
void Sound(uint16_t hz);  // starts a square-wave tone
void NoSound();
void Delay(uint16_t ms);  // waits; the headless clock advances at once
uint64_t NowMs();         // the backend's clock in milliseconds
// Shows what display memory holds now once before it may change again (about 16 ms in the
// window); nothing without a screen.
void PresentPicture();
// The running picture's frames (see Backend::PresentFrame): shows the display as the next
// frame of the screen and returns the clock's time after it; BeginFrames before the first,
// EndFrames after the last one.
void BeginFrames();
uint64_t PresentFrame();
void EndFrames();

// --- Text screen and run time ---------------------------------------------------------------
void ClrScr();
// Writes one line (code page 437 text) to the standard output.
void WriteLine(std::string_view cp437);
// Writes one line (UTF-8) to the standard error: command-line errors of our own options.
void WriteErrorLine(std::string_view utf8);

// The exit-handler chain of the run time: Halt runs, while machine.console.exitProc
// (machine/machine.h) is set, the handler it holds (clearing it first, so a handler may install
// the one it saved), then ends the program with the code by throwing ProgramHalt, which main
// catches.
using ExitProcedure = void (*)();
struct ProgramHalt {
  int code;
};
[[noreturn]] void Halt(int code);

// The first command-line argument that is not an option of ours ("" when none).
std::string ParamStr1();
void SetParamStr1(std::string arg);

// Random generator: seeded from the clock by Randomize (fixed seed in headless mode).
void Randomize();
uint16_t Random(uint16_t range);  // 0 .. range − 1
// The headless backend fixes the seed that Randomize takes (nullopt: the clock again).
void SetFixedRandomSeed(std::optional<uint32_t> seed);
// Sets the generator's state directly (tests).
void SetRandSeed(uint32_t seed);

// The largest free block of the heap in bytes (the figure the program's memory tests read).
// Large normally; --free-memory and tests lower it.
int32_t MaxAvail();
void SetMaxAvail(int32_t bytes);
void ResetMaxAvail();

// --- BIOS data area -------------------------------------------------------------------------
// The video-mode byte at 0040:0049 (set to 6 when the Hercules driver is in use).
void SetBiosVideoModeByte(uint8_t mode);
uint8_t BiosVideoModeByte();

}  // namespace platform
