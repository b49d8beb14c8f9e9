#include "film/film_file.h"

#include <algorithm>
#include <utility>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/display.h"
#include "platform/cp437.h"
#include "ui/message_box.h"
#include "ui/mouse.h"

namespace film {

void FilmState::Reset() { *this = FilmState{}; }

namespace {

// The 16 colours of the header, as red, green, blue bytes.
constexpr std::array<uint8_t, 48> kColourTriples{
    0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255};

// Header bytes 2 and 3 until the count is written: the bytes 0 and 1.
constexpr uint16_t kCountPlaceholder = 256;

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

// Reads up to n bytes at offset of an open file; returns the bytes read (0 when the offset
// lies beyond what a 32-bit seek reaches).
std::size_t ReadAt(platform::FileHandle handle, uint64_t offset, uint8_t* buffer, std::size_t n) {
  if (offset > UINT32_MAX) return 0;
  if (platform::FileSeek(handle, static_cast<uint32_t>(offset)) != platform::dosOk) return 0;
  std::size_t done = 0;
  platform::FileRead(handle, buffer, n, done);
  return done;
}

bool WriteAt(platform::FileHandle handle, uint32_t offset, const uint8_t* buffer, std::size_t n) {
  if (platform::FileSeek(handle, offset) != platform::dosOk) return false;
  std::size_t done = 0;
  return platform::FileWrite(handle, buffer, n, done) == platform::dosOk && done == n;
}

// Puts n bytes of a stored plane into display memory through the write mask. The graphics
// library draws through all four planes, so the mask is opened again afterwards.
void PutPlaneBytes(uint16_t offset, uint8_t mask, const uint8_t* bytes, std::size_t n) {
  platform::DisplayMemory& display = platform::Display();
  display.SetMapMask(mask);
  display.WriteBytes(offset, bytes, n);
  display.SetMapMask(0x0F);
}

FrameRead Outcome(std::size_t done, std::size_t wanted) {
  return done == wanted ? FrameRead::Whole : FrameRead::Short;
}

// The header of a film, checked: false when it is short or its frames do not fit the display.
bool ParseHeader(const std::array<uint8_t, 128>& bytes, FilmHeader& header) {
  FilmHeader h;
  h.version = bytes[1];
  if (h.version > 6) {
    h.geometry.planeCount = bytes[65];
    h.geometry.bytesPerPlane = Get16(&bytes[66]);
    h.geometry.bandOffset = Get16(&bytes[70]);
    std::copy(bytes.begin() + 89, bytes.begin() + 93, h.geometry.planeMasks.begin());
  }
  // The band has to lie inside one plane of the 640 x 480 display, and there are four
  // planes to store at most.
  const FrameGeometry& g = h.geometry;
  if (g.planeCount < 1 || g.planeCount > 4 || g.bytesPerPlane == 0 ||
      static_cast<uint32_t>(g.bandOffset) + g.bytesPerPlane > screenPlaneBytes)
    return false;
  h.storedFrameCount = Get16(&bytes[2]);
  h.settings.mono = bytes[64] != 0;
  h.settings.spareWord = static_cast<int16_t>(Get16(&bytes[100]));
  h.settings.viewKind = static_cast<int16_t>(Get16(&bytes[102]));
  h.settings.elevation = static_cast<int16_t>(Get16(&bytes[104]));
  h.settings.azimuth = static_cast<int16_t>(Get16(&bytes[106]));
  h.hasPalette =
      std::any_of(bytes.begin() + 73, bytes.begin() + 82, [](uint8_t b) { return b != 0; });
  // The registers hold 6-bit colours.
  for (std::size_t i = 0; i < h.palette.size(); ++i) h.palette[i] = bytes[72 + i] & 0x3F;
  header = h;
  return true;
}

}  // namespace

std::string StorageErrorText() {
  return platform::Cp437(lang::Tr("Speicherfehler  -  Taste drücken "));
}
std::string FileExistsText() {
  return platform::Cp437(lang::Tr("Datei existiert bereits - ( löschen oder umbenennen )"));
}
std::string DamagedFilmText() {
  return platform::Cp437(lang::Tr("Filmdatei unvollständig  -  Taste drücken "));
}

void FilmMessage(FilmState& state, int16_t y, const std::string& text) {
  state.lastMessage = text;
  ui::MessageBox(100, y, 0, platform::GetMaxColor(), text, state.filmMessageBox);
}

std::string FrameFileName(const std::string& name, uint16_t n) {
  return name + "." + std::to_string(n);
}

void SetCurrentFilm(FilmState& state, const std::string& fileName) {
  const std::size_t stem = fileName.size() >= 4 ? fileName.size() - 4 : 0;
  state.filmName = fileName.substr(0, stem);
  state.filmExtension = fileName.substr(stem);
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

// --- OpenFilm -------------------------------------------------------------------------------

OpenFilm::OpenFilm(OpenFilm&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      stem_(std::move(other.stem_)),
      size_(other.size_),
      header_(other.header_) {}

OpenFilm& OpenFilm::operator=(OpenFilm&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    stem_ = std::move(other.stem_);
    size_ = other.size_;
    header_ = other.header_;
  }
  return *this;
}

void OpenFilm::Close() {
  if (handle_ >= 0) platform::FileClose(handle_);
  handle_ = -1;
}

OpenFilm::Result OpenFilm::Open(const std::string& fileName, platform::NameMatch match) {
  Close();
  platform::FileHandle handle = -1;
  if (platform::FileOpenRead(fileName, handle, match) != platform::dosOk) return Result::Unopened;
  std::array<uint8_t, 128> bytes{};
  FilmHeader header;
  if (ReadAt(handle, 0, bytes.data(), bytes.size()) < bytes.size() || !ParseHeader(bytes, header)) {
    platform::FileClose(handle);
    return Result::Damaged;
  }
  handle_ = handle;
  header_ = header;
  size_ = 0;
  platform::FileSizeOf(handle_, size_);
  stem_ = fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0);
  return Result::Ok;
}

void OpenFilm::ApplyPalette() const {
  if (!header_.hasPalette) return;
  platform::PaletteRegisters palette{};
  std::copy(header_.palette.begin(), header_.palette.end(), palette.begin());
  platform::SetAllPalette(palette);
}

// True when frame file n of an old film can be opened and holds a whole stored plane. Frame
// files are looked up by their exact names: a twin in another letter case belongs to another
// film.
bool OpenFilm::SeparateFrameComplete(uint16_t n) const {
  platform::FileHandle handle = -1;
  if (platform::FileOpenRead(FrameFileName(stem_, n), handle, platform::NameMatch::Exact) !=
      platform::dosOk)
    return false;
  uint32_t size = 0;
  const bool complete = platform::FileSizeOf(handle, size) == platform::dosOk &&
                        size >= header_.geometry.bytesPerPlane;
  platform::FileClose(handle);
  return complete;
}

uint16_t OpenFilm::CompleteFrames() const {
  if (!IsOpen()) return 0;
  uint32_t available = 0;
  if (header_.version < 6) {
    while (available < header_.storedFrameCount &&
           SeparateFrameComplete(static_cast<uint16_t>(available + 1)))
      ++available;
  } else if (size_ > frameDataStart) {
    available = static_cast<uint32_t>((size_ - frameDataStart) / header_.geometry.FrameBytes());
  }
  return static_cast<uint16_t>(std::min<uint32_t>(available, header_.storedFrameCount));
}

FrameRead OpenFilm::ShowFrame(uint16_t n) const {
  if (!IsOpen() || n == 0) return FrameRead::Short;
  if (header_.version < 6) return ReadSeparateFrame(n);
  if (header_.geometry.planeCount == 1) return ReadSinglePlaneFrame(n);
  return ReadMultiPlaneFrame(n);
}

FrameRead OpenFilm::ReadSinglePlaneFrame(uint16_t n) const {
  const FrameGeometry& g = header_.geometry;
  std::vector<uint8_t> buffer(g.bytesPerPlane);
  const uint64_t start = frameDataStart + static_cast<uint64_t>(n - 1) * g.FrameBytes();
  const std::size_t done = ReadAt(handle_, start, buffer.data(), buffer.size());
  PutPlaneBytes(g.bandOffset, g.planeMasks[0], buffer.data(), done);
  return Outcome(done, buffer.size());
}

FrameRead OpenFilm::ReadMultiPlaneFrame(uint16_t n) const {
  const FrameGeometry& g = header_.geometry;
  std::vector<uint8_t> buffer(frameBufferBytes);
  const uint64_t start = frameDataStart + static_cast<uint64_t>(n - 1) * g.FrameBytes();
  FrameRead outcome = FrameRead::Whole;
  for (int i = 0; i < g.planeCount; ++i) {
    const std::size_t wanted = std::min<std::size_t>(g.bytesPerPlane, buffer.size());
    const std::size_t done =
        ReadAt(handle_, start + static_cast<uint64_t>(i) * g.bytesPerPlane, buffer.data(), wanted);
    PutPlaneBytes(g.bandOffset, g.planeMasks[i], buffer.data(), done);
    if (done < wanted) outcome = FrameRead::Short;
  }
  return outcome;
}

FrameRead OpenFilm::ReadSeparateFrame(uint16_t n) const {
  const FrameGeometry& g = header_.geometry;
  platform::FileHandle handle = -1;
  if (platform::FileOpenRead(FrameFileName(stem_, n), handle, platform::NameMatch::Exact) !=
      platform::dosOk)
    return FrameRead::Unopened;
  std::vector<uint8_t> buffer(g.bytesPerPlane);
  const std::size_t done = ReadAt(handle, 0, buffer.data(), buffer.size());
  PutPlaneBytes(g.bandOffset, g.planeMasks[0], buffer.data(), done);
  platform::FileClose(handle);
  return Outcome(done, buffer.size());
}

LoadedFilm TakeOverFilm(FilmState& state, OpenFilm file) {
  LoadedFilm loaded;
  loaded.file = std::move(file);
  const FilmHeader& header = loaded.file.Header();
  loaded.file.ApplyPalette();
  state.filmVersion = header.version;
  state.geometry = header.geometry;
  state.storedFrameCount = header.storedFrameCount;
  // The player counts its frames in 16 signed bits.
  loaded.frameCount =
      static_cast<int16_t>(std::min<uint16_t>(loaded.file.CompleteFrames(), INT16_MAX));
  loaded.settings = header.settings;
  state.filmFrameCount = loaded.frameCount;
  return loaded;
}

std::optional<LoadedFilm> LoadFilm(FilmState& state, platform::NameMatch match) {
  OpenFilm file;
  const OpenFilm::Result result = file.Open(state.FileName(), match);
  if (result != OpenFilm::Result::Ok) {
    FilmMessage(state, 100,
                result == OpenFilm::Result::Damaged ? DamagedFilmText() : StorageErrorText());
    return std::nullopt;
  }
  return TakeOverFilm(state, std::move(file));
}

// --- Recording ------------------------------------------------------------------------------

Recording::~Recording() {
  if (IsOpen()) Finish(true);
}

bool Recording::Create(FilmState& state, const FilmSettings& settings) {
  state_ = &state;
  // The whole geometry of the new film, the masks with it: they may still be those of the film
  // shown last.
  state.geometry = recordGeometry;
  state.framesWritten = 0;
  fileName_ = state.FileName();
  // A new film never replaces an entry of its name, also not one that appeared after the
  // name was checked.
  const int result = platform::FileCreateNew(fileName_, handle_);
  if (result != platform::dosOk) {
    handle_ = -1;
    FilmMessage(state, result == platform::dosFileExists ? 90 : 100,
                result == platform::dosFileExists ? FileExistsText() : StorageErrorText());
    return false;
  }
  std::array<uint8_t, 128> header{};
  header[0] = 10;
  header[1] = currentFilmVersion;
  Put16(&header[2], kCountPlaceholder);
  const uint16_t sizes[6] = {0, 0, 639, 479, 640, 480};
  for (int i = 0; i < 6; ++i) Put16(&header[4 + 2 * i], sizes[i]);
  std::copy(kColourTriples.begin(), kColourTriples.end(), header.begin() + 16);
  const FrameGeometry& g = state.geometry;
  header[64] = settings.mono ? 1 : 0;
  header[65] = g.planeCount;
  Put16(&header[66], g.bytesPerPlane);
  Put16(&header[70], g.bandOffset);
  platform::PaletteRegisters palette{};
  platform::GetAllPalette(palette);
  std::copy(palette.begin(), palette.end(), header.begin() + 72);
  std::copy(g.planeMasks.begin(), g.planeMasks.end(), header.begin() + 89);
  Put16(&header[100], static_cast<uint16_t>(settings.spareWord));
  Put16(&header[102], static_cast<uint16_t>(settings.viewKind));
  Put16(&header[104], static_cast<uint16_t>(settings.elevation));
  Put16(&header[106], static_cast<uint16_t>(settings.azimuth));
  if (!WriteAt(handle_, 0, header.data(), header.size())) {
    // A header that could not be written whole leaves no film behind.
    if (StillNamed()) platform::FileErase(fileName_, platform::NameMatch::Exact);
    platform::FileClose(handle_);
    handle_ = -1;
    FilmMessage(state, 100, StorageErrorText());
    return false;
  }
  return true;
}

bool Recording::StillNamed() const { return platform::FileIsNamed(handle_, fileName_); }

bool Recording::CaptureFrame() {
  if (!IsOpen()) return false;
  FilmState& state = *state_;
  // Another program may have erased or replaced the film meanwhile: its name now belongs to
  // someone else, and the recording ends.
  if (!StillNamed()) {
    FilmMessage(state, 100, StorageErrorText());
    return false;
  }
  const FrameGeometry& g = state.geometry;
  ui::HideMouse();
  const uint64_t start =
      frameDataStart + static_cast<uint64_t>(state.framesWritten) * g.FrameBytes();
  bool written = start + g.FrameBytes() <= UINT32_MAX;
  std::vector<uint8_t> band(g.bytesPerPlane);
  platform::DisplayMemory& display = platform::Display();
  for (int i = 0; written && i < g.planeCount; ++i) {
    display.SelectReadPlane(capturePlanes[i]);
    display.ReadBytes(g.bandOffset, band.data(), band.size());
    written =
        WriteAt(handle_, static_cast<uint32_t>(start + static_cast<uint64_t>(i) * g.bytesPerPlane),
                band.data(), band.size());
  }
  if (written) {
    ++state.framesWritten;
  } else if (start <= UINT32_MAX) {
    // A frame written in part (a full disk) is no frame: the file keeps its complete ones.
    platform::FileTruncate(handle_, static_cast<uint32_t>(start));
  }
  ui::ShowMouse();
  if (!written) FilmMessage(state, 100, StorageErrorText());
  return written;
}

bool Recording::Finish(bool quiet) {
  if (!IsOpen()) return true;
  FilmState& state = *state_;
  bool written = true;
  if (state.framesWritten > 0) {
    // The count written is that of the frames really in the file.
    uint8_t bytes[2];
    Put16(bytes, static_cast<uint16_t>(state.framesWritten));
    written = WriteAt(handle_, 2, bytes, 2);
  } else if (StillNamed()) {
    // A film that got no frame (a full disk right after its header) is removed, so that it
    // does not block its name.
    platform::FileErase(fileName_, platform::NameMatch::Exact);
  }
  platform::FileClose(handle_);
  handle_ = -1;
  if (!written && !quiet) FilmMessage(state, 100, StorageErrorText());
  return written;
}

// --- SavedScreen ----------------------------------------------------------------------------

void SavedScreen::Save() {
  platform::DisplayMemory& display = platform::Display();
  for (int p = 0; p < 4; ++p) {
    planes_[p].resize(screenPlaneBytes);
    display.SelectReadPlane(p);
    display.ReadBytes(0, planes_[p].data(), planes_[p].size());
  }
}

void SavedScreen::Restore() const {
  ui::HideMouse();
  platform::DisplayMemory& display = platform::Display();
  for (int p = 0; p < 4; ++p) {
    display.SetMapMask(static_cast<uint8_t>(1 << p));
    display.WriteBytes(0, planes_[p].data(), planes_[p].size());
  }
  display.SetMapMask(0x0F);
  ui::ShowMouse();
}

}  // namespace film
