#pragma once
// What the window and browser backends feed the program from the user's keyboard and mouse.
#include <cstdint>
#include <string_view>

namespace platform {

// Types one character (UTF-8) as the program's key: its code page 437 byte. A character the
// IBM character set lacks, and a control character, is not typed at all.
void TypeCharacter(std::string_view utf8Character);

// The user's mouse buttons as a backend feeds them to the driver (bit 0 left, bit 1 right). A
// click stays visible to the program's polls for at least shortestPressMs, however quickly the
// button went up again, and until the program has read the buttons readsToSee times since the
// press (for at most longestHoldMs), so that a program held up by a busy machine does not miss
// it: the backend holds back a release while ReleaseTooEarly says so. Two reads, because the
// main loop looks at the buttons twice in a pass and acts on what the second look sees.
class MouseButtons {
 public:
  static constexpr uint64_t shortestPressMs = 30;
  static constexpr uint64_t longestHoldMs = 1000;
  static constexpr uint64_t readsToSee = 2;
  void Press(int bit, uint64_t now);
  void Release(int bit);
  void ReleaseAll();
  bool ReleaseTooEarly(int bit, uint64_t now) const;

 private:
  uint16_t buttons_ = 0;
  uint64_t pressedAt_[2] = {0, 0};
  uint64_t readsAtPress_[2] = {0, 0};
};

}  // namespace platform
