#pragma once
// The film player: shows a recorded film frame by frame with its control panel.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graph.h"

namespace film {

// Sets the panel texts and colours for the display in use (mono: the monochrome setting).
void SetUpPanel(bool mono);

// --- Player state ---------------------------------------------------------------------------
extern uint16_t currentFrame;        // frame on the screen, 1 .. frame count
extern int16_t pointerX, pointerY;   // pointer as last read, or as set by the arrow keys
extern int16_t glyphX, glyphY;       // where the player's own pointer glyph stands
extern bool clickFlag;               // a click in the control field, or Enter, in this round
extern uint8_t lastKey;              // last key read by the player (or the record command)
extern std::vector<uint8_t> glyphImage, backgroundImage;
extern std::string panelHint, panelLabels;  // code page 437
extern uint16_t hintColour, panelFrameColour, panelTextColour, panelFillColour, glyphColour;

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

// Runs the player on film name (without extension) of frameCount frames until the user ends it.
void PlayFilm(const std::string& name, uint16_t frameCount);
// The hint line at the bottom and the top strip with labels; the top strip stays the viewport.
void DrawControlPanel(const std::string& labels);
// Draws the arrow glyph in the screen corner, takes it into glyphImage and puts the corner back.
void BuildPointerGlyph();
// Reads one key into lastKey and acts on it.
void HandlePlayerKey(const std::string& name, uint16_t frameCount);
// The waits of the speed field for v = 560 − pointer column.
void FastWait(int16_t v, const std::string& name, uint16_t frameCount);
void SlowWait(int16_t v, const std::string& name, uint16_t frameCount);
// Moves the glyph (drawn with XOR) from glyphX to column x.
void MoveGlyph(int16_t x);
void Chirp();
// Discards every key waiting in the keyboard buffer at once.
void FlushKeyboard();

// Test hook: back to the idle state. The program never calls it.
void ResetPlayerForTests();

}  // namespace film
