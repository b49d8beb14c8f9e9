// What the command-line tools spend beside the picture: a picture written as a PNG file, a
// film of one period in 100 frames recorded, and that film exported as an animated GIF.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "film/film_export.h"
#include "film/film_file.h"
#include "film/film_record.h"
#include "formats/png_writer.h"
#include "machine/files.h"
#include "picture/headless_screen.h"
#include "shell/render.h"

namespace {

namespace fs = std::filesystem;

platform::NullBackend backend;

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("orv-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Removes the files of the run at the end.
struct Cleanup {
  ~Cleanup() {
    std::error_code ignored;
    fs::remove_all(WorkDir(), ignored);
  }
} cleanup;

// The drawing area at range 1 written as the render tool writes it (argument 1), or as a 24-bit
// RGB file at the default compression level (argument 0).
void BM_RenderPng(benchmark::State& state) {
  testing_support::StartDrawingArea(backend, 640, 480, 1);
  testing_support::SetDisplay(false, false, false);
  field::DrawPicture();
  const std::string path = (WorkDir() / "render.png").string();
  std::string error;
  for (auto _ : state) {
    const shell::ScreenPicture picture = shell::CaptureScreen(false);
    const bool ok =
        state.range(0)
            ? platform::WritePalettePng(path, picture.width, picture.height, picture.rgb, 1, error)
            : platform::WriteRgbPng(path, picture.width, picture.height, picture.rgb, 1, error);
    if (!ok) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
  platform::CloseGraph();
}

// Records the film "Bench" of 100 frames at range 1 in the plane, as the film command does.
void RecordFilm() {
  testing_support::StartDrawingArea(backend, 640, 480, 1);
  testing_support::SetDisplay(false, false, false);
  platform::SetFileRoot(WorkDir().string());
  film::films.filmState.Reset();
  std::error_code ignored;
  fs::remove(WorkDir() / "Bench.flm", ignored);
  field::DrawPicture();
  state::filmWords.filmViewKind = film::viewKind2D;
  film::films.filmState.filmName = "Bench";
  film::films.filmState.filmOk = true;
  film::films.filmState.framesWritten = 0;
  film::FilmMenus menus;
  film::RecordFrames(film::films.filmState, film::films.player, menus, 10);
}

void BM_RecordFilm100Frames(benchmark::State& state) {
  for (auto _ : state) RecordFilm();
  state.counters["frames"] = film::films.filmState.framesWritten;
  platform::CloseGraph();
}

void BM_ExportGif100Frames(benchmark::State& state) {
  RecordFilm();
  film::ExportedFilm exported;
  std::string error;
  if (!film::OpenFilmForExport(film::films.filmState, film::films.player, "Bench", exported,
                               error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string path = (WorkDir() / "Bench.gif").string();
  for (auto _ : state)
    if (!film::ExportGif(exported, path, film::GifSettings{}, error))
      state.SkipWithError(error.c_str());
  state.counters["frames"] = exported.frames;
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
  platform::CloseGraph();
}

}  // namespace

BENCHMARK(BM_RenderPng)->Arg(0)->Arg(1)->ArgName("palette")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFilm100Frames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportGif100Frames)->Unit(benchmark::kMillisecond);
