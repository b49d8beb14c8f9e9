#pragma once
// The state of the emulated machine in one record: the console and run time, the link to the
// backend, the files, the display and the mouse driver. Each part has its defaults here and a
// Reset; Machine::Reset gives back the machine of a fresh start. The services of console.h,
// backend.h, files.h, display.h and mouse_driver.h read and change it.
#include <signal.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"

namespace platform {

class Backend;

struct Machine {
  // The keyboard buffer, the help key and notices, the command line, the random generator, the
  // free-memory figure, the BIOS video-mode byte and the exit-handler chain.
  struct Console {
    static constexpr int32_t defaultMaxAvail = 8 * 1024 * 1024;

    std::deque<uint8_t> keyQueue;
    bool escLatched = false;
    void (*helpKeyHandler)() = nullptr;
    bool helpShown = false;
    void (*noticeHandler)(const std::string& utf8) = nullptr;
    std::optional<std::string> pendingNotice;
    std::string firstArgument;
    // The generator of the run time: a 32-bit linear congruential sequence.
    uint32_t randSeed = 0;
    int32_t maxAvail = defaultMaxAvail;
    // Text mode 3 (80 x 25 colour) until a graphics driver says otherwise.
    uint8_t biosVideoMode = 3;
    ExitProcedure exitProc = nullptr;

    void Reset() { *this = Console{}; }
  };

  // What whoever runs the program (main or a test) connects it to: the backend in use, the
  // random seed that backend fixes, and the handlers of the quit signals in place of the
  // previous ones. Machine::Reset keeps it, as it keeps the backend itself.
  struct Link {
    static constexpr std::size_t quitSignalCount = 3;

    Backend* installed = nullptr;
    std::optional<uint32_t> fixedSeed;
    struct sigaction previousActions[quitSignalCount] {};
    bool signalsInstalled = false;
  };

  // The program's handlers of the backend's events and the flags that keep them from running
  // inside themselves.
  struct Events {
    std::function<void()> quitHandler;
    std::function<void()> pictureWaitHandler;
    bool inPictureWait = false;
    bool quitting = false;

    void Reset() { *this = Events{}; }
  };

  struct Files {
    // Handles of the run time start at 5, after the five standard handles of DOS.
    static constexpr int firstHandle = 5;
    static constexpr int maxOpenFiles = 15;

    std::string fileRoot;  // empty: the working directory
    std::optional<uint64_t> sizeLimit;
    uint64_t directoryReads = 0;
    std::function<void(const std::string&)> beforeCreate;
    // The descriptor of every handle, -1 where the handle is free.
    std::array<int, maxOpenFiles> openFds = [] {
      std::array<int, maxOpenFiles> fds{};
      fds.fill(-1);
      return fds;
    }();

    // Closes the files still open and forgets the settings.
    void Reset();
  };

  struct Screen {
    std::unique_ptr<DisplayMemory> display;
    bool displayCreated = false;
    bool twoColourDisplay = false;
    PaletteRegisters palette = DefaultPalette();

    void Reset() { *this = Screen{}; }
  };

  struct MouseDriver {
    bool installed = true;
    int screenWidth = 640, screenHeight = 480;
    int minX = 0, maxX = 639, minY = 0, maxY = 479;
    int x = 320, y = 240;
    uint16_t buttons = 0;
    int showCount = -1;  // the pointer is visible while this is 0
    // Presses of the left and the right button since function 5 last asked, and where the
    // pointer stood at the last of them.
    std::array<uint16_t, 2> presses{};
    std::array<int, 2> pressX{}, pressY{};
    uint64_t buttonReads = 0;
    // The program's own keyboard pointer, shown where no driver is installed.
    PointerState standIn;

    void Reset() { *this = MouseDriver{}; }
  };

  Console console;
  Link link;
  Events events;
  Files files;
  Screen screen;
  MouseDriver mouse;

  // Everything but the link, as at a fresh start.
  void Reset() {
    console.Reset();
    events.Reset();
    files.Reset();
    screen.Reset();
    mouse.Reset();
  }
};

// The one machine the program runs on, as it has one keyboard, one screen and one mouse.
inline Machine machine;

}  // namespace platform
