#pragma once
// The film file: a 128-byte header followed by raw frames of display planes, the frame readers,
// the scratch file of the whole screen and the one file handle of the film subsystem.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/files.h"
#include "ui/menu.h"

namespace film {

// --- Film subsystem state -------------------------------------------------------------------
extern int16_t framesWritten;     // frames captured into the current film
extern uint8_t planeCount;        // bit planes stored per frame
extern uint16_t bytesPerPlane;    // bytes of one stored plane of one frame
extern uint16_t bandOffset;       // display offset at which the stored band begins
extern const std::array<int16_t, 4> capturePlanes;  // display plane of stored plane 1..4
extern std::array<uint8_t, 4> planeMasks;           // write mask of stored plane 1..4
inline constexpr uint16_t screenPlaneBytes = 40000;  // bytes per plane in the scratch file
inline constexpr uint16_t frameDataStart = 128;      // file offset of the first frame
extern uint8_t filmVersion;       // version byte of the header read last

extern std::string filmName;      // current film without extension (code page 437)
extern std::string filmExtension;  // its ".flm" as the directory spells it (".FLM" from DOS)
extern int16_t filmFrameCount;    // frames of the film loaded last
extern uint16_t storedFrameCount;  // the frame count as its header gives it
extern bool filmOk;               // a film name has been accepted
extern const std::string filmDirPrefix;  // put before every film name; empty
extern platform::FileHandle filmFile;    // the one open file, or -1

// The geometry of the films this program records: display plane 1 of rows 22 to 457.
inline constexpr uint8_t recordPlanes = 1;
inline constexpr uint16_t recordOffset = 1760;
inline constexpr uint16_t recordBytes = 34880;
inline constexpr std::array<uint8_t, 4> recordMasks{11, 11, 11, 11};
// The largest block a frame reader reserves.
inline constexpr std::size_t frameBufferBytes = 40001;

inline constexpr uint8_t currentFilmVersion = 7;
inline constexpr const char* scratchFileName = "Zwischen.tfx";

// --- Messages -------------------------------------------------------------------------------
// The program's texts (code page 437).
std::string StorageErrorText();  // "Speicherfehler  -  Taste drücken "
std::string FileExistsText();    // "Datei existiert bereits - ( löschen oder umbenennen )"
std::string DamagedFilmText();   // a film whose header or frames cannot be used
// The box that every message of the film subsystem is shown in.
extern ui::PopupBox filmMessageBox;
// The text of the last message shown (for the state dump and tests).
extern std::string lastMessage;
// Shows one message of the film subsystem at (100, y) and waits for a key or a button.
void FilmMessage(int16_t y, const std::string& text);

// --- File operations ------------------------------------------------------------------------
// Whether name ends in ".flm", in any letter case.
bool EndsWithFlm(std::string_view name);
// Makes the film file fileName (NAME.flm, as the directory spells it) the current film.
void SetCurrentFilm(const std::string& fileName);

// Open or create the one file of the subsystem into filmFile; on failure the message is shown
// and true ("failed") is returned. OpenExisting opens for reading and writing, OpenForReading
// for reading only. CreateFile removes an entry of the name first and then creates the file
// anew, so that no other name of that file (a hard link) is written through.
bool OpenExisting(const std::string& fileName);
bool OpenForReading(const std::string& fileName,
                    platform::NameMatch match = platform::NameMatch::AnyCase);
bool CreateFile(const std::string& fileName);
void CloseFilmFile();
void DeleteFileIfPresent(const std::string& fileName,
                         platform::NameMatch match = platform::NameMatch::AnyCase);
// Erases the frame files name.1 .. name.count of an old film that are in the directory, found
// by their exact names in one look at the directory.
void DeleteFrameFiles(const std::string& name, uint16_t count);

// Creates filmName + filmExtension (never over an existing entry) and writes its header. Returns false
// after showing the message when the film could not be created.
bool CreateFilm(int16_t spareWord, int16_t viewKind, bool mono, int16_t elevation,
                int16_t azimuth, uint8_t planes, uint16_t offset, uint16_t bytes);
// Appends the band on the screen as the next frame. False (after the message) when the frame
// could not be written completely; framesWritten counts only complete frames.
bool CaptureFrame();
// Stores n at offset 2 of the current film.
bool WriteFrameCount(uint16_t n);
// Reads the header of the open film file into the subsystem's state and restores the palette.
// False when the header is short or its geometry does not fit the display; nothing is changed
// then.
bool ReadFilmHeader();
// Reads a film's header for showing or deleting and chooses ShowFrame. frameCount is the
// number of complete frames that can be shown (at most what the header gives).
bool LoadFilm(const std::string& name, int16_t& frameCount, int16_t& spareWord,
              int16_t& viewKind, bool& mono, int16_t& elevation, int16_t& azimuth);

// The frame reader chosen by LoadFilm: puts frame n (from 1) of film name on the screen.
using FrameReader = void (*)(const std::string& name, uint16_t n);
extern FrameReader ShowFrame;
void ReadSinglePlaneFrame(const std::string& name, uint16_t n);
void ReadMultiPlaneFrame(const std::string& name, uint16_t n);
void ReadSeparateFrame(const std::string& name, uint16_t n);

// The four display planes of the whole screen in the scratch file.
bool SaveScreen(const std::string& fileName);
bool RestoreScreen(const std::string& fileName);

// Name of frame file n of an old film: name + "." + n.
std::string FrameFileName(const std::string& name, uint16_t n);

// Test hook: back to the initial state. The program never calls it.
void ResetFilmStateForTests();

}  // namespace film
