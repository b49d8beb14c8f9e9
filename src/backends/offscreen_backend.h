#pragma once
// The backend of the command-line tools that write pictures and films to files: no window, a
// virtual clock, silence and no input at all. A program that waits for input there would wait
// for ever, so such a wait ends the run with InputAwaited instead.
#include <cstdint>
#include <string>

#include "machine/backend.h"

namespace platform {

// Thrown out of Poll when the program waits for a key or a button that can never come.
struct InputAwaited {};

// Polls in a row without any drawing after which the program counts as waiting. Drawing a
// picture polls a few times per field line; a dialog polls without end.
inline constexpr long offscreenIdlePolls = 200000;

class OffscreenBackend : public Backend {
 public:
  bool OpenScreen(int, int, std::string&) override { return true; }
  void CloseScreen() override {}
  void Poll(bool waiting) override;
  void Present() override {}
  uint64_t NowMs() override { return clock_; }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void Tone(uint16_t) override {}
  void WarpPointer(int, int) override {}

 private:
  uint64_t clock_ = 0;
  uint64_t lastGeneration_ = 0;
  long idlePolls_ = 0;
};

}  // namespace platform
