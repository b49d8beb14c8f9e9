/*
 * Draws a modal box with a prompt, an entry field and two buttons, and runs the keyboard and mouse
 * loop that fills the field. InputDialog saves the drawing settings and the pixels under the box,
 * paints it and hands the geometry to EditLine, which waits in BlinkCursor until a key or a mouse
 * button arrives. Button and pointer state travel through the shared terminal record, while keys
 * stay queued until EditLine reads them. Cancelling, an empty answer and a lack of memory all come
 * back as the string holding ESC, so a caller has one value to test.
 */
#include "ui/input_dialog.h"

#include <algorithm>
#include <vector>

#include "graphics/graph.h"
#include "machine/console.h"
#include "ui/menu.h"
#include "ui/mouse.h"

namespace ui {

namespace {

constexpr std::size_t kTextCapacity = 80;
constexpr uint8_t kFullBlock = 219;
// A code outside every character set in use: a press beside the buttons is ignored.
constexpr uint8_t kIgnoredPress = 197;
constexpr uint16_t kBlinkPolls = 30;

// Both bounds are excluded: with 10 and 20 the values 11 to 19 pass.
bool Between(int32_t low, int32_t value, int32_t high) { return low < value && value < high; }

void WriteChar(int16_t x, int16_t y, uint16_t colour, uint8_t c) {
  platform::SetColor(colour);
  platform::OutTextXY(x, y, std::string(1, static_cast<char>(c)));
}

// BlinkCursor sets XOR mode first, so a second call with the same arguments takes the bar off
// again. The pointer is hidden meanwhile so that its image does not mix with the XORed pixels.
void ToggleBar(uint16_t x1, uint16_t x2, uint16_t row) {
  HideMouse();
  platform::Line(static_cast<int16_t>(x1), static_cast<int16_t>(row), static_cast<int16_t>(x2),
                 static_cast<int16_t>(row));
  ShowMouse();
}

}  // namespace

CharSet MakeCharSet(std::initializer_list<std::pair<uint8_t, uint8_t>> ranges) {
  CharSet set;
  for (const auto& [first, last] : ranges) {
    // The counter is an int because last may be 255: an 8-bit counter would wrap to 0 and the loop
    // would not end.
    for (int c = first; c <= last; ++c) set.set(static_cast<std::size_t>(c));
  }
  return set;
}

std::string EscString() { return std::string(1, static_cast<char>(platform::key::Esc)); }

// The key is left in the queue and the buttons in terminal for the caller to examine. The colour
// is put back on return, but the line style becomes solid and thin and the write mode copy,
// whatever they were before.
void BlinkCursor(uint16_t x1, uint16_t x2, uint16_t row, uint16_t n) {
  const uint16_t colour = platform::GetColor();
  platform::SetColor(static_cast<uint16_t>(platform::GetMaxColor()));
  platform::SetWriteMode(platform::XORPut);
  platform::SetLineStyle(platform::SolidLn, 0, platform::ThickWidth);
  int phase = 0;
  for (;;) {
    ToggleBar(x1, x2, row);
    phase = 1 - phase;
    // The blink rate follows the speed of the mouse poll, as the DOS version's did.
    for (uint32_t i = 0; i <= n; ++i) {
      // One phase lasts (n + 1) squared polls, 961 for the 30 that EditLine passes.
      for (uint32_t j = 0; j <= n; ++j) {
        ReadMouse();
        if (platform::KeyPressed() || terminal.mouseButtons != 0) {
          // In phase 1 the bar is on the screen and needs one more XOR to vanish; in phase 0
          // another toggle would leave it behind.
          if (phase == 1) ToggleBar(x1, x2, row);
          platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
          platform::SetColor(colour);
          platform::SetWriteMode(platform::CopyPut);
          return;
        }
      }
    }
  }
}

std::string EditLine(uint16_t fieldX, uint16_t fieldY, uint16_t textColour, uint16_t eraseColour,
                     uint16_t maxLen, uint16_t escLeft, uint16_t escRight, uint16_t okLeft,
                     uint16_t okRight, const CharSet& allowed, const std::string& initial) {
  CharSet keys = allowed;
  // The extended-key prefix, Backspace, Enter and ESC must pass the filter whatever the caller
  // allows, or the field could not be corrected or left.
  for (uint8_t c : {0, 8, 13, 27}) keys.set(c);
  const auto cw = static_cast<int16_t>(platform::TextWidth("0"));
  const auto ch = static_cast<int16_t>(platform::TextHeight("0"));
  const auto y = static_cast<int16_t>(fieldY);

  // The text as a 1-based buffer; cells never typed into hold blanks. A proposal longer
  // than the field is cut to it, so that the text never outgrows the field.
  const std::string proposal = CutText(initial, maxLen);
  // Cells 1 to maxLen hold the text and pos may reach maxLen + 1, hence two cells more than the
  // length.
  std::vector<uint8_t> text(static_cast<std::size_t>(maxLen) + 2, ' ');
  std::copy(proposal.begin(), proposal.end(), text.begin() + 1);
  platform::SetColor(textColour);
  platform::OutTextXY(static_cast<int16_t>(fieldX), y, proposal);
  std::size_t pos = proposal.size() + 1;
  uint8_t key = 0;
  const std::size_t full = static_cast<std::size_t>(maxLen) + 1;

  do {
    // pos is the next free cell, c the cell under the cursor. In a full field the cursor stays on
    // the last character: with maxLen 3 and "abc", pos is 4 and c is 3, so the next key replaces
    // the "c".
    const std::size_t c = (pos == full && pos > 1) ? pos - 1 : pos;
    const auto cx = static_cast<int16_t>(fieldX + (static_cast<int>(c) - 1) * cw);
    // Text output leaves the old pixels between the strokes, so a blank cell is wiped with a full
    // block. This is also what removes a character from the screen after Backspace.
    if (text[c] == ' ') WriteChar(cx, y, eraseColour, kFullBlock);
    do {
      key = 0;
      BlinkCursor(static_cast<uint16_t>(cx - 1), static_cast<uint16_t>(cx + cw - 1),
                  static_cast<uint16_t>(y + ch - 1), kBlinkPolls);
      if (terminal.mouseButtons != 0) {
        const bool onButtonRow = Between(y - 2, terminal.mouseY, y + 12);
        if (onButtonRow && Between(escLeft, terminal.mouseX, escRight)) return EscString();
        // Enter and the ignored code run through the same key test as typed characters, so a press
        // elsewhere just resumes the blinking.
        key = (onButtonRow && Between(okLeft, terminal.mouseX, okRight)) ? platform::key::Enter
                                                                         : kIgnoredPress;
      }
      // A waiting key takes precedence over the code of a press on OK or beside the buttons.
      if (platform::KeyPressed()) key = platform::ReadKey();
    } while (!keys.test(key));

    if (key == platform::key::Esc || key == platform::key::Enter) break;
    if (key == 0) {
      // The second code of an extended key is read and dropped; left in the queue it would be
      // taken for a typed character.
      platform::ReadKey();
    } else if (key == platform::key::Backspace) {
      // pos is at least 1, so the subtraction cannot wrap, and at the start of the field it stays
      // 1.
      pos = std::max<std::size_t>(pos - 1, 1);
      text[pos] = ' ';
    } else if (pos == full) {
      text[maxLen] = key;
      WriteChar(cx, y, eraseColour, kFullBlock);
      WriteChar(cx, y, textColour, key);
    } else {
      WriteChar(cx, y, textColour, key);
      text[pos] = key;
      ++pos;
    }
  } while (true);

  // pos is one past the last character, so cells 1 to pos - 1 are the answer; with pos 1 it is
  // empty and counts as cancelled.
  const std::string answer(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(pos));
  if (key == platform::key::Esc || answer.empty()) return EscString();
  return answer;
}

void InputDialog(std::string& result, uint16_t x, uint16_t y, uint16_t foreColour,
                 uint16_t backColour, const std::string& prompt, uint16_t maxLen,
                 const CharSet& allowed, const std::string& initial) {
  // The pointer must be off the screen before GetImage, or it would be saved as part of the
  // background.
  HideMouse();
  platform::TextSettingsType text{};
  platform::LineSettingsType line{};
  platform::FillSettingsType fill{};
  platform::GetTextSettings(text);
  platform::GetLineSettings(line);
  platform::GetFillSettings(fill);
  const uint16_t colour = platform::GetColor();
  const auto restore = [&] {
    platform::SetFillStyle(fill.pattern, fill.colour);
    platform::SetTextStyle(text.font, text.direction, text.charSize);
    platform::SetLineStyle(line.lineStyle, line.pattern, line.thickness);
    platform::SetColor(colour);
  };
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);

  const std::string shownPrompt = CutText(prompt, kTextCapacity);
  const int th = platform::TextHeight("0") + 1;
  const int pw = platform::TextWidth(shownPrompt);
  const int fw = platform::TextWidth("0") * maxLen;
  // The wider of prompt and field sets the width. With 8-pixel characters, a prompt of 20 and a
  // field of 10 give 160 + 40 = 200, the prompt starting at x + 20 and the field at x + 60.
  const int w = std::max(pw, fw) + 16 + 2 * 12;
  const int h = 4 * th + 2 * 12;
  const int x2 = x + w;
  const int y2 = y + h;
  const int promptX = x + (w - pw + 1) / 2;
  const int promptY = y + 12 + th / 2;
  const int fieldX = x + (w - fw + 1) / 2;
  const int fieldY = promptY + 2 * th;
  const auto s = [](int v) { return static_cast<int16_t>(v); };

  // The background is saved only when it fits into memory; otherwise the dialog is refused
  // with the three tones of the menus and counts as cancelled.
  const uint32_t size = platform::ImageSize(s(x), s(y), s(x2), s(y2));
  if (!EnoughMemoryFor(size)) {
    MemoryTones();
    restore();
    ShowMouse();
    result = EscString();
    return;
  }
  std::vector<uint8_t> saved(size);
  platform::GetImage(s(x), s(y), s(x2), s(y2), saved.data());

  platform::SetFillStyle(platform::SolidFill, backColour);
  platform::Bar(s(x), s(y), s(x2), s(y2));
  platform::SetColor(foreColour);
  platform::Rectangle(s(x + 2), s(y + 2), s(x2 - 2), s(y2 - 2));
  platform::Rectangle(s(x + 3), s(y + 3), s(x2 - 3), s(y2 - 3));
  platform::OutTextXY(s(promptX), s(promptY), shownPrompt);

  platform::SetFillStyle(platform::SolidFill, foreColour);
  const int escLeft = x + 20, escRight = x + 53;
  const int okLeft = x2 - 53, okRight = x2 - 20;
  platform::Bar(s(escLeft), s(fieldY - 3), s(escRight), s(fieldY + th));
  platform::Bar(s(okLeft), s(fieldY - 3), s(okRight), s(fieldY + th));
  platform::SetColor(backColour);
  platform::OutTextXY(s(escLeft + 5), s(fieldY), "ESC");
  platform::OutTextXY(s(okLeft + 9), s(fieldY), "OK");
  // The pointer starts inside the OK button, so a click without moving it accepts the text.
  SetMousePos(static_cast<uint16_t>(okRight - 5), static_cast<uint16_t>(fieldY + 4));

  // The field is filled with foreColour, still the current fill; EditLine therefore gets
  // backColour for the text and foreColour for erasing.
  platform::Bar(s(fieldX - 2), s(fieldY - 3), s(fieldX + fw), s(fieldY + th));
  platform::SetColor(backColour);
  platform::Rectangle(s(fieldX - 3), s(fieldY - 3), s(fieldX + fw + 1), s(fieldY + th));
  ShowMouse();

  const auto u = [](int v) { return static_cast<uint16_t>(v); };
  result = CutText(
      EditLine(u(fieldX), u(fieldY), backColour, foreColour, maxLen, u(escLeft), u(escRight),
               u(okLeft), u(okRight), allowed, CutText(initial, kTextCapacity)),
      kTextCapacity);

  HideMouse();
  // The pixels go back before the settings, with the pointer hidden so that it is not overdrawn.
  platform::PutImage(s(x), s(y), saved.data(), platform::CopyPut);
  restore();
  platform::SetWriteMode(platform::CopyPut);
  ShowMouse();
}

}  // namespace ui
