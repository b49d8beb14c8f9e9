#include "film/film_file.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "machine/display.h"
#include "graphics/graph.h"
#include "ui/message_box.h"
#include "ui/mouse.h"

namespace film {

int16_t framesWritten = 0;
uint8_t planeCount = 1;
uint16_t bytesPerPlane = 33280;
uint16_t bandOffset = 3200;
const std::array<int16_t, 4> capturePlanes{1, 2, 1, 0};
std::array<uint8_t, 4> planeMasks{11, 11, 11, 11};
uint8_t filmVersion = 5;

std::string filmName = "Test";
std::string filmExtension = ".flm";
int16_t filmFrameCount = 0;
uint16_t storedFrameCount = 0;
bool filmOk = false;
const std::string filmDirPrefix;
platform::FileHandle filmFile = -1;
std::string lastMessage;

ui::PopupBox filmMessageBox;

namespace {

// The header read last by ReadFilmHeader.
std::array<uint8_t, 128> header{};

void NoFrame(const std::string&, uint16_t) {}

// The 16 colours of the header, as red, green, blue bytes.
constexpr std::array<uint8_t, 48> kColourTriples{
    0,   0,   0,   0,   0,   170, 0,   170, 0,   0,   170, 170, 170, 0,   0,   170,
    0,   170, 170, 85,  0,   170, 170, 170, 85,  85,  85,  85,  85,  255, 85,  255,
    85,  85,  255, 255, 255, 85,  85,  255, 85,  255, 255, 255, 85,  255, 255, 255};

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

std::string FlmName(const std::string& name) { return name + filmExtension; }

// Reads up to n bytes at offset of the open file; returns the bytes read (0 when the offset
// lies beyond what a 32-bit seek reaches).
std::size_t ReadAt(uint64_t offset, uint8_t* buffer, std::size_t n) {
  if (offset > UINT32_MAX) return 0;
  if (platform::FileSeek(filmFile, static_cast<uint32_t>(offset)) != platform::dosOk) return 0;
  std::size_t done = 0;
  platform::FileRead(filmFile, buffer, n, done);
  return done;
}

bool WriteAt(uint32_t offset, const uint8_t* buffer, std::size_t n) {
  if (platform::FileSeek(filmFile, offset) != platform::dosOk) return false;
  std::size_t done = 0;
  return platform::FileWrite(filmFile, buffer, n, done) == platform::dosOk && done == n;
}

// Puts n bytes of a stored plane into display memory through the write mask. The graphics
// library draws through all four planes, so the mask is opened again afterwards.
void PutPlaneBytes(uint8_t mask, const uint8_t* bytes, std::size_t n) {
  platform::DisplayMemory& display = platform::Display();
  display.SetMapMask(mask);
  display.WriteBytes(bandOffset, bytes, n);
  display.SetMapMask(0x0F);
}

uint64_t FrameBytes() { return static_cast<uint64_t>(planeCount) * bytesPerPlane; }

uint64_t FrameStart(uint16_t n) {
  return frameDataStart + static_cast<uint64_t>(n - 1) * FrameBytes();
}

// True when frame file n of an old film can be opened and holds a whole stored plane. Frame
// files are looked up by their exact names: a twin in another letter case belongs to another
// film.
bool SeparateFrameComplete(const std::string& name, uint16_t n) {
  platform::FileHandle handle = -1;
  if (platform::FileOpenRead(FrameFileName(name, n), handle, platform::NameMatch::Exact) !=
      platform::dosOk)
    return false;
  uint32_t size = 0;
  bool complete = platform::FileSizeOf(handle, size) == platform::dosOk && size >= bytesPerPlane;
  platform::FileClose(handle);
  return complete;
}

}  // namespace

FrameReader ShowFrame = NoFrame;

std::string StorageErrorText() { return platform::Cp437("Speicherfehler  -  Taste drücken "); }
std::string FileExistsText() {
  return platform::Cp437("Datei existiert bereits - ( löschen oder umbenennen )");
}
std::string DamagedFilmText() {
  return platform::Cp437("Filmdatei unvollständig  -  Taste drücken ");
}

void FilmMessage(int16_t y, const std::string& text) {
  lastMessage = text;
  ui::MessageBox(100, y, 0, platform::GetMaxColor(), text, filmMessageBox);
}

std::string FrameFileName(const std::string& name, uint16_t n) {
  return name + "." + std::to_string(n);
}

void SetCurrentFilm(const std::string& fileName) {
  const std::size_t stem = fileName.size() >= 4 ? fileName.size() - 4 : 0;
  filmName = fileName.substr(0, stem);
  filmExtension = fileName.substr(stem);
}

bool OpenExisting(const std::string& fileName) {
  if (platform::FileOpen(fileName, filmFile) == platform::dosOk) return false;
  filmFile = -1;
  FilmMessage(100, StorageErrorText());
  return true;
}

bool OpenForReading(const std::string& fileName, platform::NameMatch match) {
  if (platform::FileOpenRead(fileName, filmFile, match) == platform::dosOk) return false;
  filmFile = -1;
  FilmMessage(100, StorageErrorText());
  return true;
}

bool CreateFile(const std::string& fileName) {
  // An old file of the name is removed, not truncated: its data may be another name's too.
  platform::FileErase(fileName);
  if (platform::FileCreateNew(fileName, filmFile) == platform::dosOk) return false;
  filmFile = -1;
  FilmMessage(100, StorageErrorText());
  return true;
}

void CloseFilmFile() {
  if (filmFile >= 0) platform::FileClose(filmFile);
  filmFile = -1;
}

bool EndsWithFlm(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".flm";
}

void DeleteFileIfPresent(const std::string& fileName, platform::NameMatch match) {
  platform::FileHandle handle = -1;
  if (platform::FileOpen(fileName, handle, match) != platform::dosOk) return;
  platform::FileClose(handle);
  platform::FileErase(fileName, match);
}

void DeleteFrameFiles(const std::string& name, uint16_t count) {
  std::vector<std::string> frames;
  platform::SearchRec rec;
  for (int found = platform::FindFirst(name + ".*", rec); found == platform::dosOk;
       found = platform::FindNext(rec)) {
    const std::string& entry = rec.name;
    if (entry.size() <= name.size() + 1 || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.')
      continue;
    const std::string number = entry.substr(name.size() + 1);
    if (number.size() > 5 || number[0] == '0' ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (std::stoul(number) <= count) frames.push_back(entry);
  }
  for (const std::string& entry : frames) DeleteFileIfPresent(entry, platform::NameMatch::Exact);
}

bool CreateFilm(int16_t spareWord, int16_t viewKind, bool mono, int16_t elevation,
                int16_t azimuth, uint8_t planes, uint16_t offset, uint16_t bytes) {
  // The whole geometry of the new film, the masks with it: they may still be those of the film
  // shown last.
  planeCount = planes;
  bandOffset = offset;
  bytesPerPlane = bytes;
  planeMasks = recordMasks;
  const std::string fileName = FlmName(filmName);
  // A new film never replaces an entry of its name, also not one that appeared after the
  // name was checked.
  int result = platform::FileCreateNew(fileName, filmFile);
  if (result != platform::dosOk) {
    filmFile = -1;
    FilmMessage(result == platform::dosFileExists ? 90 : 100,
                result == platform::dosFileExists ? FileExistsText() : StorageErrorText());
    return false;
  }
  header.fill(0);
  header[0] = 10;
  header[1] = currentFilmVersion;
  Put16(&header[2], 256);  // the bytes 0 and 1 until the count is written
  const uint16_t sizes[6] = {0, 0, 639, 479, 640, 480};
  for (int i = 0; i < 6; ++i) Put16(&header[4 + 2 * i], sizes[i]);
  std::copy(kColourTriples.begin(), kColourTriples.end(), header.begin() + 16);
  header[64] = mono ? 1 : 0;
  header[65] = planeCount;
  Put16(&header[66], bytesPerPlane);
  Put16(&header[70], bandOffset);
  platform::PaletteRegisters palette{};
  platform::GetAllPalette(palette);
  std::copy(palette.begin(), palette.end(), header.begin() + 72);
  std::copy(planeMasks.begin(), planeMasks.end(), header.begin() + 89);
  Put16(&header[100], static_cast<uint16_t>(spareWord));
  Put16(&header[102], static_cast<uint16_t>(viewKind));
  Put16(&header[104], static_cast<uint16_t>(elevation));
  Put16(&header[106], static_cast<uint16_t>(azimuth));
  bool written = WriteAt(0, header.data(), header.size());
  CloseFilmFile();
  if (!written) {
    // A header that could not be written whole leaves no film behind.
    platform::FileErase(fileName);
    FilmMessage(100, StorageErrorText());
  }
  return written;
}

bool CaptureFrame() {
  if (OpenExisting(FlmName(filmName))) return false;
  if (!ReadFilmHeader()) {
    CloseFilmFile();
    FilmMessage(100, DamagedFilmText());
    return false;
  }
  ui::HideMouse();
  uint64_t start = frameDataStart + static_cast<uint64_t>(framesWritten) * FrameBytes();
  bool written = start + FrameBytes() <= UINT32_MAX;
  std::vector<uint8_t> band(bytesPerPlane);
  platform::DisplayMemory& display = platform::Display();
  for (int i = 0; written && i < planeCount; ++i) {
    display.SelectReadPlane(capturePlanes[i]);
    display.ReadBytes(bandOffset, band.data(), band.size());
    written = WriteAt(static_cast<uint32_t>(start + static_cast<uint64_t>(i) * bytesPerPlane),
                      band.data(), band.size());
  }
  if (written) ++framesWritten;
  ui::ShowMouse();
  CloseFilmFile();
  if (!written) FilmMessage(100, StorageErrorText());
  return written;
}

bool WriteFrameCount(uint16_t n) {
  if (OpenExisting(FlmName(filmName))) return false;
  uint8_t bytes[2];
  Put16(bytes, n);
  bool written = WriteAt(2, bytes, 2);
  CloseFilmFile();
  if (!written) FilmMessage(100, StorageErrorText());
  return written;
}

bool ReadFilmHeader() {
  header.fill(0);
  if (ReadAt(0, header.data(), header.size()) < header.size()) return false;
  uint8_t planes = 1;
  uint16_t bytes = 33280, offset = 3200;
  std::array<uint8_t, 4> masks{11, 11, 11, 11};
  if (header[1] > 6) {
    planes = header[65];
    bytes = Get16(&header[66]);
    offset = Get16(&header[70]);
    std::copy(header.begin() + 89, header.begin() + 93, masks.begin());
  }
  // The band has to lie inside one plane of the 640 x 480 display, and there are four
  // planes to store at most.
  if (planes < 1 || planes > 4 || bytes == 0 ||
      static_cast<uint32_t>(offset) + bytes > screenPlaneBytes)
    return false;
  filmVersion = header[1];
  planeCount = planes;
  bytesPerPlane = bytes;
  bandOffset = offset;
  planeMasks = masks;
  if (std::any_of(header.begin() + 73, header.begin() + 82, [](uint8_t b) { return b != 0; })) {
    platform::PaletteRegisters palette{};
    // The registers hold 6-bit colours.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = header[72 + i] & 0x3F;
    platform::SetAllPalette(palette);
  }
  return true;
}

bool LoadFilm(const std::string& name, int16_t& frameCount, int16_t& spareWord,
              int16_t& viewKind, bool& mono, int16_t& elevation, int16_t& azimuth) {
  if (OpenForReading(FlmName(name))) return false;
  if (!ReadFilmHeader()) {
    CloseFilmFile();
    FilmMessage(100, DamagedFilmText());
    return false;
  }
  if (filmVersion < 6)
    ShowFrame = ReadSeparateFrame;
  else if (planeCount == 1)
    ShowFrame = ReadSinglePlaneFrame;
  else
    ShowFrame = ReadMultiPlaneFrame;
  storedFrameCount = Get16(&header[2]);
  mono = header[64] != 0;
  spareWord = static_cast<int16_t>(Get16(&header[100]));
  viewKind = static_cast<int16_t>(Get16(&header[102]));
  elevation = static_cast<int16_t>(Get16(&header[104]));
  azimuth = static_cast<int16_t>(Get16(&header[106]));
  uint32_t size = 0;
  platform::FileSizeOf(filmFile, size);
  CloseFilmFile();

  // Only the frames that are really there are shown: a header may promise more (a recording
  // cut off before its count was written carries 256).
  uint32_t available = 0;
  if (filmVersion < 6) {
    uint16_t limit = std::min<uint16_t>(storedFrameCount, INT16_MAX);
    while (available < limit && SeparateFrameComplete(name, static_cast<uint16_t>(available + 1)))
      ++available;
  } else if (size > frameDataStart) {
    available = static_cast<uint32_t>((size - frameDataStart) / FrameBytes());
  }
  available = std::min<uint32_t>({available, storedFrameCount, INT16_MAX});
  frameCount = static_cast<int16_t>(available);
  return true;
}

void ReadSinglePlaneFrame(const std::string& name, uint16_t n) {
  if (n == 0 || OpenForReading(FlmName(name))) return;
  std::vector<uint8_t> buffer(bytesPerPlane);
  std::size_t done = ReadAt(FrameStart(n), buffer.data(), buffer.size());
  PutPlaneBytes(planeMasks[0], buffer.data(), done);
  CloseFilmFile();
}

void ReadMultiPlaneFrame(const std::string& name, uint16_t n) {
  std::vector<uint8_t> buffer(frameBufferBytes);
  if (n == 0 || OpenForReading(FlmName(name))) return;
  for (int i = 0; i < planeCount; ++i) {
    std::size_t done = ReadAt(FrameStart(n) + static_cast<uint64_t>(i) * bytesPerPlane,
                              buffer.data(), std::min<std::size_t>(bytesPerPlane, buffer.size()));
    PutPlaneBytes(planeMasks[i], buffer.data(), done);
  }
  CloseFilmFile();
}

void ReadSeparateFrame(const std::string& name, uint16_t n) {
  if (OpenForReading(FrameFileName(name, n), platform::NameMatch::Exact)) return;
  std::vector<uint8_t> buffer(bytesPerPlane);
  std::size_t done = ReadAt(0, buffer.data(), buffer.size());
  PutPlaneBytes(planeMasks[0], buffer.data(), done);
  CloseFilmFile();
}

bool SaveScreen(const std::string& fileName) {
  if (CreateFile(fileName)) return false;
  std::vector<uint8_t> plane(screenPlaneBytes);
  platform::DisplayMemory& display = platform::Display();
  bool written = true;
  for (int p = 0; written && p < 4; ++p) {
    display.SelectReadPlane(p);
    display.ReadBytes(0, plane.data(), plane.size());
    written = WriteAt(static_cast<uint32_t>(p) * screenPlaneBytes, plane.data(), plane.size());
  }
  CloseFilmFile();
  if (!written) FilmMessage(100, StorageErrorText());
  return written;
}

bool RestoreScreen(const std::string& fileName) {
  std::vector<uint8_t> buffer(frameBufferBytes);
  ui::HideMouse();
  if (OpenForReading(fileName)) {
    ui::ShowMouse();
    return false;
  }
  platform::DisplayMemory& display = platform::Display();
  for (int p = 0; p < 4; ++p) {
    std::size_t done = ReadAt(static_cast<uint64_t>(p) * screenPlaneBytes, buffer.data(),
                              screenPlaneBytes);
    display.SetMapMask(static_cast<uint8_t>(1 << p));
    display.WriteBytes(0, buffer.data(), done);
  }
  display.SetMapMask(0x0F);
  CloseFilmFile();
  ui::ShowMouse();
  return true;
}

void ResetFilmStateForTests() {
  CloseFilmFile();
  framesWritten = 0;
  planeCount = 1;
  bytesPerPlane = 33280;
  bandOffset = 3200;
  planeMasks = {11, 11, 11, 11};
  filmVersion = 5;
  filmName = "Test";
  filmExtension = ".flm";
  filmFrameCount = 0;
  storedFrameCount = 0;
  filmOk = false;
  lastMessage.clear();
  ShowFrame = NoFrame;
}

}  // namespace film
