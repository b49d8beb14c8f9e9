#include "film/film_player.h"

#include "film/film_file.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "ui/mouse.h"

namespace film {

Films films;

using namespace platform;

// Puts frame n on the screen and has it shown before anything changes it again: a film
// running at full speed would otherwise show only a sample of its frames in the window.
void Player::ShowPlayerFrame(uint16_t n) {
  if (!film_) return;
  // A frame file of an old film that cannot be opened gives the message; the player goes on.
  if (film_->ShowFrame(n) == FrameRead::Unopened && state_)
    FilmMessage(*state_, 100, StorageErrorText());
  PresentPicture();
}

// The frame before and after the current one, wrapping at both ends.
uint16_t Player::PreviousFrame() const {
  return currentFrame <= 1 ? frameCount_ : static_cast<uint16_t>(currentFrame - 1);
}
uint16_t Player::NextFrame() const {
  return currentFrame >= frameCount_ ? 1 : static_cast<uint16_t>(currentFrame + 1);
}

// The glyph follows a move to the left at once, a move to the right only beyond 4 pixels.
// True when it followed a move to the right.
bool Player::FollowPointerSlowly() {
  ui::GetMousePos(pointerX, pointerY);
  if (pointerX < glyphX) MoveGlyph(pointerX);
  if (glyphX + 4 < pointerX) {
    MoveGlyph(pointerX);
    return true;
  }
  return false;
}

void Player::FollowPointer() {
  ui::GetMousePos(pointerX, pointerY);
  if (pointerX != glyphX) MoveGlyph(pointerX);
}

void Player::End() {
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
bool Player::HaltInControlField() {
  while (pointerX <= controlZoneEdge && lastKey != key::Esc) {
    clickFlag = ui::ButtonDown();
    if (KeyPressed()) HandleKey();
    if (clickFlag) {
      if (pointerX < endZoneEdge - 4) return false;
      if (pointerX > endZoneEdge + 8 && pointerX < backZoneEdge - 8) {
        currentFrame = PreviousFrame();
        ShowPlayerFrame(currentFrame);
      }
      if (pointerX > backZoneEdge + 8 && pointerX < forwardZoneEdge - 8) {
        currentFrame = NextFrame();
        ShowPlayerFrame(currentFrame);
      }
      ui::ClearInput();
    }
    FollowPointer();
  }
  return true;
}

// Frame 1 is the resting point of every pass: the film goes on when the button is down,
// Enter is pressed or the mouse moves, and at once while it runs endlessly (the space bar).
void Player::Advance() {
  if (currentFrame >= 2) {
    ++currentFrame;
    return;
  }
  if (endlessRun || ui::ButtonDown()) {
    currentFrame = 2;
    return;
  }
  clickFlag = false;
  // ESC ends the wait too, so that it always ends the player.
  do {
    ui::GetMousePos(pointerX, pointerY);
    if (KeyPressed()) HandleKey();
  } while (!ui::ButtonDown() && !clickFlag && !endlessRun && pointerX == glyphX &&
           lastKey != key::Esc);
  // The button is asked again: a press that came with the move goes on at once.
  if (ui::ButtonDown() || clickFlag || endlessRun) currentFrame = 2;
}

bool FilmOnScreen() { return films.filmSpans > 0; }
FilmOnScreenSpan::FilmOnScreenSpan() { ++films.filmSpans; }
FilmOnScreenSpan::~FilmOnScreenSpan() { --films.filmSpans; }

void Player::SetUpPanel(bool mono) {
  // TRANSLATORS: the fields between the bars are the player's zones; keep every bar where it is.
  panelLabels = Cp437(
      lang::Tr("  ENDE │ Bild zurück │ Bild vor │ HALT │   langsam   <<       >>   schnell   "));
  panelHint = Cp437(
      lang::Tr("ENDLOS: Leertaste an / aus, oder Maustaste im re. Steuerfeld gedrückt halten"));
  const uint16_t c = static_cast<uint16_t>(GetMaxColor());
  if (c >= 15 && GetGraphMode() != EGAMonoHi) {
    hintColour = 14, panelFrameColour = 15, panelTextColour = 1, panelFillColour = 7,
    glyphColour = 7;
  } else {
    hintColour = 1, panelFrameColour = 1, panelTextColour = 0, panelFillColour = 1, glyphColour = 1;
  }
  if (mono) {
    hintColour = c, panelFrameColour = c, panelTextColour = 0, panelFillColour = c, glyphColour = c;
  }
}

void Player::DrawControlPanel(const std::string& labels) const {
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
  platform::CurrentBackend().SetStatusText(platform::Utf8(labels) + " – " +
                                           platform::Utf8(panelHint));
}

void Player::BuildPointerGlyph() {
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

void Player::MoveGlyph(int16_t x) {
  PutImage(glyphX, glyphY, glyphImage.data(), XORPut);
  PutImage(x, glyphY, glyphImage.data(), XORPut);
  glyphX = x;
}

void Player::Attach(FilmState* state, const OpenFilm* film, uint16_t frameCount) {
  state_ = state;
  film_ = film;
  frameCount_ = frameCount;
}

void Player::HandleKey() {
  lastKey = ReadKey();
  switch (lastKey) {
    case key::Enter: clickFlag = true; break;
    case ' ':
      // The space bar lets the film run endlessly, as a held button does, and stops it at its
      // first frame again; the keyboard alone can thus loop a film.
      endlessRun = !endlessRun;
      break;
    case '-':
      currentFrame = PreviousFrame();
      FlushKeyboard();
      ShowPlayerFrame(currentFrame);
      break;
    case '+':
      currentFrame = NextFrame();
      FlushKeyboard();
      ShowPlayerFrame(currentFrame);
      break;
    case 0:
      lastKey = ReadKey();
      if (lastKey == key::Left) pointerX = static_cast<int16_t>(pointerX - 5);
      if (lastKey == key::Right) pointerX = static_cast<int16_t>(pointerX + 5);
      ui::SetMousePos(static_cast<uint16_t>(pointerX), static_cast<uint16_t>(glyphY));
      break;
    case key::Esc: ui::SetMousePos(10, static_cast<uint16_t>(glyphY)); break;
    default: break;
  }
}

void Player::FastWait(int16_t v) {
  for (int i = 0; i <= v / 10; ++i) Delay(5);
  if (KeyPressed()) HandleKey();
  FollowPointerSlowly();
}

void Player::SlowWait(int16_t v) {
  for (int i = 0; i <= v / 20; ++i) {
    Delay(10);
    if (KeyPressed()) HandleKey();
    if (FollowPointerSlowly()) return;
  }
}

void Player::Play(FilmState& state, const OpenFilm& film, uint16_t frameCount) {
  Attach(&state, &film, frameCount);
  struct Detach {
    Player& player;
    ~Detach() { player.Attach(nullptr, nullptr, 0); }
  } detach{*this};
  ui::HideMouse();
  lastKey = ' ';
  endlessRun = false;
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
    FilmMessage(state, 100, StorageErrorText());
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
  ShowPlayerFrame(1);

  do {
    ui::GetMousePos(pointerX, pointerY);
    if (KeyPressed()) HandleKey();
    if (pointerX != glyphX) MoveGlyph(pointerX);
    if (pointerX > controlZoneEdge) {
      const int16_t v = static_cast<int16_t>(560 - pointerX);
      if (v >= 0 && v < 150) FastWait(v);
      if (v >= 150) SlowWait(v);
    }
    if (pointerX <= controlZoneEdge && !HaltInControlField()) break;
    Advance();
    if (currentFrame > frameCount) currentFrame = 1;
    ShowPlayerFrame(currentFrame);
  } while (lastKey != key::Esc);
  End();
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

void Player::Reset() { *this = Player{}; }

}  // namespace film
