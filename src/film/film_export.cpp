#include "film/film_export.h"

#include <algorithm>
#include <cmath>

#include "field/picture_3d.h"
#include "field/tracing_threads.h"
#include "film/film_choose.h"
#include "film/film_file.h"
#include "film/film_player.h"
#include "machine/display.h"
#include "machine/files.h"
#include "formats/gif_writer.h"
#include "graphics/graph.h"
#include "formats/png_writer.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

namespace {

// The film's header read once on its own, so that a film that cannot be opened or is damaged
// is reported here and not by the message box of the show command.
enum class HeaderState { Usable, Unopened, Damaged };
HeaderState ReadHeaderOnce(const std::string& fileName) {
  if (platform::FileOpenRead(fileName, filmFile, platform::NameMatch::Exact) !=
      platform::dosOk) {
    filmFile = -1;
    return HeaderState::Unopened;
  }
  const bool usable = ReadFilmHeader();
  CloseFilmFile();
  return usable ? HeaderState::Usable : HeaderState::Damaged;
}

std::vector<uint32_t> ToRgb(const std::vector<uint8_t>& indices,
                            const std::array<uint32_t, 16>& colours) {
  std::vector<uint32_t> rgb(indices.size());
  std::transform(indices.begin(), indices.end(), rgb.begin(),
                 [&](uint8_t c) { return colours[c & 15]; });
  return rgb;
}

}  // namespace

bool OpenFilmForExport(const std::string& name, ExportedFilm& film, std::string& error) {
  const std::string stem = EndsWithFlm(name) ? name.substr(0, name.size() - 4) : name;
  if (stem.empty() || stem.find_first_of("/\\") != std::string::npos) {
    error = "'" + name + "' is not a film name: films are NAME.flm in the working directory";
    return false;
  }
  platform::SearchRec rec;
  if (platform::FindFirst(stem + ".flm", rec) != platform::dosOk) {
    error = "there is no film '" + stem + "' (" + stem + ".flm) in the working directory";
    return false;
  }
  if (rec.directory) {
    error = "'" + rec.name + "' is a directory, not a film";
    return false;
  }
  film.name = rec.name.substr(0, rec.name.size() - 4);
  const HeaderState header = ReadHeaderOnce(rec.name);
  if (header == HeaderState::Unopened) {
    error = "the film '" + film.name + "' cannot be opened for reading (" + rec.name + ")";
    return false;
  }
  if (header == HeaderState::Damaged) {
    error = "the film '" + film.name +
            "' is damaged: its header is cut short or its frames do not fit the screen";
    return false;
  }

  // The show command from here on: the screen cleared, the film loaded with its palette and
  // the settings it carries, the frames of the screen, the 3-D background and the panel.
  ui::HideMouse();
  platform::ClearDevice();
  SetCurrentFilm(rec.name);
  if (!LoadCurrentFilm()) {
    error = "the film '" + film.name + "' cannot be read";
    return false;
  }
  if (filmFrameCount <= 0) {
    error = "the film '" + film.name + "' holds no complete frame";
    return false;
  }
  ui::SelectArea(4);
  ui::DrawScreenFrames();
  if (state::sim.filmViewKind == 1) field::DrawFrame3D();
  DrawControlPanel(panelLabels);

  const platform::DisplayMemory& display = platform::Display();
  const int bytesPerRow = display.BytesPerRow();
  const int first = bandOffset / bytesPerRow;
  const int last = std::min((bandOffset + bytesPerPlane - 1) / bytesPerRow, display.Height() - 1);
  if (first > last) {
    error = "the frames of the film '" + film.name + "' lie below the screen";
    return false;
  }
  film.frames = static_cast<uint16_t>(filmFrameCount);
  film.promised = storedFrameCount;
  film.top = first;
  film.width = display.Width();
  film.height = last - first + 1;
  film.colours = platform::ScreenColours();
  return true;
}

namespace {

// Eight pixels' bits of one plane byte, each in its own byte, the leftmost pixel first: one
// lookup per plane byte instead of eight shifts.
struct PlaneBits {
  uint64_t spread[256];
  constexpr PlaneBits() : spread() {
    for (int b = 0; b < 256; ++b) {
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

void ReadExportFrame(const ExportedFilm& film, uint16_t n, std::vector<uint8_t>& indices) {
  ShowFrame(film.name, n);
  const platform::DisplayMemory& display = platform::Display();
  const int bytesPerRow = display.BytesPerRow();
  const uint8_t* planes[4] = {display.Plane(0), display.Plane(1), display.Plane(2),
                              display.Plane(3)};
  indices.resize(static_cast<std::size_t>(film.width) * film.height);
  uint8_t* out = indices.data();
  for (int y = film.top; y < film.top + film.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * bytesPerRow;
    for (int x = 0; x < film.width; x += 8) {
      const std::size_t at = row + (x >> 3);
      const uint64_t eight = planeBits.spread[planes[0][at]] | planeBits.spread[planes[1][at]] << 1 |
                             planeBits.spread[planes[2][at]] << 2 | planeBits.spread[planes[3][at]] << 3;
      const int count = std::min(8, film.width - x);
      if (count == 8) {
        // The byte of pixel k is byte k of the little-endian word.
        for (int k = 0; k < 8; ++k) out[k] = static_cast<uint8_t>(eight >> (8 * k));
      } else {
        for (int k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(eight >> (8 * k));
      }
      out += count;
    }
  }
}

bool ExportGif(const ExportedFilm& film, const std::string& path, const GifSettings& settings,
               std::string& error) {
  const int delay = std::max(1, static_cast<int>(std::lround(100.0 / settings.fps)));
  platform::GifWriter gif;
  if (!gif.Open(path, film.width, film.height, film.colours, settings.scale, settings.loop,
                error))
    return false;
  // The frames are read from the film in order, a batch at a time, compressed on the tracing
  // threads, and written in order.
  std::vector<std::vector<uint8_t>> frames(framesAtOnce + 1);
  std::vector<platform::GifWriter::EncodedFrame> encoded(framesAtOnce);
  bool havePrevious = false;
  for (uint16_t first = 1; first <= film.frames; first = static_cast<uint16_t>(first + framesAtOnce)) {
    const int count = std::min<int>(framesAtOnce, film.frames - first + 1);
    // frames[0] is the frame before the batch.
    for (int i = 0; i < count; ++i) ReadExportFrame(film, static_cast<uint16_t>(first + i), frames[i + 1]);
    field::RunOnTracingThreads(count, [&](int i) {
      const bool hasBefore = i > 0 || havePrevious;
      encoded[i] = gif.EncodeFrame(hasBefore ? &frames[i] : nullptr, frames[i + 1], delay);
    });
    for (int i = 0; i < count; ++i)
      if (!gif.AddEncodedFrame(encoded[i], error)) return false;
    std::swap(frames[0], frames[count]);
    havePrevious = true;
  }
  return gif.Close(error);
}

std::string FramePngName(const std::string& name, uint16_t n) {
  std::string number = std::to_string(n);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return name + "-" + number + ".png";
}

bool ExportFramePngs(const ExportedFilm& film, const std::string& dir, int scale,
                     std::string& error) {
  std::vector<uint8_t> indices;
  for (uint16_t n = 1; n <= film.frames; ++n) {
    ReadExportFrame(film, n, indices);
    const std::string path =
        dir + (!dir.empty() && dir.back() == '/' ? "" : "/") + FramePngName(film.name, n);
    if (!platform::WritePalettePng(path, film.width, film.height, ToRgb(indices, film.colours), scale,
                               error))
      return false;
  }
  return true;
}

}  // namespace film
