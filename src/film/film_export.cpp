/*
 * Turns a film into a GIF or a series of PNG files by showing its frames on the program's own
 * screen and reading the pixels back. OpenFilmForExport has to come first: it finds and opens the
 * film, sets the screen up as for playing and fills the ExportedFilm the other functions work
 * from. ReadExportFrame then shows one frame and turns the screen's planes into colour indices,
 * which ExportGif and ExportFramePngs pass to their writers. Both exports go through the one
 * display memory, so other drawing during an export could end up in the pictures.
 */
#include "film/film_export.h"

#include <algorithm>
#include <cmath>

#include "field/tracing_threads.h"
#include "film/film_choose.h"
#include "film/film_file.h"
#include "film/film_player.h"
#include "formats/gif_writer.h"
#include "formats/png_writer.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/display.h"
#include "machine/files.h"
#include "picture/picture_3d.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

namespace {

// The entry that the film name means, or false with the message.
bool FindFilm(const std::string& stem, std::string& entry, std::string& error) {
  const std::string wanted = stem + ".flm";
  const std::vector<std::string> named = platform::EntriesNamed(wanted);
  // The exact spelling wins over the other entries, and without it a single entry is taken as the
  // one meant. Several entries without an exact one are refused, since a guess could export the
  // wrong film.
  const auto exact = std::find(named.begin(), named.end(), wanted);
  if (exact != named.end()) {
    entry = *exact;
  } else if (named.size() == 1) {
    entry = named.front();
  } else if (named.empty()) {
    error =
        lang::Fill(lang::Tr("es gibt keinen Film '{}' ({}) im Arbeitsverzeichnis"), {stem, wanted});
    return false;
  } else {
    std::string names;
    // Each piece closes the quote of the name before it and opens the next; the last quote is
    // closed by the message text. Two entries give 'A.flm' und 'a.flm', three put a comma between
    // the first two.
    for (std::size_t i = 0; i < named.size(); ++i)
      names += (i == 0                  ? "'"
                : i + 1 == named.size() ? "' " + std::string(lang::Tr("und")) + " '"
                                        : "', '") +
               named[i];
    error = lang::Fill(lang::Tr("der Filmname '{}' ist nicht eindeutig: im Arbeitsverzeichnis "
                                "liegen {}'; den Namen so schreiben wie einer von ihnen"),
                       {stem, names});
    return false;
  }
  if (platform::IsDirectory(entry)) {
    error = lang::Fill(lang::Tr("'{}' ist ein Verzeichnis, kein Film"), {entry});
    return false;
  }
  return true;
}

std::vector<uint32_t> ToRgb(const std::vector<uint8_t>& indices,
                            const std::array<uint32_t, 16>& colours) {
  std::vector<uint32_t> rgb(indices.size());
  // The mask keeps each index within the sixteen colours of the table.
  std::transform(indices.begin(), indices.end(), rgb.begin(),
                 [&](uint8_t c) { return colours[c & 15]; });
  return rgb;
}

}  // namespace

// The name checks and the opening work without state. From SetCurrentFilm on, the film state, the
// settings and the screen are changed, also when the result is false because the film has no
// complete frame or no row on the screen.
bool OpenFilmForExport(FilmState& state, const Player& player, const std::string& name,
                       ExportedFilm& film, std::string& error) {
  // NAME and NAME.flm mean the same film; FindFilm puts the extension back.
  const std::string stem = EndsWithFlm(name) ? name.substr(0, name.size() - 4) : name;
  if (stem.empty() || stem.find_first_of("/\\") != std::string::npos) {
    error = lang::Fill(
        lang::Tr("'{}' ist kein Filmname: Filme sind NAME.flm im Arbeitsverzeichnis"), {name});
    return false;
  }
  std::string entry;
  if (!FindFilm(stem, entry, error)) return false;
  film.name = entry.substr(0, entry.size() - 4);
  // The film is read through this one handle to the end, whatever happens at its name.
  const OpenFilm::Result opened = film.file.Open(entry, platform::NameMatch::Exact);
  if (opened == OpenFilm::Result::Unopened) {
    error = lang::Fill(lang::Tr("der Film '{}' lässt sich nicht zum Lesen öffnen ({})"),
                       {film.name, entry});
    return false;
  }
  if (opened == OpenFilm::Result::Damaged) {
    error = lang::Fill(lang::Tr("der Film '{}' ist beschädigt: sein Kopf ist zu kurz oder seine "
                                "Bilder passen nicht zum Bildschirm"),
                       {film.name});
    return false;
  }

  // The show command from here on: the screen cleared, the film's palette and the settings it
  // carries, the frames of the screen, the 3-D background and the panel.
  SetCurrentFilm(state, entry);
  ui::HideMouse();
  platform::ClearDevice();
  // The open file is moved into TakeOverFilm and comes back inside loaded. It must be in film.file
  // again before header is bound, because header refers into that object.
  LoadedFilm loaded = TakeOverFilm(state, std::move(film.file));
  film.file = std::move(loaded.file);
  TakeOverSettings(loaded.settings);
  const FilmHeader& header = film.file.Header();
  // Three counts that may differ: the complete frames in the file, the frames to be exported, and
  // the number the header states. ExportedFramesText explains the difference to the user.
  film.complete = film.file.CompleteFrames();
  film.frames = static_cast<uint16_t>(loaded.frameCount);
  film.promised = header.storedFrameCount;
  if (film.frames == 0) {
    error = lang::Fill(lang::Tr("der Film '{}' hat kein vollständiges Bild"), {film.name});
    return false;
  }
  ui::SelectArea(4);
  ui::DrawScreenFrames();
  if (state::filmWords.filmViewKind == viewKind3D) field::DrawFrame3D();
  player.DrawControlPanel(player.panelLabels);

  const platform::DisplayMemory& display = platform::Display();
  const int bytesPerRow = display.BytesPerRow();
  const FrameGeometry& g = header.geometry;
  // The band of the screen that the frames cover, in whole rows and cut at the bottom edge. With
  // 80 bytes a row, an offset of 800 and 24000 bytes per plane, first is 10, last is 24799 / 80 =
  // 309, and the height is 300.
  const int first = g.bandOffset / bytesPerRow;
  const int last =
      std::min((g.bandOffset + g.bytesPerPlane - 1) / bytesPerRow, display.Height() - 1);
  if (first > last) {
    error =
        lang::Fill(lang::Tr("die Bilder des Films '{}' liegen unter dem Bildschirm"), {film.name});
    return false;
  }
  film.top = first;
  film.width = display.Width();
  film.height = last - first + 1;
  // Read only now that the film's palette has replaced the program's.
  film.colours = platform::ScreenColours();
  return true;
}

// The limit on shown frames is tested first, as it explains the smaller number even if the header
// promises more. With 48 frames exported, 48 complete and 50 promised, the second note is added;
// with all three equal, the bare count remains.
std::string ExportedFramesText(const ExportedFilm& film) {
  const std::string frames = std::to_string(film.frames);
  std::string what =
      lang::Fill(film.frames == 1 ? lang::Tr("{} Bild") : lang::Tr("{} Bilder"), {frames});
  if (film.frames < film.complete)
    what += lang::Fill(lang::Tr(" (die ersten {} seiner {} vollständigen: ein Film wird mit "
                                "höchstens {} gezeigt)"),
                       {frames, std::to_string(film.complete), std::to_string(INT16_MAX)});
  else if (film.frames < film.promised)
    what += lang::Fill(lang::Tr(" (die vollständigen der {}, die sein Kopf angibt)"),
                       {std::to_string(film.promised)});
  return what;
}

namespace {

// Eight pixels' bits of one plane byte, each in its own byte, the leftmost pixel first: one
// lookup per plane byte instead of eight shifts.
struct PlaneBits {
  uint64_t spread[256];
  constexpr PlaneBits() : spread() {
    for (int b = 0; b < 256; ++b) {
      // 0xA0 has the bits of pixels 0 and 2 set and becomes 0x10001. Each byte is 0 or 1, so a
      // whole word can be shifted left by up to three bits without spilling into the next pixel.
      uint64_t v = 0;
      for (int k = 0; k < 8; ++k)
        if (b & (0x80 >> k)) v |= uint64_t{1} << (8 * k);
      spread[b] = v;
    }
  }
};
constexpr PlaneBits planeBits;

// How many frames are decoded before they are compressed together on the tracing threads.
constexpr uint16_t framesAtOnce = 32;

}  // namespace

// Fills indices with one byte per pixel, row after row without gaps, for the rows of the film's
// band only. The frame stays on the display afterwards.
bool ReadExportFrame(const ExportedFilm& film, uint16_t n, std::vector<uint8_t>& indices,
                     std::string& error) {
  const FrameRead read = film.file.ShowFrame(n);
  if (read != FrameRead::Whole) {
    const std::string why = read == FrameRead::Unopened
                                ? lang::Fill(lang::Tr("seine Datei {} lässt sich nicht öffnen"),
                                             {FrameFileName(film.name, n)})
                                : std::string(lang::Tr("die Filmdatei ist kürzer geworden"));
    error = lang::Fill(lang::Tr("Bild {} des Films '{}' lässt sich nicht lesen: {}"),
                       {std::to_string(n), film.name, why});
    return false;
  }
  const platform::DisplayMemory& display = platform::Display();
  const int bytesPerRow = display.BytesPerRow();
  const uint32_t* cells = display.Cells();
  indices.resize(static_cast<std::size_t>(film.width) * film.height);
  uint8_t* out = indices.data();
  for (int y = film.top; y < film.top + film.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * bytesPerRow;
    for (int x = 0; x < film.width; x += 8) {
      const std::size_t at = row + (x >> 3);
      const uint32_t cell = cells[at];
      // Each byte of the cell is one plane and supplies one bit of the colour index, the lowest
      // byte bit 0. A cell of 0x80000080 sets planes 0 and 3 for the leftmost pixel, which gets
      // colour 1 + 8 = 9.
      const uint64_t eight =
          planeBits.spread[cell & 0xFF] | planeBits.spread[(cell >> 8) & 0xFF] << 1 |
          planeBits.spread[(cell >> 16) & 0xFF] << 2 | planeBits.spread[cell >> 24] << 3;
      // A width that is no multiple of eight uses only part of the row's last cell.
      const int count = std::min(8, film.width - x);
      // Pixel k is byte k of the word.
      for (int k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(eight >> (8 * k));
      out += count;
    }
  }
  return true;
}

bool ExportGif(const ExportedFilm& film, const std::string& path, const GifSettings& settings,
               std::string& error) {
  // GIF delays count hundredths of a second, so the rate is rounded: 30 frames a second give 3, 12
  // give 8. The lower bound keeps very high rates from rounding to 0.
  const int delay = std::max(1, static_cast<int>(std::lround(100.0 / settings.fps)));
  platform::GifWriter gif;
  if (!gif.Open(path, film.width, film.height, film.colours, settings.scale, settings.loop, error))
    return false;
  // The frames are read from the film in order, a batch at a time, compressed on the tracing
  // threads, and written in order.
  std::vector<std::vector<uint8_t>> frames(framesAtOnce + 1);
  std::vector<platform::GifWriter::EncodedFrame> encoded(framesAtOnce);
  // False only during the first batch, whose first frame has no predecessor and is encoded without
  // one.
  bool havePrevious = false;
  for (uint16_t first = 1; first <= film.frames;
       first = static_cast<uint16_t>(first + framesAtOnce)) {
    const int count = std::min<int>(framesAtOnce, film.frames - first + 1);
    // frames[0] is the frame before the batch.
    for (int i = 0; i < count; ++i)
      if (!ReadExportFrame(film, static_cast<uint16_t>(first + i), frames[i + 1], error))
        return false;
    // Reading stays outside the jobs because every frame passes through the one display. A job
    // writes only its own encoded[i] and reads two frames that no job changes, so the jobs need no
    // lock.
    field::RunOnTracingThreads(count, [&](int i) {
      const bool hasBefore = i > 0 || havePrevious;
      encoded[i] = gif.EncodeFrame(hasBefore ? &frames[i] : nullptr, frames[i + 1], delay);
    });
    for (int i = 0; i < count; ++i)
      if (!gif.AddEncodedFrame(encoded[i], error)) return false;
    // The batch's last frame becomes the predecessor of the next batch, and the old buffer is
    // reused without copying pixels.
    std::swap(frames[0], frames[count]);
    havePrevious = true;
  }
  return gif.Close(error);
}

std::string FramePngName(const std::string& name, uint16_t n) {
  std::string number = std::to_string(n);
  // Padding to four digits keeps the files in order when sorted by name: 7 becomes 0007. Longer
  // numbers stay whole.
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return name + "-" + number + ".png";
}

bool ExportFramePngs(const ExportedFilm& film, const std::string& dir, int scale,
                     std::string& error) {
  std::vector<uint8_t> indices;
  for (uint16_t n = 1; n <= film.frames; ++n) {
    // A failure ends the export here; the pictures already written stay in the directory.
    if (!ReadExportFrame(film, n, indices, error)) return false;
    const std::string path =
        dir + (!dir.empty() && dir.back() == '/' ? "" : "/") + FramePngName(film.name, n);
    if (!platform::WritePalettePng(path, film.width, film.height, ToRgb(indices, film.colours),
                                   scale, error))
      return false;
  }
  return true;
}

}  // namespace film
