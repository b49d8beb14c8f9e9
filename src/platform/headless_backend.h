#pragma once
// The headless backend: no window, a virtual clock, the fixed random seed, no sound device,
// and input from a script (see README, "Headless scripts").
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/options.h"

namespace platform {

// Reads and checks the whole script first; a bad script gives nullptr and an error naming the
// line ("script.txt:12: unknown command 'foo'").
std::unique_ptr<Backend> CreateHeadlessBackend(const Options& options, std::string& error);

}  // namespace platform
