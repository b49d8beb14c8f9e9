#include "shell/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "lang/catalogue.h"
#include "machine/paths.h"
#include "platform/cp437.h"
#include "state/sim_state.h"

namespace shell {

namespace {

using Row = OptionRow;

bool WholeNumber(std::string_view text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

std::string Name(const Row& row) { return std::string(row.name); }

// A whole number from low to high, or the message "NAME needs WHAT, not 'VALUE'".
bool Number(const Row& row, const std::string& value, long long low, long long high,
            const std::string& what, long long& out, std::string& error) {
  if (WholeNumber(value, low, high, out)) return true;
  error = Name(row) + " needs " + what + ", not '" + value + "'";
  return false;
}

// The flags: each sets one field.
template <bool CommandLine::*field>
bool ProgramFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.*field = true;
  return true;
}
template <bool platform::Options::*field>
bool BackendFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.backend.*field = true;
  return true;
}
template <bool PictureRequest::*field>
bool PictureFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.picture.*field = true;
  return true;
}
template <bool ToolRun::*field>
bool ToolFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.*field = true;
  return true;
}

bool ParseAdapter(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  static constexpr std::pair<std::string_view, platform::Adapter> adapters[] = {
      {"vga", platform::Adapter::Vga},
      {"ega", platform::Adapter::Ega},
      {"egamono", platform::Adapter::EgaMono},
      {"herc", platform::Adapter::Herc},
  };
  for (const auto& [name, adapter] : adapters) {
    if (name == value) {
      line.backend.adapter = adapter;
      return true;
    }
  }
  error = "--adapter must be vga, ega, egamono or herc, not '" + value + "'";
  return false;
}

bool ParseLanguage(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (!lang::LanguageOfCode(value)) {
    error = "--lang must be " + lang::LanguageCodeList() + ", not '" + value + "'";
    return false;
  }
  line.language = value;
  return true;
}

bool ParseScript(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (value.empty()) {
    error = "--script needs a script file";
    return false;
  }
  line.backend.script = value;
  return true;
}

bool ParseOut(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (value.empty()) {
    error = "--out needs a directory";
    return false;
  }
  line.backend.outDir = value;
  return true;
}

bool ParseFreeMemory(const Row& row, const std::string& value, CommandLine& line,
                     std::string& error) {
  long long n = 0;
  if (!Number(row, value, 0, INT32_MAX, "a number of bytes from 0 to 2147483647", n, error))
    return false;
  line.backend.freeMemory = static_cast<int32_t>(n);
  return true;
}

bool ParseWindowScale(const Row& row, const std::string& value, CommandLine& line,
                      std::string& error) {
  if (value == "fit") {
    line.backend.scale = platform::windowScaleFit;
    return true;
  }
  long long n = 0;
  if (!Number(row, value, 1, 8, "a whole factor from 1 to 8 or fit", n, error)) return false;
  line.backend.scale = static_cast<int>(n);
  return true;
}

// The tool options that name the tool keep their file; ReadToolRun takes it.
bool ParseTarget(const Row&, const std::string& value, CommandLine& line, std::string&) {
  line.tool.target = value;
  return true;
}

bool ParseTime(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  // strtold rather than from_chars: not every standard library reads floating point there.
  char* end = nullptr;
  const real t = static_cast<real>(std::strtold(value.c_str(), &end));
  const bool whole = !value.empty() && end == value.c_str() + value.size() &&
                     value.find_first_of(" \t\n") == std::string::npos;
  if (!whole || !(t >= 0) || !(t < state::kPeriod)) {
    error = "--time needs seconds from 0 up to the period of 9.6e-7 s (not included), not '" +
            value + "'";
    return false;
  }
  line.tool.picture.time = t;
  return true;
}

bool ParseStep(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 0, 1000000, "a number of time steps from 0 to 1000000", n, error))
    return false;
  line.tool.picture.step = static_cast<int32_t>(n);
  return true;
}

bool ParseStepsPerPeriod(const Row&, const std::string& value, CommandLine& line,
                         std::string& error) {
  long long n = 0;
  if (!WholeNumber(value, 10, 70, n) || n % 10 != 0) {
    error = "--steps-per-period must be 10, 20, 30, 40, 50, 60 or 70, not '" + value + "'";
    return false;
  }
  line.tool.picture.stepsPerPeriod = static_cast<int16_t>(n);
  return true;
}

bool ParseRange(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 4, "a view range from 1 to 4 (1, 2, 3 or 6 wavelengths)", n, error))
    return false;
  line.tool.picture.range = static_cast<int16_t>(n);
  return true;
}

bool ParseScale(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 8, "a whole factor from 1 to 8", n, error)) return false;
  line.tool.scale = static_cast<int>(n);
  line.tool.scaleGiven = true;
  return true;
}

bool ParseFps(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 50, "frames per second from 1 to 50", n, error)) return false;
  line.tool.gif.fps = static_cast<int>(n);
  return true;
}

bool ParseLoop(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.gif.loop = true;
  return true;
}

using G = OptionGroup;
constexpr unsigned kFilms = kGif | kFrames;

const std::vector<OptionRow> kTable = {
    {"--adapter", "vga|ega|egamono|herc", "the graphics adapter to emulate (default vga)",
     G::Program, 0, kNoTool, false, ParseAdapter},
    {"--window-scale", "K|fit", "window pixels per screen pixel, 1 to 8, or fit", G::Program, 0,
     kNoTool, false, ParseWindowScale},
    {"--fullscreen", "", "start in fullscreen (Alt+Enter switches)", G::Program, 0, kNoTool, false,
     BackendFlag<&platform::Options::fullscreen>},
    {"--half", "", "the half plane, the dipole at the left (2-D only)", G::Program, kPictureTools,
     kNoTool, false, ProgramFlag<&CommandLine::half>},
    {"--lang", "de|en",
     "the language of the texts (default: the locale's,\nEnglish for LC_ALL, LC_MESSAGES or "
     "LANG en..., else\nGerman)",
     G::Program, 0, kNoTool, false, ParseLanguage},
    {"--no-mouse", "", "a machine without a mouse driver", G::Program, 0, kNoTool, false,
     BackendFlag<&platform::Options::noMouse>},
    {"--free-memory", "BYTES", "the free memory the program sees", G::Program, 0, kNoTool, false,
     ParseFreeMemory},
    {"--headless", "", "run without a window, input from a script", G::Program, 0, kNoTool, true,
     BackendFlag<&platform::Options::headless>},
    {"--script", "FILE", "the headless script (with --headless)", G::Program, 0, kNoTool, true,
     ParseScript},
    {"--out", "DIR", "where snap and dump of a script write (default .)", G::Program, 0, kNoTool,
     true, ParseOut},
    {"--help", "", "this text", G::Program, 0, kNoTool, false, ProgramFlag<&CommandLine::help>},
    {"--version", "", "the program's version", G::Program, 0, kNoTool, false,
     ProgramFlag<&CommandLine::version>},

    {"--render", "FILE.png|FILE.svg", "the file to write (written over if it exists)", G::Picture,
     0, kRender, true, ParseTarget},
    {"--time", "SECONDS", "the instant, from 0 up to the period 9.6e-7 s", G::Picture, kRender,
     kNoTool, true, ParseTime},
    {"--step", "N", "or the instant after N time steps from t = 0", G::Picture, kRender, kNoTool,
     true, ParseStep},
    {"--steps-per-period", "N", "10, 20, 30, 40, 50, 60 or 70 (default 20)", G::Picture,
     kPictureTools, kNoTool, true, ParseStepsPerPeriod},
    {"--range", "N", "view range 1 to 4 (1, 2, 3 or 6 wavelengths)", G::Picture, kPictureTools,
     kNoTool, true, ParseRange},
    {"--3d", "", "the 3-D picture inside the cut-open sphere", G::Picture, kPictureTools, kNoTool,
     true, PictureFlag<&PictureRequest::view3D>},
    {"--curves", "", "with the curves E and B along the axis", G::Picture, kPictureTools, kNoTool,
     true, PictureFlag<&PictureRequest::curves>},
    {"--flow", "", "with the directions of the energy flow (2-D)", G::Picture, kPictureTools,
     kNoTool, true, PictureFlag<&PictureRequest::flow>},
    {"--mono", "", "the monochrome colour set", G::Picture, kPictureTools, kNoTool, true,
     PictureFlag<&PictureRequest::mono>},
    {"--print", "", "the paper colours: white ground, dark lines", G::Picture, kPictureTools,
     kNoTool, true, ToolFlag<&ToolRun::paper>},
    {"--full", "", "the whole working screen, not only the drawing area", G::Picture, kRender,
     kNoTool, true, ToolFlag<&ToolRun::full>},
    {"--scale", "K", "K x K pixels for every screen pixel, 1 to 8", G::Picture,
     kPictureTools | kFilms, kNoTool, true, ParseScale},

    {"--animate", "OUT.gif", "frame k is the picture of --render --step k", G::Animation, 0,
     kAnimate, true, ParseTarget},
    {"--fps", "N", "frames per second, 1 to 50 (default 10)", G::Animation, kGif | kAnimate,
     kNoTool, true, ParseFps},

    {"--export-gif", "NAME [OUT.gif]", "an animated GIF of all frames (default NAME.gif)", G::Film,
     0, kGif, true, ParseTarget},
    {"--loop", "", "repeat without end (default: play once)", G::Film, kGif, kNoTool, true,
     ParseLoop},
    {"--export-frames", "NAME DIR", "one PNG a frame: DIR/NAME-0001.png, ...", G::Film, 0, kFrames,
     true, ParseTarget},
};

// A tool's own row, or the row of an option that belongs to tools.
bool IsToolRow(const Row& row) { return row.group != G::Program; }

const Row* FindRow(std::string_view name, Audience audience) {
  for (const Row& row : kTable)
    if (row.name == name && (audience == Audience::Desktop || !IsToolRow(row))) return &row;
  return nullptr;
}

// "--render, --export-gif or --animate": the tools of a mask, in this order.
std::string ToolsOf(unsigned modes) {
  std::vector<std::string> names;
  if (modes & kRender) names.emplace_back("--render");
  if (modes & kGif) names.emplace_back("--export-gif");
  if (modes & kFrames) names.emplace_back("--export-frames");
  if (modes & kAnimate) names.emplace_back("--animate");
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

// What a missing value is called in "NAME needs ...".
std::string NeededValue(const Row& row) {
  if (row.name == "--adapter") return "an adapter: vga, ega, egamono or herc";
  if (row.name == "--lang") return "a language: " + lang::LanguageCodeList();
  if (row.name == "--script") return "a script file";
  if (row.name == "--out") return "a directory";
  if (row.name == "--free-memory") return "a number of bytes";
  if (row.name == "--window-scale") return "a whole factor";
  return "a value";
}

// The rows of a group (tools 0), or those of one tool: its own row first, then its options.
void AddRows(std::string& text, OptionGroup group, unsigned tools, Audience audience) {
  std::vector<const Row*> rows;
  for (const Row& row : kTable)
    if (tools != 0 && (row.selects & tools)) rows.push_back(&row);
  for (const Row& row : kTable) {
    const bool belongs = tools == 0 ? row.group == group : !row.selects && (row.tools & tools);
    if (belongs) rows.push_back(&row);
  }
  for (const Row* r : rows) {
    const Row& row = *r;
    if (audience == Audience::Browser && row.desktopOnly) continue;
    std::string left = "  " + Name(row);
    if (!row.placeholder.empty()) left += " " + std::string(row.placeholder);
    left.resize(std::max<std::size_t>(left.size() + 1, 34), ' ');
    std::string_view help = row.help;
    for (;;) {
      const auto newline = help.find('\n');
      text += left + std::string(help.substr(0, newline)) + "\n";
      if (newline == std::string_view::npos) break;
      help.remove_prefix(newline + 1);
      left = std::string(34, ' ');
    }
  }
}

}  // namespace

const std::vector<OptionRow>& OptionTable() { return kTable; }

bool ParseCommandLine(int argc, char** argv, Audience audience, CommandLine& line,
                      std::string& error) {
  line = CommandLine{};
  bool optionsEnded = false, outGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.substr(0, 2) != "--") {
      if (line.plain.empty()) line.backend.firstArgument = platform::Cp437(arg);
      line.plain.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" and "--name=value" are the same.
    std::string_view name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    const Row* row = FindRow(name, audience);
    if (!row) {
      error = "unknown option '" + std::string(name) + "' (see --help)";
      return false;
    }
    if (row->placeholder.empty() && value) {
      error = std::string(name) + " takes no value";
      return false;
    }
    if (!row->placeholder.empty() && !value) {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs " + NeededValue(*row);
        return false;
      }
      value = argv[++i];
    }
    if (IsToolRow(*row)) {
      line.tools.push_back({row, value.value_or("")});
    } else {
      if (!row->parse(*row, value.value_or(""), line, error)) return false;
      outGiven = outGiven || row->name == "--out";
    }
  }
  // Options that do not apply to the run asked for are refused like unknown ones.
  const platform::Options& o = line.backend;
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (outGiven && !o.headless) {
    error = "--out needs --headless";
    return false;
  }
  if (o.headless && (o.scale != 0 || o.fullscreen)) {
    error = std::string(o.scale != 0 ? "--window-scale" : "--fullscreen") +
            " belongs to the window; a --headless run has none";
    return false;
  }
  return true;
}

bool ReadToolRun(CommandLine& line, std::string& error) {
  ToolRun& run = line.tool;
  run = ToolRun{};
  for (std::size_t i = 0; i < line.tools.size(); ++i) {
    const Row& row = *line.tools[i].row;
    for (std::size_t k = 0; k < i; ++k) {
      if (line.tools[k].row == &row) {
        error = Name(row) + " is given twice";
        return false;
      }
    }
    if (!row.selects) continue;
    if (run.mode != kNoTool) {
      error = "choose one of --render, --animate, --export-gif and --export-frames";
      return false;
    }
    run.mode = row.selects;
    if (!row.parse(row, line.tools[i].value, line, error)) return false;
  }
  for (const GivenToolOption& given : line.tools) {
    if (given.row->selects) continue;
    if (!(given.row->tools & run.mode)) {
      error = Name(*given.row) + " belongs to " + ToolsOf(given.row->tools);
      return false;
    }
    if (!given.row->parse(*given.row, given.value, line, error)) return false;
  }

  const platform::Options& options = line.backend;
  if (options.headless) {
    error = "--headless belongs to the program's own runs; " + ToolsOf(run.mode) +
            " needs no window anyway";
    return false;
  }
  if (!options.script.empty() || options.outDir != ".") {
    error = "--script and --out belong to --headless runs, not to " + ToolsOf(run.mode);
    return false;
  }
  if (line.half && !(run.mode & kPictureTools)) {
    error = "--half belongs to the window, --render and --animate, not to " + ToolsOf(run.mode);
    return false;
  }
  if (options.scale != 0 || options.fullscreen) {
    error = "--window-scale and --fullscreen belong to the window; " + ToolsOf(run.mode) +
            " takes --scale";
    return false;
  }
  const std::size_t allowed = run.mode & kPictureTools ? 0 : 1;
  if (line.plain.size() > allowed) {
    error = "unexpected argument '" + line.plain[allowed] + "'";
    return false;
  }
  if (!line.plain.empty()) run.output = line.plain[0];

  switch (run.mode) {
    case kRender:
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
    case kAnimate:
      if (run.mode == kAnimate && !EndsWith(run.target, ".gif")) {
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
      if (run.picture.view3D && line.half) {
        error = "--half shows the 2-D picture only; it cannot go with --3d";
        return false;
      }
      run.picture.half = line.half;
      break;
    case kGif:
      if (!run.output.empty() && !EndsWith(run.output, ".gif")) {
        error = "the GIF file after the film's name must end in .gif, not '" + run.output + "'";
        return false;
      }
      break;
    case kFrames:
      if (run.output.empty()) {
        error = "--export-frames needs a directory after the film's name";
        return false;
      }
      if (!platform::IsDirectoryPath(run.output)) {
        error = "'" + run.output + "' is not a directory";
        return false;
      }
      break;
    case kNoTool: break;
  }
  return true;
}

std::string UsageText(Audience audience) {
  std::string text = "Usage: orvantis [options] [first-argument]\n";
  if (audience == Audience::Desktop) {
    text +=
        "       orvantis --render FILE.png|FILE.svg [picture options] [--scale K]\n"
        "       orvantis --animate OUT.gif [picture options] [--scale K] [--fps N]\n"
        "       orvantis --export-gif NAME [OUT.gif] [--fps N] [--scale K] [--loop]\n"
        "       orvantis --export-frames NAME DIR [--scale K]\n";
  }
  text +=
      "Radiation of the Hertzian dipole, a German teaching program. A first argument skips\n"
      "the title screen.\n"
      "\n"
      "The program:\n";
  AddRows(text, G::Program, 0, audience);
  if (audience == Audience::Browser) return text;
  text += "\nA picture without a window (the drawing area at one instant, as a PNG or SVG file):\n";
  AddRows(text, G::Picture, kRender, audience);
  text += "\nOne period as an animated GIF that repeats, in the picture's colours:\n";
  AddRows(text, G::Animation, kAnimate, audience);
  text += "\nFilms as an animated GIF (NAME.flm in the working directory, in any letter case):\n";
  AddRows(text, G::Film, kGif, audience);
  text += "\nFilms as one PNG a frame:\n";
  AddRows(text, G::Film, kFrames, audience);
  text +=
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
  return text;
}

}  // namespace shell
