#include "backends/headless_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "backends/pointer_overlay.h"
#include "formats/json.h"
#include "formats/png_writer.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"
#include "machine/output_file.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// A message in the language in force.
std::string Tr(std::string_view german) { return std::string(lang::Tr(german)); }
using lang::TrFill;

// The seed Randomize takes in headless runs, so that every run draws the same.
constexpr uint32_t headlessSeed = 0x4F525631;

struct Command {
  enum Kind { Key, Move, Press, Release, Click, Sleep, Snap, Dump } kind;
  int line = 0;
  uint8_t code = 0;
  bool extended = false;
  int x = 0, y = 0;
  uint16_t buttons = 0;
  uint32_t ms = 0;
  std::string file;
};

struct NamedKey {
  const char* name;
  uint8_t code;
  bool extended;
};

constexpr NamedKey namedKeys[] = {
    {"enter", key::Enter, false},
    {"esc", key::Esc, false},
    {"backspace", key::Backspace, false},
    {"tab", key::Tab, false},
    {"space", ' ', false},
    {"plus", '+', false},
    {"minus", '-', false},
    {"up", key::Up, true},
    {"down", key::Down, true},
    {"left", key::Left, true},
    {"right", key::Right, true},
    {"f1", 59, true},
    {"f2", 60, true},
    {"f3", 61, true},
    {"f4", 62, true},
    {"f5", 63, true},
    {"f6", 64, true},
    {"f7", 65, true},
    {"f8", 66, true},
    {"f9", 67, true},
    {"f10", 68, true},
    {"f11", key::F11, true},
    {"f12", key::F12, true},
    {"home", key::Home, true},
    {"end", key::End, true},
    {"pageup", key::PageUp, true},
    {"pagedown", key::PageDown, true},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && Lower(s.substr(s.size() - suffix.size())) == suffix;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

// The length of the UTF-8 sequence at the start of text, or 0 when it is none: overlong forms,
// UTF-16 surrogates and code points beyond U+10FFFF are none.
std::size_t Utf8Length(std::string_view text) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = b(0);
  const std::size_t n = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 0;
  if (n == 0 || n > text.size() || (n == 2 && lead < 0xC2) || lead > 0xF4) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  // The second byte's range after the leads whose shortest or largest forms need it.
  if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) >= 0xA0) ||
      (lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) >= 0x90))
    return 0;
  return n;
}

// Script text as it may be shown in a message on the terminal: control bytes and bytes that
// are no UTF-8 are written as \xNN, so that a message can never carry a raw NUL or a
// terminal's escape sequence.
std::string Shown(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t n = Utf8Length(text);
    if (n == 0 || (n == 1 && IsControl(static_cast<unsigned char>(text[0])))) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[0]));
      out += hex;
      text.remove_prefix(1);
    } else {
      out += text.substr(0, n);
      text.remove_prefix(n);
    }
  }
  return out;
}

bool HasControl(std::string_view text) {
  for (unsigned char c : text)
    if (IsControl(c)) return true;
  return false;
}

// The code page 437 byte of text that is one character, or nullopt. Control codes are no
// characters to type.
std::optional<uint8_t> OneCharacter(std::string_view utf8) {
  const std::string bytes = Cp437(utf8);
  if (bytes.size() != 1 || Utf8(bytes) != utf8) return std::nullopt;
  if (IsControl(static_cast<unsigned char>(bytes[0]))) return std::nullopt;
  return static_cast<uint8_t>(bytes[0]);
}

// A file name of snap and dump: a plain name inside the --out directory.
bool PlainFileName(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos && !HasControl(name) && name != "." &&
         name != "..";
}

class ScriptParser {
 public:
  ScriptParser(std::string name, std::vector<Command>& commands)
      : name_(std::move(name)), commands_(commands) {}

  bool ParseLine(int number, std::string_view line, std::string& error) {
    line_ = number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') return true;
    line.remove_prefix(first);
    const std::size_t blank = line.find_first_of(" \t");
    const std::string word = Lower(line.substr(0, blank));
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    const std::vector<std::string_view> args = Words(rest);

    Command c{};
    c.line = number;
    if (word == "key") {
      if (args.size() != 1)
        return Fail(Tr("key braucht eine Taste: ein Zeichen oder einen Namen wie Enter"), error);
      if (!KeyCode(args[0], c))
        return Fail(TrFill("'{}' ist keine Taste", {Shown(args[0])}), error);
      c.kind = Command::Key;
    } else if (word == "type") {
      if (rest.empty()) return Fail(Tr("type braucht einen Text"), error);
      const std::string bytes = Cp437(rest);
      if (Utf8(bytes) != rest || HasControl(bytes))
        return Fail(Tr("type: der Text hat Zeichen, die das Programm nicht zeigen kann"), error);
      for (unsigned char b : bytes) {
        Command k{};
        k.kind = Command::Key;
        k.line = number;
        k.code = b;
        commands_.push_back(k);
      }
      return true;
    } else if (word == "move" || word == "click") {
      const bool click = word == "click";
      if (args.size() < 2 || args.size() > (click ? 3u : 2u))
        return Fail(click ? Tr("click braucht X Y und vielleicht left oder right")
                          : Tr("move braucht X und Y"),
                    error);
      if (!Number(args[0], -32768, 32767, c.x) || !Number(args[1], -32768, 32767, c.y))
        return Fail(TrFill("{}: X und Y müssen ganze Zahlen sein", {word}), error);
      c.kind = click ? Command::Click : Command::Move;
      c.buttons = 1;
      if (click && args.size() == 3) {
        const std::string which = Lower(args[2]);
        if (which == "right")
          c.buttons = 2;
        else if (which != "left")
          return Fail(Tr("click: die Taste ist left oder right"), error);
      }
    } else if (word == "press") {
      const std::string which = args.size() == 1 ? Lower(args[0]) : "";
      if (which == "left")
        c.buttons = 1;
      else if (which == "right")
        c.buttons = 2;
      else if (which == "both")
        c.buttons = 3;
      else
        return Fail(Tr("press braucht left, right oder both"), error);
      c.kind = Command::Press;
    } else if (word == "release") {
      if (!args.empty()) return Fail(Tr("release nimmt nichts danach"), error);
      c.kind = Command::Release;
    } else if (word == "sleep") {
      int ms = 0;
      if (args.size() != 1 || !Number(args[0], 0, 100000000, ms))
        return Fail(Tr("sleep braucht Millisekunden (0 bis 100000000)"), error);
      c.kind = Command::Sleep;
      c.ms = static_cast<uint32_t>(ms);
    } else if (word == "snap" || word == "dump") {
      const bool snap = word == "snap";
      const char* suffix = snap ? ".png" : ".json";
      if (args.size() != 1 || !EndsWith(args[0], suffix))
        return Fail(TrFill("{} braucht einen Dateinamen auf {}", {word, suffix}), error);
      if (!PlainFileName(args[0]))
        return Fail(TrFill("{}: '{}' ist kein einfacher Dateiname; die Dateien kommen in das "
                           "Verzeichnis von --out",
                           {word, Shown(args[0])}),
                    error);
      c.kind = snap ? Command::Snap : Command::Dump;
      c.file = std::string(args[0]);
    } else {
      return Fail(TrFill("unbekannter Befehl '{}'", {Shown(line.substr(0, blank))}), error);
    }
    commands_.push_back(c);
    return true;
  }

 private:
  bool Fail(const std::string& message, std::string& error) const {
    error = name_ + ":" + std::to_string(line_) + ": " + message;
    return false;
  }

  static bool Number(std::string_view text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
  }

  static bool KeyCode(std::string_view arg, Command& c) {
    if (const auto b = OneCharacter(arg)) {
      c.code = *b;
      return true;
    }
    const std::string name = Lower(arg);
    for (const NamedKey& k : namedKeys) {
      if (name == k.name) {
        c.code = k.code;
        c.extended = k.extended;
        return true;
      }
    }
    return false;
  }

  std::string name_;
  std::vector<Command>& commands_;
  int line_ = 0;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(std::string scriptName, std::vector<Command> commands, std::string outDir)
      : scriptName_(std::move(scriptName)),
        commands_(std::move(commands)),
        outDir_(std::move(outDir)) {
    SetFixedRandomSeed(headlessSeed);
  }
  ~HeadlessBackend() override { SetFixedRandomSeed(std::nullopt); }

  bool OpenScreen(int, int, std::string&) override { return true; }
  void CloseScreen() override {}

  void Poll(bool waiting) override {
    // A poll takes time, as on the machine: a program that polls without ever waiting still
    // sees its clock run, and so counts as waiting after headlessBusyMs.
    // A program that shows frames waits for every one of them; its polls take no time.
    if (!waiting && !framesRun_) clock_ += headlessPollMs;
    const uint64_t generation = DisplayReady() ? Display().Generation() : 0;
    if (generation != lastGeneration_) {
      lastGeneration_ = generation;
      idlePolls_ = 0;
    } else {
      ++idlePolls_;
    }
    if (!waiting && idlePolls_ < headlessIdlePolls && clock_ - lastCommandMs_ < headlessBusyMs)
      return;
    idlePolls_ = 0;
    lastCommandMs_ = clock_;
    CarryOutNext();
  }

  void Present() override {}
  // Every frame of the running picture is a wait point; the clock moves only by the script's
  // sleeps meanwhile, so the instants shown are those the script asks for.
  void BeginFrames() override { framesRun_ = true; }
  uint64_t PresentFrame() override {
    idlePolls_ = 0;
    lastCommandMs_ = clock_;
    ++frames_;
    CarryOutNext();
    return clock_;
  }
  void EndFrames() override { framesRun_ = false; }
  uint64_t NowMs() override { return clock_; }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void Tone(uint16_t hz) override { tones_.emplace_back(clock_, hz); }
  void WarpPointer(int, int) override {}

 private:
  void CarryOutNext() {
    if (releasePending_) {
      releasePending_ = false;
      FeedPointerButtons(0);
      return;
    }
    if (next_ >= commands_.size()) {
      RequestQuit();
      return;
    }
    const Command& c = commands_[next_++];
    switch (c.kind) {
      case Command::Key:
        if (c.extended)
          PushExtendedKey(c.code);
        else
          PushKey(c.code);
        break;
      case Command::Move: FeedPointerPosition(c.x, c.y); break;
      case Command::Press: FeedPointerButtons(c.buttons); break;
      case Command::Release: FeedPointerButtons(0); break;
      case Command::Click:
        FeedPointerPosition(c.x, c.y);
        FeedPointerButtons(c.buttons);
        releasePending_ = true;
        break;
      case Command::Sleep:
        clock_ += c.ms;
        lastCommandMs_ = clock_;
        break;
      case Command::Snap: Snap(c); break;
      case Command::Dump: WriteDump(c); break;
    }
  }

  std::string OutPath(const std::string& file) const { return outDir_ + "/" + file; }

  // A file the script asked for that cannot be written ends the run: its checks would fail.
  [[noreturn]] void Abandon(const Command& c, const std::string& reason) {
    std::fprintf(stderr, "orvantis: %s:%d: %s\n", scriptName_.c_str(), c.line, reason.c_str());
    Halt(2);
  }

  void Snap(const Command& c) {
    if (!DisplayReady()) Abandon(c, Tr("snap: die Grafik ist noch nicht gestartet"));
    std::vector<uint32_t> rgb;
    RenderRgb(rgb);
    std::string error;
    if (!WriteRgbPng(OutPath(c.file), Display().Width(), Display().Height(), rgb, 1, error))
      Abandon(c, error);
  }

  void WriteDump(const Command& c) {
    Json own = Json::object();
    own["pointer"] = PointerJson(CurrentPointer());
    own["clockMs"] = static_cast<unsigned long long>(clock_);
    Json tones = Json::array();
    for (const auto& [ms, hz] : tones_) {
      Json tone = Json::array();
      tone.push_back(static_cast<unsigned long long>(ms));
      tone.push_back(static_cast<int>(hz));
      tones.push_back(std::move(tone));
    }
    own["tones"] = std::move(tones);
    own["frames"] = static_cast<unsigned long long>(frames_);
    // Our keys first, then those of the subsystems' sections.
    AddDumpSections(own);
    std::string error;
    if (!WriteWholeFile(OutPath(c.file), DumpJson(own), error)) Abandon(c, error);
  }

  std::string scriptName_;
  std::vector<Command> commands_;
  std::string outDir_;
  std::size_t next_ = 0;
  bool releasePending_ = false;
  uint64_t clock_ = 0;
  uint64_t lastCommandMs_ = 0;
  uint64_t lastGeneration_ = 0;
  int idlePolls_ = 0;
  bool framesRun_ = false;
  uint64_t frames_ = 0;
  std::vector<std::pair<uint64_t, uint16_t>> tones_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackendFromText(std::string_view text,
                                                       const std::string& name,
                                                       const Options& options, std::string& error) {
  std::vector<Command> commands;
  ScriptParser parser(name, commands);
  // An editor's byte-order mark before the first line is no command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!parser.ParseLine(++number, text.substr(start, end - start), error)) return nullptr;
    start = end + 1;
  }
  std::error_code ec;
  const std::string outDir = options.outDir.empty() ? std::string(".") : options.outDir;
  std::filesystem::create_directories(outDir, ec);
  if (!std::filesystem::is_directory(outDir, ec)) {
    error = TrFill("--out: '{}' lässt sich nicht als Verzeichnis nutzen", {outDir});
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(name, std::move(commands), outDir);
}

namespace {

// What an entry that is no regular file is, for the message.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return Tr("ein Verzeichnis");
  if (S_ISFIFO(mode)) return Tr("eine Pipe (FIFO)");
  if (S_ISSOCK(mode)) return Tr("ein Socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Tr("ein Gerät");
  return Tr("keine gewöhnliche Datei");
}

// The whole script file; false with the reason when it is no regular, readable file of a sane
// size. A pipe, a socket or a device (/dev/stdin too, unless it is a file) is refused before
// anything is read from it, so that nothing waits for a writer; the reading itself has a time
// limit.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const auto refuse = [&](const std::string& why) {
    error = TrFill("das Skript '{}' lässt sich nicht lesen: {}", {path, why});
    return false;
  };
  // A socket cannot even be opened; it is named as what it is.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return refuse(TrFill("es ist {}, keine gewöhnliche Datei", {KindOf(st.st_mode)}));
  // Not blocking on the open: a FIFO without a writer would wait for one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return refuse(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return refuse(TrFill("es ist {}, keine gewöhnliche Datei", {KindOf(st.st_mode)}));
  }
  if (static_cast<uint64_t>(st.st_size) > headlessMaxScriptBytes) {
    close(fd);
    return refuse(
        TrFill("es ist größer als {} MiB", {std::to_string(headlessMaxScriptBytes >> 20)}));
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const auto started = std::chrono::steady_clock::now();
  text.clear();
  char buffer[65536];
  for (;;) {
    if (std::chrono::steady_clock::now() - started > headlessScriptReadLimit) {
      close(fd);
      return refuse(TrFill("das Lesen dauerte länger als {} s",
                           {std::to_string(headlessScriptReadLimit.count())}));
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      return refuse(std::strerror(err));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is read no further than a script may reach.
    if (text.size() > headlessMaxScriptBytes) {
      close(fd);
      return refuse(
          TrFill("es ist größer als {} MiB", {std::to_string(headlessMaxScriptBytes >> 20)}));
    }
  }
  close(fd);
  return true;
}

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const Options& options, std::string& error) {
  std::string text;
  if (!options.script.empty() && !ReadScript(options.script, text, error)) return nullptr;
  return CreateHeadlessBackendFromText(
      text, options.script.empty() ? "(no script)" : options.script, options, error);
}

}  // namespace platform
