#pragma once
// Headless set-up for the user-interface tests: a backend that plays a prepared sequence of
// input events, one per poll of the input, and records the tones it is given.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace uitest {

struct Event {
  enum class Kind { Key, Extended, Move, Buttons, Idle, Call } kind;
  int a = 0, b = 0;
  std::function<void()> call;
};

inline Event Key(uint8_t code) { return {Event::Kind::Key, code, 0, {}}; }
inline Event Ext(uint8_t second) { return {Event::Kind::Extended, second, 0, {}}; }
inline Event Move(int x, int y) { return {Event::Kind::Move, x, y, {}}; }
inline Event Buttons(uint16_t b) { return {Event::Kind::Buttons, b, 0, {}}; }
inline Event Idle(int polls) { return {Event::Kind::Idle, polls, 0, {}}; }
inline Event Call(std::function<void()> f) { return {Event::Kind::Call, 0, 0, std::move(f)}; }

struct ToneEvent {
  uint16_t hz;
  uint64_t ms;
};

class ScriptBackend : public platform::Backend {
 public:
  bool OpenScreen(int, int, std::string&) override { return true; }
  void CloseScreen() override {}
  void Poll(bool) override {
    ++polls;
    if (idle_ > 0) {
      --idle_;
      return;
    }
    if (events.empty()) {
      if (++dryPolls > kDryLimit) throw std::runtime_error("the input script ran dry");
      return;
    }
    Event e = std::move(events.front());
    events.pop_front();
    switch (e.kind) {
      case Event::Kind::Key: platform::PushKey(static_cast<uint8_t>(e.a)); break;
      case Event::Kind::Extended: platform::PushExtendedKey(static_cast<uint8_t>(e.a)); break;
      case Event::Kind::Move: platform::FeedPointerPosition(e.a, e.b); break;
      case Event::Kind::Buttons: platform::FeedPointerButtons(static_cast<uint16_t>(e.a)); break;
      case Event::Kind::Idle: idle_ = e.a; break;
      case Event::Kind::Call: e.call(); break;
    }
  }
  void Present() override {}
  uint64_t NowMs() override { return clock_; }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void Tone(uint16_t hz) override { tones.push_back({hz, clock_}); }
  void WarpPointer(int, int) override {}

  // Appends events; each one fires a few polls after the one before it.
  void Script(std::initializer_list<Event> list, int gap = 3) {
    for (const Event& e : list) {
      if (gap > 0) events.push_back(Idle(gap));
      events.push_back(e);
    }
  }

  std::deque<Event> events;
  std::vector<ToneEvent> tones;
  uint64_t polls = 0;
  uint64_t dryPolls = 0;
  static constexpr uint64_t kDryLimit = 3'000'000;

 private:
  int idle_ = 0;
  uint64_t clock_ = 0;
};

// The four display planes: the whole screen, for exact comparisons.
using Snapshot = std::array<std::vector<uint8_t>, 4>;

inline Snapshot TakeSnapshot() {
  Snapshot s;
  platform::DisplayMemory& d = platform::Display();
  for (int p = 0; p < 4; ++p) s[p] = d.PlaneCopy(p);
  return s;
}

// The description of the current entry stays in the status line after a menu closes.
inline constexpr int kAboveStatusLine = 461;

// Colour of a pixel in a snapshot.
inline int PixelOf(const Snapshot& s, int x, int y) {
  const std::size_t offset =
      static_cast<std::size_t>(y) * platform::Display().BytesPerRow() + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((s[p][offset] >> bit) & 1) << p;
  return colour;
}

// Whether the screen equals a snapshot (down to row lastRow, or all of it); on a difference
// names the first differing pixel.
inline ::testing::AssertionResult SameScreen(const Snapshot& want, int lastRow = -1) {
  const Snapshot now = TakeSnapshot();
  const platform::DisplayMemory& d = platform::Display();
  int differing = 0, fx = -1, fy = -1;
  const int rows = lastRow < 0 ? d.Height() : lastRow + 1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < d.Width(); ++x)
      if (PixelOf(now, x, y) != PixelOf(want, x, y) && differing++ == 0) fx = x, fy = y;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << fx << ", " << fy
         << "): " << PixelOf(now, fx, fy) << " instead of " << PixelOf(want, fx, fy);
}

// Colour of a screen pixel in absolute coordinates, whatever the viewport.
inline int ScreenPixel(int x, int y) { return platform::Display().GetPixel(x, y); }

// Number of pixels of the colour in the inclusive screen rectangle.
inline int CountColour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += ScreenPixel(x, y) == colour;
  return n;
}

// Fills the screen with a pattern of all sixteen colours, so that any pixel left changed
// by a box shows.
inline void PaintPattern() {
  platform::DisplayMemory& d = platform::Display();
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) d.SetPixel(x, y, (x / 3 + y * 7 + x * y) % 16);
}

inline void ExpectViewport(int x1, int y1, int x2, int y2, bool clip) {
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  EXPECT_EQ(vp.x1, x1);
  EXPECT_EQ(vp.y1, y1);
  EXPECT_EQ(vp.x2, x2);
  EXPECT_EQ(vp.y2, y2);
  EXPECT_EQ(vp.clip, clip);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(platform::Adapter::Vga); }

  void Start(platform::Adapter adapter, bool mouse = true) {
    platform::ResetGraphics();
    platform::machine.Reset();
    platform::SetBackend(&backend);
    platform::SetAdapter(adapter);
    platform::SetMouseDriverInstalled(mouse);
    int16_t driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    ASSERT_EQ(platform::GraphResult(), platform::grOk);
    platform::ResetMaxAvail();
    platform::FlushKeyboardBuffer();
    platform::FeedPointerButtons(0);
    platform::FeedPointerPosition(0, 0);
    state::ResetState();
    state::screen.screenMaxX = platform::GetMaxX();
    state::screen.screenMaxY = platform::GetMaxY();
    ui::ResetTerminal();
    ui::MouseInit();
    platform::FeedPointerPosition(0, 0);
    ui::SetColourScheme();
    ui::SetScreenAreas();
    backend.tones.clear();
  }

  void TearDown() override {
    platform::ResetMaxAvail();
    platform::FeedPointerButtons(0);
    platform::FlushKeyboardBuffer();
    platform::CloseGraph();
  }

  ScriptBackend backend;
};

}  // namespace uitest
