#pragma once
// The command line: one table of all options (the program's own and the tools'), read once
// into typed values, and the usage texts of the desktop and of the page made from it. The
// backend's own options are handed down as platform::Options; the rest stays here.
#include <string>
#include <string_view>
#include <vector>

#include "backends/options.h"
#include "film/film_export.h"
#include "shell/render.h"

namespace shell {

// The tools of the command line, as bits: a tool option names the tools it belongs to.
enum Tool : unsigned { kNoTool = 0, kRender = 1, kGif = 2, kFrames = 4, kAnimate = 8 };
// The settings of a picture, which a period's animation takes as well.
constexpr unsigned kPictureTools = kRender | kAnimate;

// A tool's request: the tool, its files and its settings.
struct ToolRun {
  Tool mode = kNoTool;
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

struct OptionRow;

// An option of a tool as it was given; its value is read once the tool is known, because
// whether the option belongs there is checked first.
struct GivenToolOption {
  const OptionRow* row;
  std::string value;
};

// Everything the command line asks for.
struct CommandLine {
  platform::Options backend;  // the backend's part, handed down to the platform
  bool half = false;          // --half: the first picture shows the half plane
  std::string language;       // --lang de|en (empty: the locale decides)
  bool help = false, version = false;
  std::vector<GivenToolOption> tools;  // the tools' options in their order
  std::vector<std::string> plain;      // the arguments that are neither options nor values
  ToolRun tool;                        // filled by ReadToolRun
};

// Where a usage text is shown: the desktop lists every option, the page only those it takes.
enum class Audience { Desktop, Browser };

enum class OptionGroup { Program, Picture, Animation, Film };

// One option: adding an option is adding a row to the table in command_line.cpp.
struct OptionRow {
  std::string_view name;         // "--adapter"
  std::string_view placeholder;  // "vga|ega|egamono|herc"; empty for an option without value
  std::string_view help;         // the line of the usage text ('\n' continues it below)
  OptionGroup group;
  unsigned tools;    // the tools the option belongs to (the program's own: those it goes with)
  Tool selects;      // the tool the option asks for, kNoTool for the others
  bool desktopOnly;  // left out of the page's usage text
  // Reads the value (empty for an option without one); false with error for a bad value.
  bool (*parse)(const OptionRow& row, const std::string& value, CommandLine& into,
                std::string& error);
};

// All rows, in the order of the usage text.
const std::vector<OptionRow>& OptionTable();

// The language the command line asks for: the value of the last good --lang, or empty. It is
// chosen before the line is read, so that --help and every message are in it wherever --lang
// stands.
std::string LanguageAsked(int argc, char** argv);

// Reads argv once. Returns false with a message (in the language in force) on an
// unknown option, a missing or bad value of the program's own options, or options that do
// not go together. The browser knows only the program's own options.
bool ParseCommandLine(int argc, char** argv, Audience audience, CommandLine& line,
                      std::string& error);

// Reads the tool's options of a parsed command line into line.tool and checks that they go
// together; false with error when not.
bool ReadToolRun(CommandLine& line, std::string& error);

// The text of --help for the desktop (with the tools, the keys and the script language) or
// for the page (the program's options that the page takes).
std::string UsageText(Audience audience);

}  // namespace shell
