#ifdef __EMSCRIPTEN__
#include "backends/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "backends/input_feed.h"
#include "backends/pointer_overlay.h"
#include "formats/json.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"

// The page's side of the backend lives in web/page.js (Module.orv...). These are the calls
// into it; orv_web_yield and orv_web_sleep return only after the browser has had its turn.

// clang-format off
EM_JS(int, orv_web_take_event, (int* out), {
  var queue = Module.orvEvents;
  if (!queue || queue.length === 0) return 0;
  var e = queue.shift();
  for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
  return 1;
});
EM_JS(int, orv_web_open_screen, (int width, int height, double pixelAspect), {
  return Module.orvOpenScreen ? Module.orvOpenScreen(width, height, pixelAspect) : 0;
});
EM_JS(void, orv_web_close_screen, (), {
  if (Module.orvCloseScreen) Module.orvCloseScreen();
});
EM_JS(void, orv_web_present, (const unsigned char* rgba, int width, int height), {
  if (Module.orvPresent) Module.orvPresent(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, orv_web_tone, (int hz), {
  if (Module.orvTone) Module.orvTone(hz);
});
EM_JS(void, orv_web_title, (const char* utf8), {
  if (Module.orvTitle) Module.orvTitle(UTF8ToString(utf8));
});
// What the screen says, for the page's screen-reader text: 1 the status line, 2 the picture,
// 3 the open menu (its entries one a line, none when no menu is open) with the highlighted one.
EM_JS(void, orv_web_said, (int kind, const char* utf8, int highlighted), {
  if (Module.orvSaid) Module.orvSaid(kind, UTF8ToString(utf8), highlighted);
});
// The page brings the films it keeps in IndexedDB and not yet in memory that match a name or
// pattern; the program waits until they are there.
EM_JS(void, orv_web_files_wanted, (const char* pattern), {
  // Coming back from the wait: the sleep ends here, whatever the page holds by now.
  if (Asyncify.state === Asyncify.State.Rewinding) { Asyncify.handleSleep(function() {}); return; }
  var loading = Module.orvFilesWanted ? Module.orvFilesWanted(UTF8ToString(pattern)) : null;
  if (!loading) return;
  Asyncify.handleSleep(function(wakeUp) { loading.then(wakeUp, wakeUp); });
});
EM_JS(void, orv_web_yield, (), {
  Asyncify.handleSleep(function(wakeUp) {
    if (Module.orvYield) Module.orvYield(wakeUp); else setTimeout(wakeUp, 0);
  });
});
// The running picture: one frame waits for the browser's next animation frame, and the page
// hears when a run of frames begins and ends (its "Lauf" button).
EM_JS(void, orv_web_frame, (), {
  Asyncify.handleSleep(function(wakeUp) { requestAnimationFrame(function() { wakeUp(); }); });
});
EM_JS(void, orv_web_running, (int on), {
  if (Module.orvRunning) Module.orvRunning(on);
});
EM_JS(void, orv_web_sleep, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); });
});
EM_JS(void, orv_web_snapshot, (const unsigned char* rgba, int width, int height), {
  if (Module.orvSnapshot) Module.orvSnapshot(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, orv_web_take_request, (), {
  return Module.orvTakeRequest ? Module.orvTakeRequest() : 0;
});
EM_JS(void, orv_web_answer, (int kind, const char* utf8), {
  if (Module.orvAnswer) Module.orvAnswer(kind, UTF8ToString(utf8));
});
EM_JS(void, orv_web_status, (int idle, int x, int y, int visible, int buttons, double generation,
                             double polls, double quietPolls, double quietMs, int backendEvents), {
  Module.orvStatus = {idle: !!idle, pointerX: x, pointerY: y, pointerVisible: !!visible,
                      buttons: buttons, generation: generation, polls: polls,
                      quietPolls: quietPolls, quietMs: quietMs, backendEvents: backendEvents,
                      pendingEvents: Module.orvEvents ? Module.orvEvents.length : 0};
});
// The language in force, as its code ("de", "en"): the page shows its own texts in it.
EM_JS(void, orv_web_language, (const char* code), {
  if (Module.orvLanguage) Module.orvLanguage(UTF8ToString(code));
});
// clang-format on

namespace platform {

namespace {

// 0xRRGGBB pixels as the canvas takes them: R, G, B and an opaque alpha.
void ToRgba(const std::vector<uint32_t>& rgb, std::vector<uint8_t>& rgba) {
  rgba.resize(rgb.size() * 4);
  uint8_t* out = rgba.data();
  for (const uint32_t c : rgb) {
    *out++ = static_cast<uint8_t>(c >> 16);
    *out++ = static_cast<uint8_t>(c >> 8);
    *out++ = static_cast<uint8_t>(c);
    *out++ = 255;
  }
}

// What the page sends (web/page.js, Module.orvEvents): [kind, a, b, 0].
enum EventKind : int {
  evText = 1,      // a: a Unicode code point typed
  evPlain = 2,     // a: a DOS key code of its own (Enter, ESC, Backspace, Tab)
  evExtended = 3,  // a: the second code of an extended key
  evMoveTo = 5,    // a, b: the mouse or a finger is over screen pixel (a, b)
  evDown = 6,      // a: button 0 left, 1 right
  evUp = 7,
  evUpAll = 8,    // the page lost the focus: every button counts as released
  evTouchAt = 9,  // a, b: a finger or a pen is on screen pixel (a, b), where the pointer goes
};

// What the page asks (Module.orvTakeRequest): the state dump as JSON, and the screen through
// the palette without the pointer (F12).
constexpr int requestDump = 1;
constexpr int requestSnapshot = 2;

// The picture is shown at most this often while the program draws.
constexpr uint64_t presentIntervalMs = 16;
// A move of the hand's pointer farther than this many screen pixels in one event is a jump
// (a pen on a whiteboard, a remote desktop), not a hand moving the mouse.
constexpr int pointerJumpPixels = 64;
// The program computes at most this long before the browser gets its turn.
constexpr uint64_t workSliceMs = 10;
// Polls closer together than this come from a loop that only polls.
constexpr double densePollGapMs = 0.05;

struct WebEvent {
  int kind, a, b;
};

class WebBackend : public Backend {
 public:
  WebBackend() { startMs_ = emscripten_get_now(); }

  ~WebBackend() override { Tone(0); }

  bool OpenScreen(int width, int height, std::string& error) override {
    // The pixels of the EGA and Hercules modes were higher than wide on the DOS version's monitor:
    // the page stretches them by the mode's aspect ratio, as the window does.
    uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(xasp, yasp);
    const double pixelAspect = xasp > 0 && yasp > 0 ? static_cast<double>(xasp) / yasp : 1.0;
    if (!orv_web_open_screen(width, height, pixelAspect)) {
      error = "the page has no canvas";
      return false;
    }
    screenW_ = width;
    screenH_ = height;
    frame_.assign(static_cast<std::size_t>(width) * height, 0);
    rgba_.assign(frame_.size() * 4, 0);
    presentedGeneration_ = ~uint64_t{0};
    return true;
  }

  void CloseScreen() override {
    screenW_ = screenH_ = 0;
    orv_web_close_screen();
  }

  void Poll(bool waiting) override {
    ++polls_;
    // Polls that follow one another closely come from a loop that does nothing else.
    const double at = emscripten_get_now();
    densePolls_ = at - lastPollEnd_ < densePollGapMs ? densePolls_ + 1 : 0;
    const uint64_t now = NowMs();
    bool activity = PumpEvents(now);
    if (DisplayReady() && Display().Generation() != seenGeneration_) {
      seenGeneration_ = Display().Generation();
      activity = true;
    }
    const PointerState pointer = CurrentPointer();
    if (!SamePicturePointer(pointer, seenPointer_)) {
      seenPointer_ = pointer;
      activity = true;
    }
    if (activity) {
      lastActivityMs_ = now;
      quietPolls_ = 0;
    } else {
      ++quietPolls_;
    }
    // Idle is a loop that polls over and over and sees nothing new, not a computation that
    // polls now and then between its lines.
    const uint64_t quiet = now - lastActivityMs_;
    idle_ = waiting || (quietPolls_ >= webIdlePolls && quiet > webIdleAfterMs);
    if (idle_) {
      // Nothing happens: show what there is and give the browser the time, once every so many
      // polls (a loop may count its polls, as the text input's blinking cursor does), a little
      // longer the longer the quiet lasts. A blocking wait for a key yields at every poll.
      if (PictureOutdated()) Present();
      if (waiting || densePolls_ >= webIdlePolls || now - lastYieldMs_ >= workSliceMs) {
        densePolls_ = 0;
        Yield(quiet < 100 ? 1 : quiet < 1000 ? 4 : 10);
      }
    } else if (densePolls_ >= webIdlePolls) {
      // A loop that only polls, and has just drawn: a poll of the DOS version took its time, and
      // so the loop is paced here too.
      if (PictureOutdated() && now - lastPresentMs_ >= presentIntervalMs) Present();
      densePolls_ = 0;
      Yield(1);
    } else if (now - lastYieldMs_ >= workSliceMs) {
      if (PictureOutdated() && now - lastPresentMs_ >= presentIntervalMs) Present();
      Yield(0);
    }
    lastPollEnd_ = emscripten_get_now();
  }

  void Present() override {
    if (screenW_ <= 0 || !DisplayReady()) return;
    const DisplayMemory& display = Display();
    if (display.Width() != screenW_ || display.Height() != screenH_) return;
    RenderRgb(frame_);
    const PointerState pointer = CurrentPointer();
    if (pointer.visible) DrawPointerArrow(frame_, screenW_, screenH_, pointer.x, pointer.y);
    ToRgba(frame_, rgba_);
    orv_web_present(rgba_.data(), screenW_, screenH_);
    presentedGeneration_ = display.Generation();
    GetAllPalette(presentedPalette_);
    presentedPointer_ = pointer;
    lastPresentMs_ = NowMs();
  }

  void PresentPicture() override {
    if (!PictureOutdated()) return;
    const uint64_t shown = NowMs() - lastPresentMs_;
    if (shown < presentIntervalMs) Yield(static_cast<uint32_t>(presentIntervalMs - shown));
    Present();
    PumpEvents(NowMs());
  }

  void BeginFrames() override { orv_web_running(1); }
  // Frames of the running picture at the browser's own pace (requestAnimationFrame).
  uint64_t PresentFrame() override {
    Present();
    orv_web_frame();
    const uint64_t now = NowMs();
    PumpEvents(now);
    lastActivityMs_ = now;
    quietPolls_ = 0;
    return now;
  }
  void EndFrames() override { orv_web_running(0); }

  uint64_t NowMs() override { return static_cast<uint64_t>(emscripten_get_now() - startMs_); }

  void Sleep(uint32_t ms) override {
    if (PictureOutdated()) Present();
    idle_ = false;
    if (ms == 0) {
      Yield(0);
    } else {
      Yield(ms);
    }
    PumpEvents(NowMs());
    // Waiting on purpose is not the idle polling that the poll loop yields for.
    lastActivityMs_ = NowMs();
    quietPolls_ = 0;
  }

  void Tone(uint16_t hz) override {
    if (hz == tone_) return;
    tone_ = hz;
    orv_web_tone(hz);
  }

  // The browser cannot move the real mouse. Our pointer is the driver's, drawn by us: where the
  // program puts it, the hand's moves move it on from there, so that the first move does not
  // take it out of the list or menu it was put into. On each axis the way from the hand to an
  // edge of the screen is laid over the way from our pointer to the same edge, so that every
  // pixel stays within reach. That holds until a button pressed after the placement is
  // released, or the hand's pointer jumps; then our pointer is under the hand again.
  void WarpPointer(int x, int y) override {
    // A pointer put where the hand's moves had put it stays as it is (the player holds it on
    // its row that way).
    if (handKnown_ && x == movedX_ && y == movedY_) return;
    // Before the hand was ever over the picture its first move puts the pointer under it.
    placed_ = handKnown_;
    pressedSincePlaced_ = false;
    anchorHandX_ = handX_;
    anchorHandY_ = handY_;
    anchorX_ = x;
    anchorY_ = y;
  }

  void SetTitleMessage(const std::string& utf8) override { orv_web_title(utf8.c_str()); }

  void FilesWanted(std::string_view nameOrPattern) override {
    orv_web_files_wanted(std::string(nameOrPattern).c_str());
  }

  void SetStatusText(const std::string& utf8) override { Say(1, utf8, 0, said_[0]); }
  void SetPictureText(const std::string& utf8) override { Say(2, utf8, 0, said_[1]); }
  void SetMenuText(const std::vector<std::string>& utf8Entries, int highlighted) override {
    std::string text;
    for (const std::string& entry : utf8Entries) text += entry + "\n";
    Say(3, text, utf8Entries.empty() ? 0 : highlighted, said_[2]);
  }

 private:
  bool PictureOutdated() {
    if (screenW_ <= 0 || !DisplayReady()) return false;
    if (Display().Generation() != presentedGeneration_) return true;
    if (!SamePicturePointer(CurrentPointer(), presentedPointer_)) return true;
    PaletteRegisters palette;
    GetAllPalette(palette);
    return palette != presentedPalette_;
  }

  // Tells the page what the screen says, when it changed.
  void Say(int kind, const std::string& text, int highlighted, std::string& last) {
    const std::string key = text + '\x01' + std::to_string(highlighted);
    if (key == last) return;
    last = key;
    orv_web_said(kind, text.c_str(), highlighted);
  }

  // Where the hand at h puts our pointer on an axis of size pixels, when the hand was at h0 as
  // the program put the pointer at p0.
  static int Mapped(int h, int h0, int p0, int size) {
    const int last = size - 1;
    if (h == h0 || last <= 0) return p0;
    if (h < h0) return h0 > 0 ? (p0 * h + h0 / 2) / h0 : p0;
    return h0 < last ? p0 + ((h - h0) * (last - p0) + (last - h0) / 2) / (last - h0) : p0;
  }

  // The hand's pointer is over screen pixel (x, y).
  void MoveHand(int x, int y, bool touch) {
    const int dx = x - handX_, dy = y - handY_;
    const bool jump = touch || std::max(std::abs(dx), std::abs(dy)) > pointerJumpPixels;
    if (placed_ && handKnown_ && !jump) {
      FeedPointerPosition(Mapped(x, anchorHandX_, anchorX_, screenW_),
                          Mapped(y, anchorHandY_, anchorY_, screenH_));
    } else {
      placed_ = false;
      FeedPointerPosition(x, y);
    }
    handKnown_ = true;
    handX_ = x;
    handY_ = y;
    const PointerState p = CurrentPointer();
    movedX_ = p.x;
    movedY_ = p.y;
  }

  // Hands the browser its turn: after a sleep of ms milliseconds, or, with 0, as soon as the
  // events that are due have run.
  void Yield(uint32_t ms) {
    const uint64_t now = NowMs();
    AnswerRequests();
    const PointerState p = CurrentPointer();
    if (lang::CurrentLanguage() != shownLanguage_) {
      shownLanguage_ = lang::CurrentLanguage();
      orv_web_language(std::string(lang::LanguageCode(shownLanguage_)).c_str());
    }
    orv_web_status(idle_ ? 1 : 0, p.x, p.y, p.visible ? 1 : 0, p.buttons,
                   DisplayReady() ? static_cast<double>(Display().Generation()) : 0.0,
                   static_cast<double>(polls_), static_cast<double>(quietPolls_),
                   static_cast<double>(now - lastActivityMs_), static_cast<int>(pending_.size()));
    if (ms == 0) {
      orv_web_yield();
    } else {
      orv_web_sleep(static_cast<int>(ms));
    }
    lastYieldMs_ = NowMs();
  }

  void AnswerRequests() {
    for (int kind = orv_web_take_request(); kind != 0; kind = orv_web_take_request()) {
      if (kind == requestDump) {
        // The pointer and the clock first, then the sections, as in the headless dump.
        Json dump = Json::object();
        dump["pointer"] = PointerJson(CurrentPointer());
        dump["clockMs"] = static_cast<unsigned long long>(NowMs());
        AddDumpSections(dump);
        const std::string text = DumpJson(dump);
        orv_web_answer(kind, text.c_str());
      } else if (kind == requestSnapshot && screenW_ > 0 && DisplayReady()) {
        std::vector<uint32_t> rgb;
        RenderRgb(rgb);
        std::vector<uint8_t> rgba;
        ToRgba(rgb, rgba);
        orv_web_snapshot(rgba.data(), Display().Width(), Display().Height());
        orv_web_answer(kind, "");
      } else {
        orv_web_answer(kind, "");
      }
    }
  }

  // Takes the page's events; true when there were any.
  bool PumpEvents(uint64_t now) {
    int raw[4];
    while (orv_web_take_event(raw)) pending_.push_back({raw[0], raw[1], raw[2]});
    bool any = false, moved = false;
    while (!pending_.empty()) {
      const WebEvent e = pending_.front();
      // A release that follows its press too closely waits, and the events behind it with it.
      if (e.kind == evUp && buttons_.ReleaseTooEarly(e.a, now)) break;
      // A press that follows a move waits for the next poll, so that the program has read
      // the pointer where the press is before it sees the button.
      if (e.kind == evDown && moved) break;
      pending_.pop_front();
      Handle(e, now);
      moved = moved || e.kind == evMoveTo || e.kind == evTouchAt;
      any = true;
    }
    return any;
  }

  void Handle(const WebEvent& e, uint64_t now) {
    switch (e.kind) {
      case evText: TypeCharacter(Utf8OfCodePoint(static_cast<char32_t>(e.a))); break;
      case evPlain: PushKey(static_cast<uint8_t>(e.a)); break;
      case evExtended: PushExtendedKey(static_cast<uint8_t>(e.a)); break;
      case evMoveTo:
      case evTouchAt: MoveHand(e.a, e.b, e.kind == evTouchAt); break;
      case evDown:
        buttons_.Press(e.a, now);
        pressedSincePlaced_ = placed_;
        break;
      case evUp:
        buttons_.Release(e.a);
        if (pressedSincePlaced_) placed_ = pressedSincePlaced_ = false;
        break;
      case evUpAll: buttons_.ReleaseAll(); break;
      default: break;
    }
  }

  double startMs_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::vector<uint32_t> frame_;
  std::vector<uint8_t> rgba_;

  uint64_t presentedGeneration_ = ~uint64_t{0};
  PaletteRegisters presentedPalette_{};
  PointerState presentedPointer_;
  uint64_t lastPresentMs_ = 0;
  uint64_t seenGeneration_ = ~uint64_t{0};
  PointerState seenPointer_;
  uint64_t lastActivityMs_ = 0;
  uint64_t lastYieldMs_ = 0;
  uint64_t polls_ = 0, quietPolls_ = 0, densePolls_ = 0;
  double lastPollEnd_ = 0;
  bool idle_ = false;
  lang::Language shownLanguage_ = lang::LanguageCount();  // none yet: the first yield tells it

  std::deque<WebEvent> pending_;
  MouseButtons buttons_;
  // The hand's pointer as the page last sent it, and whether the program's placement of our
  // pointer holds (see WarpPointer).
  bool handKnown_ = false, placed_ = false, pressedSincePlaced_ = false;
  int handX_ = 0, handY_ = 0;
  int anchorHandX_ = 0, anchorHandY_ = 0, anchorX_ = 0, anchorY_ = 0;
  int movedX_ = -1, movedY_ = -1;
  std::string said_[3];
  uint16_t tone_ = 0;
};

}  // namespace

std::unique_ptr<Backend> CreateWebBackend(const Options& options, std::string& error) {
  return std::make_unique<WebBackend>();
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
