// The window backend on SDL's dummy video driver: SDL events go in, DOS keys and the driver's
// pointer come out; the placement of the screen in the window; the pointer drawn over it. The
// backend's time is a clock of the test's that moves only when the test or the backend's own
// pauses move it, so that no case depends on how fast the machine is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"
#include "window/sdl_backend.h"

namespace {

using namespace platform;

std::vector<int> TakeKeys() {
  std::vector<int> keys;
  while (KeysWaiting() > 0) keys.push_back(ReadKey());
  return keys;
}

SDL_Event KeyDown(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Button(bool down, uint8_t button, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// A clock that stands still until it is moved on; the backend's pauses move it by their length.
class TestClock : public WindowClock {
 public:
  uint64_t Ms() override { return us / 1000; }
  uint64_t Us() override { return us; }
  void Delay(uint32_t ms) override { us += uint64_t{ms} * 1000; }
  void Advance(uint64_t microseconds) { us += microseconds; }
  uint64_t us = 1000000;
};

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Options options;
    options.scale = 2;
    std::string error;
    backend = CreateSdlBackend(options, error, clock);
    ASSERT_TRUE(backend) << error;
    SetBackend(backend.get());
    SetMouseDriverInstalled(true);
    SetAdapter(Adapter::Vga);
    int16_t driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_TRUE(GraphicsActive()) << GraphErrorMsg(GraphResult());
    FlushKeyboardBuffer();
    Mouse(0);
    Mouse(1);
    // The dummy driver's own events of the new window (shown, entered) are taken first.
    Pump();
  }
  void TearDown() override {
    FlushKeyboardBuffer();
    CloseGraph();
    SetQuitHandler(nullptr);
    SetBackend(nullptr);
    backend.reset();
  }
  static MouseRegs Mouse(uint16_t fn, uint16_t cx = 0, uint16_t dx = 0) {
    MouseRegs regs{fn, 0, cx, dx};
    MouseInterrupt(regs);
    return regs;
  }
  // A waiting poll takes the events at once, whatever the clock says.
  void Pump() { backend->Poll(true); }
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 10000; ++id)
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
  }
  // A poll of a loop that does nothing else takes this long.
  void PollAsATightLoop() {
    clock.Advance(tightPollUs);
    backend->Poll(false);
  }
  static constexpr uint64_t tightPollUs = 20;
  TestClock clock;
  std::unique_ptr<Backend> backend;
};

// F12 is the window's own screenshot key (tests/e2e/window_tools_f12.sh) and never reaches the
// program.
TEST_F(WindowBackendTest, KeysArriveAsDosCodes) {
  constexpr int Ext = -1;  // stands for the 0 that leads an extended key
  struct Case {
    const char* name;
    SDL_Keycode sym;
    uint16_t mod;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {13}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Up", SDLK_UP, KMOD_NONE, {Ext, 72}},
      {"Down", SDLK_DOWN, KMOD_NONE, {Ext, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, {Ext, 75}},
      {"Right", SDLK_RIGHT, KMOD_NONE, {Ext, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, {Ext, 71}},
      {"End", SDLK_END, KMOD_NONE, {Ext, 79}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {Ext, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {Ext, 81}},
      {"Ins", SDLK_INSERT, KMOD_NONE, {Ext, 82}},
      {"Del", SDLK_DELETE, KMOD_NONE, {Ext, 83}},
      {"F1", SDLK_F1, KMOD_NONE, {Ext, 59}},
      {"F10", SDLK_F10, KMOD_NONE, {Ext, 68}},
      {"F11", SDLK_F11, KMOD_NONE, {Ext, 133}},
      {"keypad 8 without NumLock", SDLK_KP_8, KMOD_NONE, {Ext, 72}},
      {"keypad 3 without NumLock", SDLK_KP_3, KMOD_NONE, {Ext, 81}},
      {"keypad 8 with NumLock (its text types it)", SDLK_KP_8, KMOD_NUM, {}},
      {"a letter (its text types it)", SDLK_a, KMOD_NONE, {}},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
  };
  for (const Case& c : cases) {
    Push(KeyDown(c.sym, c.mod));
    Pump();
    std::vector<int> expected = c.codes;
    for (int& code : expected)
      if (code == Ext) code = 0;
    EXPECT_EQ(TakeKeys(), expected) << c.name;
  }
}

TEST_F(WindowBackendTest, TextArrivesInTheIbmCharacterSet) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"+", {'+'}},
      {"-", {'-'}},
      {" ", {' '}},
      {"ä", {0x84}},
      {"ß", {0xE1}},
      {"Ü", {0x9A}},
      {"ab", {'a', 'b'}},
      {"?", {'?'}},
      {"€", {}},  // not in the IBM set:
                  // nothing is typed
      {"x€y", {'x', 'y'}},
  };
  for (const Case& c : cases) {
    Push(Text(c.utf8));
    Pump();
    EXPECT_EQ(TakeKeys(), c.codes) << c.utf8;
  }
}

TEST_F(WindowBackendTest, PlusAndMinusComeOnceFromEitherKeyboard) {
  // The keypad sends a key and the same character as text; the main keyboard's text follows a
  // key that types nothing itself.
  Push(KeyDown(SDLK_KP_PLUS));
  Push(Text("+"));
  Push(KeyDown(SDLK_KP_MINUS, KMOD_NUM));
  Push(Text("-"));
  Push(KeyDown(SDLK_PLUS));
  Push(Text("+"));
  Push(KeyDown(SDLK_MINUS));
  Push(Text("-"));
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<int>{'+', '-', '+', '-'}));

  // A keypad key whose text never comes does not swallow the next key's text.
  Push(KeyDown(SDLK_KP_PLUS));
  Push(KeyDown(SDLK_EQUALS, KMOD_LSHIFT));
  Push(Text("+"));
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<int>{'+', '+'}));
}

TEST_F(WindowBackendTest, AltEnterTogglesFullscreenWithoutTypingEnter) {
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  Push(KeyDown(SDLK_RETURN, KMOD_LALT));
  Pump();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  Push(KeyDown(SDLK_KP_ENTER, KMOD_RALT));
  Pump();
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(WindowBackendTest, PointerAndButtonsMapThroughTheScale) {
  // The window is 1280 x 960 at scale 2: every screen pixel is two window pixels wide.
  Push(Motion(201, 101));
  Pump();
  EXPECT_EQ(CurrentPointer().x, 100);
  EXPECT_EQ(CurrentPointer().y, 50);

  struct Case {
    bool down;
    uint8_t button;
    uint16_t buttons;
  };
  const Case presses[] = {{true, SDL_BUTTON_LEFT, 1},
                          {true, SDL_BUTTON_RIGHT, 3},
                          {true, SDL_BUTTON_MIDDLE, 3},
                          {false, SDL_BUTTON_LEFT, 2},
                          {false, SDL_BUTTON_RIGHT, 0}};
  for (const Case& c : presses) {
    Push(Button(c.down, c.button, 1279, 959));
    Pump();
    clock.Advance(35000);  // past the shortest press
    const MouseRegs state = Mouse(3);
    EXPECT_EQ(state.bx, c.buttons);
    EXPECT_EQ(state.cx, 639);
    EXPECT_EQ(state.dx, 479);
  }
}

TEST_F(WindowBackendTest, AQuickClickIsSeenByTheNextPoll) {
  Push(Button(true, SDL_BUTTON_LEFT, 400, 400));
  Push(Button(false, SDL_BUTTON_LEFT, 400, 400));
  Push(KeyDown(SDLK_ESCAPE));
  Pump();
  EXPECT_EQ(Mouse(3).bx, 1);
  Pump();
  EXPECT_EQ(Mouse(3).bx, 1);
  EXPECT_EQ(KeysWaiting(), 0);
  clock.Advance(40000);
  Pump();
  EXPECT_EQ(Mouse(3).bx, 0);
  // The key behind the release waited with it and is not lost.
  EXPECT_EQ(TakeKeys(), (std::vector<int>{27}));
}

// A click stays down until the program has read the buttons twice, even when its shortest
// press is long over, as a program held up by a busy machine reads them late: the main loop
// looks at the buttons twice in a pass and acts on the second look, which must see the click
// that the first one saw. One that never reads them gets the release, and the events behind
// it, after a second.
TEST_F(WindowBackendTest, AClickStaysDownUntilTheProgramHasReadItTwice) {
  Push(Button(true, SDL_BUTTON_LEFT, 400, 400));
  Push(Button(false, SDL_BUTTON_LEFT, 400, 400));
  Push(KeyDown(SDLK_ESCAPE));
  Pump();
  clock.Advance(40000);
  Pump();
  EXPECT_EQ(CurrentPointer().buttons, 1);
  EXPECT_EQ(Mouse(3).bx, 1);
  clock.Advance(1000);
  EXPECT_EQ(Mouse(3).bx, 1);
  clock.Advance(1000);
  EXPECT_EQ(Mouse(3).bx, 0);
  EXPECT_EQ(TakeKeys(), (std::vector<int>{27}));

  Push(Button(true, SDL_BUTTON_LEFT, 400, 400));
  Push(Button(false, SDL_BUTTON_LEFT, 400, 400));
  Pump();
  clock.Advance(999000);
  Pump();
  EXPECT_EQ(CurrentPointer().buttons, 1);
  clock.Advance(1000);
  Pump();
  EXPECT_EQ(CurrentPointer().buttons, 0);
}

TEST_F(WindowBackendTest, AWarpIsNotUndoneByMotionReportedAfterIt) {
  Push(Motion(20, 20));
  Pump();
  ASSERT_EQ(CurrentPointer().x, 10);
  // Keyboard navigation moves the pointer twice in a row. On X11 the motion events that echo
  // the warps come back from the server later, after both warps, together with the motion
  // the user's hand made before them.
  Mouse(4, 300, 200);
  Mouse(4, 100, 400);
  SDL_FlushEvent(SDL_MOUSEMOTION);
  Push(Motion(60, 60));
  Push(Motion(601, 401));
  Pump();
  EXPECT_EQ(CurrentPointer().x, 100);
  EXPECT_EQ(CurrentPointer().y, 400);
  // Once the echo of the last warp has come, the hand moves the pointer again.
  Push(Motion(201, 801));
  Push(Motion(1000, 10));
  Pump();
  EXPECT_EQ(CurrentPointer().x, 500);
  EXPECT_EQ(CurrentPointer().y, 5);
}

TEST_F(WindowBackendTest, ClosingTheWindowRequestsTheStopOnce) {
  int requests = 0;
  SetQuitHandler([&] { ++requests; });
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Pump();
  EXPECT_EQ(requests, 1);
  // A stop that ends the program leaves the poll by the run time's halt.
  SetQuitHandler([] { Halt(0); });
  Push(quit);
  EXPECT_THROW(Pump(), ProgramHalt);
}

// The frames of a running film are each shown, and each stands for one presentation interval
// before the next replaces it.
TEST_F(WindowBackendTest, EachFrameOfAFilmIsPresentedForAnInterval) {
  Display().Clear();
  backend->Present();
  uint64_t shown = backend->NowMs();
  for (int frame = 1; frame <= 4; ++frame) {
    Display().SetPixel(frame, 0, frame);
    backend->PresentPicture();
    const uint64_t now = backend->NowMs();
    EXPECT_GE(now - shown, 16u) << frame;
    shown = now;
  }
}

// A loop that does nothing but poll gives the processor away, even when it lays a bar on the
// screen and takes it off again between its polls, as the text dialog does while a button is
// held beside its buttons. A loop that works between its polls and draws is never held up.
TEST_F(WindowBackendTest, OnlyLoopsThatDoNothingButPollPause) {
  const auto bar = [] {
    SetWriteMode(XORPut);
    Line(100, 200, 108, 200);
  };
  // Some half a millisecond of computing, as a step of a picture takes at least.
  const auto work = [this] { clock.Advance(500); };
  struct Case {
    const char* loop;
    bool drawsBar;
    bool works;
    bool pauses;
  };
  const Case cases[] = {
      {"polls only", false, false, true},
      {"lays a bar on and off between polls", true, false, true},
      {"draws after some work", true, true, false},
  };
  SetColor(15);
  Push(Button(true, SDL_BUTTON_LEFT, 40, 40));
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    const uint64_t pausesBefore = PollCounts(*backend).idlePauses;
    const uint64_t start = backend->NowMs();
    // The clock only ends a loop that never pauses; what counts are the pauses taken.
    while (PollCounts(*backend).idlePauses - pausesBefore < 3 && backend->NowMs() - start < 300) {
      if (c.works) work();
      if (c.drawsBar) bar();
      PollAsATightLoop();
      if (c.drawsBar) bar();
      PollAsATightLoop();
    }
    EXPECT_EQ(PollCounts(*backend).idlePauses - pausesBefore >= 3, c.pauses);
  }
  EXPECT_EQ(Mouse(3).bx, 1);
}

// A quiet loop shows a change that stands, such as the cursor's blink, after its next pause;
// a bar that it lays on and takes off between its polls is shown only now and then.
TEST_F(WindowBackendTest, AQuietLoopShowsTheBlinkButNotEveryFlicker) {
  const auto bar = [] {
    SetWriteMode(XORPut);
    Line(100, 200, 108, 200);
  };
  const auto counts = [this] { return PollCounts(*backend); };
  // Polls until the backend has paused `pauses` times more or shown the picture once more.
  const auto pollQuietly = [&](uint64_t pauses, bool flicker) {
    const WindowPollCounts before = counts();
    const uint64_t start = backend->NowMs();
    while (counts().idlePauses - before.idlePauses < pauses && backend->NowMs() - start < 3000) {
      if (flicker) bar();
      PollAsATightLoop();
      if (flicker) bar();
      PollAsATightLoop();
      if (!flicker && counts().presents != before.presents) break;
    }
  };
  SetColor(15);
  Display().Clear();
  backend->Present();
  pollQuietly(6, false);

  bar();
  const WindowPollCounts beforeBlink = counts();
  pollQuietly(3, false);
  EXPECT_EQ(counts().presents, beforeBlink.presents + 1);
  EXPECT_LE(counts().idlePauses - beforeBlink.idlePauses, 2u);

  const WindowPollCounts beforeFlicker = counts();
  const uint64_t start = backend->NowMs();
  pollQuietly(100, true);
  const uint64_t elapsed = backend->NowMs() - start;
  ASSERT_GE(elapsed, 500u);
  EXPECT_GE(counts().presents - beforeFlicker.presents, 1u);
  EXPECT_LE(counts().presents - beforeFlicker.presents, elapsed / 250 + 1) << elapsed << " ms";
}

TEST_F(WindowBackendTest, ThePointerNeverEntersDisplayMemory) {
  Display().Clear();
  Push(Motion(100, 100));
  Pump();
  ASSERT_TRUE(CurrentPointer().visible);
  backend->Present();
  for (int y = 50; y < 70; ++y)
    for (int x = 50; x < 62; ++x) ASSERT_EQ(Display().GetPixel(x, y), 0) << x << "," << y;
}

TEST(WindowBackendStart, NoDisplayGivesTheReason) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-display");
  std::string error;
  auto backend = CreateSdlBackend(Options{}, error);
  ASSERT_TRUE(backend) << error;
  std::string reason;
  EXPECT_FALSE(backend->OpenScreen(640, 480, reason));
  EXPECT_FALSE(reason.empty());
  // A missing sound device leaves the program silent, not stopped.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-sound");
  backend->Tone(440);
  backend->Tone(0);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

TEST(ScreenPlacement, WholeFactorsCentredAndShrunkKeepingTheShape) {
  struct Case {
    int surfaceW, surfaceH, screenW, screenH;
    double pixelAspect;
    ScreenPlacement placed;
  };
  const Case cases[] = {
      {640, 480, 640, 480, 1.0, {0, 0, 640, 480}},
      {1280, 960, 640, 480, 1.0, {0, 0, 1280, 960}},
      {1400, 1000, 640, 480, 1.0, {60, 20, 1280, 960}},
      {1920, 1080, 640, 480, 1.0, {320, 60, 1280, 960}},  // fullscreen: factor 2, bars round
      {1279, 960, 640, 480, 1.0, {319, 240, 640, 480}},   // one pixel short of 2: factor 1
      {320, 480, 640, 480, 1.0, {0, 120, 320, 240}},      // narrower than the screen
      {640, 200, 640, 480, 1.0, {186, 0, 267, 200}},      // lower than the screen
      // EGA's and Hercules' pixels were higher than wide: the picture keeps the monitor's shape.
      {1280, 960, 640, 350, 0.775, {0, 28, 1280, 903}},
      {1440, 928, 720, 348, 0.75, {0, 0, 1440, 928}},
      {1600, 900, 720, 348, 0.75, {440, 218, 720, 464}},
      {0, 0, 640, 480, 1.0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenPlacement p =
        PlaceScreen(c.surfaceW, c.surfaceH, c.screenW, c.screenH, c.pixelAspect);
    const std::string where = std::to_string(c.surfaceW) + "x" + std::to_string(c.surfaceH) +
                              " for " + std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
    EXPECT_EQ(p.x, c.placed.x) << where;
    EXPECT_EQ(p.y, c.placed.y) << where;
    EXPECT_EQ(p.w, c.placed.w) << where;
    EXPECT_EQ(p.h, c.placed.h) << where;
  }
}

TEST(ScreenPlacement, EveryScreenPixelMapsToTheWindowAndBack) {
  struct Screen {
    int w, h;
    double pixelAspect;
  };
  for (const Screen screen :
       {Screen{640, 480, 1.0}, Screen{640, 350, 0.775}, Screen{720, 348, 0.75}}) {
    for (int factor = 1; factor <= 3; ++factor) {
      const ScreenPlacement placed = PlaceScreen(screen.w * factor + 37, screen.h * factor * 2,
                                                 screen.w, screen.h, screen.pixelAspect);
      ASSERT_EQ(placed.w, screen.w * factor);
      for (int s = 0; s < screen.w; ++s) {
        int wx = 0, wy = 0, sx = -1, sy = -1;
        ScreenToWindow(placed, screen.w, screen.h, s, s % screen.h, wx, wy);
        WindowToScreen(placed, screen.w, screen.h, wx, wy, sx, sy);
        ASSERT_EQ(sx, s) << screen.w << "x" << screen.h << " factor " << factor;
        ASSERT_EQ(sy, s % screen.h) << screen.w << "x" << screen.h << " factor " << factor;
      }
    }
  }
  // The bars around the picture belong to the nearest edge of the screen.
  const ScreenPlacement placed = PlaceScreen(1400, 1000, 640, 480);
  int sx = -1, sy = -1;
  WindowToScreen(placed, 640, 480, 0, 0, sx, sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  WindowToScreen(placed, 640, 480, 59, 19, sx, sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  WindowToScreen(placed, 640, 480, 1399, 999, sx, sy);
  EXPECT_EQ(sx, 639);
  EXPECT_EQ(sy, 479);
}

TEST(ScreenPlacement, FitFillsTheWindowKeepingTheShapeAndEnlargesSharplyFirst) {
  struct Case {
    int surfaceW, surfaceH, screenW, screenH;
    double pixelAspect;
    ScreenPlacement placed;
    int sharpFactor;  // 0: a whole factor, shown as it is
  };
  const Case cases[] = {
      {1024, 768, 640, 480, 1.0, {0, 0, 1024, 768}, 1},  // a projector, full height
      {800, 600, 640, 480, 1.0, {0, 0, 800, 600}, 1},
      {320, 240, 640, 480, 1.0, {0, 0, 320, 240}, 1},        // smaller: shrunk, never cut off
      {1920, 1080, 640, 480, 1.0, {240, 0, 1440, 1080}, 2},  // twice sharp, then smoothly
      {1280, 960, 640, 480, 1.0, {0, 0, 1280, 960}, 0},
      {1024, 768, 640, 350, 0.775, {0, 22, 1024, 723}, 1},  // EGA keeps the monitor's shape
  };
  for (const Case& c : cases) {
    const ScreenPlacement p =
        PlaceScreen(c.surfaceW, c.surfaceH, c.screenW, c.screenH, c.pixelAspect, true);
    const std::string where = std::to_string(c.surfaceW) + "x" + std::to_string(c.surfaceH) +
                              " for " + std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
    EXPECT_EQ(p.x, c.placed.x) << where;
    EXPECT_EQ(p.y, c.placed.y) << where;
    EXPECT_EQ(p.w, c.placed.w) << where;
    EXPECT_EQ(p.h, c.placed.h) << where;
    EXPECT_EQ(SharpFactor(p, c.screenW, c.screenH), c.sharpFactor) << where;
  }
}

TEST(ScreenPlacement, TheMouseFollowsAFittedPicture) {
  // Enlarged: every screen pixel is reached and found again.
  for (const auto& [w, h] : {std::pair{1024, 768}, {800, 600}, {1920, 1080}}) {
    const ScreenPlacement placed = PlaceScreen(w, h, 640, 480, 1.0, true);
    for (int s = 0; s < 640; ++s) {
      int wx = 0, wy = 0, sx = -1, sy = -1;
      ScreenToWindow(placed, 640, 480, s, s % 480, wx, wy);
      EXPECT_GE(wx, placed.x);
      EXPECT_LT(wx, placed.x + placed.w);
      WindowToScreen(placed, 640, 480, wx, wy, sx, sy);
      ASSERT_EQ(sx, s) << w << "x" << h;
      ASSERT_EQ(sy, s % 480) << w << "x" << h;
    }
  }
  // Shrunk: every window pixel stands for a screen pixel that leads back to it.
  const ScreenPlacement placed = PlaceScreen(320, 240, 640, 480, 1.0, true);
  for (int w = 0; w < 320; ++w) {
    int sx = -1, sy = -1, wx = -1, wy = -1;
    WindowToScreen(placed, 640, 480, w, w % 240, sx, sy);
    ScreenToWindow(placed, 640, 480, sx, sy, wx, wy);
    ASSERT_EQ(wx, w);
    ASSERT_EQ(wy, w % 240);
  }
  int sx = -1, sy = -1;
  WindowToScreen(placed, 640, 480, 319, 239, sx, sy);
  EXPECT_EQ(sx, 638);
  EXPECT_EQ(sy, 478);
}

TEST(ScreenPlacement, DefaultScaleIsTwoOnlyWhenTheDesktopHasRoom) {
  struct Case {
    int usableW, usableH, screenW, screenH;
    double pixelAspect;
    int scale;
  };
  const Case cases[] = {
      {1920, 1050, 640, 480, 1.0, 2}, {1600, 1200, 640, 480, 1.0, 2},
      {1280, 1024, 640, 480, 1.0, 1},  // no room for the frame
      {1366, 768, 640, 480, 1.0, 1},  {1600, 1000, 720, 348, 0.75, 2},
      {1600, 900, 720, 348, 0.75, 1},  // doubled and at the monitor's shape it is 928 high
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultWindowScale(c.usableW, c.usableH, c.screenW, c.screenH, c.pixelAspect),
              c.scale)
        << c.usableW << "x" << c.usableH;
}

TEST(PointerArrow, DrawnWithItsTipAtThePointAndClippedAtTheEdges) {
  const int w = 40, h = 30;
  std::vector<uint32_t> frame(w * h, 0x123456u);
  DrawPointerArrow(frame, w, h, 5, 5);
  EXPECT_EQ(frame[5 * w + 5], 0x000000u);  // the tip is the outline
  EXPECT_EQ(frame[7 * w + 6], 0xFFFFFFu);  // the inside is white
  EXPECT_EQ(frame[4 * w + 5], 0x123456u);  // nothing above the tip
  EXPECT_EQ(frame[5 * w + 4], 0x123456u);  // nor left of it
  // At the corners nothing is written outside the frame (the sanitizer build would see it).
  for (const auto& [x, y] : {std::pair{w - 1, h - 1}, std::pair{-5, -5}, std::pair{w, h}})
    DrawPointerArrow(frame, w, h, x, y);
  EXPECT_EQ(frame[(h - 1) * w + (w - 1)], 0x000000u);
}

}  // namespace
