// The window program: the plain program with the SDL window backend. The plain program starts
// it when a window is asked for, so that everything else runs without SDL and X11.
#include "shell/program.h"
#include "window/sdl_backend.h"

int main(int argc, char** argv) {
  platform::SetWindowBackendFactory(platform::CreateSdlBackend);
  return shell::RunProgram(argc, argv);
}
