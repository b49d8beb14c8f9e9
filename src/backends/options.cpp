#include "backends/options.h"

#include "backends/headless_backend.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"

namespace platform {

void ApplyOptions(const Options& options) {
  SetAdapter(options.adapter);
  SetMouseDriverInstalled(!options.noMouse);
  if (options.freeMemory) {
    SetMaxAvail(*options.freeMemory);
  } else {
    ResetMaxAvail();
  }
  SetParamStr1(options.firstArgument);
}

namespace {
WindowBackendFactory windowFactory = nullptr;  // set once by the window program's main
}  // namespace

void SetWindowBackendFactory(WindowBackendFactory factory) { windowFactory = factory; }
bool HasWindowBackend() { return windowFactory != nullptr; }

std::unique_ptr<Backend> CreateBackend(const Options& options, std::string& error) {
  ApplyOptions(options);
  if (options.headless) return CreateHeadlessBackend(options, error);
  if (windowFactory) return windowFactory(options, error);
  error = "this build has no window; run it with --headless --script FILE";
  return nullptr;
}

}  // namespace platform
