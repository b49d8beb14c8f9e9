#include "machine/backend.h"

#include <csignal>
#include <utility>

#include "machine/console.h"
#include "machine/machine.h"

namespace platform {

namespace {
constexpr int kQuitSignals[Machine::Link::quitSignalCount] = {SIGTERM, SIGINT, SIGHUP};
// The signal handler may write nothing but a flag of this type, so the flag is a variable of
// its own beside the machine record.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void NoteQuitSignal(int signal) { quitSignal = signal; }
}  // namespace

void SetPictureWaitHandler(std::function<void()> handler) {
  machine.events.pictureWaitHandler = std::move(handler);
}

void AtPictureWait() {
  // What the handler draws may poll, and its polls come back here: that wait is not one.
  if (!machine.events.pictureWaitHandler || machine.events.inPictureWait) return;
  machine.events.inPictureWait = true;
  machine.events.pictureWaitHandler();
  machine.events.inPictureWait = false;
}

void SetBackend(Backend* backend) { machine.link.installed = backend; }

Backend& CurrentBackend() {
  // Without a backend the services still work, on a silent backend with a virtual clock.
  static NullBackend fallback;
  return machine.link.installed ? *machine.link.installed : fallback;
}

bool HasBackend() { return machine.link.installed != nullptr; }

void SetQuitHandler(std::function<void()> handler) {
  machine.events.quitHandler = std::move(handler);
}

void RequestQuit() {
  if (machine.events.quitHandler) {
    machine.events.quitHandler();
  } else {
    Halt(0);
  }
}

void PollBackend(bool waiting) {
  CurrentBackend().Poll(waiting);
  if (quitSignal == 0 || machine.events.quitting) return;
  quitSignal = 0;
  // The end of the program polls too; it is not asked to end again.
  machine.events.quitting = true;
  struct Done {
    ~Done() { machine.events.quitting = false; }
  } done;
  RequestQuit();
}

void InstallQuitSignals() {
  if (machine.link.signalsInstalled) return;
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], nullptr, &machine.link.previousActions[i]);
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (machine.link.previousActions[i].sa_handler != SIG_IGN)
      sigaction(kQuitSignals[i], &action, nullptr);
  }
  machine.link.signalsInstalled = true;
}

void RestoreQuitSignals() {
  if (!machine.link.signalsInstalled) return;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &machine.link.previousActions[i], nullptr);
  machine.link.signalsInstalled = false;
  quitSignal = 0;
}

bool QuitSignalPending() { return quitSignal != 0; }

}  // namespace platform
