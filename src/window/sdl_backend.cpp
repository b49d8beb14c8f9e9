#include "window/sdl_backend.h"

#include <SDL.h>
#ifdef ORV_WITH_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string_view>

#include "backends/input_feed.h"
#include "backends/pointer_overlay.h"
#include "backends/screenshot.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// The picture is shown at most this often while the program draws.
constexpr uint64_t presentIntervalMs = 16;
// A poll loop that has seen nothing new for this long starts to give the processor away.
constexpr uint64_t idleAfterMs = 5;
// Then it pauses this long after every so many quiet polls: some 4000 polls a second, so that
// the loops that count their polls (the blinking cursor of the text dialog) keep a sensible
// pace while the process sleeps most of the time.
constexpr uint32_t idlePauseMs = 5;
constexpr int idlePollsPerPause = 20;
// A poll that follows the one before within this time comes from a loop that does little
// else: what it draws in between (a cursor bar laid on and taken off again) is not work that
// must not be held up, and such a loop may be quiet even though the display keeps changing.
constexpr uint64_t closePollGapUs = 100;
// In a quiet loop a changed picture is shown once it has stood still from one pause to the
// next; a picture that such a loop keeps drawing on and off (the cursor bar under a held
// button) is shown only this often.
constexpr uint64_t flickerPresentMs = 250;
// The motion event that echoes a warp of ours arrives within this time.
constexpr uint64_t warpEchoMs = 250;
// The pauses without anything new after which the window tells those who drive it that the
// program waits (PublishQuiet).
constexpr int quietPausesShown = 40;
// How long the title names the file that F12 has written.
constexpr uint64_t screenshotNoticeMs = 4000;

constexpr int audioRate = 44100;
constexpr int16_t toneAmplitude = 3000;

struct ExtendedKey {
  SDL_Keycode sym;
  uint8_t second;
};

const ExtendedKey extendedKeys[] = {
    {SDLK_UP, key::Up},   {SDLK_DOWN, key::Down}, {SDLK_LEFT, key::Left}, {SDLK_RIGHT, key::Right},
    {SDLK_HOME, 71},      {SDLK_END, 79},         {SDLK_PAGEUP, 73},      {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82},    {SDLK_DELETE, 83},      {SDLK_F1, 59},          {SDLK_F2, 60},
    {SDLK_F3, 61},        {SDLK_F4, 62},          {SDLK_F5, 63},          {SDLK_F6, 64},
    {SDLK_F7, 65},        {SDLK_F8, 66},          {SDLK_F9, 67},          {SDLK_F10, 68},
    {SDLK_F11, key::F11}, {SDLK_F12, key::F12},
};

// The keypad without NumLock gives the navigation keys printed on it; with NumLock its digits
// arrive as text.
const ExtendedKey keypadNavigation[] = {
    {SDLK_KP_8, key::Up}, {SDLK_KP_2, key::Down}, {SDLK_KP_4, key::Left}, {SDLK_KP_6, key::Right},
    {SDLK_KP_7, 71},      {SDLK_KP_1, 79},        {SDLK_KP_9, 73},        {SDLK_KP_3, 81},
    {SDLK_KP_0, 82},      {SDLK_KP_PERIOD, 83},
};

// Xlib turns a title into the window manager's UTF-8 property (_NET_WM_NAME) only while the
// character type of the locale is UTF-8; the program itself runs in the C locale, in which the
// title would be stored as Latin-1 alone. The window is made and named in a UTF-8 locale.
class Utf8Titles {
 public:
  Utf8Titles() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  }
  ~Utf8Titles() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  Utf8Titles(const Utf8Titles&) = delete;
  Utf8Titles& operator=(const Utf8Titles&) = delete;

 private:
  std::string saved_;
};

// The length in bytes of the UTF-8 character that begins with lead.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// SDL's own clock.
class SdlClock : public WindowClock {
 public:
  uint64_t Ms() override { return SDL_GetTicks64(); }
  uint64_t Us() override {
    const uint64_t ticks = SDL_GetPerformanceCounter(), perSecond = SDL_GetPerformanceFrequency();
    return ticks / perSecond * 1000000 + ticks % perSecond * 1000000 / perSecond;
  }
  void Delay(uint32_t ms) override { SDL_Delay(ms); }
};

class SdlBackend : public Backend {
 public:
  SdlBackend(const Options& options, WindowClock* clock)
      : options_(options), fullscreen_(options.fullscreen), clock_(clock ? *clock : sdlClock_) {}

  ~SdlBackend() override {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    DestroyWindow();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }

  bool OpenScreen(int width, int height, std::string& error) override {
    if (!videoStarted_) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
      }
      videoStarted_ = true;
      if (!ShowsAnything()) {
        error = std::string("no display to open a window on; SDL offers only its ") +
                SDL_GetCurrentVideoDriver() + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        return false;
      }
    }
    if (window_ && width == screenW_ && height == screenH_) return true;
    DestroyWindow();

    // The mode being opened tells the shape of its pixels on the DOS version's monitor.
    uint16_t xasp = 1, yasp = 1;
    GetAspectRatio(xasp, yasp);
    pixelAspect_ = xasp > 0 && yasp > 0 ? static_cast<double>(xasp) / yasp : 1.0;
    int scale = options_.scale;
    if (scale <= 0) {
      SDL_Rect usable{0, 0, width, height};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, width, height};
      scale = DefaultWindowScale(usable.w, usable.h, width, height, pixelAspect_);
    }
    // Full screen from the start is entered once the window is there, where it can be told
    // whether a window manager will carry it out.
    const bool startFullscreen = fullscreen_;
    fullscreen_ = false;
    // The window is shown once its renderer is there: a renderer may replace the first window
    // by one of its own kind, and a window that came and went would be seen for a moment.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    const ScreenPlacement shown = PlaceScreen(width * scale, 1 << 20, width, height, pixelAspect_);
    {
      const Utf8Titles utf8;
      window_ = SDL_CreateWindow(Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 shown.w, shown.h, flags);
    }
    if (window_) ShowTitle();
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    }
    if (!texture_) {
      error = SDL_GetError();
      DestroyWindow();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, std::max(1, width / 4), std::max(1, height / 4));
    SDL_ShowWindow(window_);
    if (startFullscreen) ToggleFullscreen();
    // The pointer over the window is the driver's, drawn by us.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    screenW_ = width;
    screenH_ = height;
    frame_.assign(static_cast<std::size_t>(width) * height, 0);
    exposed_ = true;
    warp_.pending = false;
    realKnown_ = false;
    return true;
  }

  void CloseScreen() override { DestroyWindow(); }

  void Poll(bool waiting) override {
    const bool closeToLastPoll = clock_.Us() - lastPollEndUs_ < closePollGapUs;
    const uint64_t now = clock_.Ms();
    bool activity = false;
    if (waiting || now != lastPumpMs_) {
      lastPumpMs_ = now;
      activity = PumpEvents(now);
    }
    if (noticeUntilMs_ != 0 && now >= noticeUntilMs_) {
      // The notice goes; a message that has replaced it meanwhile stays.
      noticeUntilMs_ = 0;
      if (titleMessage_ == notice_) SetTitleMessage("");
    }
    if (DisplayReady() && Display().Generation() != seenGeneration_) {
      seenGeneration_ = Display().Generation();
      if (!closeToLastPoll) activity = true;
    }
    const PointerState pointer = CurrentPointer();
    if (!SamePicturePointer(pointer, seenPointer_)) {
      seenPointer_ = pointer;
      activity = true;
    }
    if (activity) {
      lastActivityMs_ = now;
      if (quietPauses_ != 0) {
        quietPauses_ = 0;
        PublishQuiet();
      }
    }
    const bool quiet = !activity && now - lastActivityMs_ > idleAfterMs;
    if (PictureOutdated() && (waiting || now - lastPresentMs_ >= presentIntervalMs) &&
        (waiting || !quiet || now - lastPresentMs_ >= flickerPresentMs)) {
      Present();
    }
    DeliverQuit();
    // The program polls without pause, as the DOS version did; while nothing happens we yield
    // the processor at a steady pace.
    if (!quiet) {
      quietPolls_ = 0;
    } else if (++quietPolls_ >= idlePollsPerPause) {
      quietPolls_ = 0;
      const uint64_t generation = DisplayReady() ? Display().Generation() : 0;
      if (generation == generationAtPause_ && PictureOutdated()) Present();
      generationAtPause_ = generation;
      clock_.Delay(idlePauseMs);
      ++counts_.idlePauses;
      if (quietPauses_ < quietPausesShown) {
        ++quietPauses_;
        PublishQuiet();
      }
    }
    lastPollEndUs_ = clock_.Us();
  }

  WindowPollCounts Counts() const { return counts_; }

  // The display's refresh rate in Hz; 60 where the display does not tell.
  double RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
      return mode.refresh_rate;
    return 60;
  }

  void Present() override {
    if (!window_ || !DisplayReady()) return;
    const DisplayMemory& display = Display();
    if (display.Width() != screenW_ || display.Height() != screenH_) return;
    RenderRgb(frame_);
    const PointerState pointer = CurrentPointer();
    if (pointer.visible) DrawPointerArrow(frame_, screenW_, screenH_, pointer.x, pointer.y);
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), screenW_ * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const ScreenPlacement placed = Placement();
    const SDL_Rect target{placed.x, placed.y, placed.w, placed.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    ++counts_.presents;
    presentedGeneration_ = display.Generation();
    presentedPointer_ = pointer;
    exposed_ = false;
    lastPresentMs_ = clock_.Ms();
  }

  void PresentPicture() override {
    if (!PictureOutdated()) return;
    for (;;) {
      const uint64_t now = clock_.Ms();
      if (now - lastPresentMs_ >= presentIntervalMs) break;
      lastPumpMs_ = now;
      PumpEvents(now);
      clock_.Delay(
          static_cast<Uint32>(std::min<uint64_t>(presentIntervalMs - (now - lastPresentMs_), 4)));
    }
    Present();
    // Waiting for the picture is not the idle polling that the poll loop yields for.
    lastActivityMs_ = clock_.Ms();
    DeliverQuit();
  }

  void BeginFrames() override {
    vsyncAsked_ = renderer_ && SDL_RenderSetVSync(renderer_, 1) == 0;
    vsyncHolds_ = false;
    quickPresents_ = 0;
    lastFrameUs_ = clock_.Us();
  }

  // A frame of the running picture at the display's refresh: where the renderer's vsync holds,
  // presenting waits for it; elsewhere (Xvfb, drivers that ignore it) the frame waits for the
  // refresh interval's time. Either way the events are taken meanwhile.
  uint64_t PresentFrame() override {
    const double interval = 1e6 / RefreshRate();
    if (!vsyncHolds_) {
      for (;;) {
        const double left = interval - static_cast<double>(clock_.Us() - lastFrameUs_);
        if (left <= 0) break;
        const uint64_t now = clock_.Ms();
        lastPumpMs_ = now;
        PumpEvents(now);
        if (left >= 1500) clock_.Delay(1);
      }
    }
    const uint64_t before = clock_.Us();
    Present();
    const uint64_t after = clock_.Us();
    ++counts_.frames;
    if (vsyncAsked_) {
      // A present that waited a quarter of a frame waited for the refresh; many that return at
      // once show that the vsync does not hold here.
      if (static_cast<double>(after - before) > interval / 4) {
        vsyncHolds_ = true;
        quickPresents_ = 0;
      } else if (++quickPresents_ >= 8) {
        vsyncHolds_ = false;
      }
    }
    lastFrameUs_ = after;
    const uint64_t now = clock_.Ms();
    lastPumpMs_ = now;
    PumpEvents(now);
    // Showing frames is work, not the idle polling that the poll loop yields for.
    lastActivityMs_ = now;
    DeliverQuit();
    return now;
  }

  void EndFrames() override {
    if (renderer_ && vsyncAsked_) SDL_RenderSetVSync(renderer_, 0);
    vsyncAsked_ = vsyncHolds_ = false;
  }

  uint64_t NowMs() override { return clock_.Ms(); }

  void Sleep(uint32_t ms) override {
    const uint64_t end = clock_.Ms() + ms;
    if (PictureOutdated()) Present();
    for (;;) {
      const uint64_t now = clock_.Ms();
      lastPumpMs_ = now;
      PumpEvents(now);
      if (PictureOutdated()) Present();
      if (now >= end) break;
      clock_.Delay(static_cast<Uint32>(std::min<uint64_t>(end - now, 4)));
    }
    // Waiting on purpose is not the idle polling that the poll loop yields for.
    lastActivityMs_ = clock_.Ms();
    DeliverQuit();
  }

  void Tone(uint16_t hz) override {
    toneHz_.store(hz);
    if (hz == 0) {
      if (audio_) SDL_PauseAudioDevice(audio_, 1);
      return;
    }
    if (OpenAudio()) SDL_PauseAudioDevice(audio_, 0);
  }

  void WarpPointer(int x, int y) override {
    if (!window_) return;
    // A pointer already over that screen pixel stays where the user's hand put it.
    if (realKnown_ && realX_ == x && realY_ == y) return;
    int ox = 0, oy = 0;
    ScreenToWindow(Placement(), screenW_, screenH_, x, y, ox, oy);
    int wx = ox, wy = oy;
    OutputToWindow(ox, oy, wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
    warp_ = {true, x, y, clock_.Ms()};
  }

  void SetTitleMessage(const std::string& utf8) override {
    titleMessage_ = utf8;
    ShowTitle();
  }

  void SetTitleState(const std::string& utf8) override {
    if (utf8 == titleState_) return;
    titleState_ = utf8;
    ShowTitle();
  }

 private:
  // Without a display SDL falls back to drivers that draw nowhere; a program nobody can see
  // or close would run on for ever. They count only when asked for by name.
  static bool ShowsAnything() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current) return false;
    const std::string_view name = current;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && std::string_view(asked).find(name) != std::string_view::npos;
  }

  // "ORVANTIS – t = 3/20 T – 1 Wellenlänge", followed by a message; before the first picture
  // the program's subject instead of the instant.
  std::string Title() const {
    std::string title =
        titleState_.empty() ? std::string(lang::Tr(windowTitle)) : "ORVANTIS – " + titleState_;
    if (!titleMessage_.empty()) title += " – " + titleMessage_;
    return title;
  }

  void ShowTitle() {
    if (!window_) return;
    const Utf8Titles utf8;
    const std::string title = Title();
    SDL_SetWindowTitle(window_, title.c_str());
    SetOldStyleName(title);
  }

#ifdef ORV_WITH_X11
  // The X display and window of ours, if the window is on an X server.
  bool X11Window(::Display*& display, ::Window& window) const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
  }
#endif

  // Programs that drive the window (the window tests) read on it, as _ORVANTIS_QUIET, how often
  // the program has taken input events and how many pauses of its polling have passed since
  // anything was new (up to quietPausesShown): a program that has taken the input it was sent
  // and finished what that brought about shows a higher first number than before and the
  // largest second one.
  void PublishQuiet() {
#ifdef ORV_WITH_X11
    ::Display* x = nullptr;
    ::Window xWindow = 0;
    if (!window_ || !X11Window(x, xWindow)) return;
    if (quietAtom_ == None) quietAtom_ = XInternAtom(x, "_ORVANTIS_QUIET", False);
    const long values[2] = {static_cast<long>(pumpsWithEvents_), static_cast<long>(quietPauses_)};
    XChangeProperty(x, xWindow, quietAtom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 2);
    XFlush(x);
#endif
  }

  // SDL gives WM_NAME the locale's own encoding ("UTF-8"), which clients of the ICCCM cannot
  // read; it gets Latin-1 (STRING) or, where that is not enough, COMPOUND_TEXT. The window
  // manager's name, _NET_WM_NAME, stays SDL's UTF-8.
  void SetOldStyleName(const std::string& title) {
#ifdef ORV_WITH_X11
    ::Display* x = nullptr;
    ::Window xWindow = 0;
    if (!X11Window(x, xWindow)) return;
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty property{};
    if (Xutf8TextListToTextProperty(x, list, 1, XStdICCTextStyle, &property) < 0) return;
    XSetWMName(x, xWindow, &property);
    XFree(property.value);
    XFlush(x);
#else
    (void)title;
#endif
  }

  void DestroyWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  bool PictureOutdated() const {
    if (!window_ || !DisplayReady()) return false;
    return exposed_ || Display().Generation() != presentedGeneration_ ||
           !SamePicturePointer(CurrentPointer(), presentedPointer_);
  }

  // The placement of the screen in the renderer's output, in output pixels.
  ScreenPlacement Placement() const {
    int ow = 0, oh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return PlaceScreen(ow, oh, screenW_, screenH_, pixelAspect_);
  }

  // Window coordinates (mouse events, warps) and output pixels differ on high-density screens.
  void WindowToOutput(int wx, int wy, int& ox, int& oy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    ox = ww > 0 ? static_cast<int>(static_cast<long long>(wx) * ow / ww) : wx;
    oy = wh > 0 ? static_cast<int>(static_cast<long long>(wy) * oh / wh) : wy;
  }
  void OutputToWindow(int ox, int oy, int& wx, int& wy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    wx = ow > 0 ? static_cast<int>(static_cast<long long>(ox) * ww / ow) : ox;
    wy = oh > 0 ? static_cast<int>(static_cast<long long>(oy) * wh / oh) : oy;
  }

  // Takes the waiting events; true when there were any.
  bool PumpEvents(uint64_t now) {
    SDL_PumpEvents();
    bool any = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      // A release that follows its press too closely waits, and the events behind it with it.
      if (event.type == SDL_MOUSEBUTTONUP &&
          buttons_.ReleaseTooEarly(ButtonBit(event.button.button), now))
        break;
      if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) break;
      Handle(event, now);
      any = true;
    }
    if (any) {
      ++pumpsWithEvents_;
      quietPauses_ = 0;
      PublishQuiet();
    }
    return any;
  }

  void Handle(const SDL_Event& event, uint64_t now) {
    switch (event.type) {
      case SDL_QUIT: quitPending_ = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitPending_ = true;
        exposed_ = true;
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12) {
          if (!event.key.repeat) TakeScreenshot(now);
          break;
        }
        HandleKeyDown(event.key.keysym);
        break;
      case SDL_TEXTINPUT: HandleText(event.text.text); break;
      case SDL_MOUSEMOTION: HandleMotion(event.motion.x, event.motion.y, now); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = ButtonBit(event.button.button);
        if (bit < 0) break;
        HandleMotion(event.button.x, event.button.y, now);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          buttons_.Press(bit, now);
        } else {
          buttons_.Release(bit);
        }
        break;
      }
      default: break;
    }
  }

  static int ButtonBit(uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 0;
    if (sdlButton == SDL_BUTTON_RIGHT) return 1;
    return -1;
  }

  void HandleKeyDown(const SDL_Keysym& keysym) {
    // The keypad's + and - come once more as text; that copy is dropped.
    suppressedText_ = 0;
    const SDL_Keycode sym = keysym.sym;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT)) {
      ToggleFullscreen();
      return;
    }
    switch (sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: PushKey(key::Enter); return;
      case SDLK_ESCAPE: PushKey(key::Esc); return;
      case SDLK_BACKSPACE: PushKey(key::Backspace); return;
      case SDLK_TAB: PushKey(key::Tab); return;
      case SDLK_KP_PLUS:
        PushKey('+');
        suppressedText_ = '+';
        return;
      case SDLK_KP_MINUS:
        PushKey('-');
        suppressedText_ = '-';
        return;
      default: break;
    }
    for (const ExtendedKey& k : extendedKeys) {
      if (k.sym == sym) {
        PushExtendedKey(k.second);
        return;
      }
    }
    if (!(keysym.mod & KMOD_NUM)) {
      for (const ExtendedKey& k : keypadNavigation) {
        if (k.sym == sym) {
          PushExtendedKey(k.second);
          return;
        }
      }
    }
  }

  // F12 belongs to the window: the screen goes into the next free ORVnnnn.png, and the title
  // names the file for a few seconds. The program never sees the key.
  void TakeScreenshot(uint64_t now) {
    std::string error;
    const std::string name = SaveScreenshot(error);
    if (name.empty()) WriteErrorLine("orvantis: the screen was not saved: " + error);
    notice_ = name.empty() ? std::string(lang::Tr("Bild nicht gespeichert"))
                           : lang::Fill(lang::Tr("Bild gespeichert: {}"), {name});
    noticeUntilMs_ = now + screenshotNoticeMs;
    SetTitleMessage(notice_);
  }

  void HandleText(std::string_view utf8) {
    const char suppressed = suppressedText_;
    suppressedText_ = 0;
    if (suppressed && utf8.size() == 1 && utf8[0] == suppressed) return;
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t n =
          std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
      const std::string_view character = utf8.substr(i, n);
      i += n;
      TypeCharacter(character);
    }
  }

  void HandleMotion(int wx, int wy, uint64_t now) {
    if (!window_) return;
    int ox = 0, oy = 0, sx = 0, sy = 0;
    WindowToOutput(wx, wy, ox, oy);
    WindowToScreen(Placement(), screenW_, screenH_, ox, oy, sx, sy);
    if (warp_.pending) {
      if (sx == warp_.x && sy == warp_.y) {
        // The echo of our own warp: the driver is there already.
        warp_.pending = false;
        Remember(sx, sy);
        return;
      }
      // Motion from before the warp, reported after it: the pointer is no longer there.
      if (now - warp_.at < warpEchoMs) return;
      warp_.pending = false;
    }
    Remember(sx, sy);
    FeedPointerPosition(sx, sy);
  }

  void Remember(int sx, int sy) {
    realKnown_ = true;
    realX_ = sx;
    realY_ = sy;
  }

  // Full screen is the window manager's business; without one (kiosk and test set-ups) the X
  // server would leave the window as it is while SDL took it for the size of the desktop, and
  // the picture and the pointer's mapping would be shifted. There the window itself is made
  // borderless and as large as the display. Leaving full screen gives the window back the size
  // and place it had before.
  void ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
      SDL_Rect bounds{};
      ownFullscreen_ = !WindowManagerPresent() &&
                       SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0;
      if (ownFullscreen_) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      } else {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
    } else {
      if (ownFullscreen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        ownFullscreen_ = false;
      } else {
        SDL_SetWindowFullscreen(window_, 0);
      }
      if (windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
      }
    }
    exposed_ = true;
  }

  // True unless the window is on an X server without a window manager (no
  // _NET_SUPPORTING_WM_CHECK on the root window).
  bool WindowManagerPresent() const {
#ifdef ORV_WITH_X11
    ::Display* x = nullptr;
    ::Window xWindow = 0;
    if (!X11Window(x, xWindow)) return true;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
#else
    return true;
#endif
  }

  void DeliverQuit() {
    if (!quitPending_ || quitting_) return;
    quitPending_ = false;
    quitting_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{quitting_};
    RequestQuit();
  }

  bool OpenAudio() {
    if (audioTried_) return audio_ != 0;
    audioTried_ = true;
    // Without a sound device the program is silent and goes on.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = audioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlBackend::FillAudio;
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    return audio_ != 0;
  }

  // The loudspeaker's square wave, on SDL's audio thread.
  static void FillAudio(void* self, Uint8* stream, int len) {
    auto* backend = static_cast<SdlBackend*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = len / 2;
    const uint32_t hz = backend->toneHz_.load();
    if (hz == 0 || hz >= audioRate / 2) {
      std::memset(stream, 0, static_cast<std::size_t>(len));
      return;
    }
    const double step = static_cast<double>(hz) / audioRate;
    double phase = backend->phase_;
    for (int i = 0; i < count; ++i) {
      samples[i] = phase < 0.5 ? toneAmplitude : static_cast<int16_t>(-toneAmplitude);
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
    }
    backend->phase_ = phase;
  }

  Options options_;
  bool fullscreen_;
  SdlClock sdlClock_;
  WindowClock& clock_;
  int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;
  bool ownFullscreen_ = false;
  bool videoStarted_ = false, audioStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  double pixelAspect_ = 1.0;
  std::vector<uint32_t> frame_;
  std::string titleMessage_;
  std::string titleState_;
  std::string notice_;
  uint64_t noticeUntilMs_ = 0;

  // What the window shows and what the polls last saw.
  bool exposed_ = false;
  uint64_t presentedGeneration_ = ~uint64_t{0};
  PointerState presentedPointer_;
  uint64_t lastPresentMs_ = 0;
  uint64_t lastPumpMs_ = ~uint64_t{0};
  uint64_t seenGeneration_ = ~uint64_t{0};
  PointerState seenPointer_;
  uint64_t lastActivityMs_ = 0;
  int quietPolls_ = 0;
  uint64_t lastPollEndUs_ = 0;
  uint64_t generationAtPause_ = ~uint64_t{0};
  uint64_t pumpsWithEvents_ = 0;
  int quietPauses_ = 0;
#ifdef ORV_WITH_X11
  Atom quietAtom_ = None;
#endif
  WindowPollCounts counts_;
  // The running picture's frames: whether the renderer was asked to wait for the refresh and
  // whether it does, and when the last frame was shown.
  bool vsyncAsked_ = false, vsyncHolds_ = false;
  int quickPresents_ = 0;
  uint64_t lastFrameUs_ = 0;

  // The real pointer: our last warp until its echo arrives, the last screen pixel it was seen
  // at, and the buttons.
  struct {
    bool pending = false;
    int x = 0, y = 0;
    uint64_t at = 0;
  } warp_;
  bool realKnown_ = false;
  int realX_ = 0, realY_ = 0;
  MouseButtons buttons_;

  char suppressedText_ = 0;
  bool quitPending_ = false, quitting_ = false;

  bool audioTried_ = false;
  SDL_AudioDeviceID audio_ = 0;
  std::atomic<uint32_t> toneHz_{0};
  double phase_ = 0.0;
};

}  // namespace

namespace {

// The height of the shown screen at a whole factor across.
int ShownHeight(int factor, int screenH, double pixelAspect) {
  return static_cast<int>(std::lround(factor * screenH / pixelAspect));
}

// floor(a / b) for b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The first window pixel of screen pixel s along one axis (ceil(s · shown / screen)).
long long FirstWindowPixel(long long s, int shown, int screen) {
  return (s * shown + screen - 1) / screen;
}

}  // namespace

ScreenPlacement PlaceScreen(int surfaceW, int surfaceH, int screenW, int screenH,
                            double pixelAspect) {
  ScreenPlacement placed;
  if (surfaceW <= 0 || surfaceH <= 0 || screenW <= 0 || screenH <= 0 || !(pixelAspect > 0))
    return placed;
  int factor = surfaceW / screenW;
  while (factor >= 1 && ShownHeight(factor, screenH, pixelAspect) > surfaceH) --factor;
  if (factor >= 1) {
    placed.w = factor * screenW;
    placed.h = ShownHeight(factor, screenH, pixelAspect);
  } else {
    const double shape = screenW * pixelAspect / screenH;  // width over height as shown
    if (surfaceW <= surfaceH * shape) {
      placed.w = surfaceW;
      placed.h = std::max(1, static_cast<int>(std::lround(surfaceW / shape)));
    } else {
      placed.h = surfaceH;
      placed.w = std::max(1, static_cast<int>(std::lround(surfaceH * shape)));
    }
  }
  placed.x = (surfaceW - placed.w) / 2;
  placed.y = (surfaceH - placed.h) / 2;
  return placed;
}

void WindowToScreen(const ScreenPlacement& placed, int screenW, int screenH, int wx, int wy,
                    int& sx, int& sy) {
  if (placed.w <= 0 || placed.h <= 0) {
    sx = sy = 0;
    return;
  }
  sx = static_cast<int>(std::clamp<long long>(
      FloorDiv(static_cast<long long>(wx - placed.x) * screenW, placed.w), 0, screenW - 1));
  sy = static_cast<int>(std::clamp<long long>(
      FloorDiv(static_cast<long long>(wy - placed.y) * screenH, placed.h), 0, screenH - 1));
}

void ScreenToWindow(const ScreenPlacement& placed, int screenW, int screenH, int sx, int sy,
                    int& wx, int& wy) {
  if (screenW <= 0 || screenH <= 0) {
    wx = wy = 0;
    return;
  }
  // The middle of the window pixels that show the screen pixel (at least one when the screen
  // is shown at its size or larger).
  const auto middle = [](long long s, int shown, int screen) {
    const long long first = FirstWindowPixel(s, shown, screen);
    const long long last = std::max(first, FirstWindowPixel(s + 1, shown, screen) - 1);
    return static_cast<int>((first + last) / 2);
  };
  wx = placed.x + middle(sx, placed.w, screenW);
  wy = placed.y + middle(sy, placed.h, screenH);
}

int DefaultWindowScale(int usableW, int usableH, int screenW, int screenH, double pixelAspect) {
  // Room for a window frame and a title bar besides the doubled screen.
  constexpr int frameW = 16, frameH = 48;
  return usableW >= 2 * screenW + frameW && usableH >= ShownHeight(2, screenH, pixelAspect) + frameH
             ? 2
             : 1;
}

WindowPollCounts PollCounts(const Backend& backend) {
  const auto* window = dynamic_cast<const SdlBackend*>(&backend);
  return window ? window->Counts() : WindowPollCounts{};
}

namespace {

std::unique_ptr<Backend> StartSdlBackend(const Options& options, std::string& error,
                                         WindowClock* clock) {
  // The program's own handlers of SIGINT and SIGTERM end it as closing the window does.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Sharp pixels at every scale, and a click that brings the window forward counts as well.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlBackend>(options, clock);
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error) {
  return StartSdlBackend(options, error, nullptr);
}

std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error,
                                          WindowClock& clock) {
  return StartSdlBackend(options, error, &clock);
}

}  // namespace platform
