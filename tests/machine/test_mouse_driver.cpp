// The emulated mouse driver: its show/hide counter, ranges and the machine without a driver.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/backend.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"

namespace {

using namespace platform;

// Drives the emulated mouse through register calls and checks the returned registers as well as
// what reaches the backend. The fixture resets the global machine, attaches a backend that counts
// polls and records pointer warps, then calls function 0, so a test starts with a hidden, centred
// pointer and the full range. Tests feed positions and buttons in from outside and read them back
// with function 3.
class RecordingBackend : public NullBackend {
 public:
  void Poll(bool) override { ++polls; }
  void WarpPointer(int x, int y) override { warps.emplace_back(x, y); }
  int polls = 0;
  std::vector<std::pair<int, int>> warps;
};

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.Reset();
    SetBackend(&backend);
    Call(0);
  }
  // The backend is a member of the fixture and a reset keeps the link to it, so the link is
  // cleared separately before the fixture is destroyed.
  void TearDown() override {
    machine.Reset();
    SetBackend(nullptr);
  }
  // The arguments go in as ax, cx and dx, with bx 0. The interrupt writes its results into the
  // same registers, which are returned by value.
  static MouseRegs Call(uint16_t fn, uint16_t cx = 0, uint16_t dx = 0) {
    MouseRegs regs{fn, 0, cx, dx};
    MouseInterrupt(regs);
    return regs;
  }
  static bool Visible() { return CurrentPointer().visible; }
  RecordingBackend backend;
};

TEST_F(MouseDriverTest, ResetHidesAndCentresThePointer) {
  EXPECT_FALSE(Visible());
  const MouseRegs state = Call(3);
  EXPECT_EQ(state.cx, 320);
  EXPECT_EQ(state.dx, 240);
  EXPECT_EQ(state.bx, 0);
  Call(1);
  EXPECT_TRUE(Visible());
}

TEST_F(MouseDriverTest, ShowCountsUpOnlyToVisibleAndHideCountsDown) {
  struct Step {
    uint16_t fn;
    bool visible;
  };
  // Show twice, hide once: hidden. Then a hide ... show pair nested inside a hide: still hidden.
  const Step steps[] = {{1, true}, {1, true}, {2, false}, {2, false}, {1, false}, {1, true}};
  // With the counter at -1 after function 0 and the pointer visible at 0, the steps give 0, 0, -1,
  // -2, -1, 0. The second show must not raise it above 0, or the first hide would leave the
  // pointer visible.
  for (const Step& s : steps) {
    Call(s.fn);
    EXPECT_EQ(Visible(), s.visible) << "after function " << s.fn;
  }
}

TEST_F(MouseDriverTest, PositionAndButtonsArePolledFromTheBackend) {
  FeedPointerPosition(100, 17);
  FeedPointerButtons(2);
  // Only the difference counts, since set-up may already have polled.
  const int before = backend.polls;
  const MouseRegs state = Call(3);
  EXPECT_EQ(backend.polls, before + 1);
  EXPECT_EQ(state.bx, 2);
  EXPECT_EQ(state.cx, 100);
  EXPECT_EQ(state.dx, 17);
}

TEST_F(MouseDriverTest, RangesConfineThePointerInEitherOrder) {
  Call(4, 600, 400);
  Call(7, 312, 10);  // given high before low
  Call(8, 5, 5);
  // The pointer stood at 600, 400 before the ranges were set. The swapped limits become 10 to 312
  // and the vertical range is the single row 5, so it is pulled to 312, 5.
  MouseRegs state = Call(3);
  EXPECT_EQ(state.cx, 312);
  EXPECT_EQ(state.dx, 5);

  struct Case {
    int x, y, wantX, wantY;
  };
  const Case cases[] = {{0, 0, 10, 5}, {200, 300, 200, 5}, {700, -3, 312, 5}};
  for (const Case& c : cases) {
    FeedPointerPosition(c.x, c.y);
    state = Call(3);
    EXPECT_EQ(state.cx, c.wantX) << c.x;
    EXPECT_EQ(state.dx, c.wantY) << c.y;
  }
  // The register holds 65516, which must be read as -20 to end at the low limit 10; read as
  // unsigned it would end at 312.
  Call(4, static_cast<uint16_t>(-20), 479);
  EXPECT_EQ(backend.warps.back(), std::make_pair(10, 5));
  // Function 0 also drops the ranges, so the far corner can be reached again.
  Call(0);
  FeedPointerPosition(639, 479);
  EXPECT_EQ(CurrentPointer().x, 639);
  EXPECT_EQ(CurrentPointer().y, 479);
}

TEST_F(MouseDriverTest, SetPositionIsClampedToTheScreenAndMovesTheRealPointer) {
  Call(4, 1000, 1000);
  const MouseRegs state = Call(3);
  EXPECT_EQ(state.cx, 639);
  EXPECT_EQ(state.dx, 479);
  ASSERT_FALSE(backend.warps.empty());
  EXPECT_EQ(backend.warps.back(), std::make_pair(639, 479));
}

TEST_F(MouseDriverTest, ANewScreenSizeBecomesTheRange) {
  SetPointerScreen(720, 348);
  Call(0);
  MouseRegs state = Call(3);
  EXPECT_EQ(state.cx, 360);
  EXPECT_EQ(state.dx, 174);
  Call(4, 719, 400);
  state = Call(3);
  EXPECT_EQ(state.cx, 719);
  // The last row is 348 - 1 = 347, so the requested 400 is cut to it.
  EXPECT_EQ(state.dx, 347);
}

TEST_F(MouseDriverTest, WithoutADriverNothingHappens) {
  SetMouseDriverInstalled(false);
  EXPECT_EQ(GetIntVec33(), nullptr);
  FeedPointerButtons(1);
  const int polls = backend.polls;
  for (uint16_t fn : {0, 1, 3, 4, 7, 8}) {
    // Distinct values in the registers make any write by the driver visible. Function 4 would
    // otherwise move the pointer to 22, 33 and leave a warp.
    MouseRegs regs{fn, 11, 22, 33};
    MouseInterrupt(regs);
    EXPECT_EQ(regs.ax, fn);
    EXPECT_EQ(regs.bx, 11);
    EXPECT_EQ(regs.cx, 22);
    EXPECT_EQ(regs.dx, 33);
  }
  EXPECT_EQ(backend.polls, polls);
  EXPECT_TRUE(backend.warps.empty());
  EXPECT_FALSE(Visible());

  SetMouseDriverInstalled(true);
  const uint8_t* vector = GetIntVec33();
  ASSERT_NE(vector, nullptr);
  EXPECT_NE(*vector, 0xCF);
}

}  // namespace
