#pragma once
// The film player: shows a recorded film frame by frame with its control panel.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "film/film_file.h"
#include "graphics/graph.h"

namespace film {

// --- Panel constants (pixels) ---------------------------------------------------------------
inline constexpr int16_t endZoneEdge = 48;       // right edge of the ENDE field
inline constexpr int16_t backZoneEdge = 168;     // right edge of "Bild zurück"
inline constexpr int16_t forwardZoneEdge = 256;  // right edge of "Bild vor"
inline constexpr int16_t controlZoneEdge = 312;  // right edge of the control field
inline constexpr int16_t panelHeight = 16;       // inner height of the top strip
inline constexpr std::array<platform::PointType, 8> glyphPolygon{
    {{1, 10}, {6, 0}, {12, 10}, {7, 8}, {7, 15}, {5, 15}, {5, 8}, {1, 10}}};

// True while a film is played or recorded: the screen then shows the film, not the picture of
// the settings. A span marks that time (spans may nest).
bool FilmOnScreen();
struct FilmOnScreenSpan {
  FilmOnScreenSpan();
  ~FilmOnScreenSpan();
  FilmOnScreenSpan(const FilmOnScreenSpan&) = delete;
  FilmOnScreenSpan& operator=(const FilmOnScreenSpan&) = delete;
};

// The player: its panel, set up once for the colour scheme, and the state of a run.
class Player {
 public:
  // --- Panel ---
  std::string panelHint, panelLabels;  // code page 437
  uint16_t hintColour = 14, panelFrameColour = 15, panelTextColour = 1, panelFillColour = 7,
           glyphColour = 7;

  // --- A run ---
  uint16_t currentFrame = 1;           // frame on the screen, 1 .. frame count
  int16_t pointerX = 0, pointerY = 0;  // pointer as last read, or as set by the arrow keys
  int16_t glyphX = 0, glyphY = 2;      // where the player's own pointer glyph stands
  bool clickFlag = false;              // a click in the control field, or Enter, in this round
  bool endlessRun = false;             // the space bar lets the film run endlessly
  uint8_t lastKey = ' ';               // last key read by the player (or the record command)
  std::vector<uint8_t> glyphImage, backgroundImage;

  // Sets the panel texts and colours for the display in use (mono: the monochrome setting).
  void SetUpPanel(bool mono);
  // Runs the player on film of frameCount frames until the user ends it.
  void Play(FilmState& state, const OpenFilm& film, uint16_t frameCount);
  // The hint line at the bottom and the top strip with labels; the top strip stays the viewport.
  void DrawControlPanel(const std::string& labels) const;
  // Draws the arrow glyph in the screen corner, takes it into glyphImage and puts the corner back.
  void BuildPointerGlyph();
  // The film whose frames the steps below show (none: they show nothing).
  void Attach(FilmState* state, const OpenFilm* film, uint16_t frameCount);
  // Reads one key into lastKey and acts on it.
  void HandleKey();
  // The waits of the speed field for v = 560 − pointer column.
  void FastWait(int16_t v);
  void SlowWait(int16_t v);
  // Moves the glyph (drawn with XOR) from glyphX to column x.
  void MoveGlyph(int16_t x);
  // Back to the idle state of a fresh start (the panel is set up again by SetUpPanel).
  void Reset();

 private:
  void ShowPlayerFrame(uint16_t n);
  uint16_t PreviousFrame() const;
  uint16_t NextFrame() const;
  bool FollowPointerSlowly();
  void FollowPointer();
  void End();
  bool HaltInControlField();
  void Advance();

  FilmState* state_ = nullptr;
  const OpenFilm* film_ = nullptr;
  uint16_t frameCount_ = 0;
};

// The film the program has open and its player, the two the film commands work on.
struct Films {
  FilmState filmState;
  Player player;
  int filmSpans = 0;  // the FilmOnScreenSpan objects alive

  void Reset() { *this = Films{}; }
};
// Global because the film menu's commands, the start-up and the tools all act on the one open
// film.
extern Films films;

void Chirp();
// Discards every key waiting in the keyboard buffer at once.
void FlushKeyboard();

}  // namespace film
