// The view range and the fields derived from it.
#include <gtest/gtest.h>

#include "state/sim_state.h"

namespace statetest {
namespace {

// Every range starts from a fresh state and the state is reset at the end, so no value left by one
// code can hide a field that SelectViewRange fails to set.
TEST(SelectViewRange, DerivesEveryRangeField) {
  struct Case {
    int16_t code, xHalf, yHalf, curveStart;
  };
  // All three values scale with the code: 320, 240 and 15 times it, so code 3 gives 960, 720 and
  // 45.
  const Case cases[] = {
      {1, 320, 240, 15}, {2, 640, 480, 30}, {3, 960, 720, 45}, {4, 1280, 960, 60}};
  for (const Case& c : cases) {
    state::ResetState();
    state::SelectViewRange(c.code);
    EXPECT_EQ(state::settings.rangeCode, c.code);
    EXPECT_EQ(state::View().xHalfRange, c.xHalf);
    EXPECT_EQ(state::View().yHalfRange, c.yHalf);
    EXPECT_EQ(state::View().curveStart, c.curveStart);
    EXPECT_EQ(state::View().curveEnd, c.xHalf);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(state::View().flowLevel[i], state::flowLevelBase[i] / c.code);
  }
  state::ResetState();
}

}  // namespace
}  // namespace statetest
