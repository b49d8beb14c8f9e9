#include "shell/tools.h"

#include <optional>

#include "backends/offscreen_backend.h"
#include "film/film_export.h"
#include "film/film_player.h"
#include "formats/png_writer.h"
#include "formats/svg_picture.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/files.h"
#include "machine/mouse_driver.h"
#include "machine/output_file.h"
#include "machine/paths.h"
#include "platform/cp437.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/render.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

void Report(const std::string& utf8) { platform::WriteLine(platform::Cp437(utf8)); }

std::string Size(int width, int height, int scale) {
  return lang::Fill(lang::Tr("{} x {} Pixel"),
                    {std::to_string(width * scale), std::to_string(height * scale)});
}

// One period as an animated GIF that repeats: frame k is the picture of --render --step k,
// in the same colours.
int WriteAnimation(const ToolRun& run, std::string& error) {
  MakeRequestedSettings(run.picture);
  PictureSize size;
  if (!WritePeriodGif(run.target, run.paper, run.scale, run.gif.fps, size, error)) return 1;
  Report(lang::Fill(lang::Tr("{}: {} Bilder, eine Periode, {}, {} je Sekunde, wiederholt sich"),
                    {run.target, std::to_string(run.picture.stepsPerPeriod),
                     Size(size.width, size.height, run.scale), std::to_string(run.gif.fps)}));
  return 0;
}

// The tool on the screen that the start-up has put up; the exit code.
int RunOnScreen(const ToolRun& run, platform::SvgPicture* svg, std::string& error) {
  if (run.mode == kRender && run.svg) {
    DrawRequestedPicture(run.picture);
    const platform::SvgFrame frame = PictureFrame(run.full, run.paper);
    if (!platform::WriteWholeFile(run.target, svg->Svg(frame), error)) return 1;
    Report(lang::Fill(lang::Tr("{}: {} x {} Bildpunkte als SVG"),
                      {run.target, std::to_string(frame.x2 - frame.x1 + 1),
                       std::to_string(frame.y2 - frame.y1 + 1)}));
    return 0;
  }
  if (run.mode == kRender) {
    DrawRequestedPicture(run.picture, StartPicture::leftOut);
    const ScreenPicture picture = CaptureScreen(run.full, run.paper);
    if (!platform::WritePalettePng(run.target, picture.width, picture.height, picture.rgb,
                                   run.scale, error))
      return 1;
    Report(run.target + ": " + Size(picture.width, picture.height, run.scale));
    return 0;
  }
  if (run.mode == kAnimate) return WriteAnimation(run, error);
  film::ExportedFilm exported;
  if (!film::OpenFilmForExport(film::films.filmState, film::films.player, run.target, exported,
                               error))
    return 2;
  const std::string what = film::ExportedFramesText(exported);
  if (run.mode == kGif) {
    film::GifSettings settings = run.gif;
    settings.scale = run.scale;
    const std::string out = run.output.empty() ? exported.name + ".gif" : run.output;
    // The GIF named after the film lies beside it, in the working directory.
    const std::string path = run.output.empty() ? platform::FileRoot() + "/" + out : out;
    if (!film::ExportGif(exported, path, settings, error)) return 1;
    Report(lang::Fill(settings.loop ? lang::Tr("{}: {}, {}, {} je Sekunde, wiederholt sich")
                                    : lang::Tr("{}: {}, {}, {} je Sekunde"),
                      {out, what, Size(exported.width, exported.height, run.scale),
                       std::to_string(settings.fps)}));
    return 0;
  }
  if (!film::ExportFramePngs(exported, run.output, run.scale, error)) return 1;
  const char* slash = run.output.back() == '/' ? "" : "/";
  Report(run.output + slash + film::FramePngName(exported.name, 1) + " ...: " + what + ", " +
         Size(exported.width, exported.height, run.scale));
  return 0;
}

}  // namespace

int RunTool(CommandLine line) {
  std::string error;
  const auto fail = [](const std::string& message) {
    platform::WriteErrorLine("orvantis: " + message);
  };
  if (!ReadToolRun(line, error)) {
    fail(error);
    return 2;
  }
  // The working screen at once, without the title screen.
  const ToolRun& run = line.tool;
  platform::Options applied = line.backend;
  applied.firstArgument = "x";
  platform::ApplyOptions(applied);
  platform::OffscreenBackend backend;
  platform::SetBackend(&backend);
  int code = 0;
  // A vector picture records the drawing from the start, so that the start picture is in it
  // when the request leaves it on the screen.
  platform::SvgPicture svg;
  try {
    std::optional<VectorRecording> recording;
    if (run.svg) recording.emplace(svg);
    // A picture for a PNG file or a period is drawn once, as asked. The rest start as the
    // program does: a vector picture records the start picture, and the films' exports
    // begin on the start-up as it always was.
    StartUp({line.half, run.svg || (run.mode != kRender && run.mode != kAnimate)});
    code = RunOnScreen(run, run.svg ? &svg : nullptr, error);
    platform::RestoreCrtMode();
    platform::CloseGraph();
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  } catch (const platform::InputAwaited&) {
    error = lang::Tr(
        "das Programm wartet auf eine Eingabe, die ein Lauf ohne Fenster nicht geben kann");
    code = 1;
  }
  platform::SetBackend(nullptr);
  if (code != 0 && !error.empty()) fail(error);
  return code;
}

}  // namespace shell
