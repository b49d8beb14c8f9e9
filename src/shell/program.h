#pragma once
// The program's entry: reads our options (those beginning with "--"), sets up the backend
// (window or headless), runs the start-up and the main loop, and returns the exit code.
#include "shell/command_line.h"

namespace shell {

// The language of the texts: --lang when given, else the locale's (LC_ALL, LC_MESSAGES, LANG).
void ChooseLanguage(std::string_view code);

int RunProgram(int argc, char** argv);

// Start-up and main loop of the program, on the backend already in place. Returns only by
// platform::Halt (the stop command, a failed graphics start-up, the end of a headless script).
// What the start-up is asked for besides the emulated machine's settings.
struct StartRequest {
  bool half = false;  // --half: the first picture shows the half plane
  // false leaves the drawing area empty: a tool that draws a picture of its own draws the one
  // it keeps (DrawRequestedPicture with StartPicture::leftOut).
  bool firstPicture = true;
};

[[noreturn]] void ProgramMain(const StartRequest& request = {});

// Every step from the text screen to the first picture at t = 0; the loop is active afterwards.
void StartUp(const StartRequest& request = {});
// One pass of the main loop: a waiting key, the menu bar, the state requests, a click.
void MainLoopPass();

// The command "     S T O P  ": hides the pointer, restores text mode and ends the program with
// exit code 0. Closing the window and the end of a headless script end the program the same way.
[[noreturn]] void StopProgram();

// Puts the state of the whole program back to that of a fresh start: the settings and the other
// records of the state, the line list and the picture's tables, the menus, the pointer, the
// films, the graphics start-up and the emulated machine's exit handler, free memory and keyboard.
void ResetProgramState();

// Adds the sections of the state dump (settings, shell, menus and those of the other
// subsystems) once per run.
void RegisterDumpSections();

}  // namespace shell
