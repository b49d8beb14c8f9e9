/*
 * Ends a run that waits for input: at once on a waiting poll, otherwise after too many polls
 * without a new display generation.
 */
#include "backends/offscreen_backend.h"

#include "machine/display.h"

namespace platform {

void OffscreenBackend::Poll(bool waiting) {
  if (waiting) throw InputAwaited{};
  const uint64_t generation = DisplayReady() ? Display().Generation() : 0;
  if (generation != lastGeneration_) {
    lastGeneration_ = generation;
    idlePolls_ = 0;
    return;
  }
  if (++idlePolls_ > offscreenIdlePolls) throw InputAwaited{};
}

}  // namespace platform
