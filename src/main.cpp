// The executable: everything lives in the subsystem libraries.
#include "shell/program.h"

int main(int argc, char** argv) { return shell::RunProgram(argc, argv); }
