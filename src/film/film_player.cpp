#include "film/film_player.h"

#include "film/film_file.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "ui/mouse.h"

namespace film {

uint16_t currentFrame = 1;
int16_t pointerX = 0, pointerY = 0;
int16_t glyphX = 0, glyphY = 2;
bool clickFlag = false;
uint8_t lastKey = ' ';
std::vector<uint8_t> glyphImage, backgroundImage;
std::string panelHint, panelLabels;
uint16_t hintColour = 14, panelFrameColour = 15, panelTextColour = 1, panelFillColour = 7,
         glyphColour = 7;

namespace {

using namespace platform;

// Puts frame n on the screen and has it shown before anything changes it again: a film
// running at full speed would otherwise show only a sample of its frames in the window.
void ShowPlayerFrame(const std::string& name, uint16_t n) {
  ShowFrame(name, n);
  PresentPicture();
}

// The frame before and after the current one, wrapping at both ends.
uint16_t PreviousFrame(uint16_t frameCount) {
  return currentFrame <= 1 ? frameCount : static_cast<uint16_t>(currentFrame - 1);
}
uint16_t NextFrame(uint16_t frameCount) {
  return currentFrame >= frameCount ? 1 : static_cast<uint16_t>(currentFrame + 1);
}

// The glyph follows a move to the left at once, a move to the right only beyond 4 pixels.
// True when it followed a move to the right.
bool FollowPointerSlowly() {
  ui::GetMousePos(pointerX, pointerY);
  if (pointerX < glyphX) MoveGlyph(pointerX);
  if (glyphX + 4 < pointerX) {
    MoveGlyph(pointerX);
    return true;
  }
  return false;
}

void FollowPointer() {
  ui::GetMousePos(pointerX, pointerY);
  if (pointerX != glyphX) MoveGlyph(pointerX);
}

void EndPlayer() {
  PutImage(glyphX, glyphY, glyphImage.data(), XORPut);
  ui::MouseCallCD(7, 1, static_cast<uint16_t>(GetMaxX() - 15));
  ui::MouseCallCD(8, 1, static_cast<uint16_t>(GetMaxY() - 30));
  ui::ShowMouse();
  glyphImage.clear();
  glyphImage.shrink_to_fit();
  backgroundImage.clear();
  backgroundImage.shrink_to_fit();
}

// The control field: the film halts while the pointer stays there. False when the ENDE field
// was clicked.
bool HaltInControlField(const std::string& name, uint16_t frameCount) {
  while (pointerX <= controlZoneEdge && lastKey != key::Esc) {
    clickFlag = ui::ButtonDown();
    if (KeyPressed()) HandlePlayerKey(name, frameCount);
    if (clickFlag) {
      if (pointerX < endZoneEdge - 4) return false;
      if (pointerX > endZoneEdge + 8 && pointerX < backZoneEdge - 8) {
        currentFrame = PreviousFrame(frameCount);
        ShowPlayerFrame(name, currentFrame);
      }
      if (pointerX > backZoneEdge + 8 && pointerX < forwardZoneEdge - 8) {
        currentFrame = NextFrame(frameCount);
        ShowPlayerFrame(name, currentFrame);
      }
      ui::ClearInput();
    }
    FollowPointer();
  }
  return true;
}

// Frame 1 is the resting point of every pass: the film goes on when the button is down,
// Enter is pressed or the mouse moves.
void Advance(const std::string& name, uint16_t frameCount) {
  if (currentFrame >= 2) {
    ++currentFrame;
    return;
  }
  if (ui::ButtonDown()) {
    currentFrame = 2;
    return;
  }
  clickFlag = false;
  // ESC ends the wait too, so that it always ends the player.
  do {
    ui::GetMousePos(pointerX, pointerY);
    if (KeyPressed()) HandlePlayerKey(name, frameCount);
  } while (!ui::ButtonDown() && !clickFlag && pointerX == glyphX && lastKey != key::Esc);
  // The button is asked again: a press that came with the move goes on at once.
  if (ui::ButtonDown() || clickFlag) currentFrame = 2;
}

}  // namespace

namespace {
int filmSpans = 0;
}  // namespace

bool FilmOnScreen() { return filmSpans > 0; }
FilmOnScreenSpan::FilmOnScreenSpan() { ++filmSpans; }
FilmOnScreenSpan::~FilmOnScreenSpan() { --filmSpans; }

void SetUpPanel(bool mono) {
  panelLabels = Cp437(
      "  ENDE │ Bild zurück │ Bild vor │ HALT │   langsam   <<       >>   schnell   ");
  panelHint =
      Cp437("E N D L O S - FILME, wenn die Maustaste im re. Steuerfeld immer gedrückt bleibt");
  const uint16_t c = static_cast<uint16_t>(GetMaxColor());
  if (c >= 15 && GetGraphMode() != EGAMonoHi) {
    hintColour = 14, panelFrameColour = 15, panelTextColour = 1, panelFillColour = 7,
    glyphColour = 7;
  } else {
    hintColour = 1, panelFrameColour = 1, panelTextColour = 0, panelFillColour = 1,
    glyphColour = 1;
  }
  if (mono) {
    hintColour = c, panelFrameColour = c, panelTextColour = 0, panelFillColour = c,
    glyphColour = c;
  }
}

void DrawControlPanel(const std::string& labels) {
  SetViewPort(0, static_cast<int16_t>(GetMaxY() - 17), GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  SetColor(panelFrameColour);
  Rectangle(0, 0, static_cast<int16_t>(GetMaxX() - 1), 16);
  SetColor(hintColour);
  OutTextXY(3, 5, panelHint);

  SetViewPort(0, 0, GetMaxX(), panelHeight + 1, true);
  ClearViewPort();
  SetColor(panelFrameColour);
  Rectangle(0, 0, static_cast<int16_t>(GetMaxX() - 1), panelHeight + 1);
  SetFillStyle(SolidFill, panelFillColour);
  Bar(1, 1, static_cast<int16_t>(GetMaxX() - 2), panelHeight);
  SetColor(panelTextColour);
  OutTextXY(1, 5, labels);
  platform::CurrentBackend().SetStatusText(platform::Utf8(labels) + " – " + platform::Utf8(panelHint));
}

void BuildPointerGlyph() {
  SetWriteMode(CopyPut);
  SetViewPort(0, 0, 14, 14, false);
  GetImage(0, 0, 14, 14, backgroundImage.data());
  ClearViewPort();
  SetColor(glyphColour);
  SetFillStyle(SolidFill, glyphColour);
  FillPoly(static_cast<uint16_t>(glyphPolygon.size()), glyphPolygon.data());
  GetImage(0, 0, 14, 14, glyphImage.data());
  PutImage(0, 0, backgroundImage.data(), CopyPut);
}

void MoveGlyph(int16_t x) {
  PutImage(glyphX, glyphY, glyphImage.data(), XORPut);
  PutImage(x, glyphY, glyphImage.data(), XORPut);
  glyphX = x;
}

void HandlePlayerKey(const std::string& name, uint16_t frameCount) {
  lastKey = ReadKey();
  switch (lastKey) {
    case key::Enter:
      clickFlag = true;
      break;
    case '-':
      currentFrame = PreviousFrame(frameCount);
      FlushKeyboard();
      ShowPlayerFrame(name, currentFrame);
      break;
    case '+':
      currentFrame = NextFrame(frameCount);
      FlushKeyboard();
      ShowPlayerFrame(name, currentFrame);
      break;
    case 0:
      lastKey = ReadKey();
      if (lastKey == key::Left) pointerX = static_cast<int16_t>(pointerX - 5);
      if (lastKey == key::Right) pointerX = static_cast<int16_t>(pointerX + 5);
      ui::SetMousePos(static_cast<uint16_t>(pointerX), static_cast<uint16_t>(glyphY));
      break;
    case key::Esc:
      ui::SetMousePos(10, static_cast<uint16_t>(glyphY));
      break;
    default:
      break;
  }
}

void FastWait(int16_t v, const std::string& name, uint16_t frameCount) {
  for (int i = 0; i <= v / 10; ++i) Delay(5);
  if (KeyPressed()) HandlePlayerKey(name, frameCount);
  FollowPointerSlowly();
}

void SlowWait(int16_t v, const std::string& name, uint16_t frameCount) {
  for (int i = 0; i <= v / 20; ++i) {
    Delay(10);
    if (KeyPressed()) HandlePlayerKey(name, frameCount);
    if (FollowPointerSlowly()) return;
  }
}

void PlayFilm(const std::string& name, uint16_t frameCount) {
  ui::HideMouse();
  lastKey = ' ';
  pointerX = static_cast<int16_t>(GetMaxX() - 40);
  pointerY = 2;
  glyphX = pointerX;
  glyphY = 2;
  currentFrame = 1;
  ui::ClearInput();
  if (frameCount == 0) return;

  const uint32_t s = ImageSize(0, 0, 14, 14);
  if (MaxAvail() < 0 || static_cast<uint32_t>(MaxAvail()) < 2 * s) {
    Chirp();
    FilmMessage(100, StorageErrorText());
    return;
  }
  backgroundImage.assign(s, 0);
  glyphImage.assign(s, 0);
  BuildPointerGlyph();
  DrawControlPanel(panelLabels);

  ui::SetMousePos(5, 1);
  ui::MouseCallCD(7, 1, static_cast<uint16_t>(GetMaxX() - 15));
  ui::MouseCallCD(8, 1, 1);
  ui::SetMousePos(static_cast<uint16_t>(glyphX), static_cast<uint16_t>(glyphY));

  PutImage(glyphX, glyphY, glyphImage.data(), XORPut);
  ShowPlayerFrame(name, 1);

  do {
    ui::GetMousePos(pointerX, pointerY);
    if (KeyPressed()) HandlePlayerKey(name, frameCount);
    if (pointerX != glyphX) MoveGlyph(pointerX);
    if (pointerX > controlZoneEdge) {
      const int16_t v = static_cast<int16_t>(560 - pointerX);
      if (v >= 0 && v < 150) FastWait(v, name, frameCount);
      if (v >= 150) SlowWait(v, name, frameCount);
    }
    if (pointerX <= controlZoneEdge && !HaltInControlField(name, frameCount)) break;
    Advance(name, frameCount);
    if (currentFrame > frameCount) currentFrame = 1;
    ShowPlayerFrame(name, currentFrame);
  } while (lastKey != key::Esc);
  EndPlayer();
}

void Chirp() {
  NoSound();
  Sound(150);
  Delay(50);
  Sound(200);
  Delay(10);
  Sound(750);
  Delay(8);
  NoSound();
}

void FlushKeyboard() { FlushKeyboardBuffer(); }

void ResetPlayerForTests() {
  currentFrame = 1;
  pointerX = pointerY = 0;
  glyphX = 0;
  glyphY = 2;
  clickFlag = false;
  lastKey = ' ';
  glyphImage.clear();
  backgroundImage.clear();
}

}  // namespace film
