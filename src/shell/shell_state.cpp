/*
 * Holds the shell's own argument string and point, initially empty and zero.
 */
#include "shell/shell_state.h"

namespace shell {

std::string commandArg;
int16_t pointX = 0, pointY = 0;

}  // namespace shell
