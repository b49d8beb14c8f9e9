#pragma once
// The one interface through which the program reaches the machine: a window (SDL2) or the
// headless backend of tests and exports. Everything above the platform reaches it only through the
// services of graph.h, console.h, files.h and mouse_driver.h, which call it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the screen of width x height pixels for InitGraph. On failure returns false and
  // puts the reason into error.
  virtual bool OpenScreen(int width, int height, std::string& error) = 0;
  // Text mode again: the screen is closed (RestoreCrtMode, CloseGraph).
  virtual void CloseScreen() = 0;

  // Called on every poll of the input (KeyPressed, a waiting ReadKey, mouse function 3). The
  // backend pumps its events here, feeds keys (PushKey) and the pointer (FeedPointer...),
  // and shows the picture when it is due. waiting is true inside a blocking ReadKey.
  virtual void Poll(bool waiting) = 0;
  // Shows the display through the palette with the driver's pointer drawn over it.
  virtual void Present() = 0;
  // Shows a changed display once, after the picture shown before it has stood for one
  // presentation interval: so each frame of a running film reaches the screen. Backends
  // without a screen do nothing.
  virtual void PresentPicture() {}
  // The running picture: shows the display as the screen's next frame, at the display's
  // refresh (vsync in the window, the next animation frame in the page), pumps the input, and
  // returns the clock's time once the frame is shown. BeginFrames and EndFrames enclose such a
  // run of frames. The headless backend carries out one command of its script at every frame,
  // and while frames run its polls take no time of their own.
  virtual void BeginFrames() {}
  virtual uint64_t PresentFrame() {
    Present();
    return NowMs();
  }
  virtual void EndFrames() {}

  // The backend's clock and waits, in milliseconds.
  virtual uint64_t NowMs() = 0;
  virtual void Sleep(uint32_t ms) = 0;

  // The loudspeaker: a square wave of hz, 0 = silence.
  virtual void Tone(uint16_t hz) = 0;

  // The program moved the pointer (driver function 4): move the real one as well.
  virtual void WarpPointer(int x, int y) = 0;

  // A short message in the window title (screenshots, recording progress); "" for none.
  virtual void SetTitleMessage(const std::string& utf8) {}
  // The instant and the view range of the picture, which the title names before any message.
  virtual void SetTitleState(const std::string& utf8) {}

  // The program is about to look for files of this name or DOS pattern ("*.flm"): a backend
  // that keeps files elsewhere brings those it has into the working directory first.
  virtual void FilesWanted(std::string_view nameOrPattern) {}

  // What the screen shows, in words for those who cannot see it (UTF-8): the status line's
  // text, the picture ("t = 3/20 T, 1 Wellenlänge, 18 Feldlinien"), and the open menu's
  // entries with the highlighted one (1-based, 0 for none; no entries: no menu is open).
  virtual void SetStatusText(const std::string& utf8) {}
  virtual void SetPictureText(const std::string& utf8) {}
  virtual void SetMenuText(const std::vector<std::string>& utf8Entries, int highlighted) {}
};

// The backend in use (set by main before the program starts; tests install their own).
void SetBackend(Backend* backend);
Backend& CurrentBackend();
bool HasBackend();

// Closing the window or the end of a headless script ends the program as the stop command
// does. The shell installs that command here; the default halts with exit code 0.
void SetQuitHandler(std::function<void()> handler);
void RequestQuit();

// The program waits for the user over its working picture (the menu bar, a menu, a list of
// films, between two passes of the main loop): there a backend may serve what draws the
// picture anew (the page's "Bild als SVG"). The handler is the backend's caller's; none by
// default.
void SetPictureWaitHandler(std::function<void()> handler);
void AtPictureWait();
// Polls the backend (every poll of the input goes through here) and then ends the program
// through RequestQuit when a quit signal has come meanwhile.
void PollBackend(bool waiting);
// SIGTERM, SIGINT and SIGHUP end the program as closing the window does: the handler only
// notes the signal, and the next poll of the input ends the program on its orderly path (a
// film being recorded gets its count). A signal that was ignored when the program started
// (nohup) stays ignored. Restore puts the previous handlers back.
void InstallQuitSignals();
void RestoreQuitSignals();
// Tests: whether a quit signal is waiting to be acted on.
bool QuitSignalPending();

// A backend with no screen and no input, a virtual clock and silence: the default for unit
// tests. It records the tones it is given (hz, at virtual ms).
class NullBackend : public Backend {
 public:
  bool OpenScreen(int, int, std::string&) override { return true; }
  void CloseScreen() override {}
  void Poll(bool) override {}
  void Present() override {}
  uint64_t NowMs() override { return clock_; }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void Tone(uint16_t hz) override { lastTone = hz; }
  void WarpPointer(int, int) override {}
  uint16_t lastTone = 0;

 private:
  uint64_t clock_ = 0;
};

}  // namespace platform
