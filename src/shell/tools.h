#pragma once
// The program's tools on the command line: a picture of one instant (--render) and the films
// (--export-gif, --export-frames) written to files without a window.
#include "shell/command_line.h"

namespace shell {

// True when the command line holds any option of the tools (alone they are an error that
// RunTool reports).
inline bool ToolRequested(const CommandLine& line) { return !line.tools.empty(); }

// Runs the tool the command line asks for, on a screen without a window, and returns the exit
// code: 0 when the files are written, 1 when a file could not be written, 2 for a bad option or
// value or a film that cannot be shown.
int RunTool(CommandLine line);

}  // namespace shell
