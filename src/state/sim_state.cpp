#include "state/sim_state.h"

namespace state {

SimState sim;

void SelectViewRange(int16_t code) {
  sim.rangeCode = code;
  sim.xHalfRange = static_cast<int16_t>(320 * code);
  sim.yHalfRange = static_cast<int16_t>(240 * code);
  sim.curveStart = static_cast<int16_t>(15 * code);
  // In the half plane the picture, and with it the search for the maxima and the curves,
  // reaches twice as far from the dipole.
  sim.curveEnd = static_cast<int16_t>(sim.mirrorLines ? sim.xHalfRange : 2 * sim.xHalfRange);
  for (int i = 0; i <= 4; ++i) sim.flowLevel[i] = sim.flowLevelBase[i] / code;
}

void ResetSimStateForTests() { sim = SimState{}; }

}  // namespace state
