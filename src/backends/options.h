#pragma once
// The options of the command line that the platform and its backends take; the program reads
// the command line (shell/command_line.h) and hands this part down.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"

namespace platform {

// --window-scale fit: the largest picture of the screen's shape that the window holds.
inline constexpr int windowScaleFit = -1;

struct Options {
  Adapter adapter = Adapter::Vga;     // --adapter vga|ega|egamono|herc
  bool headless = false;              // --headless
  std::string script;                 // --script FILE (headless input)
  std::string outDir = ".";           // --out DIR (where snap and dump write)
  bool noMouse = false;               // --no-mouse
  std::optional<int32_t> freeMemory;  // --free-memory BYTES
  int scale = 0;                      // --window-scale K|fit (0: whole factor up to 2)
  bool fullscreen = false;            // --fullscreen
  std::string firstArgument;          // the first argument that is not an option (ParamStr1)
};

// Applies the options to the platform: adapter, mouse driver, free memory, first argument.
void ApplyOptions(const Options& options);

// Applies the options to the platform (adapter, mouse driver, free memory, first argument)
// and creates the backend they ask for. Returns nullptr with error set when that fails
// (for example an unreadable script).
std::unique_ptr<Backend> CreateBackend(const Options& options, std::string& error);

// The window is a program of its own (the only one that loads SDL and X11), so that the tools
// and the headless runs start without them. Its main makes the window backend known here; the
// plain program, asked for a window, starts the window program in its place instead.
using WindowBackendFactory = std::unique_ptr<Backend> (*)(const Options&, std::string&);
void SetWindowBackendFactory(WindowBackendFactory factory);
bool HasWindowBackend();

// Replaces this process by the window program beside the plain one (in the same folder, or
// where the package installs it), with the same arguments. Returns only when that fails, with
// error set.
void ExecWindowProgram(char** argv, std::string& error);

}  // namespace platform
