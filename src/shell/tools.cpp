#include "shell/tools.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/offscreen_backend.h"
#include "film/film_export.h"
#include "formats/png_writer.h"
#include "formats/svg_picture.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/files.h"
#include "machine/mouse_driver.h"
#include "machine/output_file.h"
#include "machine/paths.h"
#include "platform/cp437.h"
#include "shell/program.h"
#include "shell/render.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

enum Mode : unsigned { none = 0, render = 1, gif = 2, frames = 4, animate = 8 };
// The settings of a picture, which a period's animation takes as well.
constexpr unsigned picture = render | animate;

struct ToolOption {
  std::string_view name;
  bool takesValue;
  unsigned modes;  // the tools it belongs to; the three tool options themselves have none
};

constexpr ToolOption kToolOptions[] = {
    {"--render", true, none},
    {"--export-gif", true, none},
    {"--export-frames", true, none},
    {"--animate", true, none},
    {"--time", true, render},
    {"--step", true, render},
    {"--steps-per-period", true, picture},
    {"--range", true, picture},
    {"--3d", false, picture},
    {"--curves", false, picture},
    {"--flow", false, picture},
    {"--mono", false, picture},
    {"--full", false, render},
    {"--print", false, picture},
    {"--scale", true, picture | gif | frames},
    {"--fps", true, gif | animate},
    {"--loop", false, gif},
};

// The program's own options that take a value (the tools' are in the table above).
constexpr std::string_view kValueOptions[] = {"--adapter", "--script", "--out", "--free-memory",
                                              "--window-scale"};

const ToolOption* FindToolOption(std::string_view name) {
  for (const ToolOption& o : kToolOptions)
    if (o.name == name) return &o;
  return nullptr;
}

bool TakesValue(std::string_view name) {
  for (std::string_view o : kValueOptions)
    if (o == name) return true;
  const ToolOption* tool = FindToolOption(name);
  return tool && tool->takesValue;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

// The arguments that are neither options nor their values, in their order, as typed.
std::vector<std::string> PlainArguments(int argc, char** argv) {
  std::vector<std::string> plain;
  bool ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (ended || arg.substr(0, 2) != "--") {
      plain.emplace_back(arg);
    } else if (arg == "--") {
      ended = true;
    } else if (arg.find('=') == std::string_view::npos && TakesValue(arg)) {
      ++i;
    }
  }
  return plain;
}

struct ToolRun {
  Mode mode = none;
  std::string target;  // FILE.png of a picture, NAME of a film
  std::string output;  // OUT.gif or DIR of a film
  PictureRequest picture;
  bool full = false;
  bool svg = false;    // the picture as SVG (FILE.svg) rather than PNG
  bool paper = false;  // the paper colours of pictures for print
  int scale = 1;
  bool scaleGiven = false;
  film::GifSettings gif;
};

bool WholeNumber(const std::string& text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

// One tool option with its value; false with error for a value out of its range.
bool TakeOption(const std::string& name, const std::string& value, ToolRun& run,
                std::string& error) {
  const auto number = [&](long long low, long long high, const std::string& what, long long& out) {
    if (WholeNumber(value, low, high, out)) return true;
    error = name + " needs " + what + ", not '" + value + "'";
    return false;
  };
  long long n = 0;
  if (name == "--time") {
    // strtold rather than from_chars: not every standard library reads floating point there.
    char* end = nullptr;
    const real t = static_cast<real>(std::strtold(value.c_str(), &end));
    const bool whole = !value.empty() && end == value.c_str() + value.size() &&
                       value.find_first_of(" \t\n") == std::string::npos;
    if (!whole || !(t >= 0) || !(t < kPeriod)) {
      error = "--time needs seconds from 0 up to the period of 9.6e-7 s (not included), not '" +
              value + "'";
      return false;
    }
    run.picture.time = t;
  } else if (name == "--step") {
    if (!number(0, 1000000, "a number of time steps from 0 to 1000000", n)) return false;
    run.picture.step = static_cast<int32_t>(n);
  } else if (name == "--steps-per-period") {
    if (!WholeNumber(value, 10, 70, n) || n % 10 != 0) {
      error = "--steps-per-period must be 10, 20, 30, 40, 50, 60 or 70, not '" + value + "'";
      return false;
    }
    run.picture.stepsPerPeriod = static_cast<int16_t>(n);
  } else if (name == "--range") {
    if (!number(1, 4, "a view range from 1 to 4 (1, 2, 3 or 6 wavelengths)", n)) return false;
    run.picture.range = static_cast<int16_t>(n);
  } else if (name == "--scale") {
    if (!number(1, 8, "a whole factor from 1 to 8", n)) return false;
    run.scale = static_cast<int>(n);
    run.scaleGiven = true;
  } else if (name == "--fps") {
    if (!number(1, 50, "frames per second from 1 to 50", n)) return false;
    run.gif.fps = static_cast<int>(n);
  } else if (name == "--3d") {
    run.picture.view3D = true;
  } else if (name == "--curves") {
    run.picture.curves = true;
  } else if (name == "--flow") {
    run.picture.flow = true;
  } else if (name == "--mono") {
    run.picture.mono = true;
  } else if (name == "--full") {
    run.full = true;
  } else if (name == "--print") {
    run.paper = true;
  } else if (name == "--loop") {
    run.gif.loop = true;
  }
  return true;
}

std::string ToolsOf(unsigned modes) {
  std::vector<std::string> names;
  if (modes & render) names.emplace_back("--render");
  if (modes & gif) names.emplace_back("--export-gif");
  if (modes & frames) names.emplace_back("--export-frames");
  if (modes & animate) names.emplace_back("--animate");
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

// The tool, its options and its files from the parsed options and the command line.
bool ReadToolRun(const platform::Options& options, int argc, char** argv, ToolRun& run,
                 std::string& error) {
  std::vector<std::pair<std::string, std::string>> given;
  for (std::size_t i = 0; i < options.extra.size(); ++i) {
    const std::string& name = options.extra[i];
    const ToolOption* o = FindToolOption(name);
    if (!o) continue;
    std::string value;
    if (o->takesValue && i + 1 < options.extra.size()) value = options.extra[++i];
    for (const auto& [seen, unused] : given) {
      if (seen == name) {
        error = name + " is given twice";
        return false;
      }
    }
    given.emplace_back(name, value);
    const Mode mode = name == "--render"          ? render
                      : name == "--export-gif"    ? gif
                      : name == "--export-frames" ? frames
                      : name == "--animate"       ? animate
                                                  : none;
    if (mode == none) continue;
    if (run.mode != none) {
      error = "choose one of --render, --animate, --export-gif and --export-frames";
      return false;
    }
    run.mode = mode;
    run.target = value;
  }
  for (const auto& [name, value] : given) {
    const ToolOption* o = FindToolOption(name);
    if (o->modes == none) continue;
    if (!(o->modes & run.mode)) {
      error = name + " belongs to " + ToolsOf(o->modes);
      return false;
    }
    if (!TakeOption(name, value, run, error)) return false;
  }

  if (options.headless) {
    error = "--headless belongs to the program's own runs; " + ToolsOf(run.mode) +
            " needs no window anyway";
    return false;
  }
  if (!options.script.empty() || options.outDir != ".") {
    error = "--script and --out belong to --headless runs, not to " + ToolsOf(run.mode);
    return false;
  }
  if (options.half && !(run.mode & picture)) {
    error = "--half belongs to the window, --render and --animate, not to " + ToolsOf(run.mode);
    return false;
  }
  if (options.scale != 0 || options.fullscreen) {
    error = "--window-scale and --fullscreen belong to the window; " + ToolsOf(run.mode) +
            " takes --scale";
    return false;
  }
  const std::vector<std::string> plain = PlainArguments(argc, argv);
  const std::size_t allowed = run.mode & picture ? 0 : 1;
  if (plain.size() > allowed) {
    error = "unexpected argument '" + plain[allowed] + "'";
    return false;
  }
  if (!plain.empty()) run.output = plain[0];

  switch (run.mode) {
    case render:
      run.svg = EndsWith(run.target, ".svg");
      if (!run.svg && !EndsWith(run.target, ".png")) {
        error = "--render needs a file name ending in .png or .svg, not '" + run.target + "'";
        return false;
      }
      if (run.svg && run.scaleGiven) {
        error =
            "--scale enlarges the pixels of a PNG picture; an SVG picture has none and "
            "scales by itself";
        return false;
      }
      [[fallthrough]];
    case animate:
      if (run.mode == animate && !EndsWith(run.target, ".gif")) {
        error = "--animate needs a file name ending in .gif, not '" + run.target + "'";
        return false;
      }
      if (run.paper && run.picture.mono) {
        error = "--print and --mono are two colour sets; choose one";
        return false;
      }
      if (run.picture.time && run.picture.step) {
        error = "--time and --step both give the instant; choose one";
        return false;
      }
      if (run.picture.view3D && run.picture.flow) {
        error = "--flow shows the energy flow in the 2-D picture only; it cannot go with --3d";
        return false;
      }
      if (run.picture.view3D && options.half) {
        error = "--half shows the 2-D picture only; it cannot go with --3d";
        return false;
      }
      run.picture.half = options.half;
      break;
    case gif:
      if (!run.output.empty() && !EndsWith(run.output, ".gif")) {
        error = "the GIF file after the film's name must end in .gif, not '" + run.output + "'";
        return false;
      }
      break;
    case frames:
      if (run.output.empty()) {
        error = "--export-frames needs a directory after the film's name";
        return false;
      }
      if (!platform::IsDirectoryPath(run.output)) {
        error = "'" + run.output + "' is not a directory";
        return false;
      }
      break;
    case none: break;
  }
  return true;
}

void Report(const std::string& utf8) { platform::WriteLine(platform::Cp437(utf8)); }

std::string Size(int width, int height, int scale) {
  return std::to_string(width * scale) + " x " + std::to_string(height * scale) + " pixels";
}

// One period as an animated GIF that repeats: frame k is the picture of --render --step k,
// in the same colours.
int WriteAnimation(const ToolRun& run, std::string& error) {
  DrawRequestedPicture(run.picture);
  PictureSize size;
  if (!WritePeriodGif(run.target, run.paper, run.scale, run.gif.fps, size, error)) return 1;
  Report(run.target + ": " + std::to_string(run.picture.stepsPerPeriod) + " frames, one period, " +
         Size(size.width, size.height, run.scale) + ", " + std::to_string(run.gif.fps) +
         " per second, repeating");
  return 0;
}

// The tool on the screen that the start-up has put up; the exit code.
int RunOnScreen(const ToolRun& run, platform::SvgPicture* svg, std::string& error) {
  if (run.mode == render && run.svg) {
    DrawRequestedPicture(run.picture);
    const platform::SvgFrame frame = PictureFrame(run.full, run.paper);
    if (!platform::WriteWholeFile(run.target, svg->Svg(frame), error)) return 1;
    Report(run.target + ": " + std::to_string(frame.x2 - frame.x1 + 1) + " x " +
           std::to_string(frame.y2 - frame.y1 + 1) + " pixels as SVG");
    return 0;
  }
  if (run.mode == render) {
    DrawRequestedPicture(run.picture);
    const ScreenPicture picture = CaptureScreen(run.full, run.paper);
    if (!platform::WritePalettePng(run.target, picture.width, picture.height, picture.rgb,
                                   run.scale, error))
      return 1;
    Report(run.target + ": " + Size(picture.width, picture.height, run.scale));
    return 0;
  }
  if (run.mode == animate) return WriteAnimation(run, error);
  film::ExportedFilm exported;
  if (!film::OpenFilmForExport(film::filmState, film::player, run.target, exported, error))
    return 2;
  const std::string what = film::ExportedFramesText(exported);
  if (run.mode == gif) {
    film::GifSettings settings = run.gif;
    settings.scale = run.scale;
    const std::string out = run.output.empty() ? exported.name + ".gif" : run.output;
    // The GIF named after the film lies beside it, in the working directory.
    const std::string path = run.output.empty() ? platform::FileRoot() + "/" + out : out;
    if (!film::ExportGif(exported, path, settings, error)) return 1;
    Report(out + ": " + what + ", " + Size(exported.width, exported.height, run.scale) + ", " +
           std::to_string(settings.fps) + " per second" + (settings.loop ? ", repeating" : ""));
    return 0;
  }
  if (!film::ExportFramePngs(exported, run.output, run.scale, error)) return 1;
  const char* slash = run.output.back() == '/' ? "" : "/";
  Report(run.output + slash + film::FramePngName(exported.name, 1) + " ...: " + what + ", " +
         Size(exported.width, exported.height, run.scale));
  return 0;
}

}  // namespace

void RegisterToolOptions() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const ToolOption& o : kToolOptions)
    platform::RegisterExtraOption(std::string(o.name), o.takesValue);
}

bool ToolRequested(const platform::Options& options) {
  for (const std::string& e : options.extra)
    if (FindToolOption(e)) return true;
  return false;
}

int RunTool(const platform::Options& options, int argc, char** argv) {
  ToolRun run;
  std::string error;
  const auto fail = [](const std::string& message) {
    platform::WriteErrorLine("orvantis: " + message);
  };
  if (!ReadToolRun(options, argc, argv, run, error)) {
    fail(error);
    return 2;
  }
  // The working screen at once, without the title screen.
  platform::Options applied = options;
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
    StartUp();
    code = RunOnScreen(run, run.svg ? &svg : nullptr, error);
    platform::RestoreCrtMode();
    platform::CloseGraph();
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  } catch (const platform::InputAwaited&) {
    error = "the program stopped to wait for input that a run without a window cannot give";
    code = 1;
  }
  platform::SetBackend(nullptr);
  if (code != 0 && !error.empty()) fail(error);
  return code;
}

std::string HelpText() {
  return "Usage: orvantis [options] [first-argument]\n"
         "       orvantis --render FILE.png|FILE.svg [picture options] [--scale K]\n"
         "       orvantis --animate OUT.gif [picture options] [--scale K] [--fps N]\n"
         "       orvantis --export-gif NAME [OUT.gif] [--fps N] [--scale K] [--loop]\n"
         "       orvantis --export-frames NAME DIR [--scale K]\n"
         "Radiation of the Hertzian dipole, a German teaching program. A first argument skips\n"
         "the title screen.\n"
         "\n"
         "The program:\n"
         "  --adapter vga|ega|egamono|herc  the graphics adapter to emulate (default vga)\n"
         "  --window-scale K                window pixels per screen pixel, 1 to 8\n"
         "  --fullscreen                    start in fullscreen (Alt+Enter switches)\n"
         "  --half                          start with the half plane, the dipole at the left\n"
         "  --lang de|en                    the language of the texts (default: the locale's,\n"
         "                                  English for LC_ALL, LC_MESSAGES or LANG en..., else\n"
         "                                  German)\n"
         "  --no-mouse                      a machine without a mouse driver\n"
         "  --free-memory BYTES             the free memory the program sees\n"
         "  --headless                      run without a window, input from a script\n"
         "  --script FILE                   the headless script (with --headless)\n"
         "  --out DIR                       where snap and dump of a script write (default .)\n"
         "  --help, --version               this text, the program's version\n"
         "\n"
         "A picture without a window (the drawing area at one instant, as a PNG or SVG file):\n"
         "  --render FILE.png|FILE.svg      the file to write (written over if it exists)\n"
         "  --time SECONDS                  the instant, from 0 up to the period 9.6e-7 s\n"
         "  --step N                        or the instant after N time steps from t = 0\n"
         "  --steps-per-period N            10, 20, 30, 40, 50, 60 or 70 (default 20)\n"
         "  --range N                       view range 1 to 4 (1, 2, 3 or 6 wavelengths)\n"
         "  --3d                            the 3-D picture inside the cut-open sphere\n"
         "  --curves                        with the curves E and B along the axis\n"
         "  --flow                          with the directions of the energy flow (2-D)\n"
         "  --half                          the half plane, twice as far from the dipole (2-D)\n"
         "  --mono                          the monochrome colour set\n"
         "  --print                         the paper colours: white ground, dark lines\n"
         "  --full                          the whole working screen, not only the drawing area\n"
         "  --scale K                       K x K pixels for every screen pixel, 1 to 8 (PNG)\n"
         "\n"
         "One period as an animated GIF that repeats, in the picture's colours:\n"
         "  --animate OUT.gif               frame k is the picture of --render --step k\n"
         "  --steps-per-period N, --range N, --3d, --curves, --flow, --half, --mono, --print\n"
         "                                  as for --render (N frames, default 20)\n"
         "  --fps N                         frames per second, 1 to 50 (default 10)\n"
         "  --scale K                       K x K pixels for every screen pixel, 1 to 8\n"
         "\n"
         "Films (NAME.flm in the working directory, in any letter case):\n"
         "  --export-gif NAME [OUT.gif]     an animated GIF of all frames (default NAME.gif)\n"
         "  --fps N                         frames per second, 1 to 50 (default 10)\n"
         "  --loop                          repeat without end (default: play once)\n"
         "  --export-frames NAME DIR        one PNG a frame: DIR/NAME-0001.png, ...\n"
         "  --scale K                       K x K pixels for every screen pixel, 1 to 8\n"
         "\n"
         "Keys in the window:\n"
         "  + and -        the next and the previous time step\n"
         "  Space          the field runs by itself; Space, ESC, a click or a menu stops it\n"
         "  < and >        slower and faster: one period in 1, 2, 4 (default), 8 or 16 s\n"
         "  arrow keys     move the pointer\n"
         "  Enter          a field line through the point under the pointer\n"
         "  ESC            the pointer to the menu bar; arrows and Enter work the menus\n"
         "  Alt+Enter      fullscreen on and off\n"
         "  F1             the help (also in the menus); it is the info file Orvantis.TXT\n"
         "  F12            the screen as ORV0001.png, ORV0002.png, ... in the working directory\n"
         "\n"
         "Headless scripts (--headless --script FILE), one command a line, # for comments:\n"
         "  key K          one key: a character, Enter, Esc, Plus, Minus, Up, F1 ... F12, ...\n"
         "  type TEXT      the rest of the line, one key per character\n"
         "  move X Y, click X Y [left|right], press left|right|both, release\n"
         "  sleep MS       the program's clock advances by MS milliseconds\n"
         "  snap FILE.png, dump FILE.json   the screen, the program's state (into --out)\n"
         "\n"
         "Exit codes: 0 done; 1 no display, or a file that could not be written; 2 a bad\n"
         "option, value, script or film.\n"
         "Manual: man orvantis\n";
}

}  // namespace shell
