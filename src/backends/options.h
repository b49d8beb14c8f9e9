#pragma once
// Our own command-line options (all begin with "--"); the first other argument plays the role
// of the DOS version's first argument (ParamStr1). Bad options give a message and exit code 2.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"

namespace platform {

struct Options {
  Adapter adapter = Adapter::Vga;     // --adapter vga|ega|egamono|herc
  bool headless = false;              // --headless
  std::string script;                 // --script FILE (headless input)
  std::string outDir = ".";           // --out DIR (where snap and dump write)
  bool noMouse = false;               // --no-mouse
  std::optional<int32_t> freeMemory;  // --free-memory BYTES
  int scale = 0;                      // --window-scale K (0: the largest whole factor up to 2)
  bool fullscreen = false;            // --fullscreen
  bool half = false;                  // --half: the first picture shows the half plane
  std::string language;               // --lang de|en (empty: the locale decides)
  std::string firstArgument;          // the first argument that is not an option
  bool help = false, version = false;
  // Options that later tools (render, export) add are kept here uninterpreted.
  std::vector<std::string> extra;
};

// Later tools make their options known before ParseOptions: such an option ("--render") is
// then kept in Options::extra, followed by its value when it takes one; "--name=value" is the
// same as "--name value". Any option that is neither ours nor registered is an error.
void RegisterExtraOption(std::string name, bool takesValue);

// The text of --help.
std::string UsageText();

// Parses argv. Returns false with a message (English, for the command line) on a bad option.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

// Applies the options to the platform: adapter, mouse driver, free memory, first argument,
// and the view the program starts with.
void ApplyOptions(const Options& options);

// Whether the program starts in the half plane (--half); set by ApplyOptions, read by the
// program's start-up.
bool StartsInHalfPlane();
void SetStartsInHalfPlane(bool half);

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
