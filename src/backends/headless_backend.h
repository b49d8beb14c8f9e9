#pragma once
// The headless backend: no window, a virtual clock, the fixed random seed, no sound device,
// and input from a script (see README, "Headless scripts").
//
// A script holds one command a line; blank lines and lines whose first non-blank character is
// "#" are ignored:
//   key K            one key: a single character, or Enter, Esc, Backspace, Tab, Space, Plus,
//                    Minus, Up, Down, Left, Right, F1 ... F12 (names in any letter case)
//   type TEXT        the rest of the line (after one blank), one key per character
//   move X Y         the mouse to screen pixel (X, Y)
//   press left|right|both, release
//   click X Y [left|right]   a move and a press; the release follows at the next wait point
//   sleep MS         the virtual clock advances by MS milliseconds
//   snap FILE.png    the screen through the palette, without the pointer, into --out
//   dump FILE.json   pointer, clock, tones and the sections of BuildDump, into --out
//
// Delivery: the backend counts the polls of the input (Poll) since display memory last changed.
// The program is waiting when 32 polls in a row saw no change, when it waits in ReadKey, or
// when the virtual clock has run 10000 ms since the last command (a film that runs without
// end). Every poll that does not wait advances the clock by 1 ms, so that the last rule holds
// also for a program that keeps drawing without any pause. At each wait point one command is
// carried out (the release of a click counts as one).
// When the script is exhausted and the program waits again, RequestQuit ends it as closing the
// window would. A script gives the same pictures and dumps on every run.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "backends/options.h"
#include "machine/backend.h"

namespace platform {

// Reads and checks the whole script first; a bad script gives nullptr and an error naming the
// line ("script.txt:12: unknown command 'foo'"), a script that is no regular file (a
// directory, a pipe, a socket, a device), cannot be read in headlessScriptReadLimit or is
// larger than headlessMaxScriptBytes an error naming the file. A UTF-8 byte-order mark
// at its start is skipped; snap and dump take plain file names, which stay inside --out.
std::unique_ptr<Backend> CreateHeadlessBackend(const Options& options, std::string& error);

// The same from the script's text; name stands for the file in messages (tests).
std::unique_ptr<Backend> CreateHeadlessBackendFromText(std::string_view text,
                                                       const std::string& name,
                                                       const Options& options, std::string& error);

// The polls without a change of display memory after which the program counts as waiting, and
// the virtual time after which a program that keeps drawing counts as waiting.
inline constexpr int headlessIdlePolls = 32;
inline constexpr unsigned headlessBusyMs = 10000;
// The virtual time that one poll of the input takes when the program does not wait in it.
inline constexpr unsigned headlessPollMs = 1;
// The largest script file that is read (a longer one is refused), and the longest its reading
// may take.
inline constexpr std::size_t headlessMaxScriptBytes = 4u << 20;
inline constexpr std::chrono::seconds headlessScriptReadLimit{10};

}  // namespace platform
