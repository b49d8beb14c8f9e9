// Damaged and hostile films: every one gives the message or shows the frames that are really
// there, and none crashes, reads past its end or loops without end. The seeds of the fuzz
// target and every crash it found are replayed here as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "film/film_file.h"
#include "film/film_player.h"
#include "film_fixture.h"

namespace {

using testing_support::FilmTest;

constexpr int kMessage = -1;
constexpr std::size_t kFrame = film::recordBytes;

// A row with a null damage leaves the film as NumberedFilm made it. A frame count of 0 still means
// a successful load, unlike kMessage, which means that the load itself fails.
struct DamagedFilm {
  const char* what;
  std::function<void(std::vector<uint8_t>& film)> damage;
  int frames;             // frames that can be shown, or kMessage
  bool numbered = false;  // the frames shown are frames 1, 2, … of the film as recorded
};

// The position is not checked against the size, so it must lie inside the film; the table uses it
// only for the header, which is 128 bytes long.
void SetByte(std::vector<uint8_t>& f, std::size_t at, uint8_t v) { f[at] = v; }
// Words are stored low byte first: 256 at position 2 becomes 0 and 1.
void SetWord(std::vector<uint8_t>& f, std::size_t at, uint16_t v) {
  f[at] = v & 0xFF;
  f[at + 1] = v >> 8;
}
// The lambda captures by value because it is kept in the table and runs long after this call has
// returned.
std::function<void(std::vector<uint8_t>&)> Byte(std::size_t at, uint8_t v) {
  return [=](std::vector<uint8_t>& f) { SetByte(f, at, v); };
}
std::function<void(std::vector<uint8_t>&)> Word(std::size_t at, uint16_t v) {
  return [=](std::vector<uint8_t>& f) { SetWord(f, at, v); };
}
std::function<void(std::vector<uint8_t>&)> CutAt(std::size_t size) {
  return [=](std::vector<uint8_t>& f) { f.resize(size); };
}

// The undamaged film has 128 + 3 * 34880 bytes, and the expected counts follow from how many whole
// frames fit behind the header. With two planes a frame takes 69760 of the 104640 bytes, which
// leaves one whole frame; with four planes it needs 139520, which leaves none. With 38240 bytes
// per plane two frames fit. A row is not marked as numbered where the mark cannot be relied on: a
// band starting at 5120, for instance, never touches the byte at 1760 where the mark is read.
const DamagedFilm kDamagedFilms[] = {
    {"intact", nullptr, 3, true},
    {"signature 0", Byte(0, 0), 3, true},
    {"version 0 without frame files", Byte(1, 0), 0},
    {"version 5 without frame files", Byte(1, 5), 0},
    {"version 6", Byte(1, 6), 3},
    {"version 255", Byte(1, 255), 3, true},
    {"count 0", Word(2, 0), 0},
    {"count 2", Word(2, 2), 2, true},
    {"count 256 of a cut-off recording", Word(2, 256), 3, true},
    {"huge count", Word(2, 65535), 3, true},
    {"count above 32767", Word(2, 40000), 3, true},
    {"mono byte 255", Byte(64, 255), 3, true},
    {"plane count 0", Byte(65, 0), kMessage},
    {"plane count 2", Byte(65, 2), 1},
    {"plane count 4", Byte(65, 4), 0},
    {"plane count 5", Byte(65, 5), kMessage},
    {"plane count 255", Byte(65, 255), kMessage},
    {"bytes per plane 0", Word(66, 0), kMessage},
    {"bytes per plane 1", Word(66, 1), 3},
    {"bytes per plane beyond the display", Word(66, 40000 - 1760 + 1), kMessage},
    {"bytes per plane up to the end of the display", Word(66, 40000 - 1760), 2},
    {"bytes per plane 65535", Word(66, 65535), kMessage},
    {"word 68 set", Word(68, 0xFFFF), 3, true},
    {"band offset beyond the display", Word(70, 40000 - 34880 + 1), kMessage},
    {"band offset at the last place", Word(70, 40000 - 34880), 3},
    {"band offset 65535", Word(70, 65535), kMessage},
    {"palette all 255",
     [](std::vector<uint8_t>& f) { std::fill(f.begin() + 72, f.begin() + 89, 255); }, 3, true},
    {"masks 0", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 89, f.begin() + 93, 0); }, 3},
    {"masks 255", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 89, f.begin() + 93, 255); },
     3},
    {"view settings 65535",
     [](std::vector<uint8_t>& f) { std::fill(f.begin() + 100, f.begin() + 111, 255); }, 3, true},
    {"tail of the header 255",
     [](std::vector<uint8_t>& f) { std::fill(f.begin() + 111, f.begin() + 128, 255); }, 3, true},
    {"empty file", CutAt(0), kMessage},
    {"one byte", CutAt(1), kMessage},
    {"header cut by one byte", CutAt(127), kMessage},
    {"header alone", CutAt(128), 0},
    {"frame 1 cut by one byte", CutAt(128 + kFrame - 1), 0},
    {"frame 1 whole", CutAt(128 + kFrame), 1, true},
    {"one byte of frame 2", CutAt(128 + kFrame + 1), 1, true},
    {"frame 2 cut by one byte", CutAt(128 + 2 * kFrame - 1), 1, true},
    {"frames 1 and 2 whole", CutAt(128 + 2 * kFrame), 2, true},
    {"one byte of frame 3", CutAt(128 + 2 * kFrame + 1), 2, true},
    {"frame 3 cut by one byte", CutAt(128 + 3 * kFrame - 1), 2, true},
    {"one byte more than three frames", [](std::vector<uint8_t>& f) { f.push_back(9); }, 3, true},
};

class DamagedFilmTest : public FilmTest, public ::testing::WithParamInterface<DamagedFilm> {};

// Loads the film, shows every frame it has and one beyond, and runs the player over it.
void LoadAndPlay(const DamagedFilm& c) {
  const auto loaded = FilmTest::Load();
  // A refused film must also leave a message, and there is no file object to go on with.
  if (c.frames == kMessage) {
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(film::films.filmState.lastMessage.empty());
    return;
  }
  ASSERT_TRUE(loaded) << film::films.filmState.lastMessage;
  const int16_t frames = loaded->frameCount;
  EXPECT_EQ(frames, c.frames);
  // The last round asks for a frame that does not exist, for example frame 4 of 3; it only has to
  // return, so the mark is not compared for it.
  for (uint16_t n = 1; n <= frames + 1; ++n) {
    loaded->file.ShowFrame(n);
    if (c.numbered && n <= frames) {
      EXPECT_EQ(platform::Display().PlaneByte(1, film::recordOffset), n);
    }
  }
  // The script has no steps in these tests, so the backend answers the waiting player with ESC
  // after 500 polls and Play returns.
  film::films.player.Play(film::films.filmState, loaded->file, static_cast<uint16_t>(frames));
}

TEST_P(DamagedFilmTest, GivesTheMessageOrShowsWhatIsThere) {
  const DamagedFilm& c = GetParam();
  std::vector<uint8_t> film = NumberedFilm(3, 3);
  if (c.damage) c.damage(film);
  WriteAll("Test.flm", film);
  LoadAndPlay(c);
}

INSTANTIATE_TEST_SUITE_P(Films, DamagedFilmTest, ::testing::ValuesIn(kDamagedFilms),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique, so two labels may not differ in
                           // punctuation alone.
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Old films keep each frame in a file of its own; the frames up to the first one that is
// missing or incomplete are shown.
TEST_F(FilmTest, OldFilmShowsTheFrameFilesUpToTheFirstUnusableOne) {
  // A gap hides what follows it: with file 2 too short only frame 1 counts, although file 3 is
  // whole.
  struct Case {
    const char* what;
    std::function<void(const FilmTest&)> damage;
    int frames;
  } cases[] = {
      {"all there", nullptr, 3},
      {"file 3 missing", [](const FilmTest& t) { std::filesystem::remove(t.Path("Test.3")); }, 2},
      {"file 3 a directory",
       [](const FilmTest& t) {
         std::filesystem::remove(t.Path("Test.3"));
         std::filesystem::create_directory(t.Path("Test.3"));
       },
       2},
      {"file 2 short",
       [](const FilmTest& t) { std::filesystem::resize_file(t.Path("Test.2"), 100); }, 1},
      {"file 1 missing", [](const FilmTest& t) { std::filesystem::remove(t.Path("Test.1")); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One case leaves a directory under this name, and the frame file could not be written over it
    // in the next case.
    std::filesystem::remove_all(Path("Test.3"));
    WriteAll("Test.flm", Header(5, 3));
    for (uint8_t n = 1; n <= 3; ++n)
      WriteAll("Test." + std::to_string(n), std::vector<uint8_t>(33280, n));
    if (c.damage) c.damage(*this);
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->frameCount, c.frames);
    for (uint16_t n = 1; n <= loaded->frameCount; ++n) {
      loaded->file.ShowFrame(n);
      EXPECT_EQ(platform::Display().PlaneByte(1, 3200), n);
    }
  }
}

// The path exists but cannot be read as a file, so the storage error is expected here and not the
// message for a damaged film.
TEST_F(FilmTest, DirectoryNamedLikeAFilmGivesTheMessage) {
  std::filesystem::create_directory(Path("Test.flm"));
  EXPECT_FALSE(Load());
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
}

// Every seed of the fuzz target and every input that once crashed it.
TEST_F(FilmTest, FuzzSeedsAndCrashesLoadSafely) {
  int files = 0;
  for (const char* folder : {"fuzz/seeds", "fuzz/crashes"}) {
    const std::filesystem::path dir = std::filesystem::path(ORV_SOURCE_DIR) / folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      std::filesystem::copy_file(entry.path(), Path("Test.flm"),
                                 std::filesystem::copy_options::overwrite_existing);
      // The same bytes also serve as the first frame file, so that an input whose version keeps
      // its frames in separate files gets past the search for frame 1.
      std::filesystem::copy_file(entry.path(), Path("Test.1"),
                                 std::filesystem::copy_options::overwrite_existing);
      if (const auto loaded = Load()) {
        EXPECT_GE(loaded->frameCount, 0);
        // The limit keeps an input with thousands of frames quick: at most five calls are made,
        // and a film of up to four frames is still asked for one beyond its end.
        for (uint16_t n = 1; n <= std::min<int16_t>(loaded->frameCount, 4) + 1; ++n)
          loaded->file.ShowFrame(n);
      }
    }
  }
  // Without this check the test would pass without having loaded anything if both folders were
  // absent or empty.
  EXPECT_GT(files, 0);
}

}  // namespace
