// Feeds arbitrary bytes to the headless script reader as a script. A script it refuses must be
// named in the message by its line, and the message must be fit for a terminal (no control
// bytes, no broken UTF-8); a script it takes is played to its end against a small program that
// waits for keys, polls the mouse and draws by turns.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backends/headless_backend.h"
#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"

namespace {

struct ScriptEnded {};

std::filesystem::path outDir;

// True when text is valid UTF-8 without control bytes.
bool FitForTerminal(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) return false;
    const std::size_t n = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  outDir = std::filesystem::temp_directory_path() / ("orv-script-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(outDir);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(outDir, ignored);
  });
  platform::SetQuitHandler([] { throw ScriptEnded{}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Options options;
  options.headless = true;
  options.outDir = outDir.string();
  std::string error;
  std::unique_ptr<platform::Backend> backend =
      platform::CreateHeadlessBackendFromText(text, "fuzz.txt", options, error);
  if (!backend) {
    if (error.rfind("fuzz.txt:", 0) != 0 || !FitForTerminal(error)) __builtin_trap();
    return 0;
  }
  platform::SetBackend(backend.get());
  platform::FlushKeyboardBuffer();
  platform::SetMouseDriverInstalled(true);
  platform::SetCustomAdapter(64, 48);
  int16_t driver = platform::Detect, mode = 0;
  platform::InitGraph(driver, mode, "");
  platform::MouseRegs reset{0, 0, 0, 0};
  platform::MouseInterrupt(reset);
  platform::FeedPointerButtons(0);
  try {
    // Every command is carried out within a bounded number of polls; the bound only stops a
    // delivery that never comes.
    for (long round = 0; round < 20'000'000; ++round) {
      if (round % 3 == 0) platform::ReadKey();
      platform::MouseRegs regs{3, 0, 0, 0};
      platform::MouseInterrupt(regs);
      if (round % 5 == 0) platform::PutPixel(static_cast<int16_t>(round % 64), 0, round % 16);
    }
    __builtin_trap();
  } catch (const ScriptEnded&) {
  } catch (const platform::ProgramHalt&) {
    // A snap or dump that could not be written ends the run, as it should.
  }
  platform::CloseGraph();
  platform::SetBackend(nullptr);
  platform::FlushKeyboardBuffer();
  platform::FeedPointerButtons(0);
  return 0;
}
