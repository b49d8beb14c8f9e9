/*
 * Asks stat whether a path is a directory, following symbolic links.
 */
#include "machine/paths.h"

#include <sys/stat.h>

namespace platform {

bool IsDirectoryPath(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
