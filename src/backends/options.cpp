/*
 * Puts the options into the platform's global settings first and then picks a backend: headless if
 * asked for, else the window if a factory was registered beforehand, else an error.
 */
#include "backends/options.h"

#include "backends/headless_backend.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"

namespace platform {

void ApplyOptions(const Options& options) {
  SetAdapter(options.adapter);
  SetMouseDriverInstalled(!options.noMouse);
  if (options.freeMemory) {
    SetMaxAvail(*options.freeMemory);
  } else {
    // Undoes an amount that an earlier call may have set.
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
  // The factory's own error and nullptr go straight to the caller.
  if (windowFactory) return windowFactory(options, error);
  error = lang::Tr("dieser Build hat kein Fenster; mit --headless --script DATEI starten");
  return nullptr;
}

}  // namespace platform
