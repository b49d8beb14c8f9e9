#pragma once
// A headless screen with a mouse, a private working directory and a backend that plays a
// short script of user actions, for the film operations and the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "film/film_file.h"
#include "film/film_player.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/files.h"
#include "machine/mouse_driver.h"
#include "picture/drawing_area_fixture.h"

namespace testing_support {

// Plays user actions as the program polls its input. Each step waits a number of polls after
// the previous one and, if given, until its condition holds. When the script is used up, every
// wait of the program is answered with ESC (unless autoAnswer is off), so that a message box or
// the player always ends; a program that keeps polling long after that is stopped with an
// exception.
class ScriptBackend : public platform::NullBackend {
 public:
  struct Step {
    int afterPolls = 200;
    std::function<bool()> when;
    std::function<void()> act;
  };

  void Add(Step step) { steps_.push_back(std::move(step)); }
  void Key(uint8_t code, int afterPolls = 200) {
    Add({afterPolls, nullptr, [code] { platform::PushKey(code); }});
  }
  void ExtendedKey(uint8_t code, int afterPolls = 200) {
    Add({afterPolls, nullptr, [code] { platform::PushExtendedKey(code); }});
  }
  void Move(int x, int y, int afterPolls = 200) {
    Add({afterPolls, nullptr, [x, y] { platform::FeedPointerPosition(x, y); }});
  }
  void Buttons(uint16_t buttons, int afterPolls = 200) {
    Add({afterPolls, nullptr, [buttons] { platform::FeedPointerButtons(buttons); }});
  }
  // A press held for a while and the release.
  void Click(int afterPolls = 200) {
    Buttons(1, afterPolls);
    Buttons(0, 50);
  }
  // A condition that has held for the given number of polls (so that the program is waiting).
  static std::function<bool()> Settled(std::function<bool()> condition, int polls = 50) {
    auto held = std::make_shared<int>(0);
    return [condition, held, polls] {
      *held = condition() ? *held + 1 : 0;
      return *held > polls;
    };
  }
  void Do(std::function<void()> act, int afterPolls = 200) {
    Add({afterPolls, nullptr, std::move(act)});
  }

  void Poll(bool) override {
    ++polls_;
    ++sinceStep_;
    if (next_ < steps_.size()) {
      Step& step = steps_[next_];
      if (sinceStep_ >= step.afterPolls && (!step.when || step.when())) {
        ++next_;
        sinceStep_ = 0;
        if (step.act) step.act();
      }
      return;
    }
    if (autoAnswer && sinceStep_ % 500 == 0 && platform::KeysWaiting() == 0) {
      platform::FeedPointerButtons(0);
      platform::PushKey(platform::key::Esc);
      ++escAnswers;
    }
    if (sinceStep_ > 20'000'000) throw std::runtime_error("the program never stopped polling");
  }

  void PresentPicture() override {
    if (onPresent) onPresent();
  }
  // Called whenever the program asks for the picture to be shown.
  std::function<void()> onPresent;

  bool ScriptDone() const { return next_ >= steps_.size(); }
  // Off for runs that must not be disturbed once the script is used up (a recording).
  bool autoAnswer = true;
  int escAnswers = 0;

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  long polls_ = 0;
  long sinceStep_ = 0;
};

class FilmTest : public DrawingAreaTest {
 protected:
  void SetUp() override {
    DrawingAreaTest::SetUp();
    platform::SetBackend(&script_);
    platform::FlushKeyboardBuffer();
    platform::FeedPointerButtons(0);
    ui::MouseInit();
    dir_ = std::filesystem::temp_directory_path() /
           ("orv-film-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetFileRoot(dir_.string());
    platform::SetFileSizeLimit(std::nullopt);
    platform::ResetMaxAvail();
    film::films.Reset();
    film::films.player.SetUpPanel(false);
    platform::TakeEscLatch();
  }
  void TearDown() override {
    platform::SetFileSizeLimit(std::nullopt);
    platform::SetFileRoot(std::filesystem::temp_directory_path().string());
    std::filesystem::remove_all(dir_);
    platform::SetBackend(&backend_);
    DrawingAreaTest::TearDown();
  }

 public:
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  std::vector<uint8_t> ReadAll(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteAll(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // Loads film name (NAME.flm) as the show command does.
  static std::optional<film::LoadedFilm> Load(const std::string& name = "Test") {
    film::films.filmState.filmName = name;
    film::films.filmState.filmExtension = ".flm";
    return film::LoadFilm(film::films.filmState);
  }

  // One plane of the display as bytes.
  static std::vector<uint8_t> PlaneBytes(int plane) {
    const platform::DisplayMemory& d = platform::Display();
    return d.PlaneCopy(plane);
  }

  // A header as this program writes it, for films made by hand: version, frame count and the
  // geometry of the records.
  static std::vector<uint8_t> Header(uint8_t version, uint16_t frames, uint8_t planes = 1,
                                     uint16_t bytes = film::recordBytes,
                                     uint16_t offset = film::recordOffset) {
    std::vector<uint8_t> h(128, 0);
    h[0] = 10;
    h[1] = version;
    h[2] = frames & 0xFF;
    h[3] = frames >> 8;
    h[65] = planes;
    h[66] = bytes & 0xFF;
    h[67] = bytes >> 8;
    h[70] = offset & 0xFF;
    h[71] = offset >> 8;
    for (int i = 89; i < 93; ++i) h[i] = 11;
    return h;
  }
  // Appends a frame whose every byte is value.
  static void AppendFrame(std::vector<uint8_t>& film, std::size_t bytes, uint8_t value) {
    film.insert(film.end(), bytes, value);
  }
  // A film of frames whose bytes are 1, 2, …, frames.
  static std::vector<uint8_t> NumberedFilm(uint16_t frames, uint16_t declared) {
    std::vector<uint8_t> film = Header(7, declared);
    for (uint16_t n = 1; n <= frames; ++n)
      AppendFrame(film, film::recordBytes, static_cast<uint8_t>(n));
    return film;
  }

  // The byte of display plane 1 at the start of the film band: the number of a numbered frame.
  static int ShownFrameMark() { return platform::Display().PlaneByte(1, film::recordOffset); }

  ScriptBackend script_;
  std::filesystem::path dir_;
};

}  // namespace testing_support
