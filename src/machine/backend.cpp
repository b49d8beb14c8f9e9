#include "machine/backend.h"

#include <csignal>
#include <utility>

#include "machine/console.h"

namespace platform {

namespace {
Backend* installed = nullptr;
std::function<void()> quitHandler;
std::function<void()> pictureWaitHandler;
bool inPictureWait = false;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[3];
bool signalsInstalled = false;
volatile std::sig_atomic_t quitSignal = 0;
bool quitting = false;

extern "C" void NoteQuitSignal(int signal) { quitSignal = signal; }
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

void PollBackend(bool waiting) {
  CurrentBackend().Poll(waiting);
  if (quitSignal == 0 || quitting) return;
  quitSignal = 0;
  // The end of the program polls too; it is not asked to end again.
  quitting = true;
  struct Done {
    ~Done() { quitting = false; }
  } done;
  RequestQuit();
}

void InstallQuitSignals() {
  if (signalsInstalled) return;
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], nullptr, &previousActions[i]);
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(kQuitSignals[i], &action, nullptr);
  }
  signalsInstalled = true;
}

void RestoreQuitSignals() {
  if (!signalsInstalled) return;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &previousActions[i], nullptr);
  signalsInstalled = false;
  quitSignal = 0;
}

bool QuitSignalPending() { return quitSignal != 0; }

}  // namespace platform
