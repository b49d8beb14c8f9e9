// The film player: the control field, the speed field and its waits, the resting point at
// frame 1, the keys, the panel and its colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "film/film_file.h"
#include "film/film_player.h"
#include "film_fixture.h"
#include "graphics/graph.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"

namespace {

using testing_support::FilmTest;

class PlayerTest : public FilmTest {
 protected:
  // A numbered film of frames frames, loaded for the player.
  void LoadNumbered(uint16_t frames) {
    WriteAll("Test.flm", NumberedFilm(frames, frames));
    loaded_ = Load();
    ASSERT_TRUE(loaded_);
    ASSERT_EQ(loaded_->frameCount, frames);
  }
  void Play(uint16_t frames) {
    film::films.player.Play(film::films.filmState, loaded_->file, frames);
  }
  // Records the frame on the screen when the script gets there.
  void Observe(int afterPolls = 300) {
    script_.Do([this] { seen_.push_back(ShownFrameMark()); }, afterPolls);
  }
  // Prepares the glyph images for calling the player's steps one by one.
  static void PrepareGlyph() {
    const uint32_t s = platform::ImageSize(0, 0, 14, 14);
    film::films.player.glyphImage.assign(s, 0);
    film::films.player.backgroundImage.assign(s, 0);
    film::films.player.BuildPointerGlyph();
  }
  std::vector<int> seen_;
  std::optional<film::LoadedFilm> loaded_;
};

TEST_F(PlayerTest, StartsInTheSpeedFieldAndRestsAtFrameOne) {
  LoadNumbered(3);
  int16_t glyph = 0;
  int pointerRow = -1;
  script_.Do(
      [&] {
        seen_.push_back(ShownFrameMark());
        glyph = film::films.player.glyphX;
        pointerRow = platform::CurrentPointer().y;
      },
      5000);
  Play(3);
  EXPECT_EQ(seen_, std::vector<int>{1});
  EXPECT_EQ(glyph, platform::GetMaxX() - 40);
  EXPECT_EQ(pointerRow, 1);  // confined to the top row
}

TEST_F(PlayerTest, StepsWrapAroundAtBothEnds) {
  LoadNumbered(3);
  script_.Move(100, 1);  // "Bild zurück"
  script_.Click();
  Observe();
  script_.Move(200, 1);  // "Bild vor"
  script_.Click();
  Observe();
  script_.Click();
  Observe();
  for (uint8_t key : {'-', '-', '+', '+', '+'}) {
    script_.Key(key);
    Observe();
  }
  script_.Move(50, 1);  // between ENDE and "Bild zurück"
  script_.Click();
  Observe();
  script_.Key(platform::key::Esc);
  Play(3);
  EXPECT_EQ(seen_, (std::vector<int>{3, 1, 2, 1, 3, 1, 2, 3, 3}));
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(script_.escAnswers, 0);
}

// A step by "+" or "-" drops the keys typed ahead of it: a burst of keys steps one frame.
TEST_F(PlayerTest, KeysTypedAheadOfAStepAreDropped) {
  LoadNumbered(6);
  const auto burst = [](uint8_t key) {
    return [key] {
      for (int i = 0; i < 3; ++i) platform::PushKey(key);
    };
  };
  script_.Do(burst('+'));
  Observe();
  script_.Do(burst('+'));
  Observe();
  script_.Do(burst('-'));
  Observe();
  script_.Key(platform::key::Esc);
  Play(6);
  EXPECT_EQ(seen_, (std::vector<int>{2, 3, 2}));
  EXPECT_TRUE(script_.ScriptDone());
}

TEST_F(PlayerTest, EscMovesThePointerToColumnTenAndEndsThePlayer) {
  LoadNumbered(2);
  script_.Buttons(1);  // the film runs
  script_.Add(
      {0, [] { return film::films.player.currentFrame == 2; }, [] { platform::PushKey(27); }});
  Play(2);
  EXPECT_EQ(platform::CurrentPointer().x, 10);
  EXPECT_EQ(script_.escAnswers, 0);
  platform::FeedPointerButtons(0);
  // The pointer has its normal range again.
  platform::FeedPointerPosition(639, 479);
  EXPECT_EQ(platform::CurrentPointer().x, platform::GetMaxX() - 15);
  EXPECT_EQ(platform::CurrentPointer().y, platform::GetMaxY() - 30);
  EXPECT_TRUE(film::films.player.glyphImage.empty());
}

TEST_F(PlayerTest, ClickInTheEndFieldEndsThePlayer) {
  LoadNumbered(2);
  script_.Move(20, 1);
  script_.Buttons(1);
  Play(2);
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(script_.escAnswers, 0);
}

TEST_F(PlayerTest, HeldButtonPlaysEndlesslyAndTheReleaseStopsAtFrameOne) {
  LoadNumbered(3);
  script_.Buttons(1);
  auto atFrame = [](uint16_t n) { return [n] { return film::films.player.currentFrame == n; }; };
  for (uint16_t n : {3, 1, 2, 3, 1, 2})
    script_.Add({0, atFrame(n), [this] { seen_.push_back(ShownFrameMark()); }});
  script_.Buttons(0, 0);
  Observe(3000);
  Observe(3000);
  script_.Key(platform::key::Esc);
  Play(3);
  EXPECT_EQ(seen_, (std::vector<int>{3, 1, 2, 3, 1, 2, 1, 1}));
}

// The keyboard alone loops a film: the space bar starts the endless run from frame 1, a second
// press lets the pass end at frame 1, where the film rests; Enter plays one pass.
TEST_F(PlayerTest, SpaceBarRunsTheFilmEndlesslyAndStopsItAtFrameOne) {
  LoadNumbered(3);
  auto atFrame = [](uint16_t n) { return [n] { return film::films.player.currentFrame == n; }; };
  auto note = [this] { seen_.push_back(ShownFrameMark()); };
  script_.Key(' ', 3000);
  for (uint16_t n : {2, 3, 1, 2, 3, 1, 2}) script_.Add({0, atFrame(n), note});
  script_.Key(' ', 0);
  // The pass ends and the film rests at frame 1.
  Observe(3000);
  Observe(3000);
  script_.Key(platform::key::Enter, 0);
  for (uint16_t n : {2, 3}) script_.Add({0, atFrame(n), note});
  Observe(3000);
  Observe(3000);
  script_.Key(platform::key::Esc);
  Play(3);
  EXPECT_EQ(seen_, (std::vector<int>{2, 3, 1, 2, 3, 1, 2, 1, 1, 2, 3, 1, 1}));
  EXPECT_TRUE(script_.ScriptDone());
}

TEST_F(PlayerTest, PressThatComesWithAMoveAtFrameOneStartsThePass) {
  LoadNumbered(3);
  // The film rests at frame 1. A key without a meaning is read in the wait's key poll, the
  // step waiting for it comes with the button poll after it, and the move with the press
  // comes with the pointer poll of the next pass, so that both are seen together. The button
  // is up again before the next round would ask for it.
  script_.Key('x', 3000);
  script_.Add({0, [] { return film::films.player.lastKey == 'x'; }, nullptr});
  script_.Do(
      [] {
        platform::FeedPointerPosition(600, 1);
        platform::FeedPointerButtons(1);
      },
      1);
  script_.Buttons(0, 4);
  uint16_t highest = 0;
  script_.Add({0,
               testing_support::ScriptBackend::Settled(
                   [&] {
                     highest = std::max(highest, film::films.player.currentFrame);
                     return film::films.player.currentFrame == 1;
                   },
                   2000),
               nullptr});
  script_.Key(platform::key::Esc);
  Play(3);
  EXPECT_EQ(highest, 3);
  EXPECT_EQ(script_.escAnswers, 0);
}

// At full speed every frame is handed to the screen before the next one replaces it.
TEST_F(PlayerTest, EveryFrameOfARunningFilmIsPresented) {
  LoadNumbered(3);
  std::vector<int> presented;
  script_.onPresent = [&] { presented.push_back(ShownFrameMark()); };
  script_.Buttons(1);  // the pointer stands at the fast end: no wait
  int polls = 0;
  script_.Add({0, [&] { return presented.size() >= 10 || ++polls > 20000; },
               [] { platform::PushKey(27); }});
  Play(3);
  ASSERT_GE(presented.size(), 10u);
  for (std::size_t i = 0; i < presented.size(); ++i)
    EXPECT_EQ(presented[i], static_cast<int>(i % 3) + 1) << i;
}

TEST_F(PlayerTest, FilmOfOneFrameRestsOnIt) {
  LoadNumbered(1);
  script_.Buttons(1);
  Observe(3000);
  script_.Buttons(0);
  script_.Key('+');
  Observe();
  script_.Key(platform::key::Enter);
  Observe();
  script_.Key(platform::key::Esc);
  Play(1);
  EXPECT_EQ(seen_, (std::vector<int>{1, 1, 1}));
}

TEST_F(PlayerTest, WaitsOfTheSpeedFieldLastAsTheirTableSays) {
  PrepareGlyph();
  struct Case {
    int16_t v;
    uint64_t ms;
  } cases[] = {{0, 5}, {9, 5}, {10, 10}, {149, 75}, {150, 80}, {159, 80}, {160, 90}, {247, 130}};
  for (const auto& c : cases) {
    film::films.player.glyphX = static_cast<int16_t>(560 - c.v);
    platform::FeedPointerPosition(film::films.player.glyphX, 1);
    const uint64_t start = platform::NowMs();
    if (c.v < 150)
      film::films.player.FastWait(c.v);
    else
      film::films.player.SlowWait(c.v);
    EXPECT_EQ(platform::NowMs() - start, c.ms) << c.v;
  }
}

TEST_F(PlayerTest, SlowWaitEndsAtOnceOnlyForAMoveOfMoreThanFourPixelsToTheRight) {
  PrepareGlyph();
  struct Case {
    int16_t move;
    uint64_t ms;
    int16_t glyphAfter;
  } cases[] = {{5, 10, 318}, {4, 130, 313}, {-5, 130, 308}};
  for (const auto& c : cases) {
    film::films.player.glyphX = 313;
    platform::FeedPointerPosition(313 + c.move, 1);
    const uint64_t start = platform::NowMs();
    film::films.player.SlowWait(247);
    EXPECT_EQ(platform::NowMs() - start, c.ms) << c.move;
    EXPECT_EQ(film::films.player.glyphX, c.glyphAfter) << c.move;
  }
}

TEST_F(PlayerTest, ArrowKeysMoveThePointerByFivePixels) {
  PrepareGlyph();
  struct Case {
    uint8_t key;
    int16_t x;
  } cases[] = {{platform::key::Left, 95}, {platform::key::Right, 105}, {platform::key::Up, 100}};
  for (const auto& c : cases) {
    film::films.player.pointerX = 100;
    platform::PushExtendedKey(c.key);
    film::films.player.HandleKey();
    EXPECT_EQ(film::films.player.pointerX, c.x);
    EXPECT_EQ(platform::CurrentPointer().x, c.x);
  }
}

TEST_F(PlayerTest, TooLittleMemoryGivesTheMessageAndNoPlayer) {
  LoadNumbered(2);
  platform::SetMaxAvail(100);
  Play(2);
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_TRUE(film::films.player.glyphImage.empty());
  EXPECT_EQ(ShownFrameMark(), 0);  // no frame was shown
}

TEST_F(PlayerTest, PanelTextsPutTheSeparatorsNextToTheFieldEdges) {
  EXPECT_EQ(film::films.player.panelLabels.size(), 77u);
  // The hint names the space bar and fits the 79 columns of its line.
  EXPECT_EQ(platform::Utf8(film::films.player.panelHint),
            "ENDLOS: Leertaste an / aus, oder Maustaste im re. Steuerfeld gedrückt halten");
  EXPECT_LE(film::films.player.panelHint.size(), 79u);
  // Character i of the labels covers x = 1 + 8i .. 8 + 8i.
  for (int x : {57, 169, 257, 313})
    EXPECT_EQ(static_cast<uint8_t>(film::films.player.panelLabels[(x - 1) / 8]), 179) << x;
}

TEST_F(PlayerTest, PanelColoursFollowTheDisplay) {
  struct Case {
    platform::Adapter adapter;
    bool mono;
    std::array<uint16_t, 5> colours;  // hint, frame, text, fill, glyph
  } cases[] = {
      {platform::Adapter::Vga, false, {14, 15, 1, 7, 7}},
      {platform::Adapter::Vga, true, {15, 15, 0, 15, 15}},
      {platform::Adapter::Ega, false, {14, 15, 1, 7, 7}},
      {platform::Adapter::EgaMono, false, {1, 1, 0, 1, 1}},
      {platform::Adapter::Herc, false, {1, 1, 0, 1, 1}},
      {platform::Adapter::Herc, true, {1, 1, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    platform::CloseGraph();
    platform::SetAdapter(c.adapter);
    int16_t driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    ASSERT_EQ(platform::GraphResult(), platform::grOk);
    film::films.player.SetUpPanel(c.mono);
    EXPECT_EQ((std::array<uint16_t, 5>{
                  film::films.player.hintColour, film::films.player.panelFrameColour,
                  film::films.player.panelTextColour, film::films.player.panelFillColour,
                  film::films.player.glyphColour}),
              c.colours)
        << static_cast<int>(c.adapter) << " mono " << c.mono;
  }
}

}  // namespace
