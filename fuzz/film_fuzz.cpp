// Feeds arbitrary bytes to the film readers as a film file and as the frame file of an old
// film. Every message box is answered at once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "film/film_file.h"
#include "film/film_player.h"
#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/files.h"
#include "ui/mouse.h"

namespace {

// Answers every wait of the program with ESC after a few polls.
class AnsweringBackend : public platform::NullBackend {
 public:
  void Poll(bool) override {
    // ESC goes in at polls 16, 32, 48 and so on, and only into an empty key queue, so unread keys
    // do not pile up.
    if (++polls_ % 16 == 0 && platform::KeysWaiting() == 0) platform::PushKey(27);
  }

 private:
  long polls_ = 0;
};

void WriteFile(const std::string& name, const uint8_t* data, std::size_t size) {
  platform::FileHandle handle = -1;
  // The file of the previous input goes first, since the name is the same for every input.
  platform::FileErase(name, platform::NameMatch::Exact);
  if (platform::FileCreateNew(name, handle) != platform::dosOk) return;
  std::size_t done = 0;
  platform::FileWrite(handle, data, size, done);
  platform::FileClose(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static, because SetBackend gets its address and the backend must outlive this call.
  static AnsweringBackend backend;
  platform::SetBackend(&backend);
  platform::SetAdapter(platform::Adapter::Vga);
  int16_t driver = platform::Detect, mode = 0;
  platform::InitGraph(driver, mode, "");
  ui::MouseInit();
  // The process id keeps fuzzers running side by side out of each other's files.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orv-film-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  platform::SetFileRoot(dir.string());
  // Registered after dir is constructed, so at exit it runs before dir is destroyed.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The film state is global and would otherwise carry over from the previous input.
  film::films.filmState.Reset();
  WriteFile("Test.flm", data, size);
  WriteFile("Test.1", data, size);
  if (const auto loaded = film::LoadFilm(film::films.filmState)) {
    const int16_t frames = loaded->frameCount;
    if (frames < 0) __builtin_trap();
    // With 10 frames the loop shows 1 to 5; with 2 it shows 1 to 3, one past the end.
    const int last = frames < 4 ? frames : 4;
    for (int n = 1; n <= last + 1; ++n) loaded->file.ShowFrame(static_cast<uint16_t>(n));
    loaded->file.ShowFrame(static_cast<uint16_t>(frames));
  }
  // An ESC left unread would reach the next input.
  platform::FlushKeyboardBuffer();
  return 0;
}
