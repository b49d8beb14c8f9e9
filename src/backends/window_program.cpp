#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "backends/options.h"
#include "lang/catalogue.h"

#ifndef ORV_WINDOW_PROGRAM
#define ORV_WINDOW_PROGRAM "orvantis-window"
#endif
#ifndef ORV_WINDOW_PROGRAM_INSTALLED
#define ORV_WINDOW_PROGRAM_INSTALLED "../libexec/orvantis/orvantis-window"
#endif

namespace platform {

namespace {

// The folder of this program's own file, as the kernel knows it: neither the working folder,
// nor PATH, nor argv[0] can point it elsewhere.
std::string OwnFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string own(path, static_cast<std::size_t>(n));
  const auto slash = own.rfind('/');
  return slash == std::string::npos ? std::string() : own.substr(0, slash);
}

}  // namespace

void ExecWindowProgram(char** argv, std::string& error) {
  const std::string folder = OwnFolder();
  if (folder.empty()) {
    error = lang::Tr("der Ordner des Programms ist nicht zu finden, um sein Fenster zu starten");
    return;
  }
  std::fflush(nullptr);
  // Where the package puts it first, then beside the plain program, as in the build folder.
  int lastErrno = 0;
  for (const char* relative : {ORV_WINDOW_PROGRAM_INSTALLED, ORV_WINDOW_PROGRAM}) {
    const std::string program = folder + "/" + relative;
    execv(program.c_str(), argv);
    if (errno != ENOENT || lastErrno == 0) lastErrno = errno;
  }
  if (lastErrno == ENOENT) {
    error = lang::Tr("dieser Build hat kein Fenster; mit --headless --script DATEI starten");
  } else {
    error = lang::TrFill("das Fensterprogramm lässt sich nicht starten: {}",
                         {std::strerror(lastErrno)});
  }
}

}  // namespace platform
