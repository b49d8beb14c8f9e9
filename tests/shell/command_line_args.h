#pragma once
// A command line given as its arguments (without the program's name), read as the program reads
// its own.
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace shelltest {

inline bool ParseArgs(std::vector<std::string> args, shell::CommandLine& line, std::string& error,
                      shell::Audience audience = shell::Audience::Desktop) {
  args.insert(args.begin(), "orvantis");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return shell::ParseCommandLine(static_cast<int>(args.size()), argv.data(), audience, line, error);
}

}  // namespace shelltest
