// The instant and the view range that the window title names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_test_support.h"
#include "picture/picture.h"
#include "picture/picture_title.h"
#include "state/sim_state.h"

namespace {

using field::InstantTitle;
using platform::real;

constexpr real period = state::kPeriod;

TEST(InstantTitle, NamesTheStepsOfThePeriodAndTheRange) {
  struct Case {
    real time;
    int steps;
    int16_t range;
    const char* expected;
  } cases[] = {
      {0, 20, 1, "t = 0/20 T – 1 Wellenlänge"},
      {3 * period / 20, 20, 1, "t = 3/20 T – 1 Wellenlänge"},
      {7 * period / 10, 10, 2, "t = 7/10 T – 2 Wellenlängen"},
      {29 * period / 30, 30, 3, "t = 29/30 T – 3 Wellenlängen"},
      {69 * period / 70, 70, 4, "t = 69/70 T – 6 Wellenlängen"},
      // Not reduced: the fraction counts in the steps per period in force.
      {10 * period / 40, 40, 1, "t = 10/40 T – 1 Wellenlänge"},
      // A sum of steps that stays just short of the period is the start again.
      {period * (1 - 1e-15L), 20, 1, "t = 0/20 T – 1 Wellenlänge"},
      // Three steps of 1/20, then 30 steps per period chosen: between two steps.
      {3 * period / 20, 30, 1, "t = 4,5/30 T – 1 Wellenlänge"},
      // The tenths are rounded: one step of 1/70 is 0.57 of a step of 1/40, and 139/140 of the
      // period is 19.86 steps of 1/20.
      {period / 70, 40, 1, "t = 0,6/40 T – 1 Wellenlänge"},
      {139 * period / 140, 20, 1, "t = 19,9/20 T – 1 Wellenlänge"},
      // Rounded up to the period, the instant is the start again.
      {399 * period / 400, 20, 1, "t = 0,0/20 T – 1 Wellenlänge"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstantTitle(c.time, period / c.steps, c.range), c.expected) << c.expected;
  }
}

TEST(InstantTitle, OffersTheBarShorterFormsOfTheSameInstant) {
  using V = std::vector<std::string>;
  EXPECT_EQ(field::InstantLabels(3 * period / 20, period / 20),
            (V{"t = 3/20 T", "t=3/20 T", "t=3/20T", "3/20T"}));
  EXPECT_EQ(field::InstantLabels(3 * period / 20, period / 30),
            (V{"t = 4,5/30 T", "t=4,5/30 T", "t=4,5/30T", "4,5/30T"}));
  EXPECT_EQ(field::InstantLabels(0, 0), V{});
}

// Records the titles that the picture hands to the window.
class TitleBackend : public platform::NullBackend {
 public:
  void SetTitleState(const std::string& utf8) override { titles.push_back(utf8); }
  std::vector<std::string> titles;
};

class PictureTitleTest : public field_test::FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    platform::SetBackend(&titles_);
  }
  void TearDown() override {
    platform::SetBackend(&backend_);
    FieldTest::TearDown();
  }
  TitleBackend titles_;
};

TEST_F(PictureTitleTest, EveryPictureNamesItsInstantInTheTitle) {
  state::settings.simTime = 0;
  state::settings.timeStep = period / 20;
  field::DrawPicture();
  for (int i = 0; i < 3; ++i) field::NextStep();
  field::PreviousStep();
  field::PreviousStep();
  field::PreviousStep();
  field::PreviousStep();
  const std::vector<std::string> expected = {
      "t = 0/20 T – 1 Wellenlänge", "t = 1/20 T – 1 Wellenlänge", "t = 2/20 T – 1 Wellenlänge",
      "t = 3/20 T – 1 Wellenlänge", "t = 2/20 T – 1 Wellenlänge", "t = 1/20 T – 1 Wellenlänge",
      "t = 0/20 T – 1 Wellenlänge", "t = 19/20 T – 1 Wellenlänge"};
  EXPECT_EQ(titles_.titles, expected);
}

}  // namespace
