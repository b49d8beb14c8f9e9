#include "state/sim_state.h"

namespace state {

Settings settings;
MainLoop loop;
Screen screen;
FilmWords filmWords;

ViewValues DeriveView(const Settings& s) {
  const int16_t code = s.rangeCode;
  ViewValues v;
  v.xHalfRange = static_cast<int16_t>(320 * code);
  v.yHalfRange = static_cast<int16_t>(240 * code);
  v.curveStart = static_cast<int16_t>(15 * code);
  // In the half plane the picture, and with it the search for the maxima and the curves,
  // reaches twice as far from the dipole.
  v.curveEnd = static_cast<int16_t>(s.mirrorLines ? v.xHalfRange : 2 * v.xHalfRange);
  for (std::size_t i = 0; i < v.flowLevel.size(); ++i) v.flowLevel[i] = flowLevelBase[i] / code;
  return v;
}

void ResetState() {
  settings.Reset();
  loop.Reset();
  screen.Reset();
  filmWords.Reset();
}

}  // namespace state
