/*
 * Turns the user's typing and mouse clicks into the program's key codes and button mask. Each
 * change of the mask is fed on at once, so delaying a release is the caller's part.
 */
#include "backends/input_feed.h"

#include <string>

#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"

namespace platform {

void TypeCharacter(std::string_view utf8Character) {
  const std::string code = Cp437(utf8Character);
  // A '?' from any other character means that code page 437 lacks it; a typed '?' passes.
  if (code.size() != 1 || (code[0] == '?' && utf8Character != "?")) return;
  if (static_cast<unsigned char>(code[0]) < 32 || code[0] == 127) return;
  PushKey(static_cast<uint8_t>(code[0]));
}

void MouseButtons::Press(int bit, uint64_t now) {
  if (bit < 0 || bit > 1) return;
  buttons_ = static_cast<uint16_t>(buttons_ | (1u << bit));
  pressedAt_[bit] = now;
  readsAtPress_[bit] = ButtonReads();
  FeedPointerButtons(buttons_);
}

void MouseButtons::Release(int bit) {
  if (bit < 0 || bit > 1) return;
  buttons_ = static_cast<uint16_t>(buttons_ & ~(1u << bit));
  FeedPointerButtons(buttons_);
}

void MouseButtons::ReleaseAll() {
  buttons_ = 0;
  FeedPointerButtons(0);
}

bool MouseButtons::ReleaseTooEarly(int bit, uint64_t now) const {
  if (bit < 0 || bit > 1 || !(buttons_ & (1u << bit))) return false;
  const uint64_t held = now - pressedAt_[bit];
  // Pressed at 100 ms after 7 reads: at 200 ms with 8 reads it is still too early, with 9 it is
  // not.
  return held < shortestPressMs ||
         (ButtonReads() - readsAtPress_[bit] < readsToSee && held < longestHoldMs);
}

}  // namespace platform
