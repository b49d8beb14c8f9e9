#pragma once
// The program's entry: reads our options (those beginning with "--"), sets up the backend
// (window or headless), runs the start-up and the main loop, and returns the exit code.
namespace shell {

int RunProgram(int argc, char** argv);

// Start-up and main loop of the program, on the backend already in place. Returns only by
// platform::Halt (the stop command, a failed graphics start-up, the end of a headless script).
[[noreturn]] void ProgramMain();

}  // namespace shell
