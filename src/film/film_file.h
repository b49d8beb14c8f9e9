#pragma once
// The film file: a 128-byte header followed by raw frames of display planes; the state of the
// film subsystem, a film open for reading and a film being recorded, each holding its own file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/files.h"
#include "ui/menu.h"

namespace film {

// Where a film's frames lie in display memory and how they are put back: planeCount blocks of
// bytesPerPlane bytes from display offset bandOffset, block i through write mask planeMasks[i].
struct FrameGeometry {
  uint8_t planeCount = 1;
  uint16_t bytesPerPlane = 33280;
  uint16_t bandOffset = 3200;
  std::array<uint8_t, 4> planeMasks{11, 11, 11, 11};

  uint64_t FrameBytes() const { return static_cast<uint64_t>(planeCount) * bytesPerPlane; }
  bool operator==(const FrameGeometry&) const = default;
};

// The display plane captured for stored plane 1..4.
inline constexpr std::array<int16_t, 4> capturePlanes{1, 2, 1, 0};
inline constexpr uint16_t screenPlaneBytes = 40000;  // bytes per plane of the whole screen
inline constexpr uint16_t frameDataStart = 128;      // file offset of the first frame

// The geometry of the films this program records: display plane 1 of rows 22 to 457.
inline constexpr uint8_t recordPlanes = 1;
inline constexpr uint16_t recordOffset = 1760;
inline constexpr uint16_t recordBytes = 34880;
inline constexpr std::array<uint8_t, 4> recordMasks{11, 11, 11, 11};
inline constexpr FrameGeometry recordGeometry{recordPlanes, recordBytes, recordOffset, recordMasks};
// The largest block a frame reader reserves.
inline constexpr std::size_t frameBufferBytes = 40001;

inline constexpr uint8_t currentFilmVersion = 7;

// The codes of header word 102.
enum FilmViewKind : int16_t { viewKind3D = 1, viewKind2D = 2 };

// The settings a film carries in its header, taken over when it is shown.
struct FilmSettings {
  int16_t spareWord = 0;
  int16_t viewKind = 0;
  bool mono = false;
  int16_t elevation = 0;
  int16_t azimuth = 0;
};

// --- The film subsystem's state -------------------------------------------------------------
struct FilmState {
  std::string filmName = "Test";       // current film without extension (code page 437)
  std::string filmExtension = ".flm";  // its ".flm" as the directory spells it (".FLM" from DOS)
  int16_t filmFrameCount = 0;          // frames of the film loaded last
  uint16_t storedFrameCount = 0;       // the frame count as its header gives it
  int16_t framesWritten = 0;           // frames captured into the film being recorded
  bool filmOk = false;                 // a film name has been accepted
  uint8_t filmVersion = 5;             // version byte of the header read last
  FrameGeometry geometry;              // of the film read or recorded last
  std::string lastMessage;             // the text of the last message shown
  ui::PopupBox filmMessageBox;         // the box every message of the subsystem is shown in

  // The current film's file name, NAME.flm as the directory spells it.
  std::string FileName() const { return filmName + filmExtension; }
  void Reset();
};

// --- Messages -------------------------------------------------------------------------------
// The program's texts (code page 437).
std::string StorageErrorText();  // "Speicherfehler  -  Taste drücken "
std::string FileExistsText();    // "Datei existiert bereits - ( löschen oder umbenennen )"
std::string DamagedFilmText();   // a film whose header or frames cannot be used
// Shows one message of the film subsystem at (100, y) and waits for a key or a button.
void FilmMessage(FilmState& state, int16_t y, const std::string& text);

// --- Names ----------------------------------------------------------------------------------
// Whether name ends in ".flm", in any letter case.
bool EndsWithFlm(std::string_view name);
// Makes the film file fileName (NAME.flm, as the directory spells it) the current film.
void SetCurrentFilm(FilmState& state, const std::string& fileName);
// Name of frame file n of an old film: name + "." + n.
std::string FrameFileName(const std::string& name, uint16_t n);

void DeleteFileIfPresent(const std::string& fileName,
                         platform::NameMatch match = platform::NameMatch::AnyCase);
// Erases the frame files name.1 .. name.count of an old film that are in the directory, found
// by their exact names in one look at the directory.
void DeleteFrameFiles(const std::string& name, uint16_t count);

// --- A film open for reading ----------------------------------------------------------------
// What a film's header gives.
struct FilmHeader {
  uint8_t version = 5;
  uint16_t storedFrameCount = 0;
  FrameGeometry geometry;
  FilmSettings settings;
  std::array<uint8_t, 17> palette{};  // palette registers and overscan, 6 bits each
  bool hasPalette = false;            // bytes 73 to 81 are not all zero
};

// How reading a frame went.
enum class FrameRead { Whole, Short, Unopened };

// A film opened for reading: its handle and its header, closed on destruction. Its frames are
// read through that handle, so a film erased or renamed while it is shown is still read whole;
// only the frame files of films older than version 6 are opened by name, frame by frame.
class OpenFilm {
 public:
  enum class Result { Ok, Unopened, Damaged };

  OpenFilm() = default;
  OpenFilm(const OpenFilm&) = delete;
  OpenFilm& operator=(const OpenFilm&) = delete;
  OpenFilm(OpenFilm&& other) noexcept;
  OpenFilm& operator=(OpenFilm&& other) noexcept;
  ~OpenFilm() { Close(); }

  // Opens fileName (NAME.flm) for reading only and reads its header. Damaged: the header is
  // short or its geometry does not fit the display. Nothing else is changed.
  Result Open(const std::string& fileName, platform::NameMatch match);
  void Close();
  bool IsOpen() const { return handle_ >= 0; }

  const FilmHeader& Header() const { return header_; }
  // The frames that are really there, at most the header's count: a header may promise more
  // (a recording cut off before its count was written carries 256).
  uint16_t CompleteFrames() const;
  // Sets the palette of the header, when it carries one.
  void ApplyPalette() const;
  // Puts frame n (from 1) on the screen.
  FrameRead ShowFrame(uint16_t n) const;

 private:
  FrameRead ReadSinglePlaneFrame(uint16_t n) const;
  FrameRead ReadMultiPlaneFrame(uint16_t n) const;
  FrameRead ReadSeparateFrame(uint16_t n) const;
  bool SeparateFrameComplete(uint16_t n) const;

  platform::FileHandle handle_ = -1;
  std::string stem_;  // the file name without ".flm", for the frame files of old films
  uint32_t size_ = 0;
  FilmHeader header_;
};

// A film loaded for showing or deleting.
struct LoadedFilm {
  OpenFilm file;
  int16_t frameCount = 0;  // the complete frames the player shows
  FilmSettings settings;
};
// A film just opened made the current one: its palette is applied and its header becomes the
// state's (version, geometry, stored count, filmFrameCount).
LoadedFilm TakeOverFilm(FilmState& state, OpenFilm file);
// Opens the current film (state.FileName()) and takes it over. After the message nothing when
// it cannot be opened or is damaged.
std::optional<LoadedFilm> LoadFilm(FilmState& state,
                                   platform::NameMatch match = platform::NameMatch::AnyCase);

// --- A film being recorded ------------------------------------------------------------------
// The film file a recording created, open until the recording ends: every frame and the count
// go into that file and no other, whatever is put at its name meanwhile. When the program is
// ended in the middle (the window closed, a signal), the destructor still writes the count.
class Recording {
 public:
  Recording() = default;
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording();

  // Creates state.FileName() (never over an existing entry) and writes its header with the
  // settings. False after the message when the film could not be created; nothing is left.
  bool Create(FilmState& state, const FilmSettings& settings);
  // Appends the band on the screen as the next frame. False after the message when the file
  // has gone from its name or been replaced, or when the frame could not be written whole (the
  // file is then cut back to its complete frames); framesWritten counts complete frames.
  bool CaptureFrame();
  // Writes the number of complete frames into the header and closes the file; a film that got
  // no frame is erased, if its name still holds it. False after the message when the count
  // could not be written. quiet: no message (the program is ending).
  bool Finish(bool quiet = false);
  bool IsOpen() const { return handle_ >= 0; }

 private:
  bool StillNamed() const;

  FilmState* state_ = nullptr;
  platform::FileHandle handle_ = -1;
  std::string fileName_;
};

// --- The screen under the player ------------------------------------------------------------
// The four display planes of the whole screen, kept in memory while a film is shown.
class SavedScreen {
 public:
  void Save();
  void Restore() const;

 private:
  std::array<std::vector<uint8_t>, 4> planes_;
};

}  // namespace film
