#pragma once
// Paths that the user names on the command line for the files the tools write (anywhere, not
// only in the working directory).
#include <string>

namespace platform {

// True when path names an existing directory.
bool IsDirectoryPath(const std::string& path);

}  // namespace platform
