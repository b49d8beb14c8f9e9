#pragma once
// Films written out as pictures for slides and worksheets: every frame of a film on the screen
// that the player shows it on, read back through the film's palette, into one animated GIF or
// one PNG file a frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "film/film_file.h"
#include "film/film_player.h"

namespace film {

// A film put on the screen for export, open until the export ends.
struct ExportedFilm {
  OpenFilm file;
  std::string name;                    // as stored in the working directory, without ".flm"
  uint16_t frames = 0;                 // the frames exported, the ones the player shows
  uint16_t complete = 0;               // the complete frames in the file
  uint16_t promised = 0;               // the frame count of the header
  int top = 0, width = 0, height = 0;  // the screen rows that the frames cover
  std::array<uint32_t, 16> colours{};  // 0xRRGGBB of the 16 colour indices (the film's palette)
};

// Finds film name (with or without ".flm") in the working directory as the program does: the
// entry of exactly that name, else the one entry of that name in another letter case; "*" and
// "?" are plain characters. Loads it as the show command does and puts up the screen the
// player shows it on: the film's palette, the screen frames, the 3-D background under a 3-D
// film and the control panel. A film that is missing, ambiguous (two entries in other letter
// cases, none exact), damaged or without a complete frame gives false and a message (English,
// for the command line); no message box is shown for it.
bool OpenFilmForExport(FilmState& state, const Player& player, const std::string& name,
                       ExportedFilm& film, std::string& error);

// What was exported, for the tool's report: "100 frames", and why there are fewer than the
// header gives when there are.
std::string ExportedFramesText(const ExportedFilm& film);

// Puts frame n (1 .. frames) on the screen as the player does and reads the rows of the film,
// width x height colour indices. False with the message when the frame cannot be read whole.
bool ReadExportFrame(const ExportedFilm& film, uint16_t n, std::vector<uint8_t>& indices,
                     std::string& error);

struct GifSettings {
  int fps = 10;       // frames per second, 1 to 50
  int scale = 1;      // pixels per screen pixel
  bool loop = false;  // repeat without end, or play once
};
// All frames of the film as one animated GIF at path (written over if it exists).
bool ExportGif(const ExportedFilm& film, const std::string& path, const GifSettings& settings,
               std::string& error);

// The name of the PNG file of frame n: NAME-0001.png, ...
std::string FramePngName(const std::string& name, uint16_t n);
// All frames of the film as PNG files in the directory dir (written over if they exist).
bool ExportFramePngs(const ExportedFilm& film, const std::string& dir, int scale,
                     std::string& error);

}  // namespace film
