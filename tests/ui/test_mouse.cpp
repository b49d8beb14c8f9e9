#include "ui_fixture.h"

namespace {

using namespace uitest;

TEST_F(UiTest, MouseInitFindsTheDriverAndShowsThePointer) {
  EXPECT_TRUE(ui::terminal.mousePresent);
  EXPECT_TRUE(ui::terminal.mouseVisible);
  EXPECT_TRUE(platform::CurrentPointer().visible);
}

TEST_F(UiTest, ShowAndHideAreNotCounted) {
  ui::ShowMouse();
  ui::ShowMouse();
  ui::HideMouse();
  EXPECT_FALSE(ui::terminal.mouseVisible);
  EXPECT_FALSE(platform::CurrentPointer().visible);
  ui::HideMouse();
  ui::ShowMouse();
  EXPECT_TRUE(ui::terminal.mouseVisible);
  EXPECT_TRUE(platform::CurrentPointer().visible);
}

TEST_F(UiTest, DirectHideShowPairLeavesThePointerAsItWas) {
  for (bool shown : {false, true}) {
    if (shown)
      ui::ShowMouse();
    else
      ui::HideMouse();
    ui::MouseCall(2);
    EXPECT_FALSE(platform::CurrentPointer().visible);
    ui::MouseCall(1);
    EXPECT_EQ(platform::CurrentPointer().visible, shown);
    EXPECT_EQ(ui::terminal.mouseVisible, shown);
  }
}

TEST_F(UiTest, SetMousePosShowsAtTheNextReadClampedToTheScreen) {
  ui::ReadMouse();
  const uint16_t oldX = ui::terminal.mouseX;
  ui::SetMousePos(123, 45);
  EXPECT_EQ(ui::terminal.mouseX, oldX);  // not before the next poll
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 123);
  EXPECT_EQ(ui::terminal.mouseY, 45);
  ui::SetMousePos(5000, 5000);
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 639);
  EXPECT_EQ(ui::terminal.mouseY, 479);
  int16_t x = 0, y = 0;
  ui::SetMousePos(7, 9);
  ui::GetMousePos(x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(ui::terminal.mouseX, 639);  // GetMousePos leaves the published state alone
}

TEST_F(UiTest, ButtonQueriesReportTheDriverState) {
  for (uint16_t b : {0, 1, 2, 3}) {
    platform::FeedPointerButtons(b);
    EXPECT_EQ(ui::ButtonState(), b);
    EXPECT_EQ(ui::terminal.mouseButtons, b);
    EXPECT_EQ(ui::ButtonDown(), b != 0);
  }
}

TEST_F(UiTest, MouseCallCDConfinesThePointer) {
  ui::MouseCallCD(7, 100, 200);
  ui::MouseCallCD(8, 50, 60);
  platform::FeedPointerPosition(0, 479);
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 100);
  EXPECT_EQ(ui::terminal.mouseY, 60);
}

TEST_F(UiTest, ClearInputWaitsForTheReleaseAndDropsKeys) {
  platform::FeedPointerButtons(1);
  platform::PushKey('a');
  platform::PushExtendedKey(platform::key::Up);
  backend.Script({Idle(500), Buttons(0)}, 0);
  ui::ClearInput();
  EXPECT_GE(backend.polls, 500u);
  EXPECT_TRUE(backend.events.empty());
  EXPECT_EQ(platform::KeysWaiting(), 0);
  EXPECT_FALSE(platform::KeyPressed());
}

// Without a driver the keyboard's pointer is seen: the backends draw it in the driver's place,
// and it is hidden and shown as the driver's pointer is, by the program's calls and by the
// driver functions 2 and 1.
TEST_F(UiTest, WithoutADriverTheKeyboardsPointerIsShownAndHiddenAsTheMousePointer) {
  Start(platform::Adapter::Vga, false);
  ASSERT_FALSE(ui::terminal.mousePresent);
  const platform::PointerState start = platform::CurrentPointer();
  EXPECT_TRUE(start.visible);
  EXPECT_EQ(start.x, 320);
  EXPECT_EQ(start.y, 240);
  ui::HideMouse();
  EXPECT_FALSE(platform::CurrentPointer().visible);
  ui::ShowMouse();
  EXPECT_TRUE(platform::CurrentPointer().visible);
  ui::MouseCall(2);
  ui::MouseCall(2);
  ui::MouseCall(1);
  EXPECT_FALSE(platform::CurrentPointer().visible);
  ui::MouseCall(1);
  EXPECT_TRUE(platform::CurrentPointer().visible);
  ui::SetMousePos(100, 50);
  EXPECT_EQ(platform::CurrentPointer().x, 100);
  EXPECT_EQ(platform::CurrentPointer().y, 50);
}

TEST_F(UiTest, WithoutADriverTheKeyboardAloneMovesThePointer) {
  Start(platform::Adapter::Vga, false);
  EXPECT_FALSE(ui::terminal.mousePresent);
  platform::FeedPointerPosition(300, 200);
  platform::FeedPointerButtons(1);
  backend.polls = 0;
  // The pointer starts in the middle of the screen, below the menu bar, and never presses.
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseButtons, 0);
  EXPECT_EQ(ui::terminal.mouseX, 320);
  EXPECT_EQ(ui::terminal.mouseY, 240);
  EXPECT_FALSE(ui::ButtonDown());
  EXPECT_EQ(ui::ButtonState(), 0);
  ui::WaitButtonsUp();  // returns at once although the button is held

  struct Case {
    uint16_t x, y;
    uint16_t wantX, wantY;
  };
  const Case moves[] = {{100, 150, 100, 150},
                        {700, 500, 639, 479},  // clamped to the screen
                        {200, 300, 200, 300},
                        {10, 10, 10, 10}};  // into the bar, as ESC puts it
  for (const Case& c : moves) {
    ui::SetMousePos(c.x, c.y);
    int16_t x = 0, y = 0;
    ui::GetMousePos(x, y);
    ui::ReadMouse();
    EXPECT_EQ(ui::terminal.mouseX, c.wantX) << c.x << ", " << c.y;
    EXPECT_EQ(ui::terminal.mouseY, c.wantY) << c.x << ", " << c.y;
    EXPECT_EQ(x, static_cast<int16_t>(c.wantX));
    EXPECT_EQ(y, static_cast<int16_t>(c.wantY));
    // The backends show the keyboard's pointer where it is.
    EXPECT_EQ(platform::CurrentPointer().x, c.wantX);
    EXPECT_EQ(platform::CurrentPointer().y, c.wantY);
  }
  // Out of the bar again: back where the pointer stood before it went up.
  ui::SetMousePos(40, 12);
  ui::PointerOutOfBar();
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, 200);
  EXPECT_EQ(ui::terminal.mouseY, 300);
  EXPECT_EQ(backend.polls, 0u);  // no interrupt reached the driver
  platform::PushKey('k');
  ui::ClearInput();  // the keyboard half still works
  EXPECT_EQ(platform::KeysWaiting(), 0);
}

}  // namespace
