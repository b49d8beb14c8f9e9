#pragma once
// The program's tools on the command line: a picture of one instant (--render) and the films
// (--export-gif, --export-frames) written to files without a window, and the text of --help.
#include <string>

#include "backends/options.h"

namespace shell {

// Makes the tools' options known to the option parser; a second call does nothing.
void RegisterToolOptions();

// True when the parsed options hold any option of the tools (alone they are an error that
// RunTool reports).
bool ToolRequested(const platform::Options& options);

// Runs the tool the options ask for, on a screen without a window, and returns the exit code:
// 0 when the files are written, 1 when a file could not be written, 2 for a bad option or
// value or a film that cannot be shown. argv is the command line the options came from (for
// the output names that follow a film's name).
int RunTool(const platform::Options& options, int argc, char** argv);

// The text of --help: the options, the keys and the script language in short.
std::string HelpText();

}  // namespace shell
