#include "machine/backend.h"

#include <utility>

#include "machine/console.h"

namespace platform {

namespace {
Backend* installed = nullptr;
std::function<void()> quitHandler;
std::function<void()> pictureWaitHandler;
bool inPictureWait = false;
}  // namespace

void SetPictureWaitHandler(std::function<void()> handler) {
  pictureWaitHandler = std::move(handler);
}

void AtPictureWait() {
  // What the handler draws may poll, and its polls come back here: that wait is not one.
  if (!pictureWaitHandler || inPictureWait) return;
  inPictureWait = true;
  pictureWaitHandler();
  inPictureWait = false;
}

void SetBackend(Backend* backend) { installed = backend; }

Backend& CurrentBackend() {
  // Without a backend the services still work, on a silent backend with a virtual clock.
  static NullBackend fallback;
  return installed ? *installed : fallback;
}

bool HasBackend() { return installed != nullptr; }

void SetQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }

void RequestQuit() {
  if (quitHandler) {
    quitHandler();
  } else {
    Halt(0);
  }
}

}  // namespace platform
